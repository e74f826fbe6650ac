#pragma once
// One corps of the roster: the record the army factory builds a corps from
// (hero, soldiers and their battle attributes, place and reach). A deck corps
// takes its place from its deck; a summoned one has no deck.
#include <memory>
#include <string>

#include "cards/CardFaction.h"
#include "cards/CardPawnModel.h"

class CardArmyAttribute;
class CardGroupModel;
class CardHeroModel;

namespace BattleLogic {

class BattleCorpsData {
public:
    // A deck corps.
    BattleCorpsData(std::string playerId, CardFaction faction, std::shared_ptr<CardGroupModel> group,
                    std::shared_ptr<CardHeroModel> hero);
    // A summoned corps (ambushes, summon skills): its own soldier count, cell
    // 8, deck number 1, the next summon position and the DeadBattle scheme.
    BattleCorpsData(CardFaction faction, std::string playerID, std::shared_ptr<CardHeroModel> hero);

    std::string PlayerId;
    std::shared_ptr<CardGroupModel> groupModel;
    std::shared_ptr<CardHeroModel> heroModel;
    std::shared_ptr<CardPawnModel> pawnModel;
    std::shared_ptr<CardArmyAttribute> heroAttri;
    std::shared_ptr<CardArmyAttribute> pawnAttri;
    std::shared_ptr<CardArmyAttribute> mountAttri;
    CardFaction Faction = CardFaction::Army1;
    AISchemeType Scheme = static_cast<AISchemeType>(0);
    // The hero's job.
    int Job = 0;
    float MoveSpeed = 0;
    float MoveAreaRadius = 0;
    float AttackAreaRadiusForCorps = 0;
    float AttackAreaRadiusForHero = 0;
    float AttackAreaRadiusForPawn = 0;

    const std::string& Tag() const { return _tag; }
    int PawnCount() const { return _pawnCount; }
    void set_PawnCount(int count) { _pawnCount = count; }
    int FormIndex() const { return _formIndex; }
    int GroupIndex() const { return _groupIndex; }
    int PosIndex() const { return _posIndex; }
    ArmyAIType AI() const { return _ai; }

private:
    void Common(CardFaction faction, const CardGroupModel* group);
    void SpeedsAndRadii();

    std::string _tag;
    int _pawnCount = 0;
    int _formIndex = 0;
    int _groupIndex = 0;
    int _posIndex = 0;
    ArmyAIType _ai = ArmyAIType::Irregularly;
};

}  // namespace BattleLogic
