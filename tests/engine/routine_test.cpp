// Routines resume at fixed points of the frame and stop with their owner.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "tests/support/engine_fixture.h"

namespace {

// Runs small coroutines on a host component and compares the order in which they write to this one
// shared trace. Starting a routine runs it up to its first wait; step() then advances frames and
// resumes it once that wait is over. Entries that carry a number show the frame in which the
// routine ran. The trace outlives each test, so the fixture empties it, and the host starts
// disabled so that its own update stays out.
std::vector<std::string> trace;

struct Host : eng::Behaviour {
    Host() : Behaviour(kUpdate) {}
    using Behaviour::start_routine;

    // Writes before each wait, so "done" comes n frames after the start: with n = 2 there are two
    // frame entries and then "done". With n = 0 it would end without waiting.
    eng::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("frame " + std::to_string(eng::Time::frame_count()));
            co_await eng::next_frame();
        }
        trace.push_back("done");
    }
    eng::Routine Seconds(float s) {
        co_await eng::wait_seconds(s);
        trace.push_back("seconds at " + std::to_string(eng::Time::frame_count()));
    }
    eng::Routine Real(float s) {
        co_await eng::wait_seconds_real(s);
        trace.push_back("real at " + std::to_string(eng::Time::frame_count()));
    }
    eng::Routine EndOfFrame() {
        co_await eng::end_of_frame();
        trace.push_back("end of frame " + std::to_string(eng::Time::frame_count()));
    }
    // The pointer is taken by value, so the coroutine holds its own share and the flag lives as
    // long as the routine may poll it.
    eng::Routine Until(std::shared_ptr<bool> flag) {
        auto raised = [flag] { return *flag; };
        co_await eng::wait_until(raised);
        trace.push_back("until");
    }
    eng::Routine Child() {
        co_await eng::next_frame();
        trace.push_back("child");
    }
    eng::Routine Parent() {
        trace.push_back("parent begins");
        co_await Child();
        trace.push_back("parent ends");
    }
    // The co_return makes this a coroutine although it never waits; without it the function would
    // be an ordinary one that returns no Routine.
    eng::Routine Instant() {
        trace.push_back("instant");
        co_return;
    }
    eng::Routine Throws() {
        co_await eng::next_frame();
        // Thrown after a wait, so the exception surfaces while a frame resumes the routine and not
        // inside start_routine.
        throw eng::InvalidOperationError("routine failed");
    }
    // Its destructor leaves a trace entry, which shows that stopping a routine destroys the locals
    // of its suspended frame.
    struct Guard {
        ~Guard() { trace.push_back("locals freed"); }
    };
    // Does not end by itself, so "locals freed" can only come from the routine being stopped.
    eng::Routine Forever() {
        Guard g;
        for (;;) co_await eng::next_frame();
    }
    void update() override { trace.push_back("update"); }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
        go = eng::SceneObject::create("host");
        host = &go->add<Host>();
        host->set_enabled(false);  // keep "update" out of the traces unless a test wants it
    }
    eng::Ref<eng::SceneObject> go;
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    auto h = host->start_routine(host->Frames(2));
    EXPECT_EQ(trace, (std::vector<std::string>{"frame 0"}));
    step();
    step();
    EXPECT_EQ(trace, (std::vector<std::string>{"frame 0", "frame 1", "done"}));
    EXPECT_TRUE(h.done());
}

TEST_F(RoutineTest, ResumesAfterUpdatesOfTheSameFrame) {
    host->set_enabled(true);
    host->start_routine(host->Frames(1));
    // Drops the "frame 0" entry written during the start, leaving only what the next frame adds.
    trace.clear();
    step();
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "done"}));
}

TEST_F(RoutineTest, WaitKindsResumeOnTheirClock) {
    eng::Time::set_time_scale(0.5f);
    host->start_routine(host->Seconds(0.125f));  // scaled: 1/64 s per frame -> frame 8
    host->start_routine(host->Real(0.125f));     // real: 1/32 s per frame -> frame 4
    host->start_routine(host->EndOfFrame());     // the end of the next frame to run
    // The step of 1/32 s, its half and their sums are exact in binary, so each wait ends on a
    // definite frame: 0.125 / 0.03125 = 4 in real time and 0.125 / 0.015625 = 8 in scaled time.
    step(8, 0.03125f);
    EXPECT_EQ(trace, (std::vector<std::string>{"end of frame 1", "real at 4", "seconds at 8"}));
}

TEST_F(RoutineTest, TimeScaleZeroNeverFinishesAScaledWait) {
    eng::Time::set_time_scale(0);
    host->start_routine(host->Seconds(0.01f));
    // This is 0.4 s of real time, forty times the wait, but at scale zero none of it counts.
    step(20, 0.02f);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, WaitUntilPollsOncePerFrame) {
    auto flag = std::make_shared<bool>(false);
    host->start_routine(host->Until(flag));
    step(3);
    EXPECT_TRUE(trace.empty());
    *flag = true;
    step();
    EXPECT_EQ(trace, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, ParentResumesWhenItsChildEnds) {
    host->start_routine(host->Parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent begins"}));
    step();
    // The parent goes on in the same frame in which its child ends, not one frame later.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent begins", "child", "parent ends"}));
}

TEST_F(RoutineTest, RoutineWithoutWaitEndsInsideStart) {
    auto h = host->start_routine(host->Instant());
    // The handle of a routine that has already ended is still valid; a refused start, as on an
    // inactive object, gives one that is not.
    EXPECT_TRUE(h.valid());
    EXPECT_TRUE(h.done());
    EXPECT_EQ(eng::routines::running_count(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    auto bad = host->start_routine(host->Throws());
    auto good = host->start_routine(host->Frames(3));
    step();
    EXPECT_TRUE(bad.done());
    // The good routine was started after the failing one and is resumed in the same step, so the
    // exception must not cut that round short.
    EXPECT_FALSE(good.done());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "routine failed"));
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedButNotWhenOnlyDisabled) {
    auto a = host->start_routine(host->Forever());
    // SetUp has already disabled the host, so this test also shows that a routine can be started
    // on a disabled component.
    host->set_enabled(false);
    step();
    EXPECT_FALSE(a.done());
    go->set_active(false);
    // Deactivation stops the routine inside set_active itself; no frame has to run in between.
    EXPECT_TRUE(a.done());
    EXPECT_EQ(trace, (std::vector<std::string>{"locals freed"}));
}

TEST_F(RoutineTest, StopsWhenTheOwnerIsDestroyed) {
    auto a = host->start_routine(host->Forever());
    eng::destroy(*go);
    step();
    EXPECT_TRUE(a.done());
    EXPECT_EQ(trace, (std::vector<std::string>{"locals freed"}));
}

TEST_F(RoutineTest, ExplicitStopAndInactiveStart) {
    auto a = host->start_routine(host->Forever());
    host->stop_routine(a);
    EXPECT_TRUE(a.done());
    go->set_active(false);
    auto b = host->start_routine(host->Frames(1));
    EXPECT_FALSE(b.valid());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "inactive"));
    EXPECT_FALSE(host->start_routine(eng::Routine{}).valid());
}

}  // namespace
