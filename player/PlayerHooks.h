#pragma once
// What the player's dialogs and heads ask of the modes and services above
// them. Each is set once at start-up (app/hooks/PlayerHooks.cpp).
#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "framework/Hook.h"

class CardHeroModel;
class JumpToFunctionConfig;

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
    // PlayerHeadBoxCtrl::Show with no friend-list callback and the private chat hidden
    Hook<void(const std::string& playerId, eng::Ref<eng::SceneObject> anchor, std::function<void()> closeChat)>
        showPlayerHeadBox{"PlayerHooks.showPlayerHeadBox"};
    // TeamManager: in a team at all; `playerId` in the local team; `playerId` its leader; leave it
    Hook<bool()> inTeam{"PlayerHooks.inTeam"};
    Hook<bool(const std::string& playerId)> inLocalTeam{"PlayerHooks.inLocalTeam"};
    Hook<bool(const std::string& playerId)> teamLeader{"PlayerHooks.teamLeader"};
    Hook<void()> leaveTeam{"PlayerHooks.leaveTeam"};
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

    static PlayerHooks& inst() {
        static PlayerHooks hooks;
        return hooks;
    }
};
