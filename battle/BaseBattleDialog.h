#pragma once
// The pre-battle dialogs' base: opened for a battle row by `Show`, which makes
// the world boss dialog (battle/WorldBossBattleDialog.h) for mode 11 and the
// adventure battle dialog for every other mode, each from its template. A
// dialog whose template cannot be made (logged) is a record of the request
// only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/ZRSqlite.h"
#include "engine/ui/widgets.h"
#include "ui/core/HotBaseDialog.h"

class BaseBattleDialog : public HotBaseDialog {
    ZR_CLASS(BaseBattleDialog, HotBaseDialog, "BaseBattleDialog")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Adventure/AdventureBattleDialog";
    static constexpr int kWorldBossMode = 11;

    struct Request {
        std::string battleId;
        std::string tileId;
        std::string battleModeStr;
    };
    // Told "Enter" when the player starts the battle and "Close" when the
    // player closes the dialog without fighting.
    std::function<void(const std::string&)> behaviour;
    Request request;

    std::string battleId;
    std::string battleName;
    int battleMode = 0;
    std::string tileId;

    // ---- set on the template
    eng::Ref<eng::RawImage> BlurBG;
    eng::Ref<eng::RawImage> HeadIcon;
    eng::Ref<eng::Text> TxtTitle;

    // The blurred background, the ids, and the title from the row's name; the
    // head icon only for the world boss.
    virtual void Init(const std::string& battleId, int battleMode, const ZRSqliteRowPtr& battleInfo,
                      const std::string& tileId);

    // Opens the dialog for the battle row `battleId`; an empty mode is read
    // from the row. A mode text listing several modes takes its first, with a
    // warning. Gives the dialog made for it.
    static std::shared_ptr<BaseBattleDialog> Show(const std::string& battleId, const std::string& tileId,
                                                  const std::string& battleModeStr);
    static std::optional<Request> LastShown();
    // The dialog of the last Show; none before.
    static std::shared_ptr<BaseBattleDialog> Shown();

protected:
    struct Made {
        std::shared_ptr<BaseBattleDialog> dialog;
        bool made = false;  // false: `dialog` is a record of the request only
        int mode = 0;
        ZRSqliteRowPtr row;
    };
    // What Show does before Init: the row, the mode and the dialog from
    // `templatePath`, or from the template of the mode when it is null.
    static Made Make(const std::string& battleId, const std::string& tileId, const std::string& battleModeStr,
                     const char* templatePath);
};
