#pragma once
// What the UI's jump to a function asks of the adventure. The adventure fills
// these in; until then each keeps the last request it was given.
#include <optional>
#include <string>

class AdventureView {
public:
    struct TileRequest {
        std::string mapId;
        std::string tileId;
    };
    // Asks the server whether the map is open, then takes the player there.
    static void JumpToAdvMapTile(const std::string& mapId, const std::string& tileId);
    static std::optional<TileRequest> LastJump();
};

class AdvTrainPointLevelSelectDialogCtrl {
public:
    // Opens the level list dialog of a train point.
    static void Show(const std::string& trainPointId);
    static std::optional<std::string> LastShown();
};
