/*
 * Creates timers and drives them from the Update of one manager script. The factory calls all end
 * in Register, which puts the timer on the manager's pending list; the next Update moves it to the
 * live list, compares its clock with its duration and drops it once it is done. Cancelling a
 * single timer only marks it, and the end of a pass removes it. Frame-count waits bypass these
 * lists and run as coroutines on the manager.
 */
#include "framework/ZRTimer.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/ZRPersistentScript.h"

// ------------------------------------------------------------------ creating

std::shared_ptr<ZRTimer> ZRTimer::Delay(float delay, std::function<void()> onComplete, bool useRealTime,
                                        HotBehaviour* autoDestroyOwner) {
    Callback wrapped;
    // An empty function must stay an empty callback: wrapped in the lambda it would look callable
    // and throw when the timer fires.
    if (onComplete) wrapped = [cb = std::move(onComplete)](IParam*) { cb(); };
    return Register(delay, std::move(wrapped), nullptr, false, useRealTime, autoDestroyOwner);
}

std::shared_ptr<ZRTimer> ZRTimer::Delay(float delay, std::shared_ptr<IParam> iParam, Callback onComplete,
                                        bool useRealTime, HotBehaviour* autoDestroyOwner) {
    return Register(delay, std::move(onComplete), std::move(iParam), false, useRealTime, autoDestroyOwner);
}

std::shared_ptr<ZRTimer> ZRTimer::Loop(float interval, std::shared_ptr<IParam> iParam, Callback onComplete,
                                       bool useRealTime, HotBehaviour* autoDestroyOwner) {
    return Register(interval, std::move(onComplete), std::move(iParam), true, useRealTime, autoDestroyOwner);
}

std::shared_ptr<ZRTimer> ZRTimer::Create(float duration, Callback onComplete, std::shared_ptr<IParam> iParam,
                                         bool isLooped, bool useRealTime, HotBehaviour* autoDestroyOwner) {
    return Register(duration, std::move(onComplete), std::move(iParam), isLooped, useRealTime, autoDestroyOwner);
}

namespace {
ZRPersistentScript<ZRTimer::ZRTimerManager>& ManagerSlot() {
    static ZRPersistentScript<ZRTimer::ZRTimerManager> slot("ZRTimerManager");
    return slot;
}
}  // namespace

ZRTimer::ZRTimerManager& ZRTimer::Manager() {
    // The host owns the manager; a reference is enough for the caller's call.
    return *ManagerSlot().Get();
}

std::shared_ptr<ZRTimer> ZRTimer::Register(float duration, Callback onComplete, std::shared_ptr<IParam> iParam,
                                           bool isLooped, bool useRealTime, HotBehaviour* autoDestroyOwner) {
    ZRTimerManager& manager = Manager();
    // The constructor is private, so make_shared cannot be used here.
    std::shared_ptr<ZRTimer> timer(
        new ZRTimer(duration, isLooped, useRealTime, std::move(onComplete), std::move(iParam), autoDestroyOwner));
    manager.RegisterTimer(timer);
    return timer;
}

ZRTimer::ZRTimer(float duration, bool isLooped, bool useRealTime, Callback onComplete, std::shared_ptr<IParam> iParam,
                 HotBehaviour* autoDestroyOwner)
    : usesRealTime(useRealTime),
      _onComplete(std::move(onComplete)),
      _iParam(std::move(iParam)),
      _duration(duration),
      _isLooped(isLooped) {
    // An owner already gone counts as no owner.
    if (autoDestroyOwner && !IsNone(autoDestroyOwner)) {
        _autoDestroyOwner = autoDestroyOwner->weak_from_this();
        // The flag records that there was an owner. Later an expired pointer alone could not tell
        // a lost owner from none given.
        _hasAutoDestroyOwner = !_autoDestroyOwner.expired();
    }
    _startTime = GetWorldTime();
}

void ZRTimer::WaitForSeveralFrame(int frameCount, std::function<void()> countDownCb) {
    Manager().StartWaitForSeveralFrame(frameCount, std::move(countDownCb));
}

// ------------------------------------------------------------------ state

double ZRTimer::GetWorldTime() const {
    return usesRealTime ? eng::Time::realtime_double() : eng::Time::time_double();
}

bool ZRTimer::Reached() const {
    constexpr double kTieSeconds = 1e-5;
    // For a duration of 5, an elapsed time of 4.999995 s counts as reached and 4.9999 s does not.
    return GetWorldTime() - _startTime + kTieSeconds >= _duration;
}

bool ZRTimer::isOwnerDestroyed() const {
    // A freed script and one whose scene object is destroyed are both none.
    return _hasAutoDestroyOwner && IsNone(_autoDestroyOwner.lock());
}

// The result is capped at the duration: a one-shot of 2 s looked at after 2.3 s gives 2.
float ZRTimer::GetTimeElapsed() const {
    if (_isCompleted || Reached()) return _duration;
    if (hasCancelValue) return _timeElapsedBeforeCancel;
    return static_cast<float>(GetWorldTime() - _startTime);
}

void ZRTimer::UpdateTime() {
    // Tested for each timer just before it fires, because a callback earlier in the same pass may
    // have cancelled this one.
    if (isDone()) return;
    if (!Reached()) return;
    if (_onComplete) {
        // An exception stops here, so the remaining timers still get their turn and a one-shot
        // that threw is still completed below instead of firing again next frame.
        try {
            _onComplete(_iParam.get());
        } catch (...) {
            eng::log::error(eng::current_exception_text());
        }
    }
    // Restarting from now drops the overshoot: a 1 s loop that fires at 1.3 s is next due at 2.3
    // s, and a long frame gives one call, not several to catch up.
    if (_isLooped) _startTime = GetWorldTime();
    else _isCompleted = true;
}

void ZRTimer::Cancel() {
    if (isDone()) return;
    _isCancelled = true;
    // Must be read before hasCancelValue is set, otherwise GetTimeElapsed would return the field
    // being filled here, still 0.
    _timeElapsedBeforeCancel = GetTimeElapsed();
    hasCancelValue = true;
}

void ZRTimer::Cancel(const std::shared_ptr<ZRTimer>& timer) {
    if (timer) timer->Cancel();
}

void ZRTimer::CancelAllRegisteredTimers() {
    // Only when a manager exists: cancelling must not make one.
    if (auto m = ManagerSlot().Existing()) m->CancelAllTimers();
}

// ------------------------------------------------------------------ manager

void ZRTimer::ZRTimerManager::CancelAllTimers() {
    for (auto& t : _timers) t->Cancel();
    // Fresh lists: a pass under way finds its old timers done and nothing live is lost.
    std::vector<std::shared_ptr<ZRTimer>>().swap(_timers);
    // Dropping a pending timer is enough to stop it, since only the walk in Update makes timers
    // fire.
    std::vector<std::shared_ptr<ZRTimer>>().swap(_timersToAdd);
}

void ZRTimer::ZRTimerManager::Update() {
    if (!_timersToAdd.empty()) {
        _timers.insert(_timers.end(), _timersToAdd.begin(), _timersToAdd.end());
        _timersToAdd.clear();
    }
    // Callbacks register into _timersToAdd, so _timers never grows here; a
    // cancel-all empties it, which ends the walk.
    for (size_t i = 0; i < _timers.size(); ++i) {
        std::shared_ptr<ZRTimer> t = _timers[i];  // alive even if a callback drops the list
        t->UpdateTime();
    }
    // Removal waits until the walk is over, so the indexes stay valid during it. Timers whose
    // owner is gone leave here too.
    std::erase_if(_timers, [](const std::shared_ptr<ZRTimer>& t) { return t->isDone(); });
}

void ZRTimer::ZRTimerManager::StartWaitForSeveralFrame(int frameCount, std::function<void()> countDownCb) {
    StartCoroutine(WaitForSeveralFrame(frameCount, std::move(countDownCb)));
}

// Both parameters are taken by value, so the coroutine keeps its own copies while it is suspended;
// references could dangle after the caller returns.
eng::Routine ZRTimer::ZRTimerManager::WaitForSeveralFrame(int frameCount, std::function<void()> countDownCb) {
    // A count of 2 resumes at the end of this frame and of the next, then calls back.
    while (frameCount >= 1) {
        co_await eng::end_of_frame();
        --frameCount;
    }
    if (countDownCb) countDownCb();
}
