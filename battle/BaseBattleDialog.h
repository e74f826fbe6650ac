#pragma once
// The pre-battle dialog as the UI's jump to a function opens it. The battle
// set-up fills it in; until then it keeps the last request it was given.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class BaseBattleDialog {
public:
    struct Request {
        std::string battleId;
        std::string tileId;
        std::string battleModeStr;
    };
    // Told "Enter" when the player starts the battle and "Close" when the
    // player closes the dialog without fighting.
    std::function<void(const std::string&)> behaviour;
    Request request;

    // Opens the dialog for the battle row `battleId`; an empty mode is read
    // from the row. Gives the dialog made for it.
    static std::shared_ptr<BaseBattleDialog> Show(const std::string& battleId, const std::string& tileId,
                                                  const std::string& battleModeStr);
    static std::optional<Request> LastShown();
    // The dialog of the last Show; none before.
    static std::shared_ptr<BaseBattleDialog> Shown();
};
