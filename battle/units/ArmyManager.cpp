#include "battle/units/ArmyManager.h"

#include <algorithm>
#include <limits>

#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BattleFieldController.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace BattleLogic {

namespace {
struct Slot {
    std::shared_ptr<ArmyManager> instance;
};

constexpr const char* kDuplicateKey = "An item with the same key has already been added. Key: ";

template <class T>
void Erase(std::vector<T>& list, const T& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

ArmyManager& ArmyManager::Inst() {
    auto& slot = eng::reset_static<Slot>();
    if (!slot.instance) slot.instance = std::make_shared<ArmyManager>();
    return *slot.instance;
}

void ArmyManager::Clear() {
    auto& slot = eng::reset_static<Slot>();
    if (slot.instance) slot.instance->ClearCollections();
    slot.instance.reset();
}

void ArmyManager::ClearCollections() {
    _dicCorps.Clear();
    _dicArmy.Clear();
    _aliveArmyBidLst.clear();
    _localAliveArmies.clear();
    _opponentAliveArmies.clear();
    _localAliveHeros.Clear();
    _opponentAliveHeros.clear();
}

void ArmyManager::AddArmy(const ArmyRef& army) {
    const ArmyBaseModel& model = *army->model();
    const bool local = model.Faction == CardFaction::Army1;
    const bool hero = model.CardType == ::CardType::Hero;
    // Checked before any list is touched, so a refused unit leaves no trace.
    if (_dicArmy.ContainsKey(model.Bid)) throw eng::ArgumentError(kDuplicateKey + std::to_string(model.Bid));
    if (local && hero && _localAliveHeros.ContainsKey(model.Pcid))
        throw eng::ArgumentError(kDuplicateKey + model.Pcid);

    if (local) {
        _localAliveArmies.push_back(army);
        if (hero) _localAliveHeros.Add(model.Pcid, army);
    } else {
        _opponentAliveArmies.push_back(army);
        if (hero) _opponentAliveHeros.push_back(army);
    }
    _dicArmy.Add(model.Bid, army);
    _aliveArmyBidLst.push_back(model.Bid);
}

void ArmyManager::AddCorp(const CorpsRef& corps) {
    const int bid = corps->model->Bid;
    if (_dicCorps.ContainsKey(bid)) throw eng::ArgumentError(kDuplicateKey + std::to_string(bid));
    _dicCorps.Add(bid, corps);
}

void ArmyManager::RemoveArmy(const ArmyRef& army) {
    const ArmyBaseModel& model = *army->model();
    _dicArmy.Remove(model.Bid);
    Erase(_localAliveArmies, army);
    Erase(_opponentAliveArmies, army);
    if (model.CardType == ::CardType::Hero) {
        _localAliveHeros.Remove(model.Pcid);
        Erase(_opponentAliveHeros, army);
    }
    Erase(_aliveArmyBidLst, model.Bid);
}

void ArmyManager::TakeOffTheField(const ArmyRef& army) {
    ArmyBaseModel& model = *army->model();
    Erase(_aliveArmyBidLst, model.Bid);
    Erase(_localAliveArmies, army);
    Erase(_opponentAliveArmies, army);
    if (model.CardType == ::CardType::Hero) {
        if (const ArmyRef* local = _localAliveHeros.Find(model.Pcid); local && *local == army)
            _localAliveHeros.Remove(model.Pcid);
        Erase(_opponentAliveHeros, army);
    }
    // The engine's colliders have no trigger flag; off is what the headless field reads.
    if (eng::CapsuleCollider* c = army->collider()) c->enabled = false;
    if (army->AI()) army->AI()->Stop();
    if (army->movement()) army->movement()->OnDead();
    model.IsDead = true;
    if (const auto& manager = model.StatusManager()) manager->OnSyncForceRemoveAllStatus();
}

void ArmyManager::ProcessArmyDead(const ArmyRef& army) {
    if (!army || !army->model()) return;
    ArmyBaseModel& model = *army->model();
    if (const auto& corps = model.corps ? model.corps : army->corps) {
        if (corps->controller) {
            if (model.CardType == ::CardType::Hero) corps->controller->ProcessHeroDead(model.Bid);
            else corps->controller->ProcessPawnDead(model.Bid);
        }
    }
    if (model.Killer && model.Killer->model() && model.CardType == ::CardType::Hero)
        ++model.Killer->model()->killHeroCount;
    TakeOffTheField(army);
    CheckBattleVctoryCondition(army);
}

void ArmyManager::ProcessArmySuicide(const ArmyRef& army) {
    if (army && army->model()) TakeOffTheField(army);
}

void ArmyManager::CheckBattleVctoryCondition(const ArmyRef&) {
    auto field = BattleFieldController::inst();
    if (!field) return;
    if (field->BattleMode == BattleMode::PK || field->BattleMode == BattleMode::BO5) return;
    if (LocalSurviveHeroCount() == 0) field->ExcuteLose();
    else if (OpponentSurviveHeroCount() == 0) field->ExcuteVictory();
}

CorpsRef ArmyManager::GetCorp(int bid) const {
    const CorpsRef* corps = _dicCorps.Find(bid);
    return corps ? *corps : nullptr;
}

ArmyRef ArmyManager::GetArmy(int bid) const {
    if (bid == BFConst::BattleFieldSkillCasterBid) return nullptr;
    const ArmyRef* army = _dicArmy.Find(bid);
    if (army) return *army;
    if (bid != -1) eng::log::error("error, cannot find army by bid : " + std::to_string(bid));
    return nullptr;
}

ArmyRef ArmyManager::GetAliveArmy(int bid) const {
    if (std::find(_aliveArmyBidLst.begin(), _aliveArmyBidLst.end(), bid) == _aliveArmyBidLst.end()) return nullptr;
    const ArmyRef* army = _dicArmy.Find(bid);
    return army ? *army : nullptr;
}

void ArmyManager::RemoveCorp(const CorpsRef& corps) { _dicCorps.Remove(corps->model->Bid); }

std::vector<ArmyRef> ArmyManager::QueryArmys(const QueryArmyFunc& predicate) const {
    std::vector<ArmyRef> result;
    for (const auto& [bid, army] : _dicArmy)
        if (predicate(army)) result.push_back(army);
    return result;
}

ArmyRef ArmyQueryer::FindClosestArmy(const ArmyRef& target, const std::vector<ArmyRef>& candidates) {
    if (!target) {
        eng::log::error("ERROR! target==null!");
        return nullptr;
    }
    float minRangeSq = std::numeric_limits<float>::max();
    ArmyRef result;
    for (const ArmyRef& candidate : candidates) {
        const float d = BFUtils::DisSqToTargetCollider(*target, *candidate);
        if (d < minRangeSq) {
            minRangeSq = d;
            result = candidate;
        }
    }
    return result;
}

}  // namespace BattleLogic
