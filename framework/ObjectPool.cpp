#include "framework/ObjectPool.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/trail_renderer.h"

eng::Ref<eng::SceneObject> ObjectPool::Clone(eng::Vec3 position, eng::Quat rotation) const {
    eng::SceneObject* prefab = _prefab.get();
    if (!prefab) {
        eng::log::error("null prefab!", this);
        return nullptr;
    }
    auto inst = eng::instantiate(*prefab);
    inst->transform().set_position(position);
    inst->transform().set_rotation(rotation);
    return inst;
}

void ObjectPool::PreInstantiate(int count) {
    for (int i = 0; i < count; ++i) {
        auto inst = Clone(_defaultPos, _defaultRotation);
        if (!inst) return;
        inst->set_active(false);
        _pool.push_back(inst);
    }
}

eng::Ref<eng::SceneObject> ObjectPool::Instantiate(eng::Vec3 position, eng::Quat rotation) {
    if (!_pool.empty()) {
        eng::Ref<eng::SceneObject> inst = _pool.front();
        _pool.pop_front();
        if (eng::SceneObject* o = inst.get()) {
            o->transform().set_position(position);
            o->transform().set_rotation(rotation);
            o->set_active(true);
            // Each active part's components run their set-up again.
            std::vector<eng::Ref<eng::SceneObject>> parts;
            o->walk([&](const eng::SceneObject& x) {
                if (x.active_in_hierarchy()) parts.emplace_back(const_cast<eng::SceneObject*>(&x));
                return true;
            });
            for (auto& p : parts) {
                for (const char* message : {"Awake", "Start"}) {
                    eng::SceneObject* x = p.get();
                    if (x && x->active_in_hierarchy()) eng::send_message(*x, message);
                }
            }
            return inst;
        }
    }
    return Clone(position, rotation);
}

void ObjectPool::Recycle(const eng::Ref<eng::SceneObject>& obj) {
    eng::SceneObject* o = obj.get();
    if (!o) {
        eng::log::error("null object to recycle", this);
        return;
    }
    if (std::find(_pool.begin(), _pool.end(), obj) != _pool.end()) {
        eng::log::info(o->name() + " has been recycled", o);
        return;
    }
    o->set_active(false);
    ClearTrailRenderer(*o);
    _pool.push_back(obj);
}

void ObjectPool::ClearTrailRenderer(eng::SceneObject& obj) {
    // Inactive parts too: a reused instance must draw no streak from its old place.
    for (eng::TrailRenderer* t : obj.get_all_in_children<eng::TrailRenderer>(true)) t->clear();
}

void ObjectPool::DestroyAll() {
    for (auto& r : _pool)
        if (eng::SceneObject* o = r.get()) eng::destroy(*o);
    _prefab = nullptr;
    _pool.clear();
}
