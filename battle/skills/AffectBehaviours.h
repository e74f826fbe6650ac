#pragma once
// The taunt (a behaviour: the unit walks to its taunter and attacks it) and
// Death Battle (a buff: strength and agility for each tenth of health lost).
#include <memory>

#include "battle/skills/AffectHelpers.h"

class IParam;

namespace BattleLogic {

class ArmyBaseController;
class ArmyBaseModel;
class ZRPathFindMoveCtrl;

class AB_Ridiculed : public AffectBehaviour {
    ZR_CLASS_NO_MEMBERS(AB_Ridiculed, AffectBehaviour, "BattleLogic.AB_Ridiculed")

public:
    void Start(ArmyServiceLocator& executor, const std::shared_ptr<ArmyStatus>& dynAffect) override;
    void End() override;
    void OnUpdate(float dt) override;

private:
    bool InAttackDistance() const;
    void Move();
    std::weak_ptr<ArmyServiceLocator> _army;
};

class Buff_DeathBattle : public AffectBuff, public std::enable_shared_from_this<Buff_DeathBattle> {
    ZR_CLASS_NO_MEMBERS(Buff_DeathBattle, AffectBuff, "BattleLogic.Buff_DeathBattle")

public:
    static constexpr float triggerThreshold = 0.1f;
    void Start(ArmyServiceLocator& target, const std::shared_ptr<ArmyStatus>& dynAffect) override;
    void End() override;

    // Tenths of the maximum health lost, in whole numbers: exact at every
    // tenth (a float quotient gives 80 % one stack, not two). None for a
    // maximum of 0 or less.
    static int StackCountOf(int hp, int maxHp);

private:
    void OnHpChanged(IParam* param);
    std::weak_ptr<ArmyServiceLocator> _target;
    std::shared_ptr<ArmyStatus> _dynAffect;
    int _stackCount = 0;
    float _perStackStrength = 0, _perStackAgile = 0;
    bool _listening = false;
};

}  // namespace BattleLogic
