/*
 * Runs three throttled lists of callbacks. A request to add or remove a callback is applied to its
 * list at once, or buffered while that list is running, and Run drains the buffer after its loop.
 * The list's own tick decides whether a run fires and supplies the time handed to the callbacks.
 * Until Initialize has supplied the ticks, Run does nothing, though registrations are already
 * accepted.
 */
#include "framework/ZRUpdateCallbackLists.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"

void ZRUpdateCallbackLists::Initialize(std::shared_ptr<ZRTick> updateTick, std::shared_ptr<ZRTick> lateUpdateTick,
                                       std::shared_ptr<ZRTick> fixedUpdateTick) {
    _ticks = {std::move(updateTick), std::move(lateUpdateTick), std::move(fixedUpdateTick)};
}

void ZRUpdateCallbackLists::HandleCallbackRegister(List list, const ZRUpdateCallback& cb, bool isRegister,
                                                   const eng::Object* context) {
    if (!cb) {
        eng::log::error("null callback", context);
        return;
    }
    // Only the list being run is guarded: an update callback that registers a late-update callback
    // changes that other list at once.
    if (_iterating[list]) {
        AddToBuffer(cb, isRegister);
        return;
    }
    Apply(_callbacks[list], cb, isRegister, context);
}

void ZRUpdateCallbackLists::AddToBuffer(const ZRUpdateCallback& cb, bool isRegister) {
    // Only the latest pending request for a callback decides what a new one
    // changes: the same request again changes nothing.
    auto last = std::find_if(_buffer.rbegin(), _buffer.rend(), [&](const Request& r) { return r.callback == cb; });
    // With a removal of cb pending, a new add is queued behind it, and the drain then erases cb
    // and appends it at the end of the list.
    if (last != _buffer.rend() && last->isRegister == isRegister) return;
    _buffer.push_back({cb, isRegister});
}

void ZRUpdateCallbackLists::Apply(Set& set, const ZRUpdateCallback& cb, bool isRegister, const eng::Object* context) {
    auto it = std::find(set.begin(), set.end(), cb);
    if (!isRegister) {
        // Removing a callback that is not in the list is silently accepted, unlike adding one
        // twice.
        if (it != set.end()) set.erase(it);
        return;
    }
    if (it != set.end()) {
        eng::log::warning("callback already registered," + cb.text(), context);
        return;
    }
    set.push_back(cb);
}

void ZRUpdateCallbackLists::Run(List list, const eng::Object* context) {
    ZRTick* tick = _ticks[list].get();
    if (!tick) return;
    bool fired = list == kFixedUpdate ? tick->TickFixed() : tick->Tick();
    if (!fired) return;
    float delta = tick->PopDelta();
    Set& set = _callbacks[list];
    _iterating[list] = true;
    // Changes asked for by the callbacks land in the buffer, so the set keeps
    // its shape under us.
    for (size_t i = 0; i < set.size(); ++i) {
        // The catch sits inside the loop so that a throwing callback neither skips the ones after
        // it nor leaves _iterating set, which would send later requests to the buffer.
        try {
            set[i](delta);
        } catch (...) {
            eng::log::error(eng::current_exception_text(), context);
        }
    }
    _iterating[list] = false;
    // Applying may log; nothing here calls back into the lists.
    for (auto& r : _buffer) Apply(set, r.callback, r.isRegister, context);
    _buffer.clear();
}

namespace zr_detail {

namespace {
void restore(ZRTick& tick, float rate) {
    tick.set_frameRate(rate);
    tick.set_epsilon(0.001f);
    // The popped value is dropped, so time summed before the reset does not reach the first run
    // after it.
    tick.PopDelta();
    tick.checkAppTargetFrameRate = true;
}
}  // namespace

HubTicks::HubTicks(float r)
    : updateRate(r),
      update(std::make_shared<ZRTick>(r, 0.001f)),
      late(std::make_shared<ZRTick>(ZRTick::kDefaultRate, 0.001f)),
      fixed(std::make_shared<ZRTick>(ZRTick::kDefaultRate, 0.001f)) {
    // The hook captures this, so the object must stay at its address; ZRUpdateManager keeps it in
    // a function-local static. The ticks are restored in place because dispatchers share them.
    eng::Engine::instance().on_reset([this] {
        restore(*update, updateRate);
        restore(*late, ZRTick::kDefaultRate);
        restore(*fixed, ZRTick::kDefaultRate);
    });
}

}  // namespace zr_detail
