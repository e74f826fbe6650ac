#pragma once
// The dialog that announces a new player level with its awards, opened by the
// player record's update when the server reports a level change. While it is
// enabled the map flows' dialogue waits.
#include <functional>
#include <memory>

#include "engine/json.h"
#include "engine/ui/widgets.h"
#include "player/AwardData.h"
#include "ui/core/HotBaseDialog.h"

class PlayerUpgradeAwardDialogCtrl : public HotBaseDialog {
    ZR_CLASS(PlayerUpgradeAwardDialogCtrl, HotBaseDialog, "PlayerUpgradeAwardDialogCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FunctionUnlock/PlayerUpgradeAwardDialog.prefab";
    // The key of the update reply under which the dialog is named (by its dialog id).
    static constexpr const char* kReplyKey = "playerUpgradeDialogCtrl";

    // A new dialog on the default panel, filled; none when the template or its
    // script is missing (logged).
    static std::shared_ptr<PlayerUpgradeAwardDialogCtrl> Show(int playerLv, const AwardData::List& upgrageAwardDatas);
    // The dialog an update reply names, or none (not named, or gone).
    static std::shared_ptr<PlayerUpgradeAwardDialogCtrl> FromReply(const eng::Json& rst);

    void Init(int playerLv, const AwardData::List& upgrageAwardDatas);
    // Hides the dialog, then runs PlayerUpgradeDialogCloseCb.
    void OnClickClose();

    // Set on the template.
    eng::Ref<eng::Text> AwardTitleText, ClickTipsText;
    eng::Ref<eng::SceneObject> AwardContainer;
    eng::Ref<eng::RawImage> RawImgBg, PlayerRawImg;

    // Run after the dialog closed; whoever holds the dialog may set it.
    std::function<void()> PlayerUpgradeDialogCloseCb;

protected:
    void OnEnable();
    void OnDisable();
};
