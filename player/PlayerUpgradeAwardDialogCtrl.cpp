/*
 * Opens the level-up dialog under the default UI panel, fills it with the title, the player's
 * picture and one item per award, and runs a close callback when it is dismissed. Show creates and
 * fills the dialog; code that holds just the update reply can find the same dialog again by id
 * through FromReply and set the callback on it. Enabling and disabling the dialog switch a shared
 * wait flag on and off.
 */
#include "player/PlayerUpgradeAwardDialogCtrl.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "player/AwardResItemCtrl.h"
#include "player/Player.h"
#include "player/PlayerMapHooks.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

void PlayerUpgradeAwardDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<PlayerUpgradeAwardDialogCtrl>& c) {
    c.field("AwardTitleText", &PlayerUpgradeAwardDialogCtrl::AwardTitleText);
    c.field("AwardContainer", &PlayerUpgradeAwardDialogCtrl::AwardContainer);
    c.field("RawImgBg", &PlayerUpgradeAwardDialogCtrl::RawImgBg);
    c.field("ClickTipsText", &PlayerUpgradeAwardDialogCtrl::ClickTipsText);
    c.field("PlayerRawImg", &PlayerUpgradeAwardDialogCtrl::PlayerRawImg);
    c.method("OnClickClose", &PlayerUpgradeAwardDialogCtrl::OnClickClose);
}

std::shared_ptr<PlayerUpgradeAwardDialogCtrl> PlayerUpgradeAwardDialogCtrl::Show(
    int playerLv, const AwardData::List& upgrageAwardDatas) {
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    // The update that opens it goes on without it.
    if (!panel) {
        eng::log::error("PlayerUpgradeAwardDialogCtrl: no UI panel");
        return nullptr;
    }
    auto dialog = LogicUtils::AddHotChild<PlayerUpgradeAwardDialogCtrl>(panel, PATH);
    if (!dialog) return nullptr;
    dialog->Init(playerLv, upgrageAwardDatas);
    return dialog;
}

std::shared_ptr<PlayerUpgradeAwardDialogCtrl> PlayerUpgradeAwardDialogCtrl::FromReply(const eng::Json& rst) {
    // The type is tested before the read, so a reply without the key, or with a value that is not
    // an integer, gives null instead of a failed conversion.
    if (!rst.is_object() || !rst.contains(kReplyKey) || !rst[kReplyKey].is_number_integer()) return nullptr;
    const auto& dialogs = GetAllDialogs();
    auto it = dialogs.find(rst[kReplyKey].get<int>());
    if (it == dialogs.end()) return nullptr;
    // The table holds weak references: an expired one locks to null, and a dialog of another class
    // fails the cast, so both end as null below.
    auto dialog = std::dynamic_pointer_cast<PlayerUpgradeAwardDialogCtrl>(it->second.lock());
    return IsNone(dialog) ? nullptr : dialog;
}

void PlayerUpgradeAwardDialogCtrl::Init(int playerLv, const AwardData::List& upgrageAwardDatas) {
    EffectUtils::ShowBlurEffect(gameObject.get(), RawImgBg.get());
    if (AwardTitleText) {
        std::string title = LANG(1022);
        const std::string level = std::to_string(playerLv);
        // Replaces each "{0}" in the title and resumes the search behind the inserted digits. With
        // level 12, "Lv {0}" has its match at 3, becomes "Lv 12", and the next search starts at 5.
        for (size_t at = title.find("{0}"); at != std::string::npos; at = title.find("{0}", at + level.size()))
            title.replace(at, 3, level);
        AwardTitleText->set_text(title);
    }
    if (ClickTipsText) ClickTipsText->set_text(LANG(1023));
    ZRResourcesHelper::LoadTextureToRawImage(PlayerRawImg.get(),
                                             "TalkerHead/Hero_" + std::to_string(Player::LocalPlayer().Sex()) + ".png");
    eng::Transform* container = AwardContainer ? &AwardContainer->transform() : nullptr;
    for (const auto& award : upgrageAwardDatas)
        AwardResItemCtrl::Show(container, award, true, {}, false, true, true, {});
}

void PlayerUpgradeAwardDialogCtrl::OnClickClose() {
    // Copied before the hide, so the call below does not depend on the member still being there
    // afterwards.
    std::function<void()> closed = PlayerUpgradeDialogCloseCb;
    HideDialog();
    if (closed) closed();
}

void PlayerUpgradeAwardDialogCtrl::OnEnable() { DialogueWait() = true; }

void PlayerUpgradeAwardDialogCtrl::OnDisable() { DialogueWait() = false; }
