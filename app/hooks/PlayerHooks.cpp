#include "app/hooks/PlayerHooks.h"

#include "framework/HotBehaviour.h"
#include "modes/DivinationInfoAlertCtrl.h"
#include "modes/ModeDialogs.h"
#include "modes/ResForwardInfoCtrl.h"
#include "modes/adventure/AdvTrainLevelSweepDialogCtrl.h"
#include "player/PlayerHooks.h"
#include "services/PlayerHeadBoxCtrl.h"
#include "services/SessionManagers.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/Dialogs.h"

void RegisterPlayerHooks() {
    auto& hooks = PlayerHooks::inst();
    hooks.sweepDialogShown.Set([] { return AdvTrainLevelSweepDialogCtrl::IsExisted(); });
    hooks.unlockFunctionByTask.Set(
        [](const std::string& param) { FunctionUnlockManager::Instance().UnlockFunctionByTask(param); });
    hooks.showGuidance.Set([](const std::string& name) { GuidanceSystemManager::Instance().ShowGuidance(name); });
    hooks.destroyActivityTipsIcon.Set([] { ActivityManager::Instance().DestoryActivityTipsIcon(); });
    hooks.judgeRollNotice.Set([](const std::string& cmd) { RollNoticeCtrl::JudgeShow(cmd); });
    hooks.showPlayerHeadBox.Set(
        [](const std::string& playerId, eng::Ref<eng::SceneObject> anchor, std::function<void()> closeChat) {
            PlayerHeadBoxCtrl::GetInstance().Show(playerId, anchor, [] {}, std::move(closeChat), true);
        });
    hooks.inTeam.Set([] { return TeamManager::Instance().IsInTeam(); });
    hooks.inLocalTeam.Set([](const std::string& id) { return TeamManager::Instance().IsInLocalTeam(id); });
    hooks.teamLeader.Set([](const std::string& id) { return TeamManager::Instance().CheckIsTeamLeader(id); });
    hooks.leaveTeam.Set([] { TeamManager::Instance().PlayerLeaveTeam(); });
    hooks.showForwardButton.Set([](eng::Transform* parent, std::shared_ptr<JumpToFunctionConfig> config,
                                   std::function<void()> onClick, bool onShowBtn) {
        ResForwardInfoCtrl::Show(parent, std::move(config), std::move(onClick), onShowBtn);
    });
    hooks.footerBagButton.Set([]() -> eng::Transform* {
        auto footer = Dialogs::MainCityFooterDialog();
        return footer && !IsNone(footer) && footer->bag_TF ? footer->bag_TF.get() : nullptr;
    });
    hooks.showNewCardAlert.Set([](std::shared_ptr<CardHeroModel> card, std::function<void()> next) {
        auto popup =
            DivinationInfoAlertCtrl::Show(std::move(card), CardOwnedState::CARD_OWN_STATE_NO, std::move(next), false, {});
        if (popup && popup->CloseMaskBtn) popup->CloseMaskBtn->owner().set_active(false);
        return popup ? popup->gameObject : eng::Ref<eng::SceneObject>();
    });
}
