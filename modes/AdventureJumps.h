#pragma once
// The level list of a train point, as the UI's jump to a function asks for it.
// The train points fill it in; until then it keeps the last request.
#include <optional>
#include <string>

class AdvTrainPointLevelSelectDialogCtrl {
public:
    // Opens the level list dialog of a train point.
    static void Show(const std::string& trainPointId);
    static std::optional<std::string> LastShown();
};
