#pragma once
// What the player's dialogs, heads and HUD bar ask of the flows, modes and
// services above them. Each is set once at start-up (app/hooks/PlayerHooks.cpp).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "engine/scene.h"
#include "framework/Hook.h"

class CardHeroModel;
class JumpToFunctionConfig;
class config_t_condition;
template <class T>
class ConfigHashContainer;

struct PlayerHooks {
    // AdvTrainLevelSweepDialogCtrl::IsExisted
    Hook<bool()> sweepDialogShown{"PlayerHooks.sweepDialogShown"};
    // FunctionUnlockManager::UnlockFunctionByTask
    Hook<void(const std::string& param)> unlockFunctionByTask{"PlayerHooks.unlockFunctionByTask"};
    // GuidanceSystemManager::ShowGuidance
    Hook<void(const std::string& name)> showGuidance{"PlayerHooks.showGuidance"};
    // ActivityManager::DestoryActivityTipsIcon
    Hook<void()> destroyActivityTipsIcon{"PlayerHooks.destroyActivityTipsIcon"};
    // RollNoticeCtrl::JudgeShow
    Hook<void(const std::string& cmd)> judgeRollNotice{"PlayerHooks.judgeRollNotice"};
    // PlayerHeadBoxCtrl::Show with a friend-list callback that does nothing and the private chat hidden
    Hook<void(const std::string& playerId, eng::Ref<eng::SceneObject> anchor, std::function<void()> closeChat)>
        showPlayerHeadBox{"PlayerHooks.showPlayerHeadBox"};
    // FunctionUnlockManager: `handler` joins (or leaves) OnNewFunctionUnlocked; the unlock tips icon under `parent`
    Hook<void(eng::Delegate<void()> handler, bool listen)> listenFunctionUnlocks{"PlayerHooks.listenFunctionUnlocks"};
    Hook<void(eng::Transform* parent)> showFunctionUnlockTips{"PlayerHooks.showFunctionUnlockTips"};
    // MultiPlayerSyncManager: IsNeedSyncOtherPlayer, HideOthers, HideOthersInMap, RecoverOthersInMap
    Hook<bool()> syncsOtherPlayers{"PlayerHooks.syncsOtherPlayers"};
    Hook<bool()> othersHidden{"PlayerHooks.othersHidden"};
    Hook<void()> hideOthers{"PlayerHooks.hideOthers"};
    Hook<void()> recoverOthers{"PlayerHooks.recoverOthers"};
    // ResForwardInfoCtrl::Show: one go-to button under `parent`
    Hook<void(eng::Transform* parent, std::shared_ptr<JumpToFunctionConfig> config, std::function<void()> onClick,
                   bool onShowBtn)>
        showForwardButton{"PlayerHooks.showForwardButton"};
    // The main-city footer's bag button, none without the footer or its button
    Hook<eng::Transform*()> footerBagButton{"PlayerHooks.footerBagButton"};
    // DivinationInfoAlertCtrl::Show of a new card (not owned, plain style, no
    // skip) with its close mask hidden: the popup's object, none without one
    Hook<eng::Ref<eng::SceneObject>(std::shared_ptr<CardHeroModel> card, std::function<void()> next)>
        showNewCardAlert{"PlayerHooks.showNewCardAlert"};
    // ConditionModule: its t_condition rows (none when the registry's entry is
    // no condition module); the level conditions already met; CheckById
    Hook<std::shared_ptr<ConfigHashContainer<config_t_condition>>()> conditionRows{"PlayerHooks.conditionRows"};
    Hook<std::vector<int>()> levelConditionsMet{"PlayerHooks.levelConditionsMet"};
    Hook<void(std::function<void(bool)> callback, const std::string& id)> checkCondition{
        "PlayerHooks.checkCondition"};

    // FlowManager::idle: no scripted map event is running
    Hook<bool()> flowIdle{"PlayerHooks.flowIdle"};
    // BattleModule::CheckAdvBattlePassed
    Hook<bool(const std::string& battleId)> advBattlePassed{"PlayerHooks.advBattlePassed"};
    // The activity dialogs the home activity buttons open: the first-recharge
    // dialog, the opening-server race and the happy days
    Hook<void()> showFirstRecharge{"PlayerHooks.showFirstRecharge"};
    Hook<void()> showKaifuDash{"PlayerHooks.showKaifuDash"};
    Hook<void()> showHappyDays{"PlayerHooks.showHappyDays"};

    static PlayerHooks& inst() {
        static PlayerHooks hooks;
        return hooks;
    }
};
