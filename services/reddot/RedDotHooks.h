#pragma once
// What the badge tree asks of the layers above it: the function unlocks
// (services), the player's resource updates, the current deck, the museum, the domains' idle reward and levels, the banner and the happy-days
// activity. Each is set once at start-up (app/hooks/RedDotHooks.cpp).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UnlockEnums.h"
#include "engine/delegate.h"
#include "engine/json.h"
#include "framework/Hook.h"
#include "net/NetEvent.h"

class CardGroupModel;
class CardHeroModel;
class ResourceModel;
// Defined with the badge nodes (services/reddot/RedDotNodes.h).
struct ChoukaPack;
enum class DeckBadgeKind;
// A resource by its type and id.
struct ResourceKey {
    int type = 0;
    int id = 0;
    bool operator==(const ResourceKey&) const = default;
};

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
    Hook<std::vector<ResourceKey>(const std::string& res)> resourceKinds{"RedDotHooks.resourceKinds"};

    // DivinationCardPackData::Parse of one item of the enter-game "chouka"
    // list, as the card-draw badge reads it; throws for an item it cannot read
    Hook<ChoukaPack(const eng::Json& item)> choukaPack{"RedDotHooks.choukaPack"};

    // CardGroupManager::GetCurrentPreset; none without a current deck
    Hook<std::shared_ptr<CardGroupModel>()> currentPreset{"RedDotHooks.currentPreset"};
    // The resources the heroes of `deck` (none: no heroes) need for their next
    // step of that kind, hero after hero in deck order
    Hook<std::vector<ResourceKey>(DeckBadgeKind kind, const std::shared_ptr<CardGroupModel>& deck)> deckCosts{
        "RedDotHooks.deckCosts"};
    // Some hero of `deck` passes the kind's CardModelTool test now
    Hook<bool(DeckBadgeKind kind, const std::shared_ptr<CardGroupModel>& deck)> deckImprovable{
        "RedDotHooks.deckImprovable"};
    // CardGroupModel::IsContainsHero (false for no deck or no hero)
    Hook<bool(const std::shared_ptr<CardGroupModel>& deck, const std::shared_ptr<CardHeroModel>& hero)> deckHasHero{
        "RedDotHooks.deckHasHero"};
    // ResourceModule: `handler` joins (or leaves) onChanged
    Hook<void(eng::Delegate<void(const ResourceModel&)> handler, bool listen)> listenResourceChanges{
        "RedDotHooks.listenResourceChanges"};
    // A resource row's r_type and r_id
    Hook<ResourceKey(const ResourceModel& row)> resourceKey{"RedDotHooks.resourceKey"};
    // CardModule: `handler` joins (or leaves) onCardDataChanged
    Hook<void(eng::Delegate<void(const std::shared_ptr<CardHeroModel>&)> handler, bool listen)> listenCardChanges{
        "RedDotHooks.listenCardChanges"};

    static RedDotHooks& inst() {
        static RedDotHooks hooks;
        return hooks;
    }
};
