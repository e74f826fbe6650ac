// Frame sampling: nearest stored frame, interpolation with a factor quantised
// to the update rate, additive differences, and the state's pooled buffers.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/presentation/anim/anim_fixture.h"
#include "tests/support/alloc_counter.h"

namespace anim_test {
namespace {

using B = ClipAssetBuilder;

// Samples animation states at chosen times and compares the resulting mesh frame with the stored
// frames of a generated clip. State() adds a new clip to the test's one animator; the test then
// adjusts modes or flags, calls Sample and reads frameIndex and samples[0]. The same address as a
// stored frame means that frame is shown directly, while another address means the state filled a
// buffer of its own. Those buffers come from shared pools and go back through ReleaseSampleCache
// or Exit.
class SamplingTest : public AnimTest {
protected:
    // One mesh (4 vertices at level 0, 2 at level 1) with one hook.
    ZRAnimStateImpl& State(int clipRate, int animatorRate, InterpMethod interp, float length = 1) {
        // Made on the first call and reused, so all states of a test share one animator, and each
        // call overwrites its update rate.
        if (!animator) animator = &MakeAnimator({{{4, 2}, 1}});
        // With the mesh cache on, sampling falls back to nearest frames and the interpolating
        // cases could not be seen; a test that wants it must switch it on after this call.
        animator->useMeshCache = false;
        animator->set_animateFrameRate(animatorRate);
        // A fresh name per call (c1, c2, ...) lets a loop over cases get a new state each time.
        const std::string name = "c" + std::to_string(++clips);
        EXPECT_TRUE(animator->AddAnimation(Clip(B().frameRate(clipRate).length(length).mesh({4, 2}, 1).hooks(true), name)));
        ZRAnimStateImpl& s = *animator->stateMachine().GetState(name);
        s.interpMethod = interp;
        return s;
    }
    // The clip's own frame for mesh 0, meant for comparison by address rather than by content.
    static const MeshFrame* Stored(const ZRAnimStateImpl& s, int frame) {
        return (*s.animation->frames())[static_cast<size_t>(frame)].meshes[0].get();
    }
    // Expects the mix a * (1 - f) + b * f for vertices, bounds centre and hook position, so f = 0
    // asks for plain frame a. The level selects 4 or 2 vertices; bounds and hooks are the same for
    // both.
    static void ExpectBetween(const ZRAnimStateImpl& s, int a, int b, float f, int level = 0) {
        const MeshFrame& out = *s.samples[0];
        const int n = level == 0 ? 4 : 2;
        for (int k = 0; k < n; ++k) {
            eng::Vec3 want = B::Vertex(a, 0, level, k) * (1 - f) + B::Vertex(b, 0, level, k) * f;
            eng::Vec3 got = (*out.lodVertices[static_cast<size_t>(level)].vertices)[static_cast<size_t>(k)];
            EXPECT_NEAR(got.x, want.x, 1e-5f) << k;
            EXPECT_NEAR(got.y, want.y, 1e-5f) << k;
            EXPECT_NEAR(got.z, want.z, 1e-5f) << k;
        }
        EXPECT_NEAR(out.bounds.center.x, B::Center(a, 0).x * (1 - f) + B::Center(b, 0).x * f, 1e-5f);
        EXPECT_NEAR((*out.hooks)[0].position.x, B::HookPosition(a, 0, 0).x * (1 - f) + B::HookPosition(b, 0, 0).x * f,
                    1e-5f);
    }
    ZRAnimator* animator = nullptr;
    int clips = 0;
};

TEST_F(SamplingTest, AClipAtHalfTheUpdateRateShowsHalfwayPoses) {
    ZRAnimStateImpl& s = State(15, 30, InterpMethod::Linear);
    s.Sample(0.1f);  // x = 1.5: halfway between frames 1 and 2
    EXPECT_EQ(s.frameIndex, 1);
    EXPECT_NE(s.samples[0].get(), Stored(s, 1));  // the state's own buffer
    ExpectBetween(s, 1, 2, 0.5f);
    const eng::Quat r = (*s.samples[0]->hooks)[0].rotation;
    // A rotation about y stores the sine and cosine of half its angle, which grows by 0.05 per
    // frame: 0.05 * 1.5 = 0.075.
    const float half = 0.05f * 1.5f;  // halfway in angle between frames 1 and 2
    EXPECT_NEAR(r.y, std::sin(half), 1e-4f);
    EXPECT_NEAR(r.w, std::cos(half), 1e-4f);
    EXPECT_TRUE(s.containsNormalSamples && s.containsBoundsSamples && s.containsHookSamples);

    // 0.09 * 15 = 1.35. With two updates per stored frame the factor moves in steps of 0.5, and
    // 0.35 goes down to 0 although 0.5 is nearer.
    s.Sample(0.09f);  // u = 0.35: quantised to 0, frame 1 as stored
    EXPECT_EQ(s.frameIndex, 1);
    EXPECT_EQ(s.samples[0].get(), Stored(s, 1));

    animator->lod().lodLevel = 1;
    // The buffers still held were filled for level 0 with 4 vertices; they go back before level 1,
    // with 2, is sampled.
    s.ReleaseSampleCache();
    s.Sample(0.1f);
    ExpectBetween(s, 1, 2, 0.5f, 1);
}

TEST_F(SamplingTest, StoredFramesAtLeastAsDenseAsTheUpdatesAreShownAsTheyAre) {
    // Time multiplied by the clip rate gives the position in stored frames. At equal rates 0.51 *
    // 30 = 15.3 shows 15 and 0.528 * 30 = 15.84 shows 16, but without interpolation 0.13 * 15 =
    // 1.95 still shows 1. Times past the end stop at the last frame, 1 * 15 = 15.
    const struct {
        const char* what;
        int clipRate, animatorRate;
        InterpMethod interp;
        float time;
        int frame;
    } cases[] = {
        {"on a stored frame (u = 1)", 30, 30, InterpMethod::Linear, 0.5f, 15},
        {"just past a frame", 30, 30, InterpMethod::Linear, 0.51f, 15},
        {"nearer the next frame", 30, 30, InterpMethod::Linear, 0.528f, 16},
        {"time 0", 30, 30, InterpMethod::Linear, 0, 0},
        {"the end, interpolating", 15, 10, InterpMethod::Linear, 1, 15},
        {"the end, nearest", 15, 30, InterpMethod::None, 1, 15},
        {"past the end is clamped", 15, 30, InterpMethod::None, 7, 15},
        {"nearest is below the time", 15, 30, InterpMethod::None, 0.13f, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZRAnimStateImpl& s = State(c.clipRate, c.animatorRate, c.interp);
        s.Sample(c.time);
        EXPECT_EQ(s.frameIndex, c.frame);
        EXPECT_EQ(s.samples[0].get(), Stored(s, c.frame));
        EXPECT_TRUE(s.containsVertexSamples);
    }
}

TEST_F(SamplingTest, TheMeshCacheForcesNearestFrames) {
    ZRAnimStateImpl& s = State(15, 30, InterpMethod::Linear);
    // Set after State(), which turns it off. The same time with the cache off gives the halfway
    // pose instead.
    animator->useMeshCache = true;
    s.Sample(0.1f);
    EXPECT_EQ(s.frameIndex, 1);
    EXPECT_EQ(s.samples[0].get(), Stored(s, 1));
}

TEST_F(SamplingTest, NormalsAndBoundsFollowTheAnimatorFlagsOnlyWhenInterpolating) {
    ZRAnimStateImpl& s = State(15, 30, InterpMethod::Linear);
    animator->updateNormal = false;
    animator->updateBounds = false;
    s.Sample(0.1f);
    EXPECT_FALSE(s.containsNormalSamples);
    EXPECT_FALSE(s.containsBoundsSamples);
    EXPECT_TRUE(s.containsVertexSamples);
    // The factor is 0 here, so the stored frame is shown directly and the two switched-off flags
    // no longer matter.
    s.Sample(0.09f);
    EXPECT_TRUE(s.containsNormalSamples);  // a stored frame carries what the clip has
    EXPECT_TRUE(s.containsBoundsSamples);
}

TEST_F(SamplingTest, AdditiveStatesAtTheirFirstFrameAddNothing) {
    ZRAnimStateImpl& s = State(15, 30, InterpMethod::None);
    s.blendMode = BlendMode::Additive;
    s.Sample(0);
    const MeshFrame& out = *s.samples[0];
    // Even a zero difference is written to the state's own buffer, because the stored frame holds
    // the full pose and not a difference.
    EXPECT_NE(&out, Stored(s, 0));
    for (auto& v : *out.lodVertices[0].vertices) EXPECT_EQ(v, eng::Vec3{});
    for (auto& n : *out.lodVertices[0].normals) EXPECT_EQ(n, eng::Vec3{});
    EXPECT_EQ(out.bounds, eng::Bounds{});
    const eng::Quat r = (*out.hooks)[0].rotation;
    // The difference between two equal rotations is the identity, w = 1 and y = 0, not a zero
    // quaternion.
    EXPECT_NEAR(r.w, 1, 1e-6f);
    EXPECT_NEAR(r.y, 0, 1e-6f);

    // Later: the difference to frame 0, interpolated first when asked.
    s.interpMethod = InterpMethod::Linear;
    s.ReleaseSampleCache();
    s.Sample(0.1f);
    const eng::Vec3 v = (*s.samples[0]->lodVertices[0].vertices)[2];
    // Interpolation comes first: the mean of frames 1 and 2, and only then frame 0 is subtracted.
    const eng::Vec3 want = (B::Vertex(1, 0, 0, 2) + B::Vertex(2, 0, 0, 2)) * 0.5f - B::Vertex(0, 0, 0, 2);
    EXPECT_NEAR(v.x, want.x, 1e-5f);
    EXPECT_NEAR(v.y, want.y, 1e-5f);
    // The hook moves 1 unit in x per stored frame, so position 1.5 differs from frame 0 by 1.5.
    EXPECT_NEAR((*s.samples[0]->hooks)[0].position.x, 1.5f, 1e-5f);
}

TEST_F(SamplingTest, NeverReadsBeforeFrameZero) {
    // 20 stored frames a second on 30 updates: at time 0 the factor is 2/3, the
    // previous frame would be -1.
    ZRAnimStateImpl& s = State(20, 30, InterpMethod::Linear);
    s.Sample(0);
    EXPECT_EQ(s.frameIndex, 0);
    // With both frames 0 and factor 0 this asks for frame 0 unchanged, whichever way the factor of
    // 2/3 was dealt with.
    ExpectBetween(s, 0, 0, 0);
}

TEST_F(SamplingTest, BuffersArePooledAndGoBackOnRelease) {
    ZRAnimStateImpl& s = State(15, 30, InterpMethod::Linear);
    s.Sample(0.1f);
    // Kept aside before the release, since the state drops its own references and the test needs
    // them to recognise the arrays in the pool.
    Vec3Array v = s._samplesCache[0]->lodVertices[0].vertices, n = s._samplesCache[0]->lodVertices[0].normals;
    ASSERT_TRUE(v && n);
    s.ReleaseSampleCache(0);
    EXPECT_EQ(s._samplesCache[0]->lodVertices[0].vertices, nullptr);
    // Back in the pool, the normals last.
    EXPECT_EQ(ZRAnimVarCache::RequireVector3Array(4), n);
    // The pool hands out the last array returned first: the normals came back last and leave
    // first, then the vertices.
    EXPECT_EQ(ZRAnimVarCache::RequireVector3Array(4), v);
    // The two calls above took the arrays out of the pool. Returning them in the order vertices,
    // normals restores the pool for the allocation check below.
    ZRAnimVarCache::Recycle(v);
    ZRAnimVarCache::Recycle(n);

    // Steady sampling allocates nothing once the pools are warm.
    s.Sample(0.1f);
    s.ReleaseSampleCache();
    // Counting starts after one complete round of sampling and release, so the arrays that round
    // needed are already pooled.
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 30; ++i) {
        // The times run from 0.1 to 0.39, a mix of interpolated poses and frames shown as stored.
        s.Sample(0.1f + 0.01f * i);
        s.ReleaseSampleCache();
    }
    EXPECT_EQ(counter.count(), 0u);
    s.Sample(0.1f);
    // Sampled just before and not released, so buffers are still held when the state exits.
    s.Exit();  // leaving the stack gives the buffers back
    EXPECT_FALSE(s._requiredCache[0]);
}

}  // namespace
}  // namespace anim_test
