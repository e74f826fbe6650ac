#pragma once
// The three throttled callback lists (per-frame, late, fixed-step) behind both
// update hubs: the engine-driven ZRUpdateDispatcher and the script-driven
// ZRHotUpdateDispatcher run the same algorithm and differ only in who pumps them.
//
// A list is a set by delegate identity, in insertion order. Registrations and
// removals asked for while a list runs are buffered and applied when that run
// ends, in the order they were asked for: the last request for a callback wins,
// so a re-subscription made during a run is never lost.
#include <array>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/delegate.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "framework/ZRTick.h"

// Receives the time summed since the list last ran.
using ZRUpdateCallback = eng::Delegate<void(float)>;

class ZRUpdateCallbackLists {
public:
    enum List { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };

    void Initialize(std::shared_ptr<ZRTick> updateTick, std::shared_ptr<ZRTick> lateUpdateTick,
                    std::shared_ptr<ZRTick> fixedUpdateTick);

    // `context` is the object log lines are about.
    void Register(List list, const ZRUpdateCallback& cb, const eng::Object* context) {
        HandleCallbackRegister(list, cb, true, context);
    }
    void Unregister(List list, const ZRUpdateCallback& cb, const eng::Object* context) {
        HandleCallbackRegister(list, cb, false, context);
    }

    // Advances the list's tick (the fixed step for the fixed list, otherwise the
    // scaled frame time) and, when it fires, calls every callback with the
    // popped time. A throwing callback is logged and the run goes on.
    void Run(List list, const eng::Object* context);

    size_t Count(List list) const { return _callbacks[list].size(); }

private:
    struct Request {
        ZRUpdateCallback callback;
        bool isRegister;
    };
    using Set = std::vector<ZRUpdateCallback>;

    void HandleCallbackRegister(List list, const ZRUpdateCallback& cb, bool isRegister, const eng::Object* context);
    static void Apply(Set& set, const ZRUpdateCallback& cb, bool isRegister, const eng::Object* context);

    std::array<Set, 3> _callbacks;
    // Requests made during a run; only the running list ever buffers, and runs
    // never nest, so one buffer serves all three.
    std::vector<Request> _buffer;
    std::array<bool, 3> _iterating{};
    std::array<std::shared_ptr<ZRTick>, 3> _ticks;
};

// The dispatcher side: the six registration operations over one set of lists,
// on an engine component or on a script (Base).
template <class Base>
class ZRUpdateListsHost : public Base {
public:
    using Base::Base;

    void Initialize(std::shared_ptr<ZRTick> updateTick, std::shared_ptr<ZRTick> lateUpdateTick,
                    std::shared_ptr<ZRTick> fixedUpdateTick) {
        _lists.Initialize(std::move(updateTick), std::move(lateUpdateTick), std::move(fixedUpdateTick));
    }

    void RegisterUpdate(const ZRUpdateCallback& cb) { _lists.Register(Lists::kUpdate, cb, LogContext()); }
    void UnregisterUpdate(const ZRUpdateCallback& cb) { _lists.Unregister(Lists::kUpdate, cb, LogContext()); }
    void RegisterLateUpdate(const ZRUpdateCallback& cb) { _lists.Register(Lists::kLateUpdate, cb, LogContext()); }
    void UnregisterLateUpdate(const ZRUpdateCallback& cb) { _lists.Unregister(Lists::kLateUpdate, cb, LogContext()); }
    void RegisterFixedUpdate(const ZRUpdateCallback& cb) { _lists.Register(Lists::kFixedUpdate, cb, LogContext()); }
    void UnregisterFixedUpdate(const ZRUpdateCallback& cb) { _lists.Unregister(Lists::kFixedUpdate, cb, LogContext()); }

    size_t UpdateCount() const { return _lists.Count(Lists::kUpdate); }
    size_t LateUpdateCount() const { return _lists.Count(Lists::kLateUpdate); }
    size_t FixedUpdateCount() const { return _lists.Count(Lists::kFixedUpdate); }

protected:
    using Lists = ZRUpdateCallbackLists;
    void RunList(Lists::List list) { _lists.Run(list, LogContext()); }

private:
    const eng::Object* LogContext() const {
        if constexpr (std::is_base_of_v<eng::Object, Base>) return this;
        else return this->gameObject.get();
    }
    Lists _lists;
};

namespace zr_detail {
// A hub's three ticks for one key type, made at the type's rate and never
// replaced; an engine reset puts them back as they were made.
struct HubTicks {
    explicit HubTicks(float rate);
    float rate;
    std::shared_ptr<ZRTick> update;
    std::shared_ptr<ZRTick> late;
    std::shared_ptr<ZRTick> fixed;
};
}  // namespace zr_detail

// The hub side: the static operations of a per-key-type hub. Hub provides the
// private statics Ticks() and Dispatcher() (made on demand) and befriends this.
// Registration does nothing unless the application is playing.
template <class Hub>
class ZRUpdateHub {
public:
    static ZRTick& updateTick() { return *Hub::Ticks().update; }
    static ZRTick& lateUpdateTick() { return *Hub::Ticks().late; }
    static ZRTick& fixedUpdateTick() { return *Hub::Ticks().fixed; }

    static void RegisterUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) Hub::Dispatcher().RegisterUpdate(cb); }
    static void UnregisterUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) Hub::Dispatcher().UnregisterUpdate(cb); }
    static void RegisterLateUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) Hub::Dispatcher().RegisterLateUpdate(cb); }
    static void UnregisterLateUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) Hub::Dispatcher().UnregisterLateUpdate(cb); }
    static void RegisterFixedUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) Hub::Dispatcher().RegisterFixedUpdate(cb); }
    static void UnregisterFixedUpdate(const ZRUpdateCallback& cb) { if (eng::App::is_playing()) Hub::Dispatcher().UnregisterFixedUpdate(cb); }
};
