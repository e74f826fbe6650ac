/*
 * Supplies the badge tree with the facts it needs from cards, museum, domains, battles, resources
 * and unlocks. The hooks come in two sorts: questions that are worked out afresh on each call, and
 * listen hooks that add or remove a handler so the tree hears when to ask again. Decks and domains
 * are turned into plain keys and structs, which spares the tree their module types. A module that
 * is absent gives false, an empty result or no subscription.
 */
#include "app/hooks/RedDotHooks.h"

#include "cards/CardGroupManager.h"
#include "cards/CardModelTool.h"
#include "cards/CardModule.h"
#include "engine/error.h"
#include "framework/Modules.h"
#include "modes/modules/DomainModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "modes/collection/carddraw/DivinationCardPackData.h"
#include "player/HeadBannerCtrl.h"
#include "player/PlayerHooks.h"
#include "player/ResRecord.h"
#include "player/ResourceModule.h"
#include "player/ResourceSystem.h"
#include "battle/BattleModule.h"
#include "services/activity/HappyDialogCtrl.h"
#include "services/reddot/RedDotHooks.h"
#include "services/reddot/RedDotNodes.h"
#include "services/unlocks/FunctionUnlockManager.h"

namespace {

// The resources of a hero's next step that a deck badge watches, and its test.
std::vector<ResRecord> RedDotHeroCost(DeckBadgeKind kind, const CardHeroModel& hero) {
    // This switch and the one in RedDotHeroImprovable belong together: this one names the
    // resources to watch, the other decides whether the badge lights. A new kind needs a case in
    // both.
    switch (kind) {
        case DeckBadgeKind::CardUpgrade: return CardModelTool::NextLevelCost(hero);
        case DeckBadgeKind::PawnUpgrade: return CardModelTool::NextPawnGrowCost(hero);
        case DeckBadgeKind::CardBreak: return CardModelTool::NextBreakCost(hero);
    }
    // Reached only by a value outside the listed kinds, which then watches nothing. Leaving out a
    // default case lets the compiler warn about a kind that is not handled.
    return {};
}

bool RedDotHeroImprovable(DeckBadgeKind kind, const CardHeroModel& hero) {
    switch (kind) {
        case DeckBadgeKind::CardUpgrade: return CardModelTool::CheckCardUpgradeEnable(hero);
        case DeckBadgeKind::PawnUpgrade: return CardModelTool::CheckPawnUpgradeEnable(hero);
        case DeckBadgeKind::CardBreak: return CardModelTool::CheckCardBreakEnable(hero);
    }
    return false;
}

}  // namespace

void RegisterRedDotHooks() {
    auto& hooks = RedDotHooks::inst();
    hooks.functionUnlocked.Set([](UnlockContentType type, const std::string& value) {
        return FunctionUnlockManager::Instance().CheckFunctionIsUnlock(type, value);
    });
    hooks.functionUnlockedById.Set(
        [](const std::string& id) { return FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(id); });
    // Hands out the event itself, not a copy, so the caller adds and removes its own handlers on
    // it.
    hooks.resourceUpdateEvent.Set([] { return &ResourceSystem::OnResourceUpdateEvent(); });
    hooks.refreshActivityBadge.Set([] {
        if (auto bar = HeadBannerCtrl::inst()) bar->RefreshActivityRP();
    });
    hooks.happyDaysEnded.Set([] { return HappyDialogCtrl::isEnd(); });
    // Goes through the player's hook, so that one has to be set before this is called. It need not
    // be set before this is registered, and RegisterLayerHooks does in fact set it later.
    hooks.listenFunctionUnlocks.Set([](eng::Delegate<void()> handler, bool listen) {
        PlayerHooks::inst().listenFunctionUnlocks(std::move(handler), listen);
    });
    hooks.teamEditGridUnlockNum.Set([] { return FunctionUnlockManager::Instance().GetTeamEditCardGridUnlockNum(); });
    // No current deck has no slot to fill.
    hooks.currentDeckFull.Set([] {
        const auto deck = CardGroupManager::inst().GetCurrentPreset();
        return !deck || CardGroupManager::CheckIsFull(deck);
    });
    // Stops at the first piece that can be improved, looking at the items before the animals.
    hooks.museumImprovable.Set([] {
        const auto museum = Modules::IfAny(&Modules::MuseumModule);
        if (!museum) return false;
        // An owned piece counts below its top level; one not owned yet when
        // it can be activated.
        for (const auto& info : museum->GetCache()) {
            const auto item = museum->GetData(info->id);
            // The pointer is null for a piece not owned yet, and CheckRedPoint gets it as such.
            // With maxlevel 5, an item at level 4 can count, while one at level 5 never does,
            // whatever CheckRedPoint says.
            if (museum->CheckRedPoint(item.get(), *info) && (!item || item->level < info->maxlevel)) return true;
        }
        for (const auto& info : museum->GetAnimalCache()) {
            const auto animal = museum->GetAnimalData(info->id);
            if (museum->CheckMuseumAnimal(animal.get(), *info) && (!animal || animal->level < info->max_level))
                return true;
        }
        return false;
    });
    // An empty optional means the domain data is not there yet, as opposed to a reward whose
    // numbers are zero.
    hooks.domainReward.Set([]() -> std::optional<RedDotHooks::DomainReward> {
        const auto domains = Modules::IfAny(&Modules::DomainModule);
        if (!domains || !domains->data) return std::nullopt;
        return RedDotHooks::DomainReward{domains->data->start_time, domains->data->forceCount,
                                         domains->data->force_refresh_time};
    });
    // Without a domain module the call is dropped and nothing remembers the handler, so it has to
    // be made again once the module exists.
    hooks.listenDomainReward.Set([](eng::Delegate<void()> handler, bool listen) {
        const auto domains = Modules::IfAny(&Modules::DomainModule);
        if (!domains) return;
        if (listen) domains->onDomainRewardDataChanged.AddListener(handler);
        else domains->onDomainRewardDataChanged.RemoveListener(handler);
    });
    hooks.choukaPack.Set([](const eng::Json& item) { return DivinationCardPackData::Parse(item)->ForBadge(); });
    hooks.currentPreset.Set([] { return CardGroupManager::inst().GetCurrentPreset(); });
    // Lists what the deck's heroes need as type and id only; the amounts are dropped. Repeats stay
    // in: two heroes who both need the same two resources give four keys. Empty slots are skipped,
    // and a null deck gives an empty list.
    hooks.deckCosts.Set([](DeckBadgeKind kind, const std::shared_ptr<CardGroupModel>& deck) {
        std::vector<ResourceKey> records;
        if (!deck) return records;
        for (const auto& hero : deck->Heros)
            if (hero)
                for (const ResRecord& r : RedDotHeroCost(kind, *hero)) records.push_back({r.type, r.id});
        return records;
    });
    // One improvable hero is enough. A null deck gives false here, whereas currentDeckFull answers
    // true for it.
    hooks.deckImprovable.Set([](DeckBadgeKind kind, const std::shared_ptr<CardGroupModel>& deck) {
        if (!deck) return false;
        for (const auto& hero : deck->Heros)
            if (hero && RedDotHeroImprovable(kind, *hero)) return true;
        return false;
    });
    // Compares by pcid and not by pointer, so another object for the same card still matches.
    hooks.deckHasHero.Set([](const std::shared_ptr<CardGroupModel>& deck, const std::shared_ptr<CardHeroModel>& hero) {
        return deck && hero && deck->IsContainsHero(hero->pcid);
    });
    hooks.listenResourceChanges.Set([](eng::Delegate<void(const ResourceModel&)> handler, bool listen) {
        const auto resources = Modules::IfAny(&Modules::ResourceModule);
        if (!resources) return;
        if (listen) resources->onChanged += handler;
        else resources->onChanged -= handler;
    });
    // Makes the same type and id pair as deckCosts, so a changed row can be compared with the keys
    // a badge watches.
    hooks.resourceKey.Set([](const ResourceModel& row) { return ResourceKey{row.r_type, row.r_id}; });
    hooks.listenCardChanges.Set([](eng::Delegate<void(const std::shared_ptr<CardHeroModel>&)> handler, bool listen) {
        const auto cards = Modules::IfAny(&Modules::CardModule);
        if (!cards) return;
        if (listen) cards->onCardDataChanged += handler;
        else cards->onCardDataChanged -= handler;
    });
    hooks.domainLevels.Set([] {
        std::vector<RedDotHooks::DomainLevel> out;
        const auto domains = Modules::IfAny(&Modules::DomainModule);
        if (!domains) return out;
        // The predicate accepts everything, so each domain the module holds gets an entry.
        for (const auto& data : domains->FindAllData([](const DomainData&) { return true; })) {
            RedDotHooks::DomainLevel level;
            level.type = data->type;
            level.level = data->level;
            // When no config is found for this type and level, the entry is still added, with
            // `defined`, `maxLevel` and the two conditions left at their defaults. Readers should
            // look at `defined` before the rest.
            if (const auto info = domains->Get(data->type, data->level)) {
                level.defined = true;
                // With a top level of 10, a domain at 10 is marked and one at 9 is not.
                level.maxLevel = data->level == domains->GetMaxLevel(data->type);
                // Both conditions are optional in the config; one that is missing leaves its field
                // untouched.
                if (auto it = info->conditions.find("battle"); it != info->conditions.end()) level.battle = it->second;
                if (auto it = info->conditions.find("res"); it != info->conditions.end()) level.res = it->second;
            }
            out.push_back(std::move(level));
        }
        return out;
    });
    hooks.listenDomainData.Set([](eng::Delegate<void(int)> handler, bool listen) {
        const auto domains = Modules::IfAny(&Modules::DomainModule);
        if (!domains) return;
        if (listen) domains->onDomainDataChanged.AddListener(handler);
        else domains->onDomainDataChanged.RemoveListener(handler);
    });
    hooks.advBattlePassed.Set([](const std::string& battleId) {
        const auto battles = Modules::IfAny(&Modules::BattleModule);
        return battles && battles->CheckAdvBattlePassed(battleId);
    });
    // Without the resource module nothing counts as affordable, so a badge that depends on it
    // stays off.
    hooks.resourceEnough.Set([](const std::string& res) {
        const auto resources = Modules::IfAny(&Modules::ResourceModule);
        return resources && resources->CheckResourceEnough(res);
    });
    // Text that yields no records gives an empty list. As in deckCosts, the amounts are left out.
    hooks.resourceKinds.Set([](const std::string& res) {
        std::vector<ResourceKey> out;
        if (const auto records = ResRecord::GetRecordsByStr(res))
            for (const auto& r : *records) out.push_back({r.type, r.id});
        return out;
    });
}
