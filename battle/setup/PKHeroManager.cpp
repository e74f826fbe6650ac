/*
 * Keeps two tables of five places a side: the records waiting to be placed and the lineup that
 * fights. LoadModelForShow fills the first, SetHeroPosition copies from it into the second, and
 * GetNewHeroIndex then walks the lineup from front to back, so the calls must come in that order.
 * Positions are 1 to 5 outside and 0 to 4 in the arrays.
 */
#include "battle/setup/PKHeroManager.h"

#include <string>

#include "battle/core/BattleCorpsData.h"
#include "engine/log.h"

namespace BattleLogic {

// Starts the lineups afresh but leaves the referee and the recorded position calls as they are.
void PKHeroManager::Init() {
    _slots = {};
    _shown = {};
    _lastUsed = {0, 0};
    _defeated = {};
    gesturesOn = true;
}

void PKHeroManager::LoadReferee() { _referee = std::make_unique<BattleFieldPKRefereeCtrl>(); }

void PKHeroManager::LoadModelForShow(const std::shared_ptr<BattleCorpsData>& record) {
    if (!record) return;
    if (!InRange(record->PosIndex())) {
        eng::log::error("duel lineup position out of range: " + std::to_string(record->PosIndex()));
        return;
    }
    // A second record for the same side and position replaces the first.
    _shown[Side(record->Faction)][record->PosIndex() - 1] = record;
}

void PKHeroManager::SetHeroPosition(const std::array<std::vector<int>, 2>& posIndexDic) {
    for (CardFaction side : {CardFaction::Army1, CardFaction::Army2})
        for (int position : posIndexDic[Side(side)]) SetHeroForShow(position, side);
}

void PKHeroManager::SetHeroForShow(int posIndex, CardFaction cardFaction) {
    if (!InRange(posIndex)) return;
    // Both tables then share the record. If none was loaded for the position, the slot becomes
    // empty.
    _slots[Side(cardFaction)][posIndex - 1] = _shown[Side(cardFaction)][posIndex - 1];
}

void PKHeroManager::RemoveHero(CardFaction side, int position) {
    if (!InRange(position)) return;
    // Both tables are cleared; otherwise a later SetHeroForShow would put the removed hero back.
    _slots[Side(side)][position - 1].reset();
    _shown[Side(side)][position - 1].reset();
}

int PKHeroManager::GetNewHeroIndex(CardFaction side) {
    const int s = Side(side);
    // The last used position, counted from 1, is also the array index of the slot after it. With
    // positions 1 and 3 filled, successive calls return 1, 3 and then -1. A failed search leaves
    // the mark where it was.
    for (int slot = _lastUsed[s]; slot < kSlotCount; ++slot)
        if (_slots[s][slot]) {
            _lastUsed[s] = slot + 1;
            return slot + 1;
        }
    return -1;
}

bool PKHeroManager::GetHadHero(CardFaction side) const {
    const int s = Side(side);
    // The same search as GetNewHeroIndex, but the mark does not move, so asking uses up no hero.
    for (int slot = _lastUsed[s]; slot < kSlotCount; ++slot)
        if (_slots[s][slot]) return true;
    return false;
}

eng::Vec3 PKHeroManager::GetBattleStartPos(CardFaction side) {
    return side == CardFaction::Army1 ? eng::Vec3{0, 0, -90} : eng::Vec3{0, 0, 90};
}

eng::Vec3 PKHeroManager::GetDirection(CardFaction side) {
    return side == CardFaction::Army1 ? eng::Vec3{0, 0, 0} : eng::Vec3{0, 180, 0};
}

void PKHeroManager::SetHeroDefeated(CardFaction side, int position) { _defeated[Side(side)].push_back(position); }

std::shared_ptr<BattleCorpsData> PKHeroManager::HeroAt(CardFaction side, int position) const {
    return InRange(position) ? _slots[Side(side)][position - 1] : nullptr;
}

// Least form: recorded for the duel HUD's tests.
void PKHeroManager::SetPosBeforeBattle(int army1Index, int army2Index) {
    posBeforeBattle.push_back({army1Index, army2Index});
}

void PKHeroManager::SetPosInBattle(int army1Index, int army2Index) { posInBattle.push_back({army1Index, army2Index}); }

}  // namespace BattleLogic
