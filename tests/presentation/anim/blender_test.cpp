// Writing the animation into the model: main pose, average and additive
// sub-states, the cross-fade, the shared mesh cache, and the animator's
// once-per-frame step with its throttles.
#include <gtest/gtest.h>

#include "engine/error.h"
#include "tests/presentation/anim/anim_fixture.h"
#include "tests/support/alloc_counter.h"

namespace anim_test {
namespace {

using B = ClipAssetBuilder;

class BlenderTest : public AnimTest {
protected:
    // Two meshes (4 and 3 vertices at level 0, 2 and 1 at level 1); clips whose
    // vertex x is the stored frame's number (ClipAssetBuilder::Vertex).
    void SetUp() override {
        AnimTest::SetUp();
        animator = &MakeAnimator({{{4, 2}, 1}, {{3, 1}, -1}});
        // A child on the hook, so the hook is written.
        eng::SceneObject::create("Sword", (*animator->animTargets)[0].hooks->front().get());
        animator->useMeshCache = false;
        for (const char* name : {"a", "b", "c"})
            animator->AddAnimation(Clip(B().frameRate(30).length(1).mesh({4, 2}, 1).mesh({3, 1}).hooks(true), name));
    }
    ZRAnimStateImpl& S(const std::string& name) { return *animator->stateMachine().GetState(name); }
    // Plays `name` as the main state at `frame`, without a fade.
    void Main(const std::string& name, int frame) {
        S(name).smoothIn = false;
        animator->ChangeMainState(name, false);
        S(name).time = frame / 30.f;
    }
    void Sub(const std::string& name, int frame, BlendMode mode) {
        S(name).smoothIn = false;
        S(name).blendMode = mode;
        animator->PushSubState(name, false);
        S(name).time = frame / 30.f;
    }
    eng::Mesh& Shown(int mesh, int level = 0) {
        return *(*animator->animTargets)[static_cast<size_t>(mesh)].lods[static_cast<size_t>(level)].meshFilter->shared_mesh;
    }
    float X(int mesh, int vertex = 0) { return Shown(mesh).vertices()[static_cast<size_t>(vertex)].x; }
    void Write(float dt = 0) { animator->blender().Update(dt); }

    ZRAnimator* animator = nullptr;
};

TEST_F(BlenderTest, AverageAndAdditiveSubStatesMixIntoTheMainPose) {
    const struct {
        const char* what;
        float mainWeight, subWeight;
        BlendMode mode;
        float x;  // vertex x of the written pose: main at frame 0, sub at frame 20
    } cases[] = {
        {"equal weights: the midpoint", 1, 1, BlendMode::Average, 10},
        {"main 0: the sub-state", 0, 1, BlendMode::Average, 20},
        {"all 0: the main pose unscaled", 0, 0, BlendMode::Average, 0},
        {"quarter", 0.75f, 0.25f, BlendMode::Average, 5},
        {"additive 0.5: half the difference", 1, 0.5f, BlendMode::Additive, 10},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        animator->PopAllState();
        Main("a", 0);
        Sub("b", 20, c.mode);
        S("a").facade.SetBlendWeight(c.mainWeight);
        S("b").facade.SetBlendWeight(c.subWeight);
        Write();
        EXPECT_NEAR(X(0), c.x, 1e-4f);
        EXPECT_NEAR(X(1, 2), c.x, 1e-4f);
        EXPECT_NEAR(Shown(0).vertices()[3].z, 0.03f, 1e-5f);  // the same vertex of both poses
    }
}

TEST_F(BlenderTest, WeightsArePerMeshAndHookRotationsBlend) {
    Main("a", 0);
    Sub("b", 20, BlendMode::Average);
    S("b").facade.SetBlendWeight(0, 1);
    S("b").facade.SetBlendWeight(1, 0);
    Write();
    EXPECT_NEAR(X(0), 10, 1e-4f);
    EXPECT_NEAR(X(1), 0, 1e-4f);
    // Average: halfway in rotation; the hook's position is the midpoint too.
    eng::Transform& hook = *(*animator->animTargets)[0].hooks->front();
    EXPECT_NEAR(hook.local_position().x, 10, 1e-4f);
    const float half = 0.05f * 10;  // frame 20's half angle is 1.0, frame 0's is 0
    EXPECT_NEAR(hook.local_rotation().y, std::sin(half), 1e-3f);

    // Additive: the main rotation times the rotation toward the sub-state's.
    animator->PopAllState();
    Main("a", 4);
    Sub("c", 20, BlendMode::Additive);
    Write();
    EXPECT_NEAR(hook.local_position().x, 4 + 20, 1e-4f);
    // Frame 4 turned on by frame 20's difference to frame 0: half angles 0.2 + 1.0.
    EXPECT_NEAR(hook.local_rotation().y, std::sin(1.2f), 1e-4f);
    EXPECT_NEAR(hook.local_rotation().w, std::cos(1.2f), 1e-4f);
}

TEST_F(BlenderTest, ACrossFadeWeighsTheNewPoseByTheElapsedShare) {
    Main("a", 0);
    Write();
    EXPECT_EQ(X(0), 0);
    S("b").smoothIn = true;
    animator->ChangeMainState("b", false);  // fade of 0.2 s from the shown pose (x = 0)
    for (int i = 1; i <= 5; ++i) {
        S("b").time = 30 / 30.f;  // frame 30: x = 30
        const float before = X(0);
        Write(1.f / 30);
        const float t = i / 6.f;
        EXPECT_NEAR(X(0), t * 30 + (1 - t) * before, 1e-3f) << i;
    }
    Write(1.f / 30);
    EXPECT_NEAR(X(0), 30, 1e-4f);  // 0.2 s passed: unmixed
    EXPECT_FALSE((*animator->blender().meshTargets().begin()).smoother.isProcessing);

    // A second change during a fade starts from the faded pose and restarts the clock.
    S("a").smoothIn = S("c").smoothIn = true;
    animator->ChangeMainState("a", false);
    S("a").time = 0;
    Write(1.f / 30);
    const float first = X(0);
    EXPECT_NEAR(first, 30 * 5 / 6.f, 1e-3f);
    animator->ChangeMainState("c", false);
    S("c").time = 0;
    Write(1.f / 30);
    EXPECT_NEAR(X(0), first * 5 / 6.f, 1e-3f);

    // A level change ends the fade at once.
    animator->lod().lodLevel = 1;
    Write(1.f / 30);
    EXPECT_FALSE(animator->blender().meshTargets()[0].smoother.isProcessing);
    EXPECT_NEAR(Shown(0, 1).vertices()[0].x, 0, 1e-4f);
}

TEST_F(BlenderTest, NoFadeWithoutARenderedMainState) {
    log->clear();
    animator->blender().BeginSmooth(0.2f);
    EXPECT_EQ(log->texts(eng::LogLevel::Warning),
              std::vector<std::string>{"null renderered main state, will not start smooth"});
    EXPECT_FALSE(animator->blender().meshTargets()[0].smoother.isProcessing);
}

TEST_F(BlenderTest, TheFirstWriterOfAFrameFillsTheSharedMeshCache) {
    animator->useMeshCache = true;
    Main("a", 7);
    Write();
    eng::Ref<eng::Mesh> stored = S("a").meshCache->GetMesh(7, 0, 0);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->readable());
    eng::Mesh& own = *animator->blender().meshTargets()[0].lods[0].mesh;
    EXPECT_EQ(&Shown(0), &own);  // the writer shows its own copy

    // Another animator of the same clip shows the stored mesh, its copy untouched.
    auto& other = MakeAnimator({{{4, 2}, 1}, {{3, 1}, -1}}, "Other");
    for (const char* name : {"a", "b"})
        ASSERT_TRUE(other.AddAnimation(std::dynamic_pointer_cast<ZRAnimClipRuntime>(S(name).animation)->meta()));
    other.ChangeMainState("a", false);
    other.stateMachine().GetState("a")->time = 7 / 30.f;
    other.blender().Update(0);
    EXPECT_EQ((*other.animTargets)[0].lods[0].meshFilter->shared_mesh.get(), stored.get());
    EXPECT_TRUE(other.blender().isUsingCachedMesh());
    EXPECT_EQ(other.blender().meshTargets()[0].lods[0].mesh->vertices()[0].x, 0);  // never written

    // A cross-fade from a cached mesh snapshots the sample it was made from.
    other.stateMachine().GetState("b")->smoothIn = true;
    other.ChangeMainState("b", false);
    other.stateMachine().GetState("b")->time = 1;
    other.blender().Update(1.f / 30);  // copy mode while fading: not from the cache
    EXPECT_NEAR((*other.animTargets)[0].lods[0].meshFilter->shared_mesh->vertices()[0].x, 30 / 6.f + 7 * 5 / 6.f, 1e-3f);
    EXPECT_FALSE(S("b").meshCache->GetMesh(30, 0, 0));  // copy mode stores nothing
}

TEST_F(BlenderTest, SteadyWritesAllocateNothing) {
    for (bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "mesh cache" : "own copy");
        animator->PopAllState();
        animator->useMeshCache = cache;
        Main("a", 0);
        Sub("b", 10, BlendMode::Average);
        auto loop = [&] {
            for (int f = 0; f < 30; ++f) {
                S("a").time = S("b").time = f / 30.f;
                Write(1.f / 30);
            }
        };
        loop();  // the first loop fills the pools (and the cache)
        testing_support::AllocationCounter counter;
        loop();
        EXPECT_EQ(counter.count(), 0u);
    }
}

class AnimatorStepTest : public BlenderTest {};

TEST_F(AnimatorStepTest, StateTimeMovesOnTheEventTickAndCallbacksRunAfterTheWrite) {
    Main("a", 0);
    float seen = -1;
    S("a").onEvent = [&](ZRAnimState&, const std::string&, const std::string&) { seen = X(0); };
    S("a").animation->events();
    std::dynamic_pointer_cast<ZRAnimClipRuntime>(S("a").animation)->AddEvent("hit", "", 0.1f);
    for (int i = 0; i < 4; ++i) step(1, 1.f / 30);
    EXPECT_NEAR(S("a").time, 4 / 30.f, 1e-4f);
    EXPECT_NEAR(seen, 3, 1e-4f);  // the pose of the same frame step was written first

    animator->set_speed(0);
    step(3, 1.f / 30);
    EXPECT_NEAR(S("a").time, 4 / 30.f, 1e-4f);
    animator->set_speed(1);
    animator->isPaused = true;
    step(3, 1.f / 30);
    EXPECT_NEAR(S("a").time, 4 / 30.f, 1e-4f);
}

TEST_F(AnimatorStepTest, PropertiesAndTheDistanceRate) {
    EXPECT_THROW(animator->set_speed(-0.5f), eng::ArgumentOutOfRangeError);
    EXPECT_EQ(animator->speed(), 1.f);
    try {
        animator->set_eventFrameRate(0);
        ADD_FAILURE();
    } catch (const eng::ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "eventFrameRate can not equal or less than zero");
    }
    try {
        animator->set_speed(-1);
        ADD_FAILURE();
    } catch (const eng::ArgumentOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "speed can not less than zero");
    }
    animator->set_frameRateLODMinDistance(500);
    EXPECT_EQ(animator->frameRateLODMinDistance(), 100.f);
    animator->set_frameRateLODMinDistance(30);
    animator->set_frameRateLODMaxDistance(10);
    EXPECT_EQ(animator->frameRateLODMaxDistance(), 30.f);
    animator->set_frameRateLODMaxDistance(100);
    animator->set_frameRateLODFrameRange(-3);
    EXPECT_EQ(animator->frameRateLODFrameRange(), 0);
    animator->set_frameRateLODFrameRange(10);

    auto camera = eng::SceneObject::create("Camera");
    animator->set_LODCameraTransform(camera->transform());
    const struct {
        float distance;
        int rate;
    } cases[] = {{0, 30}, {30, 30}, {50, 28}, {65, 25}, {100, 20}, {400, 20}};
    for (auto& c : cases) {
        camera->transform().set_local_position({0, 0, c.distance});
        animator->set_animateFrameRate(30);
        EXPECT_EQ(animator->LODFrameRate(), c.rate) << c.distance;
    }
    animator->set_frameRateLODMaxDistance(30);  // min = max: the whole range beyond it
    animator->set_animateFrameRate(30);
    EXPECT_EQ(animator->LODFrameRate(), 20);
}

TEST_F(AnimatorStepTest, ClipTableErrors) {
    log->clear();
    EXPECT_EQ(animator->AddAnimation(nullptr), nullptr);
    EXPECT_EQ(animator->AddAnimation(Clip(B().mesh({4, 2}), "x")), nullptr);  // one mesh on two targets
    EXPECT_EQ(animator->AddAnimation(Clip(B().mesh({4, 2}, 1).mesh({3, 1}).hooks(true), "a")), nullptr);
    EXPECT_EQ(animator->GetState(""), nullptr);
    EXPECT_FALSE(animator->IsPlaying("nothing"));
    const auto e = errors();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0], "animation is null");
    EXPECT_EQ(e[2], "already added animation name: a");
    EXPECT_EQ(e[3], "name is null");
    EXPECT_EQ(log->texts(eng::LogLevel::Warning), std::vector<std::string>{"not found animation:nothing"});

    // Removed and added again under the same name: the state keeps its old clip.
    auto old = S("a").animation;
    animator->RemoveAnimation("a");
    auto fresh = animator->AddAnimation(Clip(B().mesh({4, 2}, 1).mesh({3, 1}).hooks(true), "a"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(S("a").animation, old);
    EXPECT_EQ(animator->GetAnimation("a"), fresh);
    EXPECT_EQ(animator->GetStack(), std::vector<std::string>{});
}

}  // namespace
}  // namespace anim_test

namespace anim_test {
namespace {

TEST_F(BlenderTest, ThePreviewSamplerScrubsTheFinestLevelAndPutsTheModelBack) {
    auto& editor = animator->MakeEditorAnimator();
    eng::Mesh* original = &Shown(0);
    eng::Transform& hook = *(*animator->animTargets)[0].hooks->front();
    hook.set_position({5, 6, 7});
    editor.StartSampling();
    EXPECT_TRUE(editor.isSampling);
    EXPECT_FALSE((*animator->animTargets)[0].lods[1].gameObject->active_self());
    EXPECT_TRUE(editor.Sample("a", 12 / 30.f, InterpMethod::None));
    EXPECT_FALSE(editor.Sample("missing", 0, InterpMethod::None));
    EXPECT_NEAR(Shown(0).vertices()[0].x, 12, 1e-4f);  // written straight into the level-0 mesh
    EXPECT_NEAR(hook.local_position().x, 12, 1e-4f);
    EXPECT_TRUE(S("a").isDone);

    Main("b", 0);
    editor.Update(3 / 30.f);
    EXPECT_NEAR(S("b").time, 3 / 30.f, 1e-5f);
    EXPECT_FALSE(S("b").meshCache->GetMesh(3, 0, 0));  // no mesh cache while previewing
    editor.StopSampling();
    EXPECT_FALSE(editor.isSampling);
    EXPECT_TRUE((*animator->animTargets)[0].lods[1].gameObject->active_self());
    EXPECT_EQ(&Shown(0), original);
    EXPECT_NEAR(hook.position().x, 5, 1e-4f);

    animator->_serializedAnim = {nullptr, Clip(B().mesh({4, 2}, 1).mesh({3, 1}).hooks(true), "s"), nullptr};
    editor.RemoveInvalidAnimations();
    EXPECT_EQ(animator->GetSerializedAnimations().size(), 1u);
    EXPECT_TRUE(animator->ContainsAnimation("s"));  // copied in on first use
}

TEST_F(BlenderTest, TheUsageSampleIdlesUnlessDead) {
    auto& example = animator->owner().add<ZRAnimationExample>();
    example.animator = *animator;
    example.idle = std::dynamic_pointer_cast<ZRAnimClipRuntime>(S("a").animation)->meta();
    example.die = std::dynamic_pointer_cast<ZRAnimClipRuntime>(S("b").animation)->meta();
    step(1, 1.f / 30);
    EXPECT_EQ(animator->GetStack(), std::vector<std::string>{"a"});
    EXPECT_EQ(S("a").loopMode, LoopMode::Loop);
    example.Die();
    EXPECT_TRUE(example.dead);
    EXPECT_EQ(S("b").loopMode, LoopMode::None);
    step(40, 1.f / 30);  // the death plays once and leaves the stack
    EXPECT_TRUE(animator->GetStack().empty());
}

}  // namespace
}  // namespace anim_test
