#pragma once
// One-shot delays, repeating loops and frame-count waits on the main thread.
// One manager script on the persistent object "ZRTimerManager" checks every live
// timer once per frame, in registration order. A timer measures scaled game
// time (standing still while the time scale is 0) or real time since start-up,
// and ends by itself once its optional owner script's object is destroyed (a
// disabled owner does not end it).
//
// The delay counts from the registration. A timer registered before the
// manager's pass of a frame is examined in that pass; one registered during the
// pass (from a callback) waits for the next. A loop restarts from the pass in
// which it fired.
//
// The clock is read in double: in float its steps coarsen as it grows, so the
// same delay would fire a frame apart in runs started at different times.
// Deltas that nominally add up to the delay (250 frames of 0.02 s for 5 s) fall
// a hair short; within 10 µs of the delay counts as reached.
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/EventDispatcher.h"
#include "framework/HotBehaviour.h"

class ZRTimer {
public:
    using Callback = std::function<void(IParam*)>;
    class ZRTimerManager;

    // `onComplete` once after `delay` seconds.
    static std::shared_ptr<ZRTimer> Delay(float delay, std::function<void()> onComplete, bool useRealTime = false,
                                          HotBehaviour* autoDestroyOwner = nullptr);
    // `onComplete(iParam)` once after `delay` seconds.
    static std::shared_ptr<ZRTimer> Delay(float delay, std::shared_ptr<IParam> iParam, Callback onComplete,
                                          bool useRealTime = false, HotBehaviour* autoDestroyOwner = nullptr);
    // `onComplete(iParam)` every `interval` seconds, the first one interval after
    // the registration, until cancelled or the owner is gone.
    static std::shared_ptr<ZRTimer> Loop(float interval, std::shared_ptr<IParam> iParam, Callback onComplete,
                                         bool useRealTime = false, HotBehaviour* autoDestroyOwner = nullptr);
    static std::shared_ptr<ZRTimer> Create(float duration, Callback onComplete, std::shared_ptr<IParam> iParam,
                                           bool isLooped, bool useRealTime = false,
                                           HotBehaviour* autoDestroyOwner = nullptr);
    // `countDownCb` at the end of the frameCount-th frame, the frame of the call
    // being the first; at once, inside the call, for a count below 1. Cannot be
    // cancelled; a throwing callback ends only its own wait.
    static void WaitForSeveralFrame(int frameCount, std::function<void()> countDownCb);
    // The timer's callback is not called again; none or a finished timer is ignored.
    static void Cancel(const std::shared_ptr<ZRTimer>& timer);
    static void CancelAllRegisteredTimers();

    bool hasCancelValue = false;
    const bool usesRealTime;

private:
    ZRTimer(float duration, bool isLooped, bool usesRealTime, Callback onComplete, std::shared_ptr<IParam> iParam,
            HotBehaviour* autoDestroyOwner);

    static std::shared_ptr<ZRTimer> Register(float duration, Callback onComplete, std::shared_ptr<IParam> iParam,
                                             bool isLooped = false, bool useRealTime = false,
                                             HotBehaviour* autoDestroyOwner = nullptr);
    static ZRTimerManager& Manager();

    double GetWorldTime() const;
    bool Reached() const;
    float GetTimeElapsed() const;
    bool isOwnerDestroyed() const;
    bool isDone() const { return _isCompleted || _isCancelled || isOwnerDestroyed(); }
    void UpdateTime();
    void Cancel();

    bool _isCompleted = false;
    bool _isCancelled = false;
    float _timeElapsedBeforeCancel = 0;
    std::weak_ptr<HotBehaviour> _autoDestroyOwner;
    bool _hasAutoDestroyOwner = false;
    Callback _onComplete;
    std::shared_ptr<IParam> _iParam;
    float _duration;
    bool _isLooped;
    double _startTime;
};

class ZRTimer::ZRTimerManager : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(ZRTimerManager, HotBehaviour, "ZRTimer.ZRTimerManager")

public:
    void RegisterTimer(std::shared_ptr<ZRTimer> timer) { _timersToAdd.push_back(std::move(timer)); }
    void CancelAllTimers();
    void Update() override;
    void StartWaitForSeveralFrame(int frameCount, std::function<void()> countDownCb);

    size_t LiveCount() const { return _timers.size(); }
    size_t PendingCount() const { return _timersToAdd.size(); }

private:
    eng::Routine WaitForSeveralFrame(int frameCount, std::function<void()> countDownCb);

    std::vector<std::shared_ptr<ZRTimer>> _timers;
    std::vector<std::shared_ptr<ZRTimer>> _timersToAdd;
};

// Base of the parts of a battle unit (controllers, views, AI, skills, statuses):
// a plain object the owning unit drives by hand. The owner sets both fields
// after construction.
class ZRUnitComponent {
public:
    ZRUnitComponent() = default;
    virtual ~ZRUnitComponent() = default;

    eng::Ref<eng::SceneObject> gameObject;
    eng::Ref<eng::Transform> transform;

    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnUpdate(float dt) { (void)dt; }
    virtual void OnDestroy() {}
};
