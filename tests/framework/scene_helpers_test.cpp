// Scene-object helpers, the object finder, the render-texture keeper and the
// editor drawing aids over the recording debug-draw sink.
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/debugdraw.h"
#include "engine/render_texture.h"
#include "framework/ArrayHelper.h"
#include "framework/GameObjectHelper.h"
#include "framework/GizmosHelper.h"
#include "framework/TransformHelper.h"
#include "framework/ZRGizmosDrawer.h"
#include "framework/InspectorFieldMarkers.h"
#include "framework/ZRObjectFinder.h"
#include "framework/ZRRenderTextureDepositor.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::SceneObject;

class SceneHelpersTest : public testing_support::EngineTest {
protected:
    // root
    //   a
    //     a1
    //       deep
    //   b
    //     b_match
    //   a_match
    void SetUp() override {
        EngineTest::SetUp();
        root = eng::SceneObject::create("root");
        a = child(*root, "a");
        a1 = child(*a, "a1");
        deep = child(*a1, "deep");
        b = child(*root, "b");
        bMatch = child(*b, "b_match");
        aMatch = child(*root, "a_match");
    }
    // The raw pointer stays usable after the temporary Ref is gone, as the object lives on in the
    // scene. It dangles once the object is destroyed, so tests that destroy nodes hold a Ref to
    // them instead.
    static SceneObject* child(SceneObject& parent, const char* name) {
        return eng::SceneObject::create(name, &parent.transform()).get();
    }
    eng::Ref<SceneObject> root;
    // Set in SetUp and not owning; valid while the tree under root is intact.
    SceneObject *a, *a1, *deep, *b, *bMatch, *aMatch;
};

struct Marker : eng::Behaviour {};

TEST_F(SceneHelpersTest, FindChildRecursive) {
    EXPECT_EQ(TransformHelper::FindChildRecursive(root->transform(), "deep"), &deep->transform());
    // a1 is not a direct child of root. The path is tried again at each level on the way down, and
    // it fits below a.
    EXPECT_EQ(TransformHelper::FindChildRecursive(root->transform(), "a1/deep"), &deep->transform());
    EXPECT_EQ(TransformHelper::FindChildRecursive(root->transform(), "nothing"), nullptr);
    // A match below an earlier child wins over a later direct child's subtree.
    EXPECT_EQ(TransformHelper::FindChildContainsNameRecursive(root->transform(), "match"), &bMatch->transform());
    // a1 and a_match contain the letter too, but a is the first child looked at.
    EXPECT_EQ(TransformHelper::FindChildContainsNameRecursive(root->transform(), "a"), &a->transform());
    EXPECT_EQ(TransformHelper::FindChildContainsNameRecursive(root->transform(), "A"), nullptr);  // case counts
}

TEST_F(SceneHelpersTest, IterateDepthFirst) {
    std::vector<std::string> order;
    TransformHelper::IterateChildRecursive(root->transform(), [&](eng::Transform& t) { order.push_back(t.owner().name()); });
    // A parent comes before its children, siblings keep their order, and root itself is not
    // visited.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "deep", "b", "b_match", "a_match"}));
}

TEST_F(SceneHelpersTest, NormalizeForms) {
    // Moves the parent off the origin, so that a zero world position and a zero local position are
    // different places.
    root->transform().set_local_position({5, 5, 5});
    eng::Transform& t = a->transform();
    t.set_local_position({1, 2, 3});
    t.set_local_scale({2, 2, 2});
    t.set_local_rotation({0, 0.7071068f, 0, 0.7071068f});
    TransformHelper::Normalize(t, false);
    // With false the world position becomes zero, which under a parent at (5, 5, 5) means a local
    // position of (-5, -5, -5). The scale is left alone, as the next line shows.
    EXPECT_EQ(t.position(), eng::Vec3{});
    EXPECT_EQ(t.local_scale(), (eng::Vec3{2, 2, 2}));
    // Resets position, scale and rotation relative to the parent, so the object ends up at the
    // parent's place and not at the world origin.
    TransformHelper::NormalizeLocal(t);
    EXPECT_EQ(t.local_position(), eng::Vec3{});
    EXPECT_EQ(t.local_scale(), eng::Vec3::one());
    EXPECT_EQ(t.local_rotation(), eng::Quat::identity());
}

TEST_F(SceneHelpersTest, DestroyAllChildren) {
    // References, unlike the raw members, can be asked whether their object is gone.
    eng::Ref<SceneObject> ra = a, rb = b;
    TransformHelper::DestroyAllChildren(root->transform());
    EXPECT_FALSE(ra.is_none());  // at the end of the frame
    step();
    EXPECT_TRUE(ra.is_none());
    EXPECT_TRUE(rb.is_none());
    EXPECT_EQ(root->transform().child_count(), 0);
    TransformHelper::DestroyAllChildren(root->transform(), true);  // none left: nothing happens
    EXPECT_FALSE(root.is_none());

    auto other = eng::SceneObject::create("other");
    eng::Ref<SceneObject> kid = child(*other, "kid");
    TransformHelper::DestroyAllChildren(other->transform(), true);
    // No step is needed here: passing true destroys the children at once.
    EXPECT_TRUE(kid.is_none());
}

TEST_F(SceneHelpersTest, AddChildWithGameObjectAndPrefab) {
    auto go = eng::SceneObject::create("loose");
    go->transform().set_local_position({3, 3, 3});
    // The loose object has no Marker, so the helper adds one and returns it.
    Marker* m = TransformHelper::AddChildWithGameObject<Marker>(b->transform(), *go);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(&m->owner(), go.get());
    EXPECT_EQ(go->transform().parent(), &b->transform());
    // b already has b_match at index 0.
    EXPECT_EQ(go->transform().sibling_index(), 1);  // -1 keeps it at the end
    EXPECT_EQ(go->transform().local_position(), eng::Vec3{});
    EXPECT_EQ(go->transform().local_scale(), (eng::Vec3{1, 1, 0}));
    // The object now has a Marker, which is returned instead of a second one being added. Index 0
    // moves the object in front of b_match.
    EXPECT_EQ(TransformHelper::AddChildWithGameObject<Marker>(b->transform(), *go, 0, "renamed"), m);
    EXPECT_EQ(go->transform().sibling_index(), 0);
    EXPECT_EQ(go->name(), "renamed");

    eng::Transform* t = TransformHelper::AddChildWithPrefab<eng::Transform>(a->transform(), deep, -1, "copy");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), &a->transform());
    EXPECT_EQ(t->owner().name(), "copy");
    EXPECT_EQ(TransformHelper::AddChildWithPrefab<Marker>(a->transform(), nullptr), nullptr);
    // The one error comes from the null prefab. Comparing the whole list also shows that the calls
    // before it logged none.
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{"预置不能为null！"});
}

TEST_F(SceneHelpersTest, GameObjectHelperAcquireAndDestroy) {
    Marker& m = GameObjectHelper::AcquireComponent<Marker>(*a);
    // The object and the transform overload reach the same component, and the second call finds it
    // rather than adding another.
    EXPECT_EQ(&GameObjectHelper::AcquireComponent<Marker>(a->transform()), &m);
    eng::Ref<Marker> rm = &m;
    GameObjectHelper::DestroyComponent<Marker>(a->transform());
    // While the application is playing, the component is removed at the end of the frame.
    EXPECT_FALSE(rm.is_none());
    step();
    EXPECT_TRUE(rm.is_none());
    // Outside play mode the removal must be immediate, so the check below comes without a step.
    eng::App::set_playing(false);
    eng::Ref<Marker> now = &GameObjectHelper::AcquireComponent<Marker>(*a);
    GameObjectHelper::DestroyComponent<Marker>(*a);
    EXPECT_TRUE(now.is_none());
    GameObjectHelper::DestroyComponent<Marker>(*a);  // absent: nothing to do
}

TEST_F(SceneHelpersTest, ArrayHelper) {
    std::vector<int> empty, two = {1, 2};
    // A bare nullptr has no element type to deduce, hence the cast.
    EXPECT_TRUE(ArrayHelper::IsNullOrEmpty(static_cast<std::vector<int>*>(nullptr)));
    EXPECT_TRUE(ArrayHelper::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ArrayHelper::IsNullOrEmpty(&two));
    EXPECT_EQ(ArrayHelper::NullableLength(static_cast<std::vector<int>*>(nullptr)), 0);
    EXPECT_EQ(ArrayHelper::NullableLength(&two), 2);
    EXPECT_EQ(ArrayHelper::NullableLength(std::optional<std::vector<int>>()), 0);
    EXPECT_TRUE(ArrayHelper::IsNullOrEmpty(std::optional<std::vector<int>>(std::vector<int>{})));
}

TEST_F(SceneHelpersTest, ObjectFinder) {
    a1->set_tag("BaseObject");
    deep->set_tag("MarkObject");
    b->set_tag("BaseObject");
    // A decoy outside the tree: a look-up by name alone could return it.
    auto other = eng::SceneObject::create("a1");  // same name, no tag
    EXPECT_EQ(ZRObjectFinder::FindBaseObject("a1"), a1);
    EXPECT_NE(ZRObjectFinder::FindBaseObject("a1"), other.get());
    EXPECT_EQ(ZRObjectFinder::FindBaseObject("b"), b);
    // a1 exists but carries the other tag, so name and tag must both match.
    EXPECT_EQ(ZRObjectFinder::FindMarkObject("a1"), nullptr);
    EXPECT_EQ(ZRObjectFinder::FindMarkObject("deep"), deep);
    a1->set_active(false);
    EXPECT_EQ(ZRObjectFinder::FindBaseObject("a1"), nullptr);  // active objects only

    EXPECT_EQ(ZRObjectFinder::FindChild(root.get(), "a/a1"), a1);
    EXPECT_EQ(ZRObjectFinder::FindChild(root.get(), "a1"), nullptr);  // not a search of the subtree
    EXPECT_EQ(ZRObjectFinder::FindChild(root.get(), "b"), b);
    EXPECT_THROW(ZRObjectFinder::FindChild(nullptr, "b"), eng::NullReferenceError);
}

TEST_F(SceneHelpersTest, DepositorReleasesEachTextureOnce) {
    auto t1 = std::make_shared<eng::RenderTexture>(256, 256);
    auto t2 = std::make_shared<eng::RenderTexture>(128, 128);
    auto gone = std::make_shared<eng::RenderTexture>(64, 64);
    struct Holder : eng::Behaviour {};
    Holder& holder = a->add<Holder>();
    // A deposit through a component goes to the object that owns it, so this one and those made
    // through *a end up in the same depositor.
    ZRRenderTextureDepositor::Deposit(holder, t1);
    ZRRenderTextureDepositor::Deposit(*a, t1);  // the same texture twice
    ZRRenderTextureDepositor::Deposit(*a, gone);
    ZRRenderTextureDepositor::Deposit(*a, t2);
    EXPECT_EQ(a->get_all<ZRRenderTextureDepositor>().size(), 1u);
    // Counts deposits, not distinct textures: t1 is in there twice.
    EXPECT_EQ(a->get<ZRRenderTextureDepositor>()->Count(), 4u);
    // gone stays readable afterwards because the test holds a shared pointer to it; destroyed is
    // not the same as freed.
    eng::destroy_now(*gone);  // destroyed elsewhere in the meantime

    eng::destroy(*a);
    step();
    // The second entry for t1 must not release it again, and the entry for gone is passed over, so
    // four entries lead to two releases.
    EXPECT_EQ(t1->release_count(), 1);
    EXPECT_TRUE(t1->destroyed());
    EXPECT_EQ(t2->release_count(), 1);
    EXPECT_TRUE(t2->destroyed());
    EXPECT_EQ(gone->release_count(), 0);
}

TEST_F(SceneHelpersTest, DepositorComponentAloneAndReleaseAll) {
    auto t = std::make_shared<eng::RenderTexture>(8, 8);
    auto& d = b->add<ZRRenderTextureDepositor>();
    d.ReleaseAll();  // empty: nothing to do
    d.Deposit(t);
    d.ReleaseAll();
    EXPECT_EQ(t->release_count(), 1);
    // ReleaseAll also empties the list, so the same depositor can be filled again.
    EXPECT_EQ(d.Count(), 0u);
    auto t2 = std::make_shared<eng::RenderTexture>(8, 8);
    d.Deposit(t2);
    eng::destroy_now(d);  // the component alone
    EXPECT_EQ(t2->release_count(), 1);
    EXPECT_FALSE(b->destroyed());
    // A copy of an object with a depositor holds none of the original's textures.
    auto t3 = std::make_shared<eng::RenderTexture>(8, 8);
    ZRRenderTextureDepositor::Deposit(*a1, t3);
    auto copy = eng::instantiate(*a1);
    eng::destroy_now(*copy);
    // If the copy had taken over the list, destroying it would have released a texture that a1
    // still keeps.
    EXPECT_EQ(t3->release_count(), 0);
}

// ---------------------------------------------------------------- drawing aids

TEST_F(SceneHelpersTest, DebugDrawIsSilentUnlessRecording) {
    GizmosHelper::DrawWireCircle({}, 1);
    EXPECT_TRUE(eng::debug_draw::commands().empty());
}

TEST_F(SceneHelpersTest, WireCircleAndRectGeometry) {
    eng::debug_draw::set_recording(true);
    GizmosHelper::DrawWireCircle({1, 2, 3}, 2);
    const auto& lines = eng::debug_draw::commands();
    ASSERT_EQ(lines.size(), 64u);
    // The circle starts at the centre plus the radius along z: 3 + 2 = 5. It lies flat, so y stays
    // 2.
    EXPECT_EQ(lines[0].from, (eng::Vec3{1, 2, 5}));
    EXPECT_EQ(lines[63].to.y, 2.f);
    // Each segment starts exactly where the previous one ended, so the outline has no gaps.
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].from, lines[i - 1].to);
    // The 16th of 64 segments ends a quarter of the way round, at x = 1 + 2 = 3.
    EXPECT_NEAR(lines[15].to.x, 3.f, 1e-5);  // a quarter turn: +x
    EXPECT_NEAR(lines[63].to.z, 5.f, 1e-5);  // closed
    // Without this the 64 circle lines would be mixed into the rectangle's corners.
    eng::debug_draw::clear();

    // A local type is enough: the helper needs just these four members, not a particular rectangle
    // class.
    struct Rect {
        float x, y, width, height;
    };
    GizmosHelper::DrawWireRect(Rect{1, 2, 3, 4}, 9);
    std::vector<eng::Vec3> corners;
    for (auto& c : eng::debug_draw::commands()) corners.push_back(c.from);
    // x runs from 1 to 1 + 3 = 4 and y from 2 to 2 + 4 = 6; the second argument, 9, becomes z for
    // the four corners.
    EXPECT_EQ(corners, (std::vector<eng::Vec3>{{1, 2, 9}, {1, 6, 9}, {4, 6, 9}, {4, 2, 9}}));
    EXPECT_EQ(eng::debug_draw::commands().back().to, (eng::Vec3{1, 2, 9}));
}

TEST_F(SceneHelpersTest, CircleMesh) {
    auto mesh = GizmosHelper::MeshCache::CreateCircleMesh(4);
    // Four segments need six vertices: the centre, four on the rim, and the first rim vertex once
    // more to close the disc.
    ASSERT_EQ(mesh->vertices.size(), 6u);
    EXPECT_EQ(mesh->vertices[1], (eng::Vec3{0, 0, 1}));
    EXPECT_NEAR(mesh->vertices[2].x, 1.f, 1e-6);
    EXPECT_NEAR(mesh->vertices[5].z, 1.f, 1e-6);  // the last repeats (0, 0, 1)
    // A fan around vertex 0. The last triangle ends at vertex 5, the repeated one, and does not go
    // back to index 1.
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}));
    for (auto& n : mesh->normals) EXPECT_NEAR(n.y, 1.f, 1e-6);  // a disc facing up

    auto cached = GizmosHelper::MeshCache::circle();
    // By the same count, segments plus two, the shared circle has 128 segments.
    EXPECT_EQ(cached->vertices.size(), 130u);
    EXPECT_EQ(GizmosHelper::MeshCache::circle(), cached);
    eng::debug_draw::set_recording(true);
    GizmosHelper::DrawCircle({1, 0, 0}, eng::Quat::identity(), 3);
    ASSERT_EQ(eng::debug_draw::commands().size(), 1u);
    EXPECT_EQ(eng::debug_draw::commands()[0].mesh, cached);
    // The shared mesh has radius 1, so the radius is applied as a scale in x and z.
    EXPECT_EQ(eng::debug_draw::commands()[0].scale, (eng::Vec3{3, 0, 3}));
}

TEST_F(SceneHelpersTest, GizmosDrawerTimesItsItems) {
    eng::App::set_target_frame_rate(45);
    ZRGizmosDrawer::DrawRaycast({0, 0, 0}, {1, 0, 0}, 0);
    // At 45 frames a second a tick takes about 0.022 s, so this item survives the first tick and
    // is gone after the third, at about 0.067 s.
    ZRGizmosDrawer::DrawRaycast({0, 0, 0}, {0, 1, 0}, 0.05f);
    ZRGizmosDrawer& d = ZRGizmosDrawer::drawer();
    EXPECT_EQ(d.owner().name(), "ZRGizmosDrawer");
    EXPECT_EQ(&ZRGizmosDrawer::drawer(), &d);
    // Recording can start after the two calls, because DrawRaycast just stores items; the lines
    // are issued by OnDrawGizmos.
    eng::debug_draw::set_recording(true);
    d.OnDrawGizmos();
    ASSERT_EQ(eng::debug_draw::commands().size(), 2u);
    EXPECT_EQ(eng::debug_draw::commands()[0].color, (eng::Color{0, 1, 1, 1}));
    d.OnDrawGizmosSelected();
    EXPECT_EQ(eng::debug_draw::commands().size(), 2u);

    step();  // a duration of 0 ends at the first tick
    EXPECT_EQ(d.ItemCount(), 1u);
    step(2);
    EXPECT_EQ(d.ItemCount(), 0u);

    // Destroying the host also destroys the drawer, so d must not be used after the next line.
    eng::Ref<SceneObject> host = &d.owner();
    eng::destroy_now(*host);
    EXPECT_FALSE(ZRGizmosDrawer::drawer().destroyed());  // a new one on demand
    EXPECT_EQ(ZRGizmosDrawer::drawer().ItemCount(), 0u);
}

TEST_F(SceneHelpersTest, InspectorAttributes) {
    RangeIntAttribute bad(5, 1);
    // Reversed bounds are reported but kept as given, neither swapped nor clamped.
    EXPECT_EQ(bad.min, 5);
    EXPECT_EQ(bad.max, 1);
    EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{"min can't greater than max"});
    // Emptied so that the count further down covers the later attributes alone.
    log->clear();
    RangeIntAttribute all;
    EXPECT_EQ(all.min, INT_MIN);
    RangeFloatAttribute f;
    EXPECT_EQ(f.max, std::numeric_limits<float>::max());
    RangeIntSliderAttribute s(0, 10);
    EXPECT_EQ(s.max, 10);
    RangeFloatAttribute fb(2.f, 1.f);
    // Exactly one entry: the reversed float range logs it, while the two default ranges and the
    // slider from 0 to 10 log nothing.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "min can't greater than max"), 1);
    EXPECT_EQ(DisplayNameAttribute("衰减").label, "衰减");
}

}  // namespace
