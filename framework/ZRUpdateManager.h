#pragma once
// Per-key-type callback lists (per-frame, late, fixed-step), each throttled by its
// own ZRTick and driven by the engine through one dispatcher component per type.
#include <memory>
#include <vector>

#include "engine/delegate.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/ZRTick.h"
#include "framework/ZRTypeName.h"

// Receives the time summed since the list last ran.
using ZRUpdateCallback = eng::Delegate<void(float)>;

class ZRUpdateDispatcher final : public eng::Behaviour {
public:
    ZRUpdateDispatcher() : eng::Behaviour(kUpdate | kLateUpdate | kFixedUpdate) {}

    void Initialize(std::shared_ptr<ZRTick> updateTick, std::shared_ptr<ZRTick> lateUpdateTick,
                    std::shared_ptr<ZRTick> fixedUpdateTick);

    void RegisterUpdate(const ZRUpdateCallback& cb) { HandleCallbackRegister(cb, true, _isIteratingUpdate, _updateCallbacks); }
    void UnregisterUpdate(const ZRUpdateCallback& cb) { HandleCallbackRegister(cb, false, _isIteratingUpdate, _updateCallbacks); }
    void RegisterLateUpdate(const ZRUpdateCallback& cb) { HandleCallbackRegister(cb, true, _isIteratingLateUpdate, _lateUpdateCallbacks); }
    void UnregisterLateUpdate(const ZRUpdateCallback& cb) { HandleCallbackRegister(cb, false, _isIteratingLateUpdate, _lateUpdateCallbacks); }
    void RegisterFixedUpdate(const ZRUpdateCallback& cb) { HandleCallbackRegister(cb, true, _isIteratingFixedUpdate, _fixedUpdateCallbacks); }
    void UnregisterFixedUpdate(const ZRUpdateCallback& cb) { HandleCallbackRegister(cb, false, _isIteratingFixedUpdate, _fixedUpdateCallbacks); }

    size_t UpdateCount() const { return _updateCallbacks.size(); }
    size_t LateUpdateCount() const { return _lateUpdateCallbacks.size(); }
    size_t FixedUpdateCount() const { return _fixedUpdateCallbacks.size(); }

protected:
    void update() override { Run(_updateCallbacks, _updateTick.get(), false, _isIteratingUpdate); }
    void late_update() override { Run(_lateUpdateCallbacks, _lateUpdateTick.get(), false, _isIteratingLateUpdate); }
    void fixed_update() override { Run(_fixedUpdateCallbacks, _fixedUpdateTick.get(), true, _isIteratingFixedUpdate); }

private:
    using Set = std::vector<ZRUpdateCallback>;  // a set by delegate identity, in insertion order

    void HandleCallbackRegister(const ZRUpdateCallback& cb, bool isRegister, bool iteratingTag, Set& container);
    void AddToRegisterBuffer(const ZRUpdateCallback& cb) { _registerBuffer.push_back(cb); }
    void AddToUnregisterBuffer(const ZRUpdateCallback& cb) { _unregisterBuffer.push_back(cb); }
    void HandleIteratingCallbacks(Set& container, ZRTick* tick, bool isFixed);
    void Run(Set& container, ZRTick* tick, bool isFixed, bool& flag) {
        flag = true;
        HandleIteratingCallbacks(container, tick, isFixed);
        flag = false;
    }

    Set _updateCallbacks;
    Set _lateUpdateCallbacks;
    Set _fixedUpdateCallbacks;
    Set _registerBuffer;
    Set _unregisterBuffer;
    bool _isIteratingUpdate = false;
    bool _isIteratingLateUpdate = false;
    bool _isIteratingFixedUpdate = false;
    std::shared_ptr<ZRTick> _updateTick;
    std::shared_ptr<ZRTick> _lateUpdateTick;
    std::shared_ptr<ZRTick> _fixedUpdateTick;
};

namespace zr_detail {
// The shared parent "ZRUpdateManagers" of every hub's dispatcher.
eng::Transform& UpdateManagersContainer(eng::Ref<eng::SceneObject>& stored);
ZRUpdateDispatcher& CreateUpdateDispatcher(const std::string& typeFullName, eng::Ref<eng::SceneObject>& container,
                                           const std::shared_ptr<ZRTick>& u, const std::shared_ptr<ZRTick>& l,
                                           const std::shared_ptr<ZRTick>& f);
void RestoreTickDefaults(ZRTick& tick);
}  // namespace zr_detail

// The static hub for key type T. Registration does nothing unless the
// application is playing.
template <class T>
class ZRUpdateManager {
public:
    static ZRTick& updateTick() { return *statics().update; }
    static ZRTick& lateUpdateTick() { return *statics().late; }
    static ZRTick& fixedUpdateTick() { return *statics().fixed; }

    static void RegisterUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) dispatcher().RegisterUpdate(cb); }
    static void UnregisterUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) dispatcher().UnregisterUpdate(cb); }
    static void RegisterLateUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) dispatcher().RegisterLateUpdate(cb); }
    static void UnregisterLateUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) dispatcher().UnregisterLateUpdate(cb); }
    static void RegisterFixedUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) dispatcher().RegisterFixedUpdate(cb); }
    static void UnregisterFixedUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) dispatcher().UnregisterFixedUpdate(cb); }

    // The current dispatcher, or none before the first registration.
    static ZRUpdateDispatcher* existingDispatcher() { return statics().dispatcher.get(); }

private:
    struct Statics {
        eng::Ref<eng::SceneObject> container;
        std::shared_ptr<ZRTick> update = std::make_shared<ZRTick>(60.f, 0.001f);
        std::shared_ptr<ZRTick> late = std::make_shared<ZRTick>(60.f, 0.001f);
        std::shared_ptr<ZRTick> fixed = std::make_shared<ZRTick>(60.f, 0.001f);
        eng::Ref<ZRUpdateDispatcher> dispatcher;
        Statics() {
            // The ticks are never replaced; a test reset puts them back as made.
            eng::Engine::instance().on_reset([this] {
                zr_detail::RestoreTickDefaults(*update);
                zr_detail::RestoreTickDefaults(*late);
                zr_detail::RestoreTickDefaults(*fixed);
            });
        }
    };
    static Statics& statics() {
        static Statics s;
        return s;
    }
    static ZRUpdateDispatcher& dispatcher() {
        auto& s = statics();
        if (!s.dispatcher) CreateDispatcher();
        return *s.dispatcher;
    }
    static void CreateDispatcher() {
        auto& s = statics();
        s.dispatcher = &zr_detail::CreateUpdateDispatcher(ZRFullTypeName<T>(), s.container, s.update, s.late, s.fixed);
    }
};
