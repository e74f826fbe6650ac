#pragma once
// One pool of reusable instances of one object template. Idle instances are
// deactivated and queued, oldest first; a take re-places and re-activates one
// and runs its components' set-up again.
#include <deque>

#include "engine/math.h"
#include "engine/scene.h"

class ObjectPool final : public eng::Component {
public:
    ObjectPool() = default;

    // Where pre-created instances wait.
    static constexpr eng::Vec3 _defaultPos{-1000, -1000, -1000};
    static constexpr eng::Quat _defaultRotation{};

    const eng::Ref<eng::SceneObject>& Prefab() const { return _prefab; }
    void SetPrefab(eng::Ref<eng::SceneObject> prefab) { _prefab = std::move(prefab); }
    // Idle instances.
    int Count() const { return static_cast<int>(_pool.size()); }

    // Clones the template `count` times at the waiting place, idle.
    void PreInstantiate(int count);
    // The oldest idle instance, re-placed, active and set up again; a new clone
    // when none is idle or the one taken was destroyed meanwhile.
    eng::Ref<eng::SceneObject> Instantiate(eng::Vec3 position, eng::Quat rotation);
    // Deactivates `obj`, clears its trails and queues it; never queues it twice.
    void Recycle(const eng::Ref<eng::SceneObject>& obj);
    // Destroys every idle instance and forgets the template: the pool is done.
    void DestroyAll();

private:
    eng::Ref<eng::SceneObject> Clone(eng::Vec3 position, eng::Quat rotation) const;
    static void ClearTrailRenderer(eng::SceneObject& obj);

    eng::Ref<eng::SceneObject> _prefab;
    std::deque<eng::Ref<eng::SceneObject>> _pool;
};
