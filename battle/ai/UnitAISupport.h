#pragma once
// What the hero and soldier AIs read the same way: their corps AI, unit
// positions and deaths, and the attack-target command.
#include <memory>

#include "battle/ai/CorpBaseAI.h"
#include "battle/core/BattleNet.h"
#include "battle/core/BFUtils.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"

namespace BattleLogic::unit_ai {

// The corps' AI; none without a present corps.
inline const CorpBaseAI* CorpsAI(const std::weak_ptr<CorpsServiceLocator>& corps) {
    auto c = corps.lock();
    return CorpsServiceLocator::Present(c) ? c->AI.get() : nullptr;
}

// The corps AI is in the asked state; false without one.
inline bool CorpsIs(const std::weak_ptr<CorpsServiceLocator>& corps, bool (CorpBaseAI::*state)() const) {
    const CorpBaseAI* ai = CorpsAI(corps);
    return ai && (ai->*state)();
}

// Moving or pushing forward.
inline bool CorpsMoving(const std::weak_ptr<CorpsServiceLocator>& corps) {
    const CorpBaseAI* ai = CorpsAI(corps);
    return ai && (ai->isOnMove() || ai->isOnPushForward());
}

inline bool Alive(const ArmyServiceLocator* unit) { return unit && unit->model() && !unit->model()->IsDead; }

inline float DisSq(const ArmyServiceLocator& a, const ArmyServiceLocator& b) {
    return BFUtils::DistanceSq(a.position(), b.position());
}

// The position of the unit's scene object (its movement's without one).
inline eng::Vec3 ScenePosition(const ArmyServiceLocator& unit) {
    return unit.transform ? unit.transform->position() : unit.position();
}

inline eng::Transform* SceneTransform(const ArmyServiceLocator& unit) { return unit.transform.get(); }

// Nearer to the target than its attack range plus the target's body radius.
inline bool InAttackRange(const ArmyServiceLocator& self, const ArmyServiceLocator& target) {
    const float reach = self.model()->AttackRange + target.model()->BodyRadius();
    return DisSq(self, target) < reach * reach;
}

// Command 10 through the battle's command layer (main player only, not for
// the current target); none outside a battle.
inline void RequestChangeAttackTarget(const ArmyBaseModel& model, const std::shared_ptr<ArmyServiceLocator>& target) {
    if (auto net = BattleNet::Inst()) net->RequestChangeAttackTarget(model, target);
}

}  // namespace BattleLogic::unit_ai
