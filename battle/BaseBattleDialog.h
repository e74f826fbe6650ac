#pragma once
// The pre-battle dialog as the UI's jump to a function opens it. The battle
// set-up fills it in; until then it keeps the last request it was given.
#include <optional>
#include <string>

class BaseBattleDialog {
public:
    struct Request {
        std::string battleId;
        std::string tileId;
        std::string battleModeStr;
    };
    // Opens the dialog for the battle row `battleId`; an empty mode is read
    // from the row.
    static void Show(const std::string& battleId, const std::string& tileId, const std::string& battleModeStr);
    static std::optional<Request> LastShown();
};
