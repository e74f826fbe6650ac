/*
 * Builds the scene objects behind an update hub: a dispatcher on its own object, wired to the
 * hub's ticks and parented under one container that is kept across scene loads.
 */
#include "framework/ZRUpdateManager.h"

namespace zr_detail {

eng::Transform& UpdateManagersContainer(eng::Ref<eng::SceneObject>& stored) {
    // Looked up by name on each call, because the hub of another key type holds its own reference
    // and may have created the container already.
    stored = eng::Scenes::find("ZRUpdateManagers");
    if (!stored) {
        stored = eng::SceneObject::create("ZRUpdateManagers");
        eng::keep_across_loads(*stored);
    }
    return stored->transform();
}

ZRUpdateDispatcher& CreateUpdateDispatcher(const std::string& typeFullName, eng::Ref<eng::SceneObject>& container,
                                           const std::shared_ptr<ZRTick>& u, const std::shared_ptr<ZRTick>& l,
                                           const std::shared_ptr<ZRTick>& f) {
    auto go = eng::SceneObject::create("ZRUpdateManager<" + typeFullName + ">");
    auto& d = go->add<ZRUpdateDispatcher>();
    eng::keep_across_loads(*go);
    go->transform().set_parent(&UpdateManagersContainer(container));
    d.Initialize(u, l, f);
    return d;
}

}  // namespace zr_detail
