#include "framework/ObjectPoolManager.h"

#include "engine/log.h"

eng::Ref<ObjectPoolManager> ObjectPoolManager::_instance;

ObjectPoolManager& ObjectPoolManager::instance() {
    if (ObjectPoolManager* m = _instance.get()) return *m;
    auto go = eng::SceneObject::create("ObjectPoolManager");
    ObjectPoolManager& m = go->add<ObjectPoolManager>();
    _instance = &m;
    return m;
}

eng::Ref<eng::SceneObject> ObjectPoolManager::CreatePooled(const eng::Ref<eng::SceneObject>& prefab,
                                                           eng::Vec3 position, eng::Quat rotation) {
    return instance().InternalCreate(prefab, position, rotation);
}

void ObjectPoolManager::PreCreate(const eng::Ref<eng::SceneObject>& prefab, int count) {
    instance().InternalPreCreate(prefab, count);
}

void ObjectPoolManager::DestroyPooled(const eng::Ref<eng::SceneObject>& obj) { instance().InternalDestroy(obj); }

eng::RoutineHandle ObjectPoolManager::DestroyPooled(const eng::Ref<eng::SceneObject>& obj, float delay) {
    ObjectPoolManager& m = instance();
    return m.start_routine(m.InternalDestroy(obj, delay));
}

ObjectPool* ObjectPoolManager::PoolOf(const eng::Ref<eng::SceneObject>& prefab) const {
    if (!prefab) return nullptr;
    auto it = _prefab2pool.find(KeyOf(prefab));
    return it == _prefab2pool.end() ? nullptr : it->second.get();
}

ObjectPool& ObjectPoolManager::CreatePool(const eng::Ref<eng::SceneObject>& prefab) {
    auto go = eng::SceneObject::create(prefab->name() + " Pool", &transform());
    ObjectPool& pool = go->add<ObjectPool>();
    pool.SetPrefab(prefab);
    std::erase_if(_pools, [](const eng::Ref<ObjectPool>& r) { return !r; });
    _pools.emplace_back(&pool);
    _prefab2pool[KeyOf(prefab)] = eng::Ref<ObjectPool>(&pool);
    return pool;
}

ObjectPool* ObjectPoolManager::FindOrCreatePool(const eng::Ref<eng::SceneObject>& prefab) {
    if (!prefab) {
        eng::log::error("null prefab!", this);
        return nullptr;
    }
    // A pool destroyed by someone else is replaced rather than used.
    if (ObjectPool* pool = PoolOf(prefab)) return pool;
    return &CreatePool(prefab);
}

eng::Ref<eng::SceneObject> ObjectPoolManager::InternalCreate(const eng::Ref<eng::SceneObject>& prefab,
                                                             eng::Vec3 position, eng::Quat rotation) {
    ObjectPool* pool = FindOrCreatePool(prefab);
    if (!pool) return nullptr;
    eng::Ref<eng::SceneObject> inst = pool->Instantiate(position, rotation);
    if (inst) _instance2pool[KeyOf(inst)] = eng::Ref<ObjectPool>(pool);
    return inst;
}

void ObjectPoolManager::InternalPreCreate(const eng::Ref<eng::SceneObject>& prefab, int count) {
    // Pre-created instances enter the membership map when first handed out.
    if (ObjectPool* pool = FindOrCreatePool(prefab)) pool->PreInstantiate(count);
}

void ObjectPoolManager::InternalDestroy(const eng::Ref<eng::SceneObject>& obj) {
    eng::SceneObject* o = obj.get();
    if (!o) return;
    auto it = _instance2pool.find(KeyOf(obj));
    if (it != _instance2pool.end())
        if (ObjectPool* pool = it->second.get()) {
            pool->Recycle(obj);
            return;
        }
    eng::log::warning("Destroying non-pooled object " + o->name(), o);
    eng::destroy(*o);
}

eng::Routine ObjectPoolManager::InternalDestroy(eng::Ref<eng::SceneObject> obj, float delay) {
    co_await eng::wait_seconds(delay);
    InternalDestroy(obj);
}

void ObjectPoolManager::InternalDestroyAll() {
    for (auto& r : _pools)
        if (ObjectPool* pool = r.get()) pool->DestroyAll();
    _pools.clear();
    _prefab2pool.clear();
    _instance2pool.clear();
}

std::vector<std::string> ObjectPoolManager::DebugLabels() const {
    std::vector<std::string> labels{"Pools: " + std::to_string(_pools.size())};
    for (auto& r : _pools) {
        ObjectPool* pool = r.get();
        if (!pool) continue;
        eng::SceneObject* prefab = pool->Prefab().get();
        labels.push_back((prefab ? prefab->name() : std::string("null")) + ": " + std::to_string(pool->Count()));
    }
    return labels;
}
