// The engine-driven update hubs: buffered registration while a list runs.
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/ZRTransformChangeChecker.h"
#include "framework/ZRUpdateManager.h"
#include "tests/support/engine_fixture.h"

namespace {

// Exercises the per-key update hubs and the transform change checker inside a simulated engine.
// Clients register callbacks with ZRUpdateManager, the fixture's step() advances frames, and every
// call a client receives is appended to one shared vector, which the assertions then count. Each
// key type selects its own manager, with its own dispatcher object and update rate. The order of
// steps matters: the vector is emptied in SetUp, and changes made inside a callback can be judged
// only after the following step. The checker tests use no clients and compare answers and
// caller-held times instead.
struct KeyA {
    static constexpr const char* kFullName = "BattleLogic.KeyA";
    static constexpr float kUpdateRate = ZRTick::kDefaultRate;
};
// This key has no kFullName, so the container test looks up only KeyA's object by name and covers
// this one through the child count of 2.
struct KeyB {
    static constexpr float kUpdateRate = 15;  // every third 1/45 s frame
};
struct KeyIdle {
    static constexpr float kUpdateRate = ZRTick::kDefaultRate;
};

std::vector<std::string> calls;

struct Client {
    explicit Client(std::string n, std::function<void(Client&)> a = {}) : name(std::move(n)), action(std::move(a)) {}
    std::string name;
    std::function<void(Client&)> action;
    // The name is recorded before the action runs, so a client whose action throws is still
    // counted: "bad" reaches 2 after two steps.
    void OnUpdate(float) {
        calls.push_back(name);
        if (action) action(*this);
    }
    // Builds a new callback value on each call. UnregisterUpdate(c.cb()) still removes the entry
    // an earlier cb() registered, so matching goes by the callback's target and not by one
    // particular callback object.
    ZRUpdateCallback cb() { return ENG_METHOD(this, Client::OnUpdate); }
};

class DispatchTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        eng::App::set_target_frame_rate(45);
    }
    int count(const std::string& n) { return static_cast<int>(std::count(calls.begin(), calls.end(), n)); }
};

TEST_F(DispatchTest, DispatcherObjectsLiveUnderOneSharedPersistentContainer) {
    Client a{"a"};
    ZRUpdateManager<KeyA>::RegisterUpdate(a.cb());
    ZRUpdateManager<KeyB>::RegisterLateUpdate(a.cb());
    auto* container = eng::Scenes::find("ZRUpdateManagers");
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->persistent());
    ASSERT_NE(container->transform().find("ZRUpdateManager<BattleLogic.KeyA>"), nullptr);
    EXPECT_EQ(container->transform().child_count(), 2);
    auto* dA = ZRUpdateManager<KeyA>::existingDispatcher();
    ASSERT_NE(dA, nullptr);
    EXPECT_EQ(&dA->owner().transform().parent()->owner(), container);
}

TEST_F(DispatchTest, DuplicateRegistrationWarnsOnceAndKeepsOneEntry) {
    Client a{"a"};
    ZRUpdateManager<KeyA>::RegisterUpdate(a.cb());
    ZRUpdateManager<KeyA>::RegisterUpdate(a.cb());
    EXPECT_EQ(ZRUpdateManager<KeyA>::existingDispatcher()->UpdateCount(), 1u);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "callback already registered,Client::OnUpdate"), 1);
    step();
    EXPECT_EQ(count("a"), 1);
}

TEST_F(DispatchTest, NullCallbackIsAnError) {
    ZRUpdateManager<KeyA>::RegisterUpdate(ZRUpdateCallback{});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "null callback"));
}

TEST_F(DispatchTest, ChangesDuringARunTakeEffectWhenTheRunEnds) {
    Client late{"late"};
    Client both{"both"};
    Client selfRemover{"self", [](Client& c) { ZRUpdateManager<KeyA>::UnregisterUpdate(c.cb()); }};
    Client victim{"victim"};
    // This client is registered first, so it asks for the victim's removal before the victim's
    // turn in the same run. The victim is still called once, which shows that the request waits in
    // a buffer.
    Client adder{"adder", [&](Client&) {
        ZRUpdateManager<KeyA>::RegisterUpdate(late.cb());
        ZRUpdateManager<KeyA>::RegisterUpdate(late.cb());  // no further effect, no warning
        ZRUpdateManager<KeyA>::RegisterUpdate(both.cb());
        ZRUpdateManager<KeyA>::UnregisterUpdate(both.cb());
        ZRUpdateManager<KeyA>::UnregisterUpdate(victim.cb());
    }};
    ZRUpdateManager<KeyA>::RegisterUpdate(adder.cb());
    ZRUpdateManager<KeyA>::RegisterUpdate(selfRemover.cb());
    ZRUpdateManager<KeyA>::RegisterUpdate(victim.cb());
    step();
    // Added during the run: not called yet. Removed during the run: still called.
    EXPECT_EQ(count("late"), 0);
    EXPECT_EQ(count("self"), 1);
    EXPECT_EQ(count("victim"), 1);
    calls.clear();
    // With its action gone, the adder only records its name in the second run, so the calls seen
    // then show exactly the list the first run left behind: adder, then late.
    adder.action = nullptr;
    step();
    EXPECT_EQ(count("late"), 1);
    EXPECT_EQ(count("both"), 0);  // added and removed in one run ends removed
    EXPECT_EQ(count("self"), 0);
    EXPECT_EQ(count("victim"), 0);
    EXPECT_EQ(count("adder"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Warning), 0);
}

TEST_F(DispatchTest, ThrowingCallbackIsLoggedEachFiringAndStaysRegistered) {
    // Registered between a and b, so b's count of 2 shows that a throw ends only that one callback
    // and not the rest of the run.
    Client bad{"bad", [](Client&) { throw eng::InvalidOperationError("bad callback"); }};
    Client a{"a"};
    Client b{"b"};
    ZRUpdateManager<KeyA>::RegisterUpdate(a.cb());
    ZRUpdateManager<KeyA>::RegisterUpdate(bad.cb());
    ZRUpdateManager<KeyA>::RegisterUpdate(b.cb());
    step(2);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "bad callback"), 2);
    EXPECT_EQ(count("a"), 2);
    EXPECT_EQ(count("b"), 2);
    EXPECT_EQ(count("bad"), 2);
}

TEST_F(DispatchTest, ListsFollowTheirOwnTicks) {
    Client u{"u"}, l{"l"}, f{"f"};
    EXPECT_EQ(ZRUpdateManager<KeyB>::updateTick().frameRate(), 15);
    // KeyB's rate of 15 governs only its update list; the late list runs at 60. At 45 frames a
    // second, six frames therefore give 6 / 3 = 2 updates, but a late update in every frame.
    EXPECT_EQ(ZRUpdateManager<KeyB>::lateUpdateTick().frameRate(), 60);
    ZRUpdateManager<KeyB>::RegisterUpdate(u.cb());
    ZRUpdateManager<KeyB>::RegisterLateUpdate(l.cb());
    ZRUpdateManager<KeyB>::RegisterFixedUpdate(f.cb());
    step(6, 1.0f / 45);
    EXPECT_EQ(count("u"), 2);
    EXPECT_EQ(count("l"), 6);
    EXPECT_GE(count("f"), 1);
}

TEST_F(DispatchTest, NotPlayingRegistrationCreatesNothing) {
    eng::App::set_playing(false);
    Client a{"a"};
    ZRUpdateManager<KeyIdle>::RegisterUpdate(a.cb());
    EXPECT_EQ(ZRUpdateManager<KeyIdle>::existingDispatcher(), nullptr);
    EXPECT_EQ(eng::Scenes::find("ZRUpdateManagers"), nullptr);
    // Playing again doesn't bring the earlier registration back: it was dropped, not queued, so
    // the step below calls nothing.
    eng::App::set_playing(true);
    step();
    EXPECT_EQ(count("a"), 0);
}

TEST_F(DispatchTest, DestroyedDispatcherIsRecreatedEmpty) {
    Client a{"a"}, b{"b"};
    ZRUpdateManager<KeyA>::RegisterUpdate(a.cb());
    eng::destroy_now(ZRUpdateManager<KeyA>::existingDispatcher()->owner());
    EXPECT_EQ(ZRUpdateManager<KeyA>::existingDispatcher(), nullptr);
    ZRUpdateManager<KeyA>::RegisterUpdate(b.cb());
    step();
    EXPECT_EQ(count("a"), 0);
    EXPECT_EQ(count("b"), 1);
}

class ChangeCheckerTest : public testing_support::EngineTest {};

TEST_F(ChangeCheckerTest, AnswersPerCallerSinceItsLastCheck) {
    auto go = eng::SceneObject::create("moving");
    auto& checker = go->add<ZRTransformChangeChecker>();
    step(3);
    float first = 0;
    // The argument is both input and output: it holds the caller's last check time and is
    // overwritten with the current unscaled time even when the answer is false. That is how
    // several callers share one checker without using up each other's changes.
    EXPECT_FALSE(checker.CheckChanged(first));  // never changed
    EXPECT_EQ(first, eng::Time::unscaled_time());

    float other = 0;
    go->transform().set_local_position({1, 0, 0});
    step(3);  // sampled within 1/30 s
    EXPECT_TRUE(checker.CheckChanged(other));  // first check after a change
    EXPECT_TRUE(checker.CheckChanged(first));  // change sampled after `first`'s check
    EXPECT_FALSE(checker.CheckChanged(first));  // nothing new since
    EXPECT_FALSE(go->transform().has_changed);  // the checker consumed the flag
}

TEST_F(ChangeCheckerTest, ChildMovesWithItsParent) {
    auto parent = eng::SceneObject::create("p");
    auto child = eng::SceneObject::create("c", &parent->transform());
    auto& checker = child->add<ZRTransformChangeChecker>();
    step(2);
    float t = 0;
    // The answer is ignored. The call only moves t past any change sampled while the objects were
    // being set up, so the later true must come from the parent's move.
    checker.CheckChanged(t);
    step(2);
    parent->transform().set_local_position({0, 2, 0});
    step(3);
    EXPECT_TRUE(checker.CheckChanged(t));
    EXPECT_EQ(child->transform().position(), (eng::Vec3{0, 2, 0}));
}

}  // namespace
