#pragma once
// The three throttled callback lists (per-frame, late, fixed-step) behind both
// update hubs: the engine-driven ZRUpdateDispatcher and the script-driven
// ZRHotUpdateDispatcher run the same algorithm and differ only in who pumps them.
//
// A list is a set by delegate identity, in insertion order. Registrations and
// removals asked for while a list runs are buffered and applied when that run
// ends, in the order they were asked for: the last request for a callback wins,
// so a re-subscription made during a run is never lost. The buffer holds a
// request once: asking again for what is already pending has no further effect
// (registering twice during a run adds once and warns of nothing).
#include <array>
#include <concepts>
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
    void AddToBuffer(const ZRUpdateCallback& cb, bool isRegister);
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

// A key type of an update hub states, where it is defined, the rate of its
// per-frame list:
//     static constexpr float kUpdateRate = 30;
// (ZRTick::kDefaultRate for the plain 60 per second). A key type without one
// does not compile, so a hub can never fall back to a default rate unnoticed.
template <class T>
concept ZRUpdateKeyType = requires {
    { T::kUpdateRate } -> std::convertible_to<float>;
};

namespace zr_detail {
template <class T>
constexpr float UpdateRateOf() {
    static_assert(ZRUpdateKeyType<T>,
                  "an update hub's key type must declare `static constexpr float kUpdateRate` (ZRTick::kDefaultRate "
                  "for 60 per second)");
    if constexpr (ZRUpdateKeyType<T>) return static_cast<float>(T::kUpdateRate);
    else return 0;
}

// A hub's three ticks for one key type, never replaced; an engine reset puts
// them back as they were made. The per-frame list runs at the key type's rate,
// the late and fixed-step lists at the default rate.
struct HubTicks {
    explicit HubTicks(float updateRate);
    float updateRate;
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
