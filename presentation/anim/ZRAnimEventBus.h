#pragma once
// The one process-wide queue of animation callbacks. States never call their
// callbacks directly: reached first and last frames and passed clip events are
// queued while time advances, and an animator's frame step runs the queue after
// its meshes were written. Records and arrays are pooled (nothing is allocated
// in steady play); a record keeps the callback it was queued with. A scene of
// the build list unloading drops the queue unrun.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ZRAnimation {

class ZRAnimState;

// An immutable, shared callback: copying it allocates nothing, and combining
// (`+=`) makes a new one that calls both, so a queued copy is never changed.
template <class... A>
class AnimCallback {
public:
    AnimCallback() = default;
    AnimCallback(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, AnimCallback> &&
                                                std::is_invocable_v<F&, A...>>>
    AnimCallback(F f) : _fn(std::make_shared<const std::function<void(A...)>>(std::move(f))) {}

    explicit operator bool() const { return _fn != nullptr; }
    void operator()(A... args) const { (*_fn)(args...); }
    AnimCallback& operator+=(const AnimCallback& other) {
        if (!other._fn) return *this;
        if (!_fn) {
            _fn = other._fn;
            return *this;
        }
        auto first = _fn, second = other._fn;
        _fn = std::make_shared<const std::function<void(A...)>>([first, second](A... args) {
            (*first)(args...);
            (*second)(args...);
        });
        return *this;
    }

private:
    std::shared_ptr<const std::function<void(A...)>> _fn;
};

using StateCallback = AnimCallback<ZRAnimState&>;
using StateEventCallback = AnimCallback<ZRAnimState&, const std::string&, const std::string&>;

class ZRAnimEvent {
public:
    virtual ~ZRAnimEvent() = default;
    virtual void Invoke() = 0;
};

class ZRAnimEventStartEnd : public ZRAnimEvent {
public:
    void Invoke() override { action(*state); }
    StateCallback action;
    std::shared_ptr<ZRAnimState> state;
};

class ZRAnimEventWithParam : public ZRAnimEvent {
public:
    void Invoke() override { action(*state, evtName, param); }
    StateEventCallback action;
    std::shared_ptr<ZRAnimState> state;
    std::string evtName;
    std::string param;
};

class ZRAnimEventBus {
public:
    static void PushEvent(const StateCallback& action, const std::shared_ptr<ZRAnimState>& state);
    static void PushEvent(const StateEventCallback& action, const std::shared_ptr<ZRAnimState>& state,
                          const std::string& eventName, const std::string& param);
    // Runs the queue in push order, records queued meanwhile included; a
    // callback's exception is logged and the next record runs.
    static void InvokeAndPopEvents();

    // Read back by tests and the benchmark.
    static int eventCount();
    static int eventCapacity();

private:
    static void Initialize();
    static void ClearCache();
    static ZRAnimEventStartEnd& AcquireStartEnd();
    static ZRAnimEventWithParam& AcquireWithParam();
    static void InternalPushEvent(ZRAnimEvent* evt);
    friend struct ZRAnimEventBusState;
};

}  // namespace ZRAnimation
