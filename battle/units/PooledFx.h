#pragma once
// Effect instances of the object pool for unit and corps views.
#include "data/ZRResources.h"
#include "engine/scene.h"
#include "framework/ObjectPoolManager.h"

namespace BattleLogic {

// An active instance of the template at `path`, or none (the load reports a missing one).
inline eng::Ref<eng::SceneObject> PooledFx(const char* path) {
    return ObjectPoolManager::CreatePooled(ZRResources::Load<eng::SceneObject>(path));
}

inline void PlaceFxUnder(eng::SceneObject& fx, eng::Transform* parent, eng::Vec3 localPosition, eng::Vec3 localScale) {
    fx.transform().set_parent(parent, false);
    fx.transform().set_local_position(localPosition);
    fx.transform().set_local_rotation(eng::Quat{});
    fx.transform().set_local_scale(localScale);
}

}  // namespace BattleLogic
