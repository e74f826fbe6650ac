/*
 * Fills PlayerHooks, through which the player's dialogs, heads and HUD reach activities, unlocks,
 * guidance, conditions and the other players on the map. Most callbacks pass straight on to a
 * manager or dialog controller. Those that go through a module, the footer or a popup test it
 * first and fall back to false, null, an empty value or no action. The settings view's developer
 * button is wired here as well, through a static member of its own.
 */
#include "app/hooks/PlayerHooks.h"

#include "battle/BattleModule.h"

#include "flow/ConditionModule.h"
#include "flow/core/FlowManager.h"
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "modes/ModeDialogs.h"
#include "modes/MultiPlayerSyncManager.h"
#include "modes/ResForwardInfoCtrl.h"
#include "modes/adventure/AdvTrainLevelSweepDialogCtrl.h"
#include "player/PlayerHooks.h"
#include "player/setting/SettingView.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "services/SessionManagers.h"
#include "services/activity/ActivityFirstRechargeCtrl.h"
#include "services/activity/HappyDialogCtrl.h"
#include "services/activity/KaifuDashCtrl.h"
#include "services/notice/RollNoticeCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tools/dev/DebugOptionDialogCtrl.h"
#include "ui/Dialogs.h"

void RegisterPlayerHooks() {
    // The settings view's developer options button opens the options dialog.
    SettingView::showDebugOptions = [] { DebugOptionDialogCtrl::Show(); };
    auto& hooks = PlayerHooks::inst();
    hooks.flowIdle.Set([] { return FlowManager::idle(); });
    // While there is no battle module, a battle counts as not passed.
    hooks.advBattlePassed.Set([](const std::string& battleId) {
        auto battles = Modules::BattleModule();
        return battles && battles->CheckAdvBattlePassed(battleId);
    });
    hooks.showFirstRecharge.Set([] { ActivityFirstRechargeCtrl::Show(); });
    hooks.showKaifuDash.Set([] { KaifuDashCtrl::Show(); });
    hooks.showHappyDays.Set([] { HappyDialogCtrl::Show(); });
    hooks.sweepDialogShown.Set([] { return AdvTrainLevelSweepDialogCtrl::IsExisted(); });
    hooks.unlockFunctionByTask.Set(
        [](const std::string& param) { FunctionUnlockManager::Instance().UnlockFunctionByTask(param); });
    hooks.showGuidance.Set([](const std::string& name) { GuidanceSystemManager::Instance().ShowGuidance(name); });
    hooks.destroyActivityTipsIcon.Set([] { ActivityManager::Instance().DestoryActivityTipsIcon(); });
    hooks.judgeRollNotice.Set([](const std::string& cmd) {
        if (auto marquee = RollNoticeCtrl::Instance()) marquee->JudgeShow(cmd);
    });
    hooks.showPlayerHeadBox.Set(
        [](const std::string& playerId, eng::Ref<eng::SceneObject> anchor, std::function<void()> closeChat) {
            if (auto box = PlayerHeadBoxCtrl::GetInstance())
                box->Show(playerId, anchor, [](int) {}, std::move(closeChat), true);
        });
    // One hook serves both directions: true adds the handler, false removes it. A caller has to
    // pair the two with the same handler, or the first stays subscribed. The badge tree's hook of
    // the same name ends up here too.
    hooks.listenFunctionUnlocks.Set([](eng::Delegate<void()> handler, bool listen) {
        auto& unlocked = FunctionUnlockManager::Instance().OnNewFunctionUnlocked;
        if (listen) unlocked.AddListener(handler);
        else unlocked.RemoveListener(handler);
    });
    hooks.showFunctionUnlockTips.Set(
        [](eng::Transform* parent) { FunctionUnlockManager::Instance().ShowFunctionUnlockTipsIcon(parent); });
    hooks.syncsOtherPlayers.Set([] { return MultiPlayerSyncManager::IsNeedSyncOtherPlayer(); });
    // HideOthers() is only read here, as a state. The hook below, hideOthers, is the one that
    // acts, through HideOthersInMap().
    hooks.othersHidden.Set([] { return MultiPlayerSyncManager::HideOthers(); });
    hooks.hideOthers.Set([] { MultiPlayerSyncManager::HideOthersInMap(); });
    hooks.recoverOthers.Set([] { MultiPlayerSyncManager::RecoverOthersInMap(); });
    hooks.showForwardButton.Set([](eng::Transform* parent, std::shared_ptr<JumpToFunctionConfig> config,
                                   std::function<void()> onClick, bool onShowBtn) {
        ResForwardInfoCtrl::Show(parent, std::move(config), std::move(onClick), onShowBtn);
    });
    // The pointer does not own the button, which can go away with the footer, so ask again each
    // time instead of keeping it. Null means no footer or no button.
    hooks.footerBagButton.Set([]() -> eng::Transform* {
        auto footer = Dialogs::MainCityFooterDialog();
        return footer && !IsNone(footer) && footer->bag_TF ? footer->bag_TF.get() : nullptr;
    });
    // Shows the card as not owned and hands back the popup's scene object, or an empty reference
    // when no popup came up, so the caller must test it.
    hooks.showNewCardAlert.Set([](std::shared_ptr<CardHeroModel> card, std::function<void()> next) {
        auto popup =
            DivinationInfoAlertCtrl::Show(std::move(card), CardOwnedState::CARD_OWN_STATE_NO, std::move(next), false, {});
        // Switching off the object that holds the mask button keeps the popup from being closed
        // through it.
        if (popup && popup->CloseMaskBtn) popup->CloseMaskBtn->owner().set_active(false);
        return popup ? popup->gameObject : eng::Ref<eng::SceneObject>();
    });
    // Null means there is no condition module, which differs from a container without rows.
    hooks.conditionRows.Set([]() -> std::shared_ptr<ConfigHashContainer<config_t_condition>> {
        auto conditions = Modules::ConditionModule();
        return conditions ? conditions->cache_t_condition() : nullptr;
    });
    // Gives a copy taken at the time of the call; levels met later show only when the hook is
    // called again. Without the module the list is empty.
    hooks.levelConditionsMet.Set([] {
        auto conditions = Modules::ConditionModule();
        return conditions ? conditions->unlockFuncLevel : std::vector<int>{};
    });
    // The callback is not run when the condition module is absent, so its caller must not count on
    // an answer.
    hooks.checkCondition.Set([](std::function<void(bool)> callback, const std::string& id) {
        if (auto conditions = Modules::ConditionModule()) conditions->CheckById(callback, id);
    });
}
