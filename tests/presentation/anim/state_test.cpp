// Animation states: time by loop mode and what each update queues, and the
// state stack (main state, sub-states, cross-fade requests).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/error.h"
#include "tests/presentation/anim/anim_fixture.h"

namespace anim_test {
namespace {

// Records what the state machine asks of the blender.
class SpyBlender : public ZRAnimBlender {
public:
    using ZRAnimBlender::ZRAnimBlender;
    // The base method is not called, so no fade begins; the durations pile up in the order they
    // were asked for.
    void BeginSmooth(float duration) override { smooths.push_back(duration); }
    std::vector<float> smooths;
};

// Drives a state machine by hand, with a spy as its blender, to pin down how states advance, which
// callbacks they queue and when the stack asks for a fade. AddClip registers a clip with the
// animator, fetches its state from the test's machine and connects the callbacks to one shared
// queue. Tick advances the machine and then runs what was queued, returning the names in firing
// order. Finished states are taken off by ClearExitedStates, which Tick does not call. Fades
// collect in the spy, so tests clear its list before the step they measure.
class StateTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        animator = &MakeAnimator({{{4, 2}}});
        machine = std::make_unique<ZRAnimStateMachine>(*animator);
        spy = std::make_unique<SpyBlender>(*animator);
        // The machine gets the spy for its fades but works with the animator's own level-of-detail
        // data.
        machine->Initialize(spy.get(), &animator->lod());
    }
    // A clip of one mesh, length `length`, with events at the given times (named e<time>).
    ZRAnimStateImpl* AddClip(const std::string& name, float length, std::vector<float> eventTimes = {},
                             LoopMode mode = LoopMode::None) {
        auto b = Shape(length);
        for (float t : eventTimes) b.event("e" + Text(t), "p", t);
        EXPECT_TRUE(animator->AddAnimation(Clip(b, name)));
        // Looked up only after the clip is added, because a name without a clip yields null.
        ZRAnimStateImpl* s = machine->GetState(name);
        s->loopMode = mode;
        Record(*s);
        return s;
    }
    // %g keeps six significant digits, so 0.51f gives "0.51" and 1 gives "1"; the expected names,
    // such as e0.51, rely on this.
    static std::string Text(float t) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%g", t);
        return buf;
    }
    // Each callback appends "<state>:<what>" to the queue, and the event's parameter is dropped.
    // This makes the order across several states visible in one list.
    void Record(ZRAnimStateImpl& s) {
        s.onFirstFrame = [this](ZRAnimState& st) { queue.push_back(st.name() + ":first"); };
        s.onLastFrame = [this](ZRAnimState& st) { queue.push_back(st.name() + ":last"); };
        s.onEvent = [this](ZRAnimState& st, const std::string& n, const std::string&) {
            queue.push_back(st.name() + ":" + n);
        };
    }
    // One event tick: advance, then run what it queued.
    std::vector<std::string> Tick(float dt) {
        // Cleared first, so the result holds this tick's callbacks alone.
        queue.clear();
        machine->Update(dt);
        machine->TriggerEvents();
        return queue;
    }
    using Q = std::vector<std::string>;

    ZRAnimator* animator = nullptr;
    std::unique_ptr<ZRAnimStateMachine> machine;
    std::unique_ptr<SpyBlender> spy;
    Q queue;
};

TEST_F(StateTest, PlayOnceQueuesFirstFrameThenLastFrameAndEventsUpToTheEndInclusive) {
    ZRAnimStateImpl* s = AddClip("die", 1, {0, 0.51f, 1});
    machine->ChangeMainState("die", false);
    // The first step covers 0 to 1/30 and includes its start, so an event at time 0 fires along
    // with the first frame.
    EXPECT_EQ(Tick(1.f / 30), (Q{"die:first", "die:e0"}));
    std::vector<Q> later;
    // Starts at 1 because the tick above already counts as an update.
    int updates = 1;
    // The cap of 40 keeps a state that never finishes from hanging the test.
    while (!s->isDone && updates < 40) {
        later.push_back(Tick(1.f / 30));
        ++updates;
    }
    ASSERT_TRUE(s->isDone);
    // Thirty float steps of 1/30 can sum to slightly less than 1, in which case a 31st step is
    // needed.
    EXPECT_GE(updates, 30);
    EXPECT_LE(updates, 31);
    EXPECT_EQ(later.back(), (Q{"die:last", "die:e1"}));
    int halves = 0;
    for (auto& q : later)
        for (auto& e : q) halves += e == "die:e0.51";
    // 0.51 lies between step 15 (0.5) and step 16 (0.533), away from any step boundary, where an
    // event would be reported twice.
    EXPECT_EQ(halves, 1);
    // The time stops at the clip's length exactly, whatever the last step overshot.
    EXPECT_EQ(s->time, 1.f);
    EXPECT_FALSE(s->facade.isPlaying());

    // The frame step removes it with the default fade.
    machine->ClearExitedStates();
    EXPECT_TRUE(machine->stateStack().empty());
    // 0.2 is the fade-out duration a state has when the test sets none.
    EXPECT_EQ(spy->smooths, (std::vector<float>{0.2f}));
}

TEST_F(StateTest, AStepLongerThanTheClipQueuesEverythingAtOnce) {
    ZRAnimStateImpl* s = AddClip("hit", 0.5f, {0.1f, 0.3f, 0.5f});
    machine->ChangeMainState("hit", false);
    // First and last frame are queued ahead of the events, even though the events lie between them
    // in time.
    EXPECT_EQ(Tick(2), (Q{"hit:first", "hit:last", "hit:e0.1", "hit:e0.3", "hit:e0.5"}));
    EXPECT_TRUE(s->isDone);
    EXPECT_EQ(s->time, 0.5f);
    // The clip time is cut at 0.5, while the playing time counts the whole step of 2.
    EXPECT_EQ(s->playingTime, 2.f);
}

TEST_F(StateTest, ALoopWrapsToExactlyZeroAndFiresTheLastEventOnTheWrapStep) {
    ZRAnimStateImpl* s = AddClip("run", 1, {0.98f}, LoopMode::Loop);
    machine->ChangeMainState("run", false);
    EXPECT_EQ(Tick(0.5f), (Q{"run:first"}));
    // 0.5 + 0.46 = 0.96 stops just short of the event at 0.98.
    EXPECT_EQ(Tick(0.46f), Q{});
    // From 0.96 the step of 0.3 reaches 1.26 and so passes both the event and the end in one
    // update.
    EXPECT_EQ(Tick(0.3f), (Q{"run:last", "run:e0.98"}));
    EXPECT_EQ(s->time, 0.f);  // the 0.26 s past the end are dropped
    // The playing time is neither wrapped nor cut: 0.5 + 0.46 + 0.3 = 1.26.
    EXPECT_NEAR(s->playingTime, 1.26f, 1e-6f);
    EXPECT_FALSE(s->isDone);
    // Restarting from exactly 0 is what makes the next step report a first frame again.
    EXPECT_EQ(Tick(0.1f), (Q{"run:first"}));
}

TEST_F(StateTest, PingpongReportsTheWayBackInReverseWithoutFirstOrLastFrame) {
    ZRAnimStateImpl* s = AddClip("wave", 1, {0.25f, 0.5f, 0.75f}, LoopMode::Pingpong);
    machine->ChangeMainState("wave", false);
    EXPECT_EQ(Tick(1), (Q{"wave:first", "wave:last", "wave:e0.25", "wave:e0.5", "wave:e0.75"}));
    EXPECT_EQ(s->time, 1.f);
    // Running back from 1 to 0.375 passes 0.75 before 0.5, so the events come in reverse order.
    EXPECT_EQ(Tick(0.625f), (Q{"wave:e0.75", "wave:e0.5"}));
    EXPECT_EQ(s->time, 0.375f);
    EXPECT_EQ(Tick(0.5f), (Q{"wave:e0.25"}));
    // 0.375 - 0.5 would be -0.125; the time stops at 0 and the rest of the step is dropped.
    EXPECT_EQ(s->time, 0.f);
    EXPECT_EQ(Tick(0.125f), (Q{"wave:first"}));  // forward again from 0
    EXPECT_EQ(s->time, 0.125f);
}

TEST_F(StateTest, AnEventOnTheBoundaryOfTwoUpdatesIsReportedByBoth) {
    AddClip("walk", 1, {0.5f}, LoopMode::Loop);
    machine->ChangeMainState("walk", false);
    EXPECT_EQ(Tick(0.25f), (Q{"walk:first"}));
    // The step from 0.25 to 0.5 includes its end.
    EXPECT_EQ(Tick(0.25f), (Q{"walk:e0.5"}));
    // The step from 0.5 to 0.75 includes its start, so the same event fires again. A handler must
    // bear this when a step lands exactly on an event.
    EXPECT_EQ(Tick(0.25f), (Q{"walk:e0.5"}));
    EXPECT_EQ(Tick(0.25f), (Q{"walk:last"}));
}

TEST_F(StateTest, SpeedPauseAndTimeSetters) {
    ZRAnimStateImpl* s = AddClip("idle", 1, {}, LoopMode::Loop);
    ZRAnimState& h = s->facade;
    machine->ChangeMainState("idle", false);
    h.set_speed(2);
    Tick(0.1f);
    // 0.1 s at speed 2 moves the clip by 0.2.
    EXPECT_NEAR(h.time(), 0.2f, 1e-6f);
    h.set_speed(-1);
    // A negative speed becomes 0, so the state stands still rather than playing backwards.
    EXPECT_EQ(h.speed(), 0.f);
    Tick(0.1f);
    EXPECT_NEAR(h.time(), 0.2f, 1e-6f);  // stands still
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        // Values that are not finite are refused with an exception, and the speed set before stays
        // in force.
        EXPECT_THROW(h.set_speed(bad), eng::ArgumentOutOfRangeError);
        EXPECT_EQ(h.speed(), 0.f);
    }
    h.set_speed(1);
    h.set_isPaused(true);
    EXPECT_TRUE(Tick(0.1f).empty());
    EXPECT_NEAR(h.time(), 0.2f, 1e-6f);
    h.set_isPaused(false);
    h.set_time(5);
    // Times are held within the clip, here 0 to 1: 5 becomes 1 and -1 becomes 0.
    EXPECT_EQ(h.time(), 1.f);
    h.set_time(-1);
    EXPECT_EQ(h.time(), 0.f);
    h.set_smoothInDuration(-3);
    EXPECT_EQ(h.smoothInDuration(), 0.f);
    h.Rewind();
    EXPECT_EQ(h.time(), 0.f);
}

TEST_F(StateTest, BlendWeightsPerMeshAreClampedAndCheckedAgainstTheMeshCount) {
    ZRAnimState& h = AddClip("idle", 1)->facade;
    EXPECT_EQ(h.GetBlendWeight(0), 1.f);
    h.SetBlendWeight(0, 1.5f);
    EXPECT_EQ(h.GetBlendWeight(0), 1.f);
    // Without a mesh index the weight goes to the state as a whole, and mesh 0 reads it back; -0.5
    // is raised to 0.
    h.SetBlendWeight(-0.5f);
    EXPECT_EQ(h.GetBlendWeight(0), 0.f);
    log->clear();
    // The animator has a single mesh, so index 1 is already out of range.
    h.SetBlendWeight(1, 0.5f);
    // Reading a bad index logs an error too and answers 1, the default weight.
    EXPECT_EQ(h.GetBlendWeight(1), 1.f);
    h.SetBlendWeight(-1, 0.5f);
    // Three errors: the write to 1, the read of 1 and the write to -1. None of them touched mesh
    // 0, checked next.
    EXPECT_EQ(errors(), (std::vector<std::string>(3, "meshIndex out of range")));
    EXPECT_EQ(h.GetBlendWeight(0), 0.f);
}

TEST_F(StateTest, ChangeMainState) {
    ZRAnimStateImpl* idle = AddClip("idle", 1, {}, LoopMode::Loop);
    ZRAnimStateImpl* run = AddClip("run", 1, {}, LoopMode::Loop);
    EXPECT_EQ(machine->ChangeMainState("idle", false), idle);
    EXPECT_TRUE(spy->smooths.empty());  // nothing to fade from
    Tick(0.3f);
    // The same state: unchanged without rewind, restarted without a fade with it.
    EXPECT_EQ(machine->ChangeMainState("idle", false), idle);
    EXPECT_NEAR(idle->time, 0.3f, 1e-6f);
    EXPECT_EQ(machine->ChangeMainState("idle", true), idle);
    // Rewind restarts the state in place, and since nothing else was showing there is no fade.
    EXPECT_EQ(idle->time, 0.f);
    EXPECT_TRUE(spy->smooths.empty());

    idle->smoothInDuration = 0.4f;
    run->smoothInDuration = 0.35f;
    EXPECT_EQ(machine->ChangeMainState("run", false), run);
    // The duration comes from the state being entered, 0.35 of run, and not from the 0.4 of the
    // one being left.
    EXPECT_EQ(spy->smooths, (std::vector<float>{0.35f}));
    EXPECT_TRUE(idle->isDone);
    // Replacing the main state exits the old one within the call, without waiting for
    // ClearExitedStates.
    EXPECT_FALSE(idle->isEntered);
    EXPECT_EQ(machine->stateStack(), (std::vector<ZRAnimStateImpl*>{run}));

    run->smoothIn = false;
    machine->ChangeMainState("idle", false);
    machine->ChangeMainState("run", true);
    // Going to idle adds its 0.4; going back to run adds nothing, because run has its fade-in
    // switched off.
    EXPECT_EQ(spy->smooths, (std::vector<float>{0.35f, 0.4f}));

    log->clear();
    EXPECT_EQ(machine->ChangeMainState("x", false), nullptr);
    EXPECT_EQ(machine->PushSubState("y", false), nullptr);
    // Changing or pushing to an unknown name logs an error, whereas looking up or popping one,
    // below, returns null silently.
    EXPECT_EQ(errors(), (std::vector<std::string>{"not contains state:x", "not contains state:y"}));
    log->clear();
    EXPECT_EQ(machine->GetState("x"), nullptr);
    EXPECT_EQ(machine->PopState("x"), nullptr);
    EXPECT_TRUE(errors().empty());
}

TEST_F(StateTest, APromotedSubStateKeepsItsTimeWithoutAFade) {
    AddClip("idle", 1, {}, LoopMode::Loop);
    ZRAnimStateImpl* attack = AddClip("attack", 1, {}, LoopMode::Loop);
    machine->ChangeMainState("idle", false);
    EXPECT_EQ(machine->PushSubState("attack", false), attack);
    // Unlike the first main state, a sub-state has something to fade from and asks for its default
    // fade-in of 0.2.
    EXPECT_EQ(spy->smooths, (std::vector<float>{0.2f}));
    Tick(0.3f);
    // Pushed again without rewind: unchanged; with rewind: restarted, faded.
    EXPECT_EQ(machine->PushSubState("attack", false), attack);
    EXPECT_NEAR(attack->time, 0.3f, 1e-6f);
    // The rewind flag is ignored here: the main state neither restarts nor moves up the stack.
    EXPECT_EQ(machine->PushSubState("idle", true), machine->GetMainState());  // the main state: unchanged
    EXPECT_EQ(spy->smooths.size(), 1u);

    spy->smooths.clear();
    EXPECT_EQ(machine->ChangeMainState("attack", false), attack);
    // The old main state leaves the stack and the sub-state takes its place, keeping the time it
    // had reached.
    EXPECT_EQ(machine->stateStack(), (std::vector<ZRAnimStateImpl*>{attack}));
    EXPECT_NEAR(attack->time, 0.3f, 1e-6f);
    EXPECT_TRUE(spy->smooths.empty());
}

TEST_F(StateTest, PushOnAnEmptyStackAndPops) {
    ZRAnimStateImpl* idle = AddClip("idle", 1, {}, LoopMode::Loop);
    ZRAnimStateImpl* a = AddClip("a", 1, {}, LoopMode::Loop);
    ZRAnimStateImpl* b = AddClip("b", 1, {}, LoopMode::Loop);
    // With nothing on the stack a push makes the state the main one, without a fade.
    EXPECT_EQ(machine->PushSubState("idle", false), idle);
    EXPECT_EQ(machine->GetMainState(), idle);
    EXPECT_TRUE(spy->smooths.empty());

    // Popping a state that is not stacked hands it back as it was.
    Tick(0.2f);
    EXPECT_EQ(machine->PopState("a"), a);
    // A state that was never entered already counts as done, so a caller may pop it without
    // checking first.
    EXPECT_TRUE(a->isDone);
    EXPECT_FALSE(a->isEntered);
    EXPECT_TRUE(spy->smooths.empty());

    machine->PushSubState("a", false);
    machine->PushSubState("b", false);
    spy->smooths.clear();
    b->smoothOutDuration = 0.7f;
    EXPECT_EQ(machine->PopState("b"), b);
    // A pop uses the fade-out duration of the state that leaves.
    EXPECT_EQ(spy->smooths, (std::vector<float>{0.7f}));
    EXPECT_TRUE(b->isDone);
    // A popped state can be pushed again; this puts two sub-states on the stack for the next call.
    machine->PushSubState("b", false);
    spy->smooths.clear();
    // Removes what lies above the main state and leaves the main state alone.
    machine->PopSubStates();
    EXPECT_EQ(machine->stateStack(), (std::vector<ZRAnimStateImpl*>{idle}));
    EXPECT_TRUE(a->isDone && b->isDone);
    machine->PopAllState();
    EXPECT_TRUE(machine->stateStack().empty());
    EXPECT_TRUE(idle->isDone);
    // The list was cleared before both bulk pops, so neither of them asked for a fade, unlike a
    // single pop.
    EXPECT_TRUE(spy->smooths.empty());
}

TEST_F(StateTest, ClearingFinishedStatesFadesOnceWithTheLongestOutDuration) {
    ZRAnimStateImpl* main = AddClip("main", 0.5f);
    ZRAnimStateImpl* loop = AddClip("loop", 1, {}, LoopMode::Loop);
    ZRAnimStateImpl* x = AddClip("x", 0.5f);
    ZRAnimStateImpl* y = AddClip("y", 0.5f);
    main->smoothOutDuration = 0.1f;
    x->smoothOutDuration = 0.3f;
    // y has the longest duration, 0.9, but its fade-out is off and so it does not count; 0.3 of x
    // then beats 0.1 of main.
    y->smoothOut = false;
    y->smoothOutDuration = 0.9f;
    machine->ChangeMainState("main", false);
    machine->PushSubState("loop", false);
    machine->PushSubState("x", false);
    machine->PushSubState("y", false);
    // Drops the fades the pushes asked for, leaving only what the clearing requests.
    spy->smooths.clear();
    // 0.6 s ends the three clips of 0.5 s, while the looping one goes on.
    Tick(0.6f);
    machine->ClearExitedStates();
    EXPECT_EQ(spy->smooths, (std::vector<float>{0.3f}));
    // With the finished main state gone, the lowest state left on the stack becomes the main one.
    EXPECT_EQ(machine->GetMainState(), loop);
    EXPECT_EQ(machine->stateStack().size(), 1u);
    EXPECT_TRUE(main->isDone && !main->isEntered);

    spy->smooths.clear();
    machine->ClearExitedStates();  // nothing finished: no fade
    EXPECT_TRUE(spy->smooths.empty());
}

}  // namespace
}  // namespace anim_test
