#pragma once
// Per-key-type callback lists (per-frame, late, fixed-step), each throttled by
// its own ZRTick: the script-side twin of ZRUpdateManager<T>. The lists live in
// a ZRHotUpdateDispatcher script on its own persistent object, so the frame pump
// drives them and its rules apply (the first pass only arms a dispatcher).
//
// Each key type declares the rate of its per-frame list where it is defined
// (ZRUpdateKeyType: `static constexpr float kUpdateRate`). The rate is in effect
// from the first use of the hub; ZRHotUpdateManager<T>::updateTick().set_frameRate
// changes it at once, and an engine reset puts the declared rate back.
#include <memory>
#include <string>

#include "engine/scene.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRTick.h"
#include "framework/ZRTypeName.h"
#include "framework/ZRUpdateCallbackLists.h"

class ZRHotUpdateDispatcher : public ZRUpdateListsHost<HotBehaviour> {
    ZR_CLASS_NO_MEMBERS(ZRHotUpdateDispatcher, HotBehaviour, "ZRHotUpdateDispatcher")

public:
    void Update() override { RunList(Lists::kUpdate); }
    void LateUpdate() override { RunList(Lists::kLateUpdate); }
    void FixedUpdate() override { RunList(Lists::kFixedUpdate); }
};

namespace zr_detail {
// Makes "ZRHotUpdateManager<" + name + ">" with its dispatcher under the key
// type's own container "ZRHotUpdateManagers" (made when `container` is none).
std::shared_ptr<ZRHotUpdateDispatcher> CreateHotUpdateDispatcher(const std::string& typeFullName,
                                                                 eng::Ref<eng::SceneObject>& container,
                                                                 const HubTicks& ticks);
}  // namespace zr_detail

// The static hub for key type T (operations in ZRUpdateHub). The key type only
// chooses the lists and their rate; callbacks need not be operations of T.
template <class T>
class ZRHotUpdateManager : public ZRUpdateHub<ZRHotUpdateManager<T>> {
public:
    // The current dispatcher, or none before the first registration and after
    // its object was destroyed.
    static std::shared_ptr<ZRHotUpdateDispatcher> existingDispatcher() {
        auto d = statics().dispatcher.lock();
        return IsNone(d) ? nullptr : d;
    }

private:
    friend class ZRUpdateHub<ZRHotUpdateManager<T>>;
    struct Statics {
        eng::Ref<eng::SceneObject> container;
        zr_detail::HubTicks ticks{zr_detail::UpdateRateOf<T>()};
        Hot<ZRHotUpdateDispatcher> dispatcher;
    };
    static Statics& statics() {
        static Statics s;
        return s;
    }
    static zr_detail::HubTicks& Ticks() { return statics().ticks; }
    static ZRHotUpdateDispatcher& Dispatcher() {
        auto& s = statics();
        auto d = s.dispatcher.lock();
        if (IsNone(d)) {
            // The host owns the script; the hub only points at it.
            d = zr_detail::CreateHotUpdateDispatcher(ZRFullTypeName<T>(), s.container, s.ticks);
            s.dispatcher = d;
        }
        return *d;
    }
};
