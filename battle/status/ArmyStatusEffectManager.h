#pragma once
// The looping effects shown on a unit while its statuses last.
// Least form (the status effect objects issue builds it): shows nothing,
// hands out no effect object and releases nothing.
#include "engine/object.h"
#include "engine/scene.h"

namespace BattleLogic {

struct ArmyStatusItem;

class ArmyStatusEffectManager {
public:
    // The effect object for a new item; none here.
    eng::Ref<eng::SceneObject> AddEffect(const ArmyStatusItem&) { return {}; }
    void RemoveEffect(ArmyStatusItem&) {}
    void Destroy() {}
};

}  // namespace BattleLogic
