#include "framework/ZRHotUpdateManager.h"

#include "framework/HotGameObjectExt.h"

namespace zr_detail {

namespace {
eng::Transform& GetContainer(eng::Ref<eng::SceneObject>& container) {
    // Each key type keeps its own container and never looks one up by name.
    if (!container) {
        container = eng::SceneObject::create("ZRHotUpdateManagers");
        eng::keep_across_loads(*container);
    }
    return container->transform();
}
}  // namespace

std::shared_ptr<ZRHotUpdateDispatcher> CreateHotUpdateDispatcher(const std::string& typeFullName,
                                                                 eng::Ref<eng::SceneObject>& container,
                                                                 const HubTicks& ticks) {
    auto go = eng::SceneObject::create("ZRHotUpdateManager<" + typeFullName + ">");
    std::shared_ptr<ZRHotUpdateDispatcher> d;
    try {
        d = HotGameObjectExt::AddHotComponent<ZRHotUpdateDispatcher>(*go);
    } catch (...) {
        eng::destroy_now(*go);  // no half-made dispatcher objects left behind
        throw;
    }
    eng::keep_across_loads(*go);
    go->transform().set_parent(&GetContainer(container));
    d->Initialize(ticks.update, ticks.late, ticks.fixed);
    return d;
}

}  // namespace zr_detail
