/*
 * Builds and keeps the roster of a battle: decks by player, heroes by card id and one corps record
 * per hero. Startup subscribes to formation changes, fills the three collections from the decks
 * and, for expeditions, takes out cards with no hit points left. The Form methods edit the roster
 * afterwards, the queries read it, and a formation change on the event bus is written back to the
 * local player's deck. Clear unsubscribes and drops the instance, so the next Inst call begins
 * with an empty roster.
 */
#include "battle/core/BattleCardManager.h"

#include <algorithm>

#include "battle/core/BEventID.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/units/ArmyManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "engine/error.h"
#include "engine/runtime.h"

namespace BattleLogic {

namespace {
struct CardManagerSlot {
    std::shared_ptr<BattleCardManager> instance;
};
constexpr const char* kDuplicateKey = "An item with the same key has already been added. Key: ";
}  // namespace

BattleCardManager& BattleCardManager::Inst() {
    auto& slot = eng::reset_static<CardManagerSlot>();
    if (!slot.instance) slot.instance = std::make_shared<BattleCardManager>();
    return *slot.instance;
}

// Decks and heroes replace an entry with the same key, but corps records are appended, so Startup
// expects a roster that has been cleared since the last battle.
void BattleCardManager::Startup(BattleMode battleMode, const Groups& dicCardgroup, const eng::Json& dicBattleParams) {
    if (!_listening) {
        // The bus keeps this delegate; a weak reference avoids the manager holding itself alive
        // through its own member.
        std::weak_ptr<BattleCardManager> weak = weak_from_this();
        _onChangeCorpFormation = eng::Delegate<void(IParam*)>([weak](IParam* p) {
            if (auto self = weak.lock()) self->OnChangeCorpFormation(p);
        });
        BGame::EventSystem().AddEventListener(BEventID::ChangeCorpFormation, _onChangeCorpFormation,
                                              shared_from_this());
        _listening = true;
    }
    auto players = BPlayerManager::Inst();
    for (const auto& [pid, group] : dicCardgroup) {
        _dicGroups.Set(pid, group);
        // Players must be registered before this runs: one that is not found is counted as Army1,
        // like one of any team but Two.
        auto player = players->GetBattlePlayerByPid(pid);
        const CardFaction faction =
            player && player->Team() == BattleTeam::Two ? CardFaction::Army2 : CardFaction::Army1;
        const bool mirror = pid.find('+') != std::string::npos;
        // Stops at the shorter list: three Pcids with two Heros give two corps.
        for (size_t i = 0; i < group->Pcids.size() && i < group->Heros.size(); ++i) {
            const auto& hero = group->Heros[i];
            // For player "77+" the hero "h3" is stored as "h3+", so it does not overwrite the "h3"
            // of player "77".
            _dicAllHeros.Set(mirror ? hero->pcid + "+" : hero->pcid, hero);
            _lstBattleCorp.push_back(std::make_shared<BattleCorpsData>(pid, faction, group, hero));
        }
    }
    if (battleMode != BattleMode::Expedition || !dicBattleParams.is_object()) return;
    auto hp = dicBattleParams.find("cardHpDic");
    if (hp == dicBattleParams.end() || !hp->is_object()) return;
    // A fallen card leaves its own side only: each corps reads its side's entry.
    std::erase_if(_lstBattleCorp, [&](const std::shared_ptr<BattleCorpsData>& corp) {
        const std::string& pcid = corp->heroModel->pcid;
        // With "h3" at 0 and "h3+" at 0.4, the Army1 corps of h3 is removed and the Army2 one
        // stays. A missing or non-numeric entry keeps the card.
        const auto ratio = hp->find(SideKey(*hp, pcid, corp->Faction == CardFaction::Army2));
        if (ratio == hp->end() || !ratio->is_number() || !BFUtils::IsZero(ratio->get<float>())) return false;
        // The deck object is shared with whoever passed it in, so they see the removal too.
        if (corp->groupModel && corp->groupModel->IsContainsHero(pcid)) corp->groupModel->FormRemoveHero(pcid);
        // The key is rebuilt by the same "+" rule that stored the hero; any other form would leave
        // the entry behind.
        _dicAllHeros.Remove(corp->PlayerId.find('+') != std::string::npos ? pcid + "+" : pcid);
        return true;
    });
}

// Falls back to the plain pcid when an enemy card has no entry of its own: "h3" gives "h3+" if the
// map contains it, otherwise "h3".
std::string BattleCardManager::SideKey(const eng::Json& map, const std::string& pcid, bool enemy) {
    const std::string copy = pcid + "+";
    return enemy && map.is_object() && map.contains(copy) ? copy : pcid;
}

void BattleCardManager::Clear() {
    auto& slot = eng::reset_static<CardManagerSlot>();
    // ClearAll calls shared_from_this, so it has to run while the slot still owns the instance.
    if (slot.instance) slot.instance->ClearAll();
    slot.instance.reset();
}

// The summon position index is not reset here; it starts again at 6 because Clear drops the
// instance and a new one is made.
void BattleCardManager::ClearAll() {
    if (_listening)
        BGame::EventSystem().RemoveEventListener(BEventID::ChangeCorpFormation, _onChangeCorpFormation,
                                                 shared_from_this());
    _listening = false;
    _dicGroups.Clear();
    _dicAllHeros.Clear();
    _lstBattleCorp.clear();
}

std::shared_ptr<CardGroupModel> BattleCardManager::GetCardgroup(const std::string& pid) const {
    const auto* group = _dicGroups.Find(pid);
    return group ? *group : nullptr;
}

// A mirror participant's hero is found under its pcid with "+" added. An unknown key gives null.
std::shared_ptr<CardHeroModel> BattleCardManager::QueryOneCardHero(const std::string& pcid) const {
    const auto* hero = _dicAllHeros.Find(pcid);
    return hero ? *hero : nullptr;
}

std::shared_ptr<CardHeroModel> BattleCardManager::QueryOneCardHero(const QueryHeroFunc& func) const {
    for (const auto& [pcid, hero] : _dicAllHeros)
        if (func(*hero)) return hero;
    return nullptr;
}

std::vector<std::shared_ptr<CardHeroModel>> BattleCardManager::QueryCardHero(const QueryHeroFunc& func) const {
    std::vector<std::shared_ptr<CardHeroModel>> result;
    for (const auto& [pcid, hero] : _dicAllHeros)
        if (func(*hero)) result.push_back(hero);
    return result;
}

// Adds the deck alone; its heroes and corps enter the roster through FormAddCard.
void BattleCardManager::FormAddGroup(const std::string& pid, const std::shared_ptr<CardGroupModel>& cardgroup) {
    if (_dicGroups.ContainsKey(pid)) throw eng::ArgumentError(kDuplicateKey + pid);
    _dicGroups.Add(pid, cardgroup);
}

void BattleCardManager::FormRemoveGroup(const std::string& pid) { _dicGroups.Remove(pid); }

void BattleCardManager::FormAddCard(const std::shared_ptr<BattleCorpsData>& corp) {
    const std::string& pcid = corp->heroModel->pcid;
    // Checked before either collection changes, so a duplicate leaves the roster as it was.
    if (_dicAllHeros.ContainsKey(pcid)) throw eng::ArgumentError(kDuplicateKey + pcid);
    _dicAllHeros.Add(pcid, corp->heroModel);
    _lstBattleCorp.push_back(corp);
}

void BattleCardManager::FormRemoveCard(const std::string& pcid) {
    _dicAllHeros.Remove(pcid);
    std::erase_if(_lstBattleCorp, [&](const auto& corp) { return corp->heroModel->pcid == pcid; });
}

// Handles payloads that carry a corps id as an IntParam and ignores others, as well as corps
// without a hero. The new form index is stored in the local player's deck under the hero's Pcid.
void BattleCardManager::OnChangeCorpFormation(IParam* iParam) {
    auto* bid = dynamic_cast<IntParam*>(iParam);
    if (!bid) return;
    auto corps = ArmyManager::Inst().GetCorp(bid->value);
    if (!corps || !corps->model->hero || !corps->model->hero->model()) return;
    auto deck = GetCardgroup(BPlayerManager::Inst()->LocalPlayerID());
    if (deck) deck->SetFormation(corps->model->hero->model()->Pcid, corps->model->FormIndex);
}

}  // namespace BattleLogic
