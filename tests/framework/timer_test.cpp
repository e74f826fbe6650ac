// Delays, loops and frame waits of ZRTimer, and their manager script.
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRTimer.h"
#include "tests/framework/script_domain_fixture.h"

namespace {

// The smallest script class that can act as a timer's owner.
class TimerOwner : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TimerOwner, HotBehaviour, "Tests.TimerOwner")
};

class TimerTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        // Registered before the tests run, so that the owner test can add this script to an
        // object.
        eng::rt::register_class<TimerOwner>();
    }
    // Makes the manager and lets the pump arm it, so later timers fire in the
    // next pass.
    void ArmManager() {
        // The callback is empty and is simply skipped over in effect; what counts is that the call
        // makes the manager. The first step arms it and the second uses up this timer.
        ZRTimer::Delay(0, std::function<void()>{});
        step(2);
    }
    // The text is captured by value because the callback runs long after the argument is gone.
    std::function<void()> note(const std::string& what) {
        return [this, what] { fired.push_back(what); };
    }
    // The same note in the form Loop expects; the parameter is ignored.
    ZRTimer::Callback noteParam(const std::string& what) {
        return [this, what](IParam*) { fired.push_back(what); };
    }
    std::vector<std::string> fired;
};

using Texts = std::vector<std::string>;

TEST_F(TimerTest, FirstDelayMakesThePersistentManagerAndFiresOnceItIsArmed) {
    ZRTimer::Delay(0, note("first"));
    eng::SceneObject* go = eng::Scenes::find("ZRTimerManager");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->persistent());
    auto m = HotGameObjectExt::GetHotComponent<ZRTimer::ZRTimerManager>(*go);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->hotRef->hotBehaviourName, "ZRTimer.ZRTimerManager");
    step();  // the pass that contains the new manager only arms it
    EXPECT_TRUE(fired.empty());
    step();
    EXPECT_EQ(fired, Texts{"first"});
}

TEST_F(TimerTest, DelayZeroBeforeThePassFiresInItFromACallbackInTheNext) {
    ArmManager();
    // The inner timer is registered while the pass is running, so it waits for the next one. If it
    // joined the current pass, a zero delay that renews itself would never let the pass end.
    ZRTimer::Delay(0, [this] {
        fired.push_back("outer");
        ZRTimer::Delay(0, note("inner"));
    });
    ZRTimer::Delay(0, note("second"));
    step();
    EXPECT_EQ(fired, (Texts{"outer", "second"}));  // registration order
    step();
    EXPECT_EQ(fired, (Texts{"outer", "second", "inner"}));
}

TEST_F(TimerTest, ParameterReachesTheCallbackOnEveryFiring) {
    ArmManager();
    auto p = std::make_shared<IntParam>(7);
    std::vector<int> seen;
    // The callback receives the same object each time, so the increment from the first firing is
    // seen by the second: 7, then 8. A null parameter arrives as null and notes 0 in between.
    ZRTimer::Loop(0, p, [&](IParam* ip) { seen.push_back(static_cast<IntParam*>(ip)->value++); });
    ZRTimer::Delay(0, nullptr, [&](IParam* ip) { seen.push_back(ip ? -1 : 0); });
    step(2);
    EXPECT_EQ(seen, (std::vector<int>{7, 0, 8}));
}

TEST_F(TimerTest, LoopsRestartFromThePassInWhichTheyFired) {
    struct Row {
        const char* name;
        float interval;
        float frame;
        int frames;
        std::vector<int> firings;  // frames counted from the registration
    };
    // With 0.4 s frames the clock reads 0.4, 0.8, 1.2, so the first firing is in frame 3. Counting
    // restarts at 1.2, and 2.0 is still too early, so the next is at 2.4 in frame 6. An interval
    // shorter than a frame fires once per frame and does not catch up.
    std::vector<Row> rows = {
        // Restarting from the fire time would fire in frame 5 already.
        {"1 s with 0.4 s frames: every third frame", 1.f, 0.4f, 7, {3, 6}},
        {"shorter than a frame: once per frame", 0.01f, 1.0f / 45, 3, {1, 2, 3}},
    };
    // Raised so that the 0.4 s frames are not cut to a lower limit.
    eng::Time::set_maximum_delta_time(1);
    ArmManager();
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<int> got;
        int frame = 0;
        // The callback reads frame by reference, so it notes the number the loop below has reached
        // when it fires.
        auto timer = ZRTimer::Loop(r.interval, nullptr, [&](IParam*) { got.push_back(frame); });
        for (frame = 1; frame <= r.frames; ++frame) step(1, r.frame);
        EXPECT_EQ(got, r.firings);
        // The callback refers to locals of this iteration, so the loop must end before they go out
        // of scope.
        ZRTimer::Cancel(timer);
    }
}

TEST_F(TimerTest, ScaledTimeStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    ArmManager();
    ZRTimer::Delay(0.1f, note("scaled"));
    ZRTimer::Delay(0.1f, note("real"), true);
    // Set after both timers are made. The scaled one loses nothing while time stands still and
    // resumes its wait once the scale is back at 1.
    eng::Time::set_time_scale(0);
    step(10);
    EXPECT_EQ(fired, Texts{"real"});
    eng::Time::set_time_scale(1);
    step(5);
    EXPECT_EQ(fired, (Texts{"real", "scaled"}));
}

TEST_F(TimerTest, OwnerDestroyedEndsTheTimerOtherOwnerChangesDoNot) {
    struct Row {
        const char* name;
        bool ownerGoneFirst;                                       // before the timer is made
        std::function<void(eng::SceneObject&, HotBehaviourRef&)> then;  // after it is made
        int calls;
    };
    // Just the destruction of the object ends the timer, at once or at the end of the frame.
    // Disabling the host or deactivating the object still lets it fire.
    std::vector<Row> rows = {
        {"owner's object destroyed at once", false, [](eng::SceneObject& go, HotBehaviourRef&) { eng::destroy_now(go); }, 0},
        {"owner's object destroyed at the end of the frame", false,
         [](eng::SceneObject& go, HotBehaviourRef&) { eng::destroy(go); }, 0},
        {"owner's host only disabled", false, [](eng::SceneObject&, HotBehaviourRef& h) { h.set_enabled(false); }, 1},
        {"owner's object deactivated", false, [](eng::SceneObject& go, HotBehaviourRef&) { go.set_active(false); }, 1},
        {"owner already gone when the timer is made: no owner", true, {}, 1},
    };
    ArmManager();
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto go = eng::SceneObject::create("owner");
        auto owner = HotGameObjectExt::AddHotComponent<TimerOwner>(*go);
        eng::Ref<HotBehaviourRef> host = owner->hotRef;
        // The local owner still holds the script, so its pointer can be passed below although the
        // object is gone; the timer then runs as if it had no owner.
        if (r.ownerGoneFirst) eng::destroy_now(*go);
        int calls = 0;
        ZRTimer::Delay(0.05f, [&] { ++calls; }, false, owner.get());
        // The last row has no action, and calling an empty function would throw.
        if (r.then) r.then(*go, *host);
        step(5);
        EXPECT_EQ(calls, r.calls);
    }
}

TEST_F(TimerTest, CancelTable) {
    ArmManager();
    int loopCalls = 0;
    // Declared before the assignment so the callback can capture it by reference. By the time the
    // callback runs in a later pass, the handle has been stored.
    std::shared_ptr<ZRTimer> loop;
    loop = ZRTimer::Loop(0, nullptr, [&](IParam*) {
        ++loopCalls;
        ZRTimer::Cancel(loop);  // from its own callback
    });
    auto early = ZRTimer::Delay(0.05f, note("early"));
    ZRTimer::Cancel(early);
    ZRTimer::Cancel(early);  // twice is harmless
    ZRTimer::Cancel(nullptr);
    auto done = ZRTimer::Delay(0, note("done"));
    step(5);
    ZRTimer::Cancel(done);  // already fired
    EXPECT_EQ(loopCalls, 1);
    EXPECT_EQ(fired, Texts{"done"});
    auto m = HotGameObjectExt::GetHotComponent<ZRTimer::ZRTimerManager>(*eng::Scenes::find("ZRTimerManager"));
    // Cancelled and finished timers must both leave the manager, or it would grow with use.
    EXPECT_EQ(m->LiveCount(), 0u);
}

TEST_F(TimerTest, CancelAllFromACallbackDropsTheRestOfThePassAndThePending) {
    ZRTimer::CancelAllRegisteredTimers();  // no manager yet: nothing, and none made
    EXPECT_EQ(eng::Scenes::find("ZRTimerManager"), nullptr);
    ArmManager();
    ZRTimer::Delay(0, note("a"));
    // By the time this runs "a" has fired. The cancel drops "pending", the later "c" of the same
    // pass and the loop, while "after" is registered once the cancel is done and survives.
    ZRTimer::Delay(0, [this] {
        fired.push_back("b");
        ZRTimer::Delay(0, note("pending"));
        ZRTimer::CancelAllRegisteredTimers();
        ZRTimer::Delay(0, note("after"));
    });
    ZRTimer::Delay(0, note("c"));
    ZRTimer::Loop(0.5f, nullptr, noteParam("loop"));
    step();
    EXPECT_EQ(fired, (Texts{"a", "b"}));
    // Long enough for the 0.5 s loop to show itself if it had survived.
    step(60);
    EXPECT_EQ(fired, (Texts{"a", "b", "after"}));
}

TEST_F(TimerTest, ThrowingCallbacksAreLoggedAndTimersCarryOn) {
    ArmManager();
    int shots = 0, loops = 0;
    // The exception ends neither the pass nor the manager: the loop behind it still runs in the
    // same pass. A one-shot that throws counts as fired and is not retried, and a loop that throws
    // keeps looping, so three passes log three errors.
    ZRTimer::Delay(0, [&] {
        ++shots;
        throw eng::InvalidOperationError("shot failed");
    });
    ZRTimer::Loop(0, nullptr, [&](IParam*) {
        ++loops;
        throw eng::InvalidOperationError("loop failed");
    });
    step(3);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "InvalidOperationException: shot failed"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "InvalidOperationException: loop failed"), 3);
}

TEST_F(TimerTest, FrameWaits) {
    std::vector<std::pair<std::string, int64_t>> at;
    // The text is copied into the callback, while the list is shared by reference and must outlive
    // the waits.
    auto mark = [&](const std::string& what) {
        return [&at, what] { at.emplace_back(what, eng::Time::frame_count()); };
    };
    // As the very first timing call it makes the manager.
    ZRTimer::WaitForSeveralFrame(0, mark("zero"));
    EXPECT_NE(eng::Scenes::find("ZRTimerManager"), nullptr);
    // A count of zero or less runs the callback before the call returns, without waiting for a
    // frame.
    ZRTimer::WaitForSeveralFrame(-3, mark("negative"));
    ASSERT_EQ(at.size(), 2u);  // both inside the call
    ArmManager();
    at.clear();
    int64_t callFrame = 0;
    // Started from a timer callback so that the calls happen inside a known frame. A wait of 1
    // ends with that same frame and a wait of 2 with the next.
    ZRTimer::Delay(0, [&] {
        callFrame = eng::Time::frame_count();
        ZRTimer::WaitForSeveralFrame(2, mark("two"));
        // Placed ahead of "one" to show that a throwing wait is logged and does not hold up the
        // others.
        ZRTimer::WaitForSeveralFrame(1, [] { throw eng::InvalidOperationError("wait failed"); });
        ZRTimer::WaitForSeveralFrame(1, mark("one"));
    });
    step(3);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], std::make_pair(std::string("one"), callFrame));      // end of the frame of the call
    EXPECT_EQ(at[1], std::make_pair(std::string("two"), callFrame + 1));  // end of the next frame
    EXPECT_EQ(log->count(eng::LogLevel::Error, "wait failed"), 1);
}

TEST_F(TimerTest, DestroyedManagerIsRemadeAndItsTimersNeverFire) {
    ArmManager();
    // Belongs to the manager destroyed next and goes with it; the following Delay finds none and
    // makes a new one.
    ZRTimer::Delay(0.1f, note("old"));
    eng::destroy_now(*eng::Scenes::find("ZRTimerManager"));
    ZRTimer::Delay(0, note("new"));
    auto* go = eng::Scenes::find("ZRTimerManager");
    ASSERT_NE(go, nullptr);
    // Ten steps are enough for the 0.1 s timer to have come due, so its absence means it was
    // dropped.
    step(10);
    EXPECT_EQ(fired, Texts{"new"});
}

}  // namespace
