// Waiting for an animation to play through: the awaited state must be current
// with its time past one pass; a state without a clip does not hold the wait.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim_events.h"
#include "engine/scene.h"
#include "presentation/AnimationPlayedThrough.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks that a waiting routine runs its action once the awaited animation state has played past
// one pass. The fixture puts an owner behaviour and an animator on one object, with a graph of
// three states of which two have clips. Each test starts the wait on the owner and steps frames
// until the shared counter rises or a limit is reached. The routine belongs to the owner, so
// destroying the object ends the wait with it.
class WaitOwner : public eng::Behaviour {
public:
    WaitOwner() = default;
    WaitOwner(const WaitOwner&) = default;
    ENG_CLONEABLE(WaitOwner)
};

class PlayedThroughTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = eng::SceneObject::create("box");
        owner = &go->add<WaitOwner>();
        animator = &go->add<eng::Animator>();
        auto graph = eng::AnimGraphOverride::decode(
            "g", R"({"states":[{"name":"birth","slot":"birth"},{"name":"idle","slot":"idle","loop":true},
                               {"name":"empty","slot":"empty"}]})");
        // Two of the three slots are filled; "empty" keeps no clip, which the test for a state
        // without a clip depends on.
        graph->set_slot("birth", birth.get());
        graph->set_slot("idle", idle.get());
        animator->set_controller(graph);
    }
    void Wait(const std::string& state) {
        owner->start_routine(AnimationPlayedThrough::Wait(animator, state, [this] { ++ran; }));
    }
    // Frames run until the wait's action, at most `limit`.
    int FramesUntilRun(int limit) {
        for (int f = 1; f <= limit; ++f) {
            step();
            // The counter is not cleared here, so a test that waits a second time must zero it
            // first or this returns 1 at once.
            if (ran) return f;
        }
        // The limit passed without the action, which tests use to show that a wait still holds.
        return -1;
    }
    std::shared_ptr<eng::AnimationClip> birth = std::make_shared<eng::AnimationClip>("birth", 0.5f);
    std::shared_ptr<eng::AnimationClip> idle = std::make_shared<eng::AnimationClip>("idle", 1.f, true);
    eng::Ref<eng::SceneObject> go;
    WaitOwner* owner = nullptr;
    eng::Animator* animator = nullptr;
    int ran = 0;
};

TEST_F(PlayedThroughTest, RunsOnceTheAwaitedStateHasPassedItsEndAndNotBefore) {
    animator->play("birth");
    Wait("birth");
    // 0.5 s at 45 fps: the state's time passes 1 on frame 23 (the clip itself stops at 1).
    const int frame = FramesUntilRun(40);
    EXPECT_GE(frame, 23);
    EXPECT_LE(frame, 24);
    EXPECT_FLOAT_EQ(animator->normalized_time(), 1);
    step(10);
    EXPECT_EQ(ran, 1) << "once";
}

TEST_F(PlayedThroughTest, AnotherCurrentStateKeepsTheWaitUntilTheAwaitedOneIsThrough) {
    animator->play("idle");
    Wait("birth");
    // 90 frames at 45 fps are 2 s, two full passes of the 1 s idle clip.
    EXPECT_EQ(FramesUntilRun(90), -1) << "a looping idle passes 1 but is not the awaited state";
    // No new wait is started: the one from above is still pending and must now end.
    animator->play("birth");
    EXPECT_GT(FramesUntilRun(40), 0);
}

TEST_F(PlayedThroughTest, AStateWithoutAClipOrAnAnimatorWithoutAGraphCountsAsThroughWithAWarning) {
    Wait("empty");
    EXPECT_EQ(FramesUntilRun(2), 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "\"empty\""));
    ran = 0;
    animator->set_controller(nullptr);
    Wait("birth");
    EXPECT_EQ(FramesUntilRun(2), 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "\"birth\""));
}

TEST_F(PlayedThroughTest, AnOwnerDestroyedBeforeTheEndNeverRunsTheAction) {
    animator->play("birth");
    Wait("birth");
    step(3);
    eng::destroy(*go);
    // Only 3 of the roughly 23 frames had passed at the destruction, so the action was still due.
    EXPECT_EQ(FramesUntilRun(40), -1);
}

}  // namespace
