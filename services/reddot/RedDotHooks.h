#pragma once
// What the badge tree asks of the layers above it: the function unlocks
// (services), the player's resource updates, the current deck, the museum, the domains' idle reward and levels, the banner and the happy-days
// activity. Each is set once at start-up (app/hooks/RedDotHooks.cpp).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/UnlockEnums.h"
#include "engine/delegate.h"
#include "framework/Hook.h"
#include "net/NetEvent.h"

struct RedDotHooks {
    // FunctionUnlockManager::CheckFunctionIsUnlock
    Hook<bool(UnlockContentType type, const std::string& value)> functionUnlocked{"RedDotHooks.functionUnlocked"};
    // FunctionUnlockManager::CheckFunctionIsUnlockById
    Hook<bool(const std::string& id)> functionUnlockedById{"RedDotHooks.functionUnlockedById"};
    // ResourceSystem::OnResourceUpdateEvent
    Hook<NetEvent<>*()> resourceUpdateEvent{"RedDotHooks.resourceUpdateEvent"};
    // HeadBannerCtrl::RefreshActivityRP on the banner, when there is one
    Hook<void()> refreshActivityBadge{"RedDotHooks.refreshActivityBadge"};
    // HappyDialogCtrl::isEnd
    Hook<bool()> happyDaysEnded{"RedDotHooks.happyDaysEnded"};
    // FunctionUnlockManager: `handler` joins (or leaves) OnNewFunctionUnlocked
    Hook<void(eng::Delegate<void()> handler, bool listen)> listenFunctionUnlocks{"RedDotHooks.listenFunctionUnlocks"};
    // FunctionUnlockManager::GetTeamEditCardGridUnlockNum
    Hook<int()> teamEditGridUnlockNum{"RedDotHooks.teamEditGridUnlockNum"};
    // CardGroupManager::CheckIsFull of the current deck
    Hook<bool()> currentDeckFull{"RedDotHooks.currentDeckFull"};
    // MuseumModule: some museum item or animal can be activated or upgraded
    Hook<bool()> museumImprovable{"RedDotHooks.museumImprovable"};
    // DomainModule.data: the idle-reward record, none before the domains start
    struct DomainReward {
        int64_t start_time = 0;
        int forceCount = 0;
        int64_t force_refresh_time = 0;
    };
    Hook<std::optional<DomainReward>()> domainReward{"RedDotHooks.domainReward"};
    // DomainModule: `handler` joins (or leaves) onDomainRewardDataChanged
    Hook<void(eng::Delegate<void()> handler, bool listen)> listenDomainReward{"RedDotHooks.listenDomainReward"};
    // DomainModule.FindAllData with its level rows: each domain the player
    // has, whether its level has a definition and is the type's highest, and
    // the "battle" and "res" of the definition's level-up conditions ("" for none)
    struct DomainLevel {
        int type = 0;
        int level = 0;
        bool defined = false;
        bool maxLevel = false;
        std::string battle;
        std::string res;
    };
    Hook<std::vector<DomainLevel>()> domainLevels{"RedDotHooks.domainLevels"};
    // DomainModule: `handler` joins (or leaves) onDomainDataChanged
    Hook<void(eng::Delegate<void(int)> handler, bool listen)> listenDomainData{"RedDotHooks.listenDomainData"};
    // BattleModule::CheckAdvBattlePassed
    Hook<bool(const std::string& battleId)> advBattlePassed{"RedDotHooks.advBattlePassed"};
    // ResourceModule::CheckResourceEnough of a cost text
    Hook<bool(const std::string& res)> resourceEnough{"RedDotHooks.resourceEnough"};
    // ResRecord::GetRecordsByStr: the resources a cost text names
    struct ResourceKind {
        int type = 0;
        int id = 0;
        bool operator==(const ResourceKind&) const = default;
    };
    Hook<std::vector<ResourceKind>(const std::string& res)> resourceKinds{"RedDotHooks.resourceKinds"};
    // ResourceModule.onChanged: `handler` (r_type, r_id) joins (or leaves)
    Hook<void(eng::Delegate<void(int, int)> handler, bool listen)> listenResourceChanged{"RedDotHooks.listenResourceChanged"};

    static RedDotHooks& inst() {
        static RedDotHooks hooks;
        return hooks;
    }
};
