// The animation caches and utilities: pooled arrays and mesh frames, the
// shared per-clip mesh cache, clearing at scene unloads, LOD names and the
// clip-to-animator check.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/store.h"
#include "engine/scene.h"
#include "presentation/anim/ZRAnimCaches.h"
#include "presentation/anim/ZRAnimUtils.h"
#include "tests/presentation/anim/anim_fixture.h"
#include "tests/support/alloc_counter.h"

namespace anim_test {
namespace {

// The pools are reached through static calls, so what comes back is judged by address. Where a
// test still holds a shared_ptr to what it recycled, no new allocation can land at that address,
// and an EXPECT_NE really means a different object.
class CachesTest : public AnimTest {};

TEST_F(CachesTest, ArraysComeBackByExactLengthWithTheirContents) {
    auto a = ZRAnimVarCache::RequireVector3Array(300);
    (*a)[7] = {1, 2, 3};
    // Recycling hands the pool a second reference; the test keeps its own, which lets the next
    // request be compared with it.
    ZRAnimVarCache::Recycle(a);
    auto again = ZRAnimVarCache::RequireVector3Array(300);
    EXPECT_EQ(again, a);
    EXPECT_EQ((*again)[7], (eng::Vec3{1, 2, 3}));  // recycled arrays are not cleared

    // The 300-long array goes back first, so the pool has a near fit on offer. The request for 301
    // must still get a new, zero-filled array, not the longer or shorter neighbour.
    ZRAnimVarCache::Recycle(again);
    auto longer = ZRAnimVarCache::RequireVector3Array(301);
    EXPECT_NE(longer, a);
    ASSERT_EQ(longer->size(), 301u);
    for (auto& v : *longer) EXPECT_EQ(v, eng::Vec3{});

    auto hooks = ZRAnimVarCache::RequireHookArray(3);
    ASSERT_EQ(hooks->size(), 3u);
    // All zero is not the identity rotation (w would be 1), so a hook point needs its rotation
    // written before it is used as one.
    EXPECT_EQ((*hooks)[0].rotation, (eng::Quat{0, 0, 0, 0}));  // new hook points are all zero
    // The argument is the number of levels. A new frame has its level slots but no arrays; the
    // caller attaches those.
    auto frame = ZRAnimVarCache::RequireMeshFrame(2);
    EXPECT_EQ(frame->lodVertices.size(), 2u);
    EXPECT_EQ(frame->hooks, nullptr);
    EXPECT_EQ(frame->lodVertices[0].vertices, nullptr);
}

TEST_F(CachesTest, SeventeenArraysOfOneLengthComeBackLastInFirstOut) {
    std::vector<Vec3Array> vecs;
    std::vector<HookArray> hooks;
    std::vector<MeshFramePtr> frames;
    for (int i = 0; i < 17; ++i) {
        vecs.push_back(std::make_shared<std::vector<eng::Vec3>>(12));
        hooks.push_back(std::make_shared<std::vector<HookPoint>>(2));
        // AllocMeshFrame returns a list of frames; its second argument is the level count, since
        // these frames come back below from RequireMeshFrame(3).
        frames.push_back(ZRAnimUtils::AllocMeshFrame(1, 3, false)[0]);
    }
    for (int i = 0; i < 17; ++i) {
        ZRAnimVarCache::Recycle(vecs[i]);
        ZRAnimVarCache::Recycle(hooks[i]);
        ZRAnimVarCache::Recycle(frames[i]);
    }
    // Counts down because the last array recycled, number 16, is the first handed out. Whatever an
    // earlier user left in the pools lies beneath these 17 and does not disturb the order.
    for (int i = 16; i >= 0; --i) {
        EXPECT_EQ(ZRAnimVarCache::RequireVector3Array(12), vecs[i]) << i;
        EXPECT_EQ(ZRAnimVarCache::RequireHookArray(2), hooks[i]) << i;
        EXPECT_EQ(ZRAnimVarCache::RequireMeshFrame(3), frames[i]) << i;
    }
    // vecs[0] was handed out in the last round of the loop, so a further request must not give it
    // out a second time.
    EXPECT_NE(ZRAnimVarCache::RequireVector3Array(12), vecs[0]);
}

TEST_F(CachesTest, RecyclingAFrameReturnsItsArraysOnlyWhenAsked) {
    // Gives a two-level frame four vector arrays of length 5 (vertices and normals per level) and
    // one hook array.
    const auto fill = [](const MeshFramePtr& f) {
        for (auto& l : f->lodVertices) {
            l.vertices = ZRAnimVarCache::RequireVector3Array(5);
            l.normals = ZRAnimVarCache::RequireVector3Array(5);
        }
        f->hooks = ZRAnimVarCache::RequireHookArray(4);
    };
    // Without members: the frame comes back empty, its arrays stay out of every pool.
    auto frame = ZRAnimVarCache::RequireMeshFrame(2);
    fill(frame);
    // Copied before the recycle, which sets the frame's own pointers to null.
    auto v0 = frame->lodVertices[0].vertices, n1 = frame->lodVertices[1].normals;
    auto h = frame->hooks;
    ZRAnimVarCache::Recycle(frame);
    EXPECT_EQ(frame->hooks, nullptr);
    EXPECT_EQ(frame->lodVertices[0].vertices, nullptr);
    EXPECT_EQ(frame->lodVertices[1].normals, nullptr);
    EXPECT_NE(ZRAnimVarCache::RequireVector3Array(5), v0);
    EXPECT_NE(ZRAnimVarCache::RequireHookArray(4), h);
    EXPECT_EQ(ZRAnimVarCache::RequireMeshFrame(2), frame);

    // With members: each of the five arrays comes back once.
    fill(frame);
    using Arrays = std::set<std::vector<eng::Vec3>*>;
    // Sets, because the order in which the four arrays return is not part of the check. They hold
    // bare addresses that are compared but not dereferenced; an array handed out twice would leave
    // the set one short and fail the comparison.
    Arrays given;
    for (auto& l : frame->lodVertices) {
        given.insert(l.vertices.get());
        given.insert(l.normals.get());
    }
    h = frame->hooks;
    ZRAnimVarCache::Recycle(frame, true);
    Arrays back;
    for (int i = 0; i < 4; ++i) back.insert(ZRAnimVarCache::RequireVector3Array(5).get());
    EXPECT_EQ(back, given);
    EXPECT_EQ(ZRAnimVarCache::RequireHookArray(4), h);
    // The only recycled hook array is already out again, so a second request must differ. A frame
    // that returned its hooks twice would fail here.
    EXPECT_NE(ZRAnimVarCache::RequireHookArray(4), h);
    EXPECT_EQ(ZRAnimVarCache::RequireMeshFrame(2), frame);
}

// Pins the limits of the pools: vector arrays pool at length 1023 but not at 1024, and frames pool
// at three levels (see the test of seventeen) but not at four. Beyond a limit a request still gets
// a full-size object and a recycle is accepted, but the object is not kept for reuse.
TEST_F(CachesTest, KeysBeyondTheTablesAreServedButNotPooled) {
    auto big = ZRAnimVarCache::RequireVector3Array(1024);
    EXPECT_EQ(big->size(), 1024u);
    ZRAnimVarCache::Recycle(big);
    EXPECT_NE(ZRAnimVarCache::RequireVector3Array(1024), big);
    auto hooks = ZRAnimVarCache::RequireHookArray(5000);
    ZRAnimVarCache::Recycle(hooks);
    EXPECT_NE(ZRAnimVarCache::RequireHookArray(5000), hooks);
    auto frame = ZRAnimVarCache::RequireMeshFrame(4);
    EXPECT_EQ(frame->lodVertices.size(), 4u);
    ZRAnimVarCache::Recycle(frame, true);
    EXPECT_NE(ZRAnimVarCache::RequireMeshFrame(4), frame);
    // The largest pooled keys still pool.
    auto last = ZRAnimVarCache::RequireVector3Array(1023);
    ZRAnimVarCache::Recycle(last);
    EXPECT_EQ(ZRAnimVarCache::RequireVector3Array(1023), last);
}

TEST_F(CachesTest, PooledBuffersAllocateNothingInSteadyState) {
    const auto cycle = [] {
        // Both frames are out at the same time, so the warm-up leaves two frames, twelve vector
        // arrays and two hook arrays in the pools. A measured round needs just one of each.
        auto frames = std::vector<MeshFramePtr>{ZRAnimVarCache::RequireMeshFrame(3), ZRAnimVarCache::RequireMeshFrame(3)};
        for (auto& f : frames) {
            for (auto& l : f->lodVertices) {
                l.vertices = ZRAnimVarCache::RequireVector3Array(100);
                l.normals = ZRAnimVarCache::RequireVector3Array(100);
            }
            f->hooks = ZRAnimVarCache::RequireHookArray(2);
        }
        for (auto& f : frames) ZRAnimVarCache::Recycle(f, true);
    };
    cycle();  // warm-up
    std::vector<MeshFramePtr> keep;
    keep.reserve(1);
    // Created after the warm-up, so that the first allocations, which fill the pools, are not
    // counted.
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 50; ++i) {
        auto f = ZRAnimVarCache::RequireMeshFrame(3);
        f->lodVertices[0].vertices = ZRAnimVarCache::RequireVector3Array(100);
        f->hooks = ZRAnimVarCache::RequireHookArray(2);
        ZRAnimVarCache::Recycle(f, true);
    }
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(CachesTest, FindLODReadsTheLevelFromTheName) {
    // Three outcomes: a level was read; a LOD tag is there but no number can be read after it
    // (false, level 0); no tag at all (false, level -1). Case does not matter, the last tag wins,
    // and a single "(Clone)" is ignored, so a doubled one makes the number unreadable.
    const struct {
        const char* name;
        bool found;
        int level;
    } cases[] = {
        {"Helmet_LOD1", true, 1},     {"helmet_lod2(Clone)", true, 2}, {"Helmet_LOD", false, 0},
        {"Body_LOD0(Clone)", true, 0}, {"Body", false, -1},            {"Body(Clone)", false, -1},
        {"Arm_LOD1_LOD3", true, 3},   {"Shield_LODx", false, 0},      {"Sword_LOD1(Clone)(Clone)", false, 0},
    };
    for (auto& c : cases) {
        // 99 is in no row, so a call that leaves the level unwritten fails the comparison.
        int level = 99;
        EXPECT_EQ(ZRAnimUtils::FindLOD(c.name, level), c.found) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
    }
    // Unlike FindLOD, the removal is case-sensitive: "_LOD1" is cut off, "_lod1" stays.
    EXPECT_EQ(ZRAnimUtils::RemoveLODAppendix("BuildOut/ModelPrefabs/Helmet_LOD1"), "BuildOut/ModelPrefabs/Helmet");
    EXPECT_EQ(ZRAnimUtils::RemoveLODAppendix("Helmet_lod1"), "Helmet_lod1");
}

TEST_F(CachesTest, MatchAnimatorReportsTheFirstMismatch) {
    // Target 0 has 4 and 2 vertices and two hooks; target 1 has 3 and 1 vertices and no hook list,
    // which the messages report as a count of 0. Each failing row departs from this shape in one
    // respect, for example 5 vertices against 1 at mesh 1, level 1.
    auto& animator = MakeAnimator({{{4, 2}, 2}, {{3, 1}, -1}}, "Pawn");
    const struct {
        const char* what;
        ClipAssetBuilder clip;
        const char* error;  // none: the clip fits
    } cases[] = {
        {"fits", ClipAssetBuilder().mesh({4, 2}, 2).mesh({3, 1}).hooks(true), nullptr},
        {"mesh count", ClipAssetBuilder().mesh({4, 2}),
         "mesh count not equals AnimateTarget count, mesh count:1 AnimateTarget count:2 animation:c animator:Pawn"},
        {"vertex count", ClipAssetBuilder().mesh({4, 2}).mesh({3, 5}),
         "vertex count not same, mesh index:1 LOD:1 animation vertex:5 AnimateTarget vertex:1 animation:c animator:Pawn"},
        {"hook count", ClipAssetBuilder().mesh({4, 2}, 1).mesh({3, 1}).hooks(true),
         "hook point count not same, mesh index:0 animation hook count:1AnimateTarget hook count:2 animation:c animator:Pawn"},
        {"hooks on a target without any", ClipAssetBuilder().mesh({4, 2}, 2).mesh({3, 1}, 1).hooks(true),
         "hook point count not same, mesh index:1 animation hook count:1AnimateTarget hook count:0 animation:c animator:Pawn"},
        {"hooks only, no vertices", ClipAssetBuilder().mesh({4, 2}, 2).vertices(false).normals(false).hooks(true),
         nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous row's errors: the whole list is compared, so a mismatch must log
        // exactly one message.
        log->clear();
        EXPECT_EQ(ZRAnimUtils::MatchAnimator(*Clip(c.clip, "c"), animator), c.error == nullptr);
        if (c.error)
            EXPECT_EQ(errors(), std::vector<std::string>{c.error});
        else
            EXPECT_TRUE(errors().empty());
    }

    // This animator never gets its animTargets. The check has to stop there with one error, before
    // it compares any counts.
    auto& unbound = eng::SceneObject::create("Bare")->add<ZRAnimator>();
    log->clear();
    EXPECT_FALSE(ZRAnimUtils::MatchAnimator(*Clip(Shape(), "c"), unbound));
    EXPECT_EQ(errors(), std::vector<std::string>{"not bind AnimateTarget, animator:Bare"});
}

TEST_F(CachesTest, OneMeshCachePerClipSizedByItsFirstRequester) {
    auto asset = Clip(Shape(), "run");
    // Two runtime copies of one asset. The cache belongs to the clip, not to the copy, so the
    // second requester gets the first one's cache and its size: b asks for 3 levels but shares a
    // cache of 2.
    auto a = asset->RuntimeCopy(), b = asset->RuntimeCopy();
    auto cache = ZRAnimMeshCache::GetCache(*a, 31, 1, 2);
    EXPECT_EQ(ZRAnimMeshCache::GetCache(*b, 31, 1, 3), cache);

    eng::Mesh mesh("Body_LOD0");
    mesh.set_vertices({{1, 2, 3}, {4, 5, 6}});
    // The arguments are frame, mesh and level. With 31 frames, one mesh and two levels, frame 30
    // and level 1 are the last valid indexes.
    cache->SetMesh(mesh, 30, 0, 1);
    eng::Ref<eng::Mesh> stored = cache->GetMesh(30, 0, 1);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored.get(), &mesh);  // a copy
    // The stored copy has been uploaded once and can no longer be read on the CPU, while the
    // source mesh stays readable. Code that needs the vertices later must take them from
    // elsewhere.
    EXPECT_FALSE(stored->readable());
    EXPECT_EQ(stored->upload_count(), 1);
    EXPECT_EQ(stored->vertex_count(), 2);
    EXPECT_TRUE(mesh.readable());
    // A frame nobody stored gives none; the neighbouring frame 30 is not used in its place.
    EXPECT_FALSE(cache->GetMesh(29, 0, 1));
    // Outside the first requester's size: none, and writes are ignored.
    cache->SetMesh(mesh, 0, 0, 2);
    cache->SetMesh(mesh, 31, 0, 0);
    cache->SetMesh(mesh, -1, 0, 0);
    EXPECT_FALSE(cache->GetMesh(0, 0, 2));
    EXPECT_FALSE(cache->GetMesh(31, 0, 0));
    EXPECT_FALSE(cache->GetMesh(0, 1, 0));

    cache->Clear();
    EXPECT_FALSE(stored);  // destroyed
    // Clearing is final for this object: even a valid index is ignored afterwards, so a holder has
    // to call GetCache for a working one.
    cache->SetMesh(mesh, 0, 0, 0);
    EXPECT_FALSE(cache->GetMesh(0, 0, 0));
}

class SceneUnloadTest : public AnimTest {
protected:
    // One sample of each cached thing. The array and the cache are held by shared_ptr, which keeps
    // their addresses comparable after a clearing; the Ref does not keep its mesh alive and turns
    // false once the cache destroys it.
    struct Probe {
        Vec3Array array;
        std::shared_ptr<ZRAnimMeshCache> cache;
        eng::Ref<eng::Mesh> mesh;
    };
    Probe Fill() {
        Probe p;
        p.array = std::make_shared<std::vector<eng::Vec3>>(8);
        ZRAnimVarCache::Recycle(p.array);
        p.cache = ZRAnimMeshCache::GetCache(*clip, 31, 1, 2);
        // Lives only until Fill returns; the probe's Ref points to the copy made by the cache.
        eng::Mesh m;
        m.set_vertices({{1, 1, 1}});
        p.cache->SetMesh(m, 0, 0, 0);
        p.mesh = p.cache->GetMesh(0, 0, 0);
        return p;
    }
    // Tells whether the caches survived, and fails the test if the array pool, the mesh cache and
    // the stored mesh disagree. Asking changes the state: it takes the array out of the pool, so a
    // new Fill is needed before the next check.
    static bool Kept(const Probe& p, const ZRAnimClip& clip) {
        bool array = ZRAnimVarCache::RequireVector3Array(8) == p.array;
        bool cache = ZRAnimMeshCache::GetCache(clip, 31, 1, 2) == p.cache;
        EXPECT_EQ(array, cache);
        EXPECT_EQ(bool(p.mesh), cache);
        return array && cache;
    }
    std::shared_ptr<ZRAnimClipAsset> clip = Clip(Shape(), "run");
};

TEST_F(SceneUnloadTest, APackSceneUnloadKeepsTheCachesABuildSceneUnloadEmptiesThem) {
    eng::assets::PackWriter("scenes.ab")
        .add("Assets/BuildOut/Scenes/Arena.unity", std::string_view(R"({"format":"zr.scene/1","roots":[{"name":"Map"}]})"))
        .write(device_root / "scenes.ab");
    // Opened before the load because "Arena" is not a registered scene and can only be found in
    // the pack.
    auto pack = eng::assets::AssetPack::open((device_root / "scenes.ab").string());
    ASSERT_TRUE(pack);
    // Build indexes follow the order of registration: Main is 0 and Battle is 1.
    eng::Scenes::register_scene("Main", [](eng::Scene&) {});
    eng::Scenes::register_scene("Battle", [](eng::Scene&) {});

    std::vector<int> indexes;
    eng::Scenes::on_unloaded([&](const std::string&, int index) { indexes.push_back(index); });
    eng::Scene* arena = eng::Scenes::load("Arena", eng::LoadMode::Additive);
    ASSERT_TRUE(arena);
    EXPECT_EQ(arena->build_index(), -1);

    Probe p = Fill();
    // Arena's index is -1, which marks a scene from a pack; unloading it must leave the caches
    // alone. Battle's unload below, with index 1, must empty them.
    eng::Scenes::unload(*arena);
    EXPECT_TRUE(Kept(p, *clip));

    p = Fill();
    eng::Scene* battle = eng::Scenes::load("Battle", eng::LoadMode::Additive);
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->build_index(), 1);  // the pack's scene takes no build index
    eng::Scenes::unload(*battle);
    EXPECT_FALSE(Kept(p, *clip));
    EXPECT_EQ(indexes, (std::vector<int>{-1, 1}));
}

TEST_F(SceneUnloadTest, CachesClearedUnderAPlayingStateDoNotFail) {
    auto& animator = MakeAnimator({{{4, 2}}});
    ASSERT_TRUE(animator.AddAnimation(clip));
    ZRAnimState* state = animator.ChangeMainState("run", false);
    ASSERT_TRUE(state);
    eng::Mesh m;
    m.set_vertices(std::vector<eng::Vec3>(4));
    // A reference to the state's own pointer, not a copy, so the checks after the unload see
    // whatever cache the state holds by then.
    auto& held = animator.stateMachine().GetMainState()->meshCache;
    held->SetMesh(m, 3, 0, 1);
    eng::Ref<eng::Mesh> shown = held->GetMesh(3, 0, 1);
    ASSERT_TRUE(shown);

    eng::Scenes::register_scene("Main", [](eng::Scene&) {});
    // Main is a registered scene with a build index, so its unload clears the caches while "run"
    // is still the main state.
    eng::Scenes::unload(*eng::Scenes::load("Main", eng::LoadMode::Additive));
    EXPECT_FALSE(shown);
    // The state must go on without its cache: its time moves from 0 to 0.1 as usual.
    animator.stateMachine().Update(0.1f);
    held->SetMesh(m, 3, 0, 1);  // a dropped cache ignores writes
    EXPECT_FALSE(held->GetMesh(3, 0, 1));
    EXPECT_NEAR(state->time(), 0.1f, 1e-6f);
    // A state made after the clearing gets a fresh cache.
    auto other = Clip(Shape(), "walk");
    ASSERT_TRUE(animator.AddAnimation(other));
    EXPECT_NE(animator.stateMachine().GetState("walk")->meshCache, held);
}

}  // namespace
}  // namespace anim_test
