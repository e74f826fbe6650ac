/*
 * Runs a callback once an asynchronous operation has finished, or after one frame when there is
 * none, as a routine on a single object kept across scene loads.
 */
#include "sdk/account/WaitObj.h"

#include "engine/runtime.h"

namespace {
struct WaitObjSlot {
    eng::Ref<WaitObj> inst;
};
}  // namespace

WaitObj* WaitObj::inst() {
    auto& slot = eng::reset_static<WaitObjSlot>();
    if (WaitObj* w = slot.inst.get()) return w;
    auto go = eng::SceneObject::create("WaitObj");
    eng::keep_across_loads(*go);
    auto& w = go->add<WaitObj>();
    slot.inst = eng::Ref<WaitObj>(&w);
    return &w;
}

void WaitObj::Wait(std::shared_ptr<eng::assets::AsyncOperation> asyncObj, std::function<void()> callback) {
    start_routine(Waiting(std::move(asyncObj), std::move(callback)));
}

// Real time: a paused game (time scale 0) must not hold an account flow.
eng::Routine WaitObj::Waiting(std::shared_ptr<eng::assets::AsyncOperation> asyncObj, std::function<void()> callback) {
    if (asyncObj) {
        while (!asyncObj->is_done()) co_await eng::wait_seconds_real(kPollSeconds);
    }
    // Even an operation that is already done gets this frame, so the callback never runs inside
    // the Wait call itself.
    co_await eng::next_frame();
    if (callback) callback();
}
