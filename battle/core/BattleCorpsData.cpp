/*
 * Fills a corps record from a hero card, with or without a deck. Both constructors run Common
 * first, which builds the battle attributes, then set the soldier count and place, and finish with
 * SpeedsAndRadii, which reads those results. Setting the count through set_PawnCount afterwards
 * changes only the count; speed and radii keep the values worked out at construction.
 */
#include "battle/core/BattleCorpsData.h"

#include <algorithm>
#include <cmath>

#include "battle/core/BFConst.h"
#include "battle/core/BattleCardManager.h"
#include "cards/CardArmyAttribute.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/UnitParts.h"

namespace BattleLogic {

BattleCorpsData::BattleCorpsData(std::string playerId, CardFaction faction, std::shared_ptr<CardGroupModel> group,
                                 std::shared_ptr<CardHeroModel> hero)
    : PlayerId(std::move(playerId)), groupModel(std::move(group)), heroModel(std::move(hero)) {
    // The arguments have been moved into the members, so `group` and `hero` are empty from here on
    // and only groupModel and heroModel may be read. Both must be non-null, as they are
    // dereferenced without a test.
    Common(faction, groupModel.get());
    const std::string& pcid = heroModel->pcid;
    _pawnCount = groupModel->DicPawnNum.Get(pcid);
    _formIndex = groupModel->DicFormation.Get(pcid);
    // DicPos runs the other way from the dictionaries above, from position to pcid, hence the
    // lookup by value.
    _posIndex = groupModel->DicPos.GetKeyByValue(pcid);
    Scheme = static_cast<AISchemeType>(groupModel->DicAIScheme.Get(pcid));
    _groupIndex = groupModel->Num;
    // Without soldier attributes the corps keeps the default AI type, Irregularly.
    if (pawnAttri) _ai = pawnAttri->AI;
    SpeedsAndRadii();
}

BattleCorpsData::BattleCorpsData(CardFaction faction, std::string playerID, std::shared_ptr<CardHeroModel> hero)
    : PlayerId(std::move(playerID)), heroModel(std::move(hero)) {
    Common(faction, nullptr);
    _pawnCount = heroModel->CalculatePawnCount(nullptr);
    _formIndex = 8;
    _groupIndex = 1;
    _posIndex = BattleCardManager::Inst().GenSummonCorpPosIndex();
    Scheme = AISchemeType::DeadBattle;
    SpeedsAndRadii();
}

// `group` is null for a summoned corps. A hero without a soldier card leaves pawnModel and
// pawnAttri null, which later steps must test for.
void BattleCorpsData::Common(CardFaction faction, const CardGroupModel* group) {
    pawnModel = heroModel->cardPawn;
    heroAttri = CardArmyAttribute::CreateByCard(*heroModel, group, faction);
    if (pawnModel) pawnAttri = CardArmyAttribute::CreateByCard(*pawnModel, group, faction);
    Faction = faction;
    _tag = faction == CardFaction::Army1 ? BFConst::BLUE_CAMP_TAG : BFConst::RED_CAMP_TAG;
    Job = heroModel->job();
}

void BattleCorpsData::SpeedsAndRadii() {
    const float heroSpeed = heroAttri ? heroAttri->MoveSpeedWithMount : 0;
    const float pawnSpeed = pawnAttri ? pawnAttri->MoveSpeedWithMount : 0;
    MoveSpeed = std::min(heroSpeed, pawnSpeed);
    const float heroRange = heroAttri ? heroAttri->AttackRange : 0;
    const float pawnRange = pawnAttri ? pawnAttri->AttackRange : 0;
    if (_pawnCount > 0) {
        const float colliderRadius = pawnModel && pawnModel->Soldier ? pawnModel->Soldier->ColliderRadius : 0;
        const float scale = pawnAttri ? pawnAttri->Scale : 0;
        // Grows with the square root of the count, so four times the soldiers doubles it. For 16
        // soldiers with collider radius 0.5 and scale 1 it is 4 * 0.5 * 1.41 = 2.82, before
        // MoveRadiusScale.
        const float raw = std::sqrt(static_cast<float>(_pawnCount)) * colliderRadius * scale * 1.41f *
                          BFConst::MoveRadiusScale;
        MoveAreaRadius = std::min(raw, BFConst::CorpMinMoveRadius);
        // The corps reaches as far as its longer-ranged part: soldier range 2 and hero range 5
        // give 5 plus the move radius.
        AttackAreaRadiusForCorps = std::max(pawnRange, heroRange) + MoveAreaRadius;
        AttackAreaRadiusForHero = heroRange + MoveAreaRadius;
        AttackAreaRadiusForPawn = pawnRange + MoveAreaRadius;
    } else {
        // With no soldiers the hero's range alone decides the corps' reach.
        MoveAreaRadius = BFConst::CorpMinMoveRadius;
        AttackAreaRadiusForCorps = AttackAreaRadiusForHero = heroRange + BFConst::CorpMinMoveRadius;
        AttackAreaRadiusForPawn = 0;
    }
}

}  // namespace BattleLogic
