#pragma once
// Per-key-type callback lists (per-frame, late, fixed-step), each throttled by its
// own ZRTick and driven by the engine through one dispatcher component per type.
#include <memory>
#include <vector>

#include "engine/delegate.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/ZRTick.h"
#include "framework/ZRUpdateCallbackLists.h"
#include "framework/ZRTypeName.h"

class ZRUpdateDispatcher final : public ZRUpdateListsHost<eng::Behaviour> {
public:
    ZRUpdateDispatcher() : ZRUpdateListsHost(kUpdate | kLateUpdate | kFixedUpdate) {}

protected:
    void update() override { RunList(Lists::kUpdate); }
    void late_update() override { RunList(Lists::kLateUpdate); }
    void fixed_update() override { RunList(Lists::kFixedUpdate); }
};

namespace zr_detail {
// The shared parent "ZRUpdateManagers" of every hub's dispatcher.
eng::Transform& UpdateManagersContainer(eng::Ref<eng::SceneObject>& stored);
ZRUpdateDispatcher& CreateUpdateDispatcher(const std::string& typeFullName, eng::Ref<eng::SceneObject>& container,
                                           const std::shared_ptr<ZRTick>& u, const std::shared_ptr<ZRTick>& l,
                                           const std::shared_ptr<ZRTick>& f);
}  // namespace zr_detail

// The static hub for key type T (operations in ZRUpdateHub); T declares the
// rate of its per-frame list (ZRUpdateKeyType).
template <class T>
class ZRUpdateManager : public ZRUpdateHub<ZRUpdateManager<T>> {
public:
    // The current dispatcher, or none before the first registration.
    static ZRUpdateDispatcher* existingDispatcher() { return statics().dispatcher.get(); }

private:
    friend class ZRUpdateHub<ZRUpdateManager<T>>;
    struct Statics {
        eng::Ref<eng::SceneObject> container;
        zr_detail::HubTicks ticks{zr_detail::UpdateRateOf<T>()};
        eng::Ref<ZRUpdateDispatcher> dispatcher;
    };
    static Statics& statics() {
        static Statics s;
        return s;
    }
    static zr_detail::HubTicks& Ticks() { return statics().ticks; }
    static ZRUpdateDispatcher& Dispatcher() {
        auto& s = statics();
        if (!s.dispatcher) CreateDispatcher();
        return *s.dispatcher;
    }
    static void CreateDispatcher() {
        auto& s = statics();
        s.dispatcher = &zr_detail::CreateUpdateDispatcher(ZRFullTypeName<T>(), s.container, s.ticks.update, s.ticks.late,
                                                           s.ticks.fixed);
    }
};
