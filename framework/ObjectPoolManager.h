#pragma once
// The owner of every object pool: one pool per template, made on first use,
// under the manager's object "ObjectPoolManager" (which belongs to the scene
// active when it was made). Battle code creates and returns its frequently
// spawned objects here instead of cloning and destroying them.
//
// Which pool made an instance is kept by the instance's handle, so an object
// made later in a reused slot can never be sent into an old pool.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ObjectPool.h"

class ObjectPoolManager final : public eng::Behaviour {
public:
    ObjectPoolManager() : eng::Behaviour(0) {}

    static constexpr eng::Vec3 _defaultPos{-1000, -1000, -1000};
    static constexpr eng::Quat _defaultRotation{};
    static constexpr int _defaultCount = 1;

    // An active instance of `prefab` at that place; none (and the error
    // "null prefab!") for an absent template.
    static eng::Ref<eng::SceneObject> CreatePooled(const eng::Ref<eng::SceneObject>& prefab, eng::Vec3 position,
                                                   eng::Quat rotation);
    static eng::Ref<eng::SceneObject> CreatePooled(const eng::Ref<eng::SceneObject>& prefab) {
        return CreatePooled(prefab, _defaultPos, _defaultRotation);
    }
    // Idle instances made ahead of need.
    static void PreCreate(const eng::Ref<eng::SceneObject>& prefab, int count);
    static void PreCreate(const eng::Ref<eng::SceneObject>& prefab) { PreCreate(prefab, _defaultCount); }
    // Back to its pool, or destroyed (with a warning) when no pool made it.
    static void DestroyPooled(const eng::Ref<eng::SceneObject>& obj);
    // The same after `delay` seconds of scaled game time, as a routine on the manager.
    static eng::RoutineHandle DestroyPooled(const eng::Ref<eng::SceneObject>& obj, float delay);

    // The manager, or none before its first use and after its object was destroyed.
    static ObjectPoolManager* existing() { return _instance.get(); }
    // The pool of a template, or none.
    ObjectPool* PoolOf(const eng::Ref<eng::SceneObject>& prefab) const;
    size_t PoolCount() const { return _pools.size(); }

    // The listing a debug view shows: "Pools: " + count, then one
    // "<template>: <idle count>" per pool. The headless client draws nothing.
    bool debug = false;
    std::vector<std::string> DebugLabels() const;

protected:
    void on_destroy() override { InternalDestroyAll(); }

private:
    static uint64_t KeyOf(const eng::Ref<eng::SceneObject>& obj) {
        return (uint64_t{obj.slot()} << 32) | obj.generation();
    }
    static ObjectPoolManager& instance();

    eng::Ref<eng::SceneObject> InternalCreate(const eng::Ref<eng::SceneObject>& prefab, eng::Vec3 position,
                                              eng::Quat rotation);
    void InternalPreCreate(const eng::Ref<eng::SceneObject>& prefab, int count);
    void InternalDestroy(const eng::Ref<eng::SceneObject>& obj);
    eng::Routine InternalDestroy(eng::Ref<eng::SceneObject> obj, float delay);
    void InternalDestroyAll();
    ObjectPool* FindOrCreatePool(const eng::Ref<eng::SceneObject>& prefab);
    ObjectPool& CreatePool(const eng::Ref<eng::SceneObject>& prefab);

    // Pools in creation order, and by template.
    std::vector<eng::Ref<ObjectPool>> _pools;
    std::unordered_map<uint64_t, eng::Ref<ObjectPool>> _prefab2pool;
    std::unordered_map<uint64_t, eng::Ref<ObjectPool>> _instance2pool;

    static eng::Ref<ObjectPoolManager> _instance;
};
