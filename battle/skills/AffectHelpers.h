#pragma once
// The status-driven forced moves, behaviours and buffs a unit's controller
// runs, and their factories, which make a kind by class name:
// "BattleLogic.AM_", "BattleLogic.AB_" or "BattleLogic.Buff_" and the type's
// name, checked to derive from the family's base before it is made.
// The kinds: AffectMoves.h (AM_*), AffectBehaviours.h (AB_Ridiculed,
// Buff_DeathBattle).
#include <functional>
#include <memory>
#include <string>

#include "battle/skills/ArmyStatus.h"
#include "engine/reflect.h"

namespace BattleLogic {

class ArmyServiceLocator;

class AffectMove : public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(AffectMove, eng::rt::Reflected, "BattleLogic.AffectMove")

public:
    // Called with the finish parameter at the move's local end.
    using FinishCallback = std::function<void(const std::string&)>;

    virtual void OnSyncBegin(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&, FinishCallback) {}
    virtual void OnSyncFinish(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&, const std::string&) {}
    virtual void OnLocalUpdateMove(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&, float,
                                   const FinishCallback&) {}
};

class AffectBehaviour : public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(AffectBehaviour, eng::rt::Reflected, "BattleLogic.AffectBehaviour")

public:
    virtual void Start(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&) {}
    virtual void End() {}
    virtual void OnUpdate(float) {}

    bool IsFinished = false;
};

class AffectBuff : public eng::rt::Reflected {
    ZR_CLASS_NO_MEMBERS(AffectBuff, eng::rt::Reflected, "BattleLogic.AffectBuff")

public:
    virtual void Start(ArmyServiceLocator&, const std::shared_ptr<ArmyStatus>&) {}
    virtual void End() {}
    virtual void OnUpdate(float) {}
};

// A kind without a class (or of another family) is none, logged.
class AffectMoveHelper {
public:
    static std::shared_ptr<AffectMove> CreateMove(AffectMoveType type);
};
class AffectBehaviourHelper {
public:
    static std::shared_ptr<AffectBehaviour> CreateBehaviour(AffectBehaviourType type);
};
class AffectBuffHelper {
public:
    static std::shared_ptr<AffectBuff> CreateBuff(AffectBuffType type);
};

}  // namespace BattleLogic
