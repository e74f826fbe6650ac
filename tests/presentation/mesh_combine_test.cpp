// Mesh combining: what may join, one combined mesh per pair, slots and
// capacity, rebuilds only on a tick after a move, removal after a material
// change, levels of detail of an animated model, and the one manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "presentation/ZRMeshCombine.h"
#include "tests/presentation/anim/anim_fixture.h"

namespace {

// Joins small renderers that share one triangle mesh into combined meshes and reads back slots,
// vertices, upload counts and the renderers' enabled flags. soldier() builds the input, the
// manager's static calls change membership, and tick() runs the frames in which geometry is
// rebuilt. Joining and leaving show in instanceCount() at once, but the vertices of combinedMesh()
// follow only after a tick, so the tests call tick() before reading them. The last two tests cover
// the level-of-detail component, which joins on behalf of an animated model, and the replacement
// of the manager itself.
class MeshCombineTest : public anim_test::AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // A single triangle makes each joined instance add three vertices and three indices, so
        // expected sizes are the instance count times 3.
        head = std::make_shared<eng::Mesh>("head");
        head->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        head->set_triangles({0, 1, 2});
    }
    // A null material means skin and a null mesh means head, so soldiers made with the defaults
    // form the same (mesh, material) pair. The name matters: order() and the lookup by name in a
    // later test rely on it.
    eng::Renderer& soldier(const std::string& name, eng::Vec3 at, eng::Material* mat = nullptr, eng::Mesh* mesh = nullptr) {
        auto go = eng::SceneObject::create(name);
        go->transform().set_position(at);
        go->add<eng::MeshFilter>().shared_mesh = eng::Ref<eng::Mesh>(mesh ? mesh : head.get());
        auto& r = go->add<eng::Renderer>();
        r.shared_materials.push_back(eng::Ref<eng::Material>(mat ? mat : &skin));
        return r;
    }
    // Lists owner names by slot, so one comparison checks both who is in the mesh and in which
    // order.
    static std::vector<std::string> order(const ZRMeshCombined& c) {
        std::vector<std::string> names;
        for (int i = 0; i < c.instanceCount(); ++i) names.push_back(c.target(i)->owner().name());
        return names;
    }
    // Frames of 1/30 s: the rebuild tick fires on each.
    void tick(int n = 1) { step(n, 1.f / 30); }
    std::shared_ptr<eng::Mesh> head;
    eng::Material skin{"skin"}, red{"red"};
};

TEST_F(MeshCombineTest, AnUnreadableMeshStaysOnItsOwnRenderer) {
    auto& r = soldier("s", {});
    // Passing true makes the mesh unreadable. The refusal must come before anything is changed:
    // the renderer stays enabled and gets no target component.
    head->upload(true);
    EXPECT_EQ(ZRMeshCombineManager::CombineRenderer(&r, static_cast<eng::Transform*>(nullptr)), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "mesh not readable, can not combined:head"));
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.owner().get<ZRMeshCombineTarget>(), nullptr);
}

TEST_F(MeshCombineTest, SlotsKeepOrderCapacityDoublesAndTwiceIsOnce) {
    std::vector<eng::Renderer*> rs;
    ZRMeshCombined* c = nullptr;
    for (int i = 0; i < 5; ++i) {
        rs.push_back(&soldier("s" + std::to_string(i), {static_cast<float>(i), 0, 0}));
        ZRMeshCombined* got = ZRMeshCombineManager::CombineRenderer(rs.back(), static_cast<eng::Transform*>(nullptr));
        ASSERT_NE(got, nullptr);
        if (c) {
            EXPECT_EQ(got, c) << "one combined mesh per (mesh, material)";
        }
        c = got;
        EXPECT_FALSE(rs.back()->enabled) << "a combined renderer is hidden";
    }
    EXPECT_EQ(c->instanceCount(), 5);
    // A doubling capacity holds four instances at 4, and the fifth takes it to 8.
    EXPECT_EQ(c->instanceCapacity(), 8);
    EXPECT_EQ(c->owner().name(), "head(combined)");
    // With a null Transform passed in, the combined object is parented to the manager.
    EXPECT_EQ(c->owner().transform().parent(), &ZRMeshCombineManager::instance()->transform());
    // A repeated join of the same pair returns null and warns. It does not return the mesh already
    // joined, so callers cannot read null as "not combined".
    EXPECT_EQ(ZRMeshCombineManager::CombineRenderer(rs[0], static_cast<eng::Transform*>(nullptr)), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "target has already been combined:s0"));
    EXPECT_EQ(c->instanceCount(), 5);

    // Removing from the middle closes the gap by shifting. Moving the last instance into the hole
    // would give s0, s4, s2, s3 and fail the next check.
    ZRMeshCombineManager::RemoveRenderer(rs[1]);
    EXPECT_EQ(order(*c), (std::vector<std::string>{"s0", "s2", "s3", "s4"}));
    EXPECT_TRUE(rs[1]->enabled) << "a renderer that leaves is drawn again";
    // The target component stays on the object after leaving; only its link to the combined mesh
    // is cleared.
    EXPECT_EQ(rs[1]->owner().get<ZRMeshCombineTarget>()->meshCombined(), nullptr);
    tick();
    EXPECT_EQ(c->combinedMesh()->vertex_count(), 4 * 3);
    EXPECT_EQ(c->combinedMesh()->triangles().size(), 4u * 3);
}

TEST_F(MeshCombineTest, TwoMaterialsMakeTwoCombinedMeshes) {
    auto* a = ZRMeshCombineManager::CombineRenderer(&soldier("a", {}), static_cast<eng::Transform*>(nullptr));
    auto* b = ZRMeshCombineManager::CombineRenderer(&soldier("b", {}, &red), static_cast<eng::Transform*>(nullptr));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(ZRMeshCombineManager::instance()->combinedMeshCount(), 2u);
    EXPECT_EQ(a->sharedMaterial(), &skin);
    EXPECT_EQ(b->sharedMaterial(), &red);
    EXPECT_EQ(b->combinedMeshRenderer()->shared_materials.front().get(), &red);
}

TEST_F(MeshCombineTest, OnlyAMoveRebuildsAndAtTheNextTick) {
    auto& r0 = soldier("s0", {0, 0, 0});
    auto& r1 = soldier("s1", {10, 0, 0});
    ZRMeshCombined* c = ZRMeshCombineManager::CombineRenderer(&r0, static_cast<eng::Transform*>(nullptr));
    ZRMeshCombineManager::CombineRenderer(&r1, static_cast<eng::Transform*>(nullptr));
    tick();
    // The count after the first build is kept as a baseline, because only later differences
    // matter, not how many uploads the build took.
    int uploads = c->combinedMesh()->upload_count();
    EXPECT_GE(uploads, 1);
    ASSERT_EQ(c->combinedMesh()->vertex_count(), 6);
    // Index 3 is the first vertex of slot 1 (1 * 3 + 0): local (0, 0, 0) moved by the soldier's
    // position.
    EXPECT_EQ(c->combinedMesh()->vertices()[3], (eng::Vec3{10, 0, 0})) << "placed by the target's matrix";
    tick(5);
    EXPECT_EQ(c->combinedMesh()->upload_count(), uploads) << "nothing moved, nothing rebuilt";
    r1.transform().set_position({20, 5, 0});
    // The slower rate is set after the move, so the change is pending while the first frame
    // passes. That frame and the two after it make up one tick, and only then does the upload
    // count rise by one.
    c->set_updateFrameRate(10);  // three frames of 1/30 s per tick
    tick();
    EXPECT_EQ(c->combinedMesh()->upload_count(), uploads) << "not before the tick";
    tick(2);
    EXPECT_EQ(c->combinedMesh()->upload_count(), uploads + 1);
    // Index 4 is slot 1, vertex 1: local (1, 0, 0) plus (20, 5, 0) gives (21, 5, 0).
    EXPECT_EQ(c->combinedMesh()->vertices()[4], (eng::Vec3{21, 5, 0}));
}

TEST_F(MeshCombineTest, EmptyingTheCombinedMesh) {
    auto& r = soldier("s", {});
    ZRMeshCombined* c = ZRMeshCombineManager::CombineRenderer(&r, static_cast<eng::Transform*>(nullptr));
    tick();
    EXPECT_EQ(c->combinedMesh()->vertex_count(), 3);
    ZRMeshCombineManager::RemoveRenderer(&r);
    tick();
    EXPECT_EQ(c->combinedMesh()->vertex_count(), 0) << "the last target leaving empties the mesh at the next tick";

    auto& r2 = soldier("s2", {});
    // The emptied combined mesh is kept and used again for the same pair, which is why c is still
    // the right pointer to read.
    ZRMeshCombineManager::CombineRenderer(&r2, static_cast<eng::Transform*>(nullptr));
    tick();
    EXPECT_EQ(c->combinedMesh()->vertex_count(), 3);
    // Clearing the shared mesh empties the geometry at once, without a tick, unlike the removal
    // above.
    c->set_sharedMesh(nullptr);
    EXPECT_EQ(c->combinedMesh()->vertex_count(), 0);
    EXPECT_EQ(c->sharedMesh(), nullptr);
}

TEST_F(MeshCombineTest, ARendererWhoseMaterialChangedLeavesTheMeshItJoined) {
    auto& r = soldier("s", {});
    ZRMeshCombined* c = ZRMeshCombineManager::CombineRenderer(&r, static_cast<eng::Transform*>(nullptr));
    // The material changes while the renderer is joined, so its current pair no longer matches the
    // mesh it sits in. Removal has to go by the mesh joined, as a lookup by the red material would
    // miss it.
    r.shared_materials = {eng::Ref<eng::Material>(&red)};
    ZRMeshCombineManager::RemoveRenderer(&r);
    EXPECT_EQ(c->instanceCount(), 0);
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(ZRMeshCombineManager::instance()->combinedMeshCount(), 1u) << "no mesh is made for the new pair";

    // Joining another pair leaves the first one.
    ZRMeshCombined* first = ZRMeshCombineManager::CombineRenderer(&soldier("t", {}), static_cast<eng::Transform*>(nullptr));
    auto& t = *eng::Scenes::find("t")->get<eng::Renderer>();
    t.shared_materials = {eng::Ref<eng::Material>(&red)};
    // This is not the refused repeat from the slot test: the pair differs, so the renderer moves,
    // taking first from one instance to none and second to one.
    ZRMeshCombined* second = ZRMeshCombineManager::CombineRenderer(&t, static_cast<eng::Transform*>(nullptr));
    ASSERT_NE(second, first);
    EXPECT_EQ(first->instanceCount(), 0);
    EXPECT_EQ(second->instanceCount(), 1);
}

TEST_F(MeshCombineTest, ADisabledTargetLeaves) {
    auto& r = soldier("s", {});
    ZRMeshCombined* c = ZRMeshCombineManager::CombineRenderer(&r, static_cast<eng::Transform*>(nullptr));
    // Deactivating the owner is enough to leave, with no call to RemoveRenderer and no frame in
    // between.
    r.owner().set_active(false);
    EXPECT_EQ(c->instanceCount(), 0);
    EXPECT_TRUE(r.enabled);
}

TEST_F(MeshCombineTest, AnAnimatedModelCombinesOnlyTheLevelItShows) {
    auto& a = MakeAnimator({{{4, 2}}});
    auto& lodCombine = a.owner().add<ZRAnimatorLODMeshCombine>();
    auto& targets = *a.animTargets;
    eng::Renderer* lod0 = targets[0].lods[0].renderer.get();
    eng::Renderer* lod1 = targets[0].lods[1].renderer.get();
    for (eng::Renderer* r : {lod0, lod1}) r->shared_materials.push_back(eng::Ref<eng::Material>(&skin));
    lodCombine.CombineRenderer(lod0, 0, nullptr);
    lodCombine.CombineRenderer(lod1, 1, nullptr);
    // A target component may exist without being joined, so both the component and its link are
    // tested.
    auto combined = [](eng::Renderer* r) {
        auto* t = r->owner().get<ZRMeshCombineTarget>();
        return t && t->meshCombined();
    };
    EXPECT_TRUE(combined(lod0));
    EXPECT_FALSE(combined(lod1));
    // Both levels were registered above, so the switch alone has to swap them. The level is
    // asserted first, since the checks after it mean nothing if the model still shows level 0.
    a.ForceLOD(1);
    step(2, 1.f / 30);
    ASSERT_EQ(a.lodLevel(), 1);
    EXPECT_FALSE(combined(lod0)) << "level 0 is handed back";
    EXPECT_TRUE(lod0->enabled);
    EXPECT_TRUE(combined(lod1));
}

TEST_F(MeshCombineTest, ASecondManagerReplacesTheFirst) {
    ZRMeshCombineManager* first = ZRMeshCombineManager::instance();
    EXPECT_EQ(first->owner().name(), "ZRMeshCombineManager");
    EXPECT_EQ(ZRMeshCombineManager::instance(), first);
    ZRMeshCombineManager* second = ZRMeshCombineManager::CreateInstance();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "only one ZRMeshCombineManager can exist!"));
    EXPECT_EQ(ZRMeshCombineManager::instance(), second);
    // The Ref turns false once the manager is destroyed, whereas the raw pointer would dangle. It
    // is read after a frame has passed.
    eng::Ref<ZRMeshCombineManager> secondRef(second);
    ZRMeshCombineManager::Destroy();
    step();
    EXPECT_FALSE(secondRef);
    ZRMeshCombineManager* third = ZRMeshCombineManager::instance();
    ASSERT_NE(third, nullptr) << "a destroyed manager is made anew";
    EXPECT_TRUE(third->owner().active_in_hierarchy());
}

}  // namespace
