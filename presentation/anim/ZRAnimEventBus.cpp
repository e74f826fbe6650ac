#include "presentation/anim/ZRAnimEventBus.h"

#include "engine/error.h"
#include "presentation/anim/ZRAnimHooks.h"

namespace ZRAnimation {

struct ZRAnimEventBusState {
    static constexpr int _initCapacity = 128;
    bool _initialized = false;
    std::vector<ZRAnimEvent*> _evtSequence;
    int _eventCount = 0;
    int _eventCapacity = 0;
    std::vector<std::unique_ptr<ZRAnimEventStartEnd>> _startEndEventCache;
    int _startEndCacheCount = 0;
    int _startEndCacheCapacity = 0;
    int _startEndCacheUsedPos = -1;
    std::vector<std::unique_ptr<ZRAnimEventWithParam>> _paramEventCache;
    int _paramCacheCount = 0;
    int _paramCacheCapacity = 0;
    int _paramCacheUsedPos = -1;

    // Clearing while a pass runs keeps the old storage (the running record
    // among it) until the pass ends.
    static inline int invoking = 0;
    static inline unsigned clears = 0;

    static ZRAnimEventBusState& Get() {
        static ZRAnimEventBusState s;
        detail::WhenBuildSceneUnloads<&ZRAnimEventBus::ClearCache>();
        return s;
    }

    // Doubles the capacity until it covers `count`; the array keeps its entries.
    template <class T>
    static void EnsureCapacity(std::vector<T>& array, int count, int& capacity) {
        if (count <= capacity) return;
        int c = capacity > 0 ? capacity : 1;
        while (c < count) c *= 2;
        array.resize(static_cast<size_t>(c));
        capacity = c;
    }
};

namespace {
// The storage a clear during a pass put aside, freed when the pass ends.
std::vector<ZRAnimEventBusState> retired;
}  // namespace

void ZRAnimEventBus::Initialize() {
    auto& s = ZRAnimEventBusState::Get();
    if (s._initialized) return;
    s._initialized = true;
    const int n = ZRAnimEventBusState::_initCapacity;
    s._evtSequence.assign(n, nullptr);
    s._eventCapacity = n;
    s._startEndEventCache.resize(n);
    s._startEndCacheCapacity = n;
    s._paramEventCache.resize(n);
    s._paramCacheCapacity = n;
    s._startEndCacheUsedPos = s._paramCacheUsedPos = -1;
}

void ZRAnimEventBus::ClearCache() {
    auto& s = ZRAnimEventBusState::Get();
    ++ZRAnimEventBusState::clears;
    if (ZRAnimEventBusState::invoking > 0) retired.push_back(std::move(s));
    s = ZRAnimEventBusState{};
}

namespace {
// The record after the pool's used position: reused when one was made there
// before, made otherwise (the pool array doubling as needed).
template <class R>
R& Acquire(std::vector<std::unique_ptr<R>>& cache, int& count, int& capacity, int& usedPos) {
    const int pos = ++usedPos;
    if (pos >= count) {
        ZRAnimEventBusState::EnsureCapacity(cache, pos + 1, capacity);
        cache[static_cast<size_t>(pos)] = std::make_unique<R>();
        count = pos + 1;
    }
    return *cache[static_cast<size_t>(pos)];
}
}  // namespace

ZRAnimEventStartEnd& ZRAnimEventBus::AcquireStartEnd() {
    auto& s = ZRAnimEventBusState::Get();
    return Acquire(s._startEndEventCache, s._startEndCacheCount, s._startEndCacheCapacity, s._startEndCacheUsedPos);
}

ZRAnimEventWithParam& ZRAnimEventBus::AcquireWithParam() {
    auto& s = ZRAnimEventBusState::Get();
    return Acquire(s._paramEventCache, s._paramCacheCount, s._paramCacheCapacity, s._paramCacheUsedPos);
}

void ZRAnimEventBus::InternalPushEvent(ZRAnimEvent* evt) {
    auto& s = ZRAnimEventBusState::Get();
    ZRAnimEventBusState::EnsureCapacity(s._evtSequence, s._eventCount + 1, s._eventCapacity);
    s._evtSequence[static_cast<size_t>(s._eventCount++)] = evt;
}

void ZRAnimEventBus::PushEvent(const StateCallback& action, const std::shared_ptr<ZRAnimState>& state) {
    Initialize();
    auto& r = AcquireStartEnd();
    r.action = action;
    r.state = state;
    InternalPushEvent(&r);
}

void ZRAnimEventBus::PushEvent(const StateEventCallback& action, const std::shared_ptr<ZRAnimState>& state,
                               const std::string& eventName, const std::string& param) {
    Initialize();
    auto& r = AcquireWithParam();
    r.action = action;
    r.state = state;
    r.evtName = eventName;
    r.param = param;
    InternalPushEvent(&r);
}

void ZRAnimEventBus::InvokeAndPopEvents() {
    auto& s = ZRAnimEventBusState::Get();
    if (s._eventCount == 0) return;
    const unsigned clears = ZRAnimEventBusState::clears;
    ++ZRAnimEventBusState::invoking;
    // The count is read anew each step: records queued by a callback run in this pass.
    for (int i = 0; i < s._eventCount; ++i) {
        ZRAnimEvent* evt = s._evtSequence[static_cast<size_t>(i)];
        eng::guarded("", [evt] { evt->Invoke(); });
        if (ZRAnimEventBusState::clears != clears) break;  // dropped by a callback: the rest never runs
    }
    if (--ZRAnimEventBusState::invoking == 0) retired.clear();
    if (ZRAnimEventBusState::clears != clears) return;
    s._eventCount = 0;
    s._startEndCacheUsedPos = -1;
    s._paramCacheUsedPos = -1;
}

int ZRAnimEventBus::eventCount() { return ZRAnimEventBusState::Get()._eventCount; }
int ZRAnimEventBus::eventCapacity() { return ZRAnimEventBusState::Get()._eventCapacity; }

}  // namespace ZRAnimation
