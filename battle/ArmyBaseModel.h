#pragma once
// A battle unit's model, as far as card skill texts and cooldowns read it.

namespace BattleLogic {

class ArmyBaseModel {
public:
    int Hp = 0;
    float Strength = 0;
    float Intell = 0;
    int MaxHp = 0;
    float MoveSpeed = 0;
    // Extra seconds added to the unit's active skill cooldown.
    float ActSkillExtraCD = 0;
};

}  // namespace BattleLogic
