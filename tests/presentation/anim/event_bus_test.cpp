// The animation callback queue: order, records that keep their callback,
// failures, records queued while it runs, growth, pooling and scene unloads.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene.h"
#include "presentation/anim/ZRAnimEventBus.h"
#include "tests/presentation/anim/anim_fixture.h"
#include "tests/support/alloc_counter.h"

namespace anim_test {
namespace {

// Drives the callback queue through a real animator and also directly. Updating the state machine
// only queues records, and TriggerEvents or InvokeAndPopEvents runs them later, so each test sets
// handlers, changes state, updates and then triggers, in that order. The queue is reached through
// static calls and not through one animator, which lets a test push records itself or run them
// after the animator is destroyed. Handlers write into ran, whose order is then compared.
class EventBusTest : public AnimTest {
protected:
    // The base SetUp runs first because MakeAnimator and Clip come from that fixture. The attack
    // events sit at 0.4 and 1, so an update of 0.1 reaches neither and one of 1.5 passes both.
    void SetUp() override {
        AnimTest::SetUp();
        animator = &MakeAnimator({{{4, 2}}});
        animator->AddAnimation(Clip(Shape(1).event("OnAttackTrigger", "3", 0.4f).event("OnAttackEnd", "", 1), "attack"));
        animator->AddAnimation(Clip(Shape(1), "idle"));
        attack = animator->GetState("attack");
        idle = animator->GetState("idle");
    }
    ZRAnimStateMachine& machine() { return animator->stateMachine(); }
    // The text is captured by value because the callback outlives this call. The fixture is
    // captured by pointer, so a note must not run after the test object is gone.
    StateCallback Note(std::string what) {
        return [this, what](ZRAnimState& s) { ran.push_back(s.name() + ":" + what); };
    }
    // These are borrowed pointers: destroying the animator's owner leaves them unusable, and a
    // test that does so must not touch them afterwards.
    ZRAnimator* animator = nullptr;
    ZRAnimState* attack = nullptr;
    ZRAnimState* idle = nullptr;
    std::vector<std::string> ran;
    int events = 0;
};

TEST_F(EventBusTest, RecordsRunAfterTheUpdateInOrderAndKeepTheirCallback) {
    attack->onFirstFrame() = Note("first");
    attack->onLastFrame() = Note("last");
    attack->onEvent() = [this](ZRAnimState& s, const std::string& name, const std::string& param) {
        ran.push_back(s.name() + ":" + name + "(" + param + ")");
    };
    animator->ChangeMainState("attack", false);
    machine().Update(1.5f);
    EXPECT_TRUE(ran.empty());  // queued, not called
    // One update of 1.5 passes the whole clip and queues four records: first frame, last frame and
    // the two events.
    EXPECT_EQ(ZRAnimEventBus::eventCount(), 4);
    // Handlers changed after queueing do not change the queued records.
    attack->onFirstFrame() = Note("replaced");
    attack->onLastFrame() += Note("added");
    machine().TriggerEvents();
    // The last-frame record comes before both events, although the trigger at 0.4 lies earlier in
    // the clip. Queue order is by kind first, then by event time.
    EXPECT_EQ(ran, (std::vector<std::string>{"attack:first", "attack:last", "attack:OnAttackTrigger(3)",
                                             "attack:OnAttackEnd()"}));
    EXPECT_EQ(ZRAnimEventBus::eventCount(), 0);

    // Combined handlers both run, in the order added.
    ran.clear();
    // The attack state is already the main one, so the call passes true to play it again from the
    // start, which brings a new first-frame record.
    animator->ChangeMainState("attack", true);
    machine().Update(1.5f);
    machine().TriggerEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"attack:replaced", "attack:last", "attack:added",
                                             "attack:OnAttackTrigger(3)", "attack:OnAttackEnd()"}));
}

TEST_F(EventBusTest, AThrowingCallbackIsLoggedAndTheRestRun) {
    attack->onFirstFrame() = [](ZRAnimState&) { throw std::runtime_error("broken handler"); };
    attack->onLastFrame() = Note("last");
    animator->ChangeMainState("attack", false);
    machine().Update(2);
    // Cleared after the update so that the single error counted below can only come from running
    // the queue.
    log->clear();
    machine().TriggerEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"attack:last"}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("broken handler"), std::string::npos);
}

TEST_F(EventBusTest, RecordsQueuedByACallbackRunInTheSamePass) {
    idle->onFirstFrame() = Note("first");
    // A first-frame handler that changes state: the new state's own first
    // frame comes with the next update, while a record pushed directly runs now.
    attack->onFirstFrame() = [this](ZRAnimState& s) {
        ran.push_back("attack:first");
        animator->ChangeMainState("idle", false);
        // A pushed record takes a handle to the state rather than a raw pointer, and the handler
        // has to fetch it from the machine.
        auto self = animator->stateMachine().GetState("attack")->handle();
        ZRAnimEventBus::PushEvent(Note("pushed"), self);
        (void)s;
    };
    animator->ChangeMainState("attack", false);
    machine().Update(0.1f);
    machine().TriggerEvents();
    // The pushed record ran in the pass that was already under way, so the queue's end is not
    // fixed when the pass begins. A handler that pushes itself again each time would keep the pass
    // going.
    EXPECT_EQ(ran, (std::vector<std::string>{"attack:first", "attack:pushed"}));
    EXPECT_EQ(animator->GetMainState(), idle);
    ran.clear();
    machine().Update(0.1f);
    machine().TriggerEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"idle:first"}));
}

TEST_F(EventBusTest, TheQueueDoublesAndThenAllocatesNothing) {
    auto h = animator->stateMachine().GetState("idle")->handle();
    int count = 0;
    std::vector<int> order;
    StateCallback first = [&](ZRAnimState&) { order.push_back(count++); };
    StateEventCallback param = [&](ZRAnimState&, const std::string&, const std::string&) { order.push_back(count++); };
    // Both kinds of record alternate, so the order check below also shows that they share one
    // queue.
    for (int i = 0; i < 100; ++i) {
        ZRAnimEventBus::PushEvent(first, h);
        ZRAnimEventBus::PushEvent(param, h, "OnAttackTrigger", "1");
    }
    EXPECT_EQ(ZRAnimEventBus::eventCount(), 200);
    // Doubling overshoots the need: 200 records do not fit in 128 places, so the capacity becomes
    // 256.
    EXPECT_EQ(ZRAnimEventBus::eventCapacity(), 256);
    // The counted rounds below add 600 entries to this vector. Without the reserve its own growth
    // would be counted as if the queue had allocated.
    order.reserve(1000);
    ZRAnimEventBus::InvokeAndPopEvents();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);

    // Warm: the same traffic again reuses every record and array.
    order.clear();
    testing_support::AllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) {
            ZRAnimEventBus::PushEvent(first, h);
            ZRAnimEventBus::PushEvent(param, h, "OnAttackTrigger", "1");
        }
        ZRAnimEventBus::InvokeAndPopEvents();
    }
    // Three rounds of 200 records stay within the capacity of 256 because each round empties the
    // queue before the next begins.
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(order.size(), 600u);
}

TEST_F(EventBusTest, StateTimeAndItsCallbacksAllocateNothingInSteadyPlay) {
    attack->set_loopMode(LoopMode::Loop);
    attack->onFirstFrame() = Note("first");
    attack->onEvent() = [this](ZRAnimState&, const std::string&, const std::string&) { ++events; };
    animator->ChangeMainState("attack", false);
    // Keeps the vector from growing while allocations are counted. The text "attack:first" has 12
    // characters, which fits the inline buffer of std::string in the common libraries.
    ran.reserve(100);
    // The warm-up lasts 40/30, about 1.33 seconds, and so passes one loop of the clip before
    // counting starts.
    for (int i = 0; i < 40; ++i) {
        machine().Update(1.f / 30);
        machine().TriggerEvents();
    }
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 60; ++i) {
        machine().Update(1.f / 30);
        machine().ClearExitedStates();
        machine().TriggerEvents();
    }
    EXPECT_EQ(counter.count(), 0u);
    // The count covers both loops: 100 steps of 1/30 make about 3.33 seconds, with first frames at
    // 0, 1, 2 and 3.
    EXPECT_EQ(ran.size(), 4u);  // one first frame per second of play
    EXPECT_GT(events, 0);
}

TEST_F(EventBusTest, ABuildSceneUnloadDropsQueuedRecordsUnrun) {
    eng::Scenes::register_scene("Battle", [](eng::Scene&) {});
    attack->onFirstFrame() = Note("first");
    animator->ChangeMainState("attack", false);
    machine().Update(0.1f);
    EXPECT_EQ(ZRAnimEventBus::eventCount(), 1);
    // Loading and at once unloading any registered scene is enough. The animator does not belong
    // to that scene, yet its queued record is dropped.
    eng::Scenes::unload(*eng::Scenes::load("Battle", eng::LoadMode::Additive));
    EXPECT_EQ(ZRAnimEventBus::eventCount(), 0);
    machine().TriggerEvents();
    EXPECT_TRUE(ran.empty());

    // A callback whose run unloads a build scene: the records after it never run.
    attack->onLastFrame() = [this](ZRAnimState&) {
        ran.push_back("attack:last");
        eng::Scenes::unload(*eng::Scenes::load("Battle", eng::LoadMode::Additive));
    };
    attack->onEvent() = [this](ZRAnimState&, const std::string& n, const std::string&) { ran.push_back(n); };
    animator->ChangeMainState("attack", true);
    machine().Update(2);
    machine().TriggerEvents();
    // Four records were queued. The unload inside the second one discards the two events, and the
    // pass must end there without reading the dropped records.
    EXPECT_EQ(ran, (std::vector<std::string>{"attack:first", "attack:last"}));
    // Storage starts afresh.
    ran.clear();
    // Queues and runs once more to show that an unload in the middle of a pass leaves the queue
    // usable.
    animator->ChangeMainState("attack", true);
    machine().Update(0.1f);
    machine().TriggerEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"attack:first"}));
}

TEST_F(EventBusTest, ARecordOutlivingItsAnimatorStillRunsSafely) {
    bool ran_ = false;
    attack->set_interpMethod(InterpMethod::Linear);
    // After the owner is destroyed the record still reaches its state, but the state's animator
    // pointer is null, so handlers that use it must check first.
    attack->onFirstFrame() = [&](ZRAnimState& s) {
        ran_ = true;
        EXPECT_EQ(s.animator(), nullptr);
        s.Sample(0.05f);  // no animator, no LOD part: level 0
        EXPECT_EQ(s.name(), "attack");
    };
    animator->ChangeMainState("attack", false);
    machine().Update(0.1f);
    eng::destroy_now(animator->owner());
    // Called on the bus itself because the state machine was reached through the animator, which
    // no longer exists.
    ZRAnimEventBus::InvokeAndPopEvents();
    EXPECT_TRUE(ran_);
}

}  // namespace
}  // namespace anim_test
