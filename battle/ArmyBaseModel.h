#pragma once
// A battle unit's model: its identity in the battle (bid, side, kind) and the
// attributes card skill texts and cooldowns read. So far the least the army
// registry and the card code need; the unit model fills in the rest.
#include <string>

#include "cards/CardFaction.h"
#include "cards/CardTypes.h"

namespace BattleLogic {

class ArmyBaseModel {
public:
    virtual ~ArmyBaseModel() = default;

    // Unique within a battle.
    int Bid = 0;
    CardFaction Faction = CardFaction::Army1;
    ::CardType CardType = ::CardType::Hero;
    // The card's id; an Army1 side holds one hero per Pcid.
    std::string Pcid;
    float BodyRadius = 0;
    bool IsDead = false;

    int Hp = 0;
    float Strength = 0;
    float Intell = 0;
    int MaxHp = 0;
    float MoveSpeed = 0;
    // Extra seconds added to the unit's active skill cooldown.
    float ActSkillExtraCD = 0;
};

}  // namespace BattleLogic
