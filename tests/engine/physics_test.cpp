// The capsule collider's world box through its object's placement, 2D
// triggers (built by hand and from templates) and rays against boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/store.h"
#include "engine/layers.h"
#include "engine/physics.h"
#include "tests/support/engine_fixture.h"

namespace {

class CapsuleBoundsTest : public testing_support::EngineTest {};

TEST_F(CapsuleBoundsTest, TheBoxFollowsAxisScaleRotationAndPlacement) {
    auto go = eng::SceneObject::create("body");
    auto& capsule = go->add<eng::CapsuleCollider>();
    capsule.radius = 1.5f;
    capsule.height = 4;
    capsule.center = {0, 2, 0};
    struct Case {
        int direction;
        eng::Vec3 extents;
    } cases[] = {{0, {2, 1.5f, 1.5f}}, {1, {1.5f, 2, 1.5f}}, {2, {1.5f, 1.5f, 2}}};
    for (const auto& c : cases) {
        capsule.direction = c.direction;
        const auto box = capsule.bounds();
        EXPECT_EQ(box.center, (eng::Vec3{0, 2, 0}));
        EXPECT_EQ(box.extents, c.extents) << c.direction;
    }
    // A capsule shorter than its diameter is a sphere.
    capsule.direction = 1;
    capsule.height = 1;
    EXPECT_EQ(capsule.bounds().extents, (eng::Vec3{1.5f, 1.5f, 1.5f}));

    capsule.height = 4;
    go->transform().set_position({10, 0, -5});
    go->transform().set_local_scale({2, 3, 1});
    auto box = capsule.bounds();
    EXPECT_EQ(box.center, (eng::Vec3{10, 6, -5}));
    // The radius follows the larger of the two scales across the axis.
    EXPECT_EQ(box.extents, (eng::Vec3{3, 6, 3}));

    // Turned a quarter about x, the upright capsule lies along z.
    go->transform().set_local_scale({1, 1, 1});
    const float h = std::sqrt(0.5f);
    go->transform().set_rotation({h, 0, 0, h});
    box = capsule.bounds();
    EXPECT_NEAR(box.extents.x, 1.5f, 1e-5);
    EXPECT_NEAR(box.extents.y, 1.5f, 1e-5);
    EXPECT_NEAR(box.extents.z, 2, 1e-5);
    // Unattached, the capsule is in world space already.
    eng::CapsuleCollider loose;
    loose.center = {1, 2, 3};
    EXPECT_EQ(loose.bounds().center, (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(loose.bounds().extents, (eng::Vec3{0.5f, 1, 0.5f}));
}

}  // namespace

namespace {

// Records the trigger notices its object hears.
class TriggerProbe : public eng::Behaviour, public eng::TriggerListener2D {
public:
    std::vector<std::string>* heard = nullptr;
    void on_trigger_enter_2d(eng::Collider2D& other) override { heard->push_back(owner().name() + "+" + other.owner().name()); }
    void on_trigger_exit_2d(eng::Collider2D& other) override { heard->push_back(owner().name() + "-" + other.owner().name()); }
};

class Triggers2DTest : public testing_support::EngineTest {
protected:
    eng::BoxCollider2D& Box(const char* name, eng::Vec2 at, eng::Vec2 size, bool trigger) {
        auto go = eng::SceneObject::create(name);
        go->transform().set_position({at.x, at.y, 0});
        auto& box = go->add<eng::BoxCollider2D>();
        box.size = size;
        box.is_trigger = trigger;
        go->add<TriggerProbe>().heard = &heard;
        return box;
    }
    std::vector<std::string> Heard() {
        auto out = heard;
        heard.clear();
        return out;
    }
    std::vector<std::string> heard;
};

TEST_F(Triggers2DTest, PairsWithATriggerHearTheirOverlapStartAndEndOnceAFrame) {
    auto& zone = Box("zone", {0, 0}, {20, 10}, true);
    auto& walker = Box("walker", {30, 0}, {2, 2}, false);
    auto& wall = Box("wall", {0, 30}, {100, 2}, false);
    step();
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(zone.world_box().min, (eng::Vec2{-10, -5}));
    EXPECT_EQ(zone.world_box().max, (eng::Vec2{10, 5}));

    // Edges touching count; both sides hear it, the first made first; once.
    walker.transform().set_position({11, 0, 0});
    step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"zone+walker", "walker+zone"}));
    step();
    EXPECT_TRUE(Heard().empty());

    // The size may change at run time; two plain colliders never trigger.
    walker.transform().set_position({0, 25, 0});
    step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"zone-walker", "walker-zone"}));
    zone.size = {20, 60};
    step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"zone+walker", "walker+zone", "zone+wall", "wall+zone"}));

    // Switched off: only the side still on hears the end. Destroyed: nobody.
    wall.enabled = false;
    step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"zone-wall"}));
    eng::destroy(walker.owner());
    step();
    step();
    EXPECT_TRUE(Heard().empty());
    // Scaled and moved with its object; offset in the object's space.
    zone.owner().transform().set_local_scale({2, 1, 1});
    zone.offset = {5, 0};
    EXPECT_EQ(zone.world_box().min, (eng::Vec2{-10, -30}));
    EXPECT_EQ(zone.world_box().max, (eng::Vec2{30, 30}));
}

// A template carries its 2D box: a downloaded obstacle and a walker made from
// templates trigger each other as hand-made ones do; a malformed box is
// refused with the template.
TEST_F(Triggers2DTest, TemplatesCarryTheirBoxesSizeOffsetAndTrigger) {
    const auto root = device_root / "Resources";
    std::filesystem::create_directories(root / "Map");
    std::ofstream(root / "Map" / "Obstacle.prefab") << R"({"format": "zr.template/1", "root": {"name": "obstacle",
      "components": [{"type": "BoxCollider2D", "size": [20, 10], "offset": [5, 0], "is_trigger": true}]}})";
    std::ofstream(root / "Map" / "Walker.prefab") << R"({"format": "zr.template/1", "root": {"name": "walker",
      "components": [{"type": "BoxCollider2D"}]}})";
    std::ofstream(root / "Map" / "Off.prefab") << R"({"format": "zr.template/1", "root": {"name": "off",
      "components": [{"type": "BoxCollider2D", "enabled": false, "is_trigger": true}]}})";
    std::ofstream(root / "Map" / "Bad.prefab") << R"({"format": "zr.template/1", "root": {"name": "bad",
      "components": [{"type": "BoxCollider2D", "size": 3}]}})";
    eng::assets::BuiltIn::set_root(root);
    auto make = [](const char* path) {
        auto proto = eng::assets::BuiltIn::load(path, &eng::rt::type_of<eng::SceneObject>());
        return proto ? eng::instantiate(*static_cast<eng::SceneObject*>(proto.get())) : eng::Ref<eng::SceneObject>();
    };
    auto obstacle = make("Map/Obstacle");
    auto walker = make("Map/Walker");
    auto off = make("Map/Off");
    ASSERT_TRUE(obstacle && walker && off);
    auto* box = obstacle->get<eng::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (eng::Vec2{20, 10}));
    EXPECT_EQ(box->offset, (eng::Vec2{5, 0}));
    EXPECT_TRUE(box->is_trigger);
    auto* plain = walker->get<eng::BoxCollider2D>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->size, (eng::Vec2{1, 1}));
    EXPECT_FALSE(plain->is_trigger);
    EXPECT_TRUE(plain->enabled);
    EXPECT_FALSE(off->get<eng::BoxCollider2D>()->enabled);
    obstacle->add<TriggerProbe>().heard = &heard;
    walker->add<TriggerProbe>().heard = &heard;
    walker->transform().set_position({14, 0, 0});
    off->transform().set_position({100, 0, 0});
    step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"obstacle(Clone)+walker(Clone)", "walker(Clone)+obstacle(Clone)"}))
        << "the offset box reaches it";

    EXPECT_FALSE(make("Map/Bad"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "\"size\" is [x, y]"));
}

// Rays against boxes: a box squashed to no thickness (a formation cell laid
// flat) is hit on its face and at its rim, only on the layers of the mask, the
// nearest first; switched-off boxes and inactive objects are not hit.
class RaycastTest : public testing_support::EngineTest {
protected:
    eng::BoxCollider& FlatCell(const char* name, eng::Vec3 at, const char* layer) {
        auto panel = eng::SceneObject::create(std::string(name) + "Panel");
        auto cell = eng::SceneObject::create(name, &panel->transform());
        cell->set_layer(eng::layers::name_to_layer(layer));
        cell->transform().set_local_position({at.x, at.z, -at.y});
        cell->transform().set_local_scale({35, 35, 0});
        panel->transform().set_local_rotation(eng::quat_from_euler({90, 0, 0}));
        return cell->add<eng::BoxCollider>();
    }
    static eng::Ray Down(float x, float z) { return {{x, 100, z}, {0, -1, 0}}; }
};

TEST_F(RaycastTest, AZeroThicknessBoxIsHitOnItsFaceAndRimOnTheMasksLayersOnly) {
    eng::BoxCollider& cell = FlatCell("cell", {0, 0.5f, -120}, "3DUI");
    const int ui3d = eng::layers::layer_mask({"3DUI"});
    struct Case {
        eng::Ray ray;
        int mask;
        bool hit;
    } cases[] = {
        {Down(0, -120), ui3d, true},
        {Down(17.5f, -102.5f), ui3d, true},  // the corner, inclusive
        {Down(17.6f, -120), ui3d, false},
        {Down(0, -120), eng::layers::layer_mask({"UI"}), false},
        {{{0, 100, -300}, {0, -100, 180}}, ui3d, true},  // slanting down onto it
    };
    for (const Case& c : cases) {
        eng::RaycastHit hit;
        EXPECT_EQ(eng::raycast(c.ray, hit, c.mask), c.hit) << c.ray.origin.x << "," << c.ray.origin.z;
        if (c.hit) {
            EXPECT_EQ(hit.collider, &cell);
            EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
        }
    }
}

TEST_F(RaycastTest, TheNearestLiveBoxIsTheHit) {
    eng::BoxCollider& low = FlatCell("low", {0, 0.5f, 0}, "3DUI");
    eng::BoxCollider& high = FlatCell("high", {0, 20, 0}, "3DUI");
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::raycast(Down(0, 0), hit, eng::layers::layer_mask({"3DUI"})));
    EXPECT_EQ(hit.collider, &high);
    EXPECT_NEAR(hit.distance, 80, 1e-3f);
    high.enabled = false;
    ASSERT_TRUE(eng::raycast(Down(0, 0), hit, eng::layers::layer_mask({"3DUI"})));
    EXPECT_EQ(hit.collider, &low);
    low.owner().set_active(false);
    EXPECT_FALSE(eng::raycast(Down(0, 0), hit, eng::layers::layer_mask({"3DUI"})));
}

// Every hit along the ray, nearest first, within a distance: into a list, and
// into a fixed buffer that keeps the nearest it can hold.
TEST_F(RaycastTest, AllHitsComeNearestFirstAndABufferKeepsTheNearest) {
    // Made out of height order; the ray comes down from 100.
    for (float y : {30.f, 70.f, 10.f, 50.f, 20.f, 60.f, 40.f})
        FlatCell(("c" + std::to_string(static_cast<int>(y))).c_str(), {0, y, 0}, "3DUI");
    FlatCell("other", {0, 80, 0}, "UI");
    const int mask = eng::layers::layer_mask({"3DUI"});
    auto names = [](const std::vector<eng::RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->owner().name());
        return out;
    };
    const auto all = eng::raycast_all(Down(0, 0), std::numeric_limits<float>::infinity(), mask);
    EXPECT_EQ(names(all), (std::vector<std::string>{"c70", "c60", "c50", "c40", "c30", "c20", "c10"}));
    EXPECT_NEAR(all.front().distance, 30, 1e-3f);
    EXPECT_NEAR(all.back().point.y, 10, 1e-3f);
    EXPECT_EQ(names(eng::raycast_all(Down(0, 0), 55, mask)), (std::vector<std::string>{"c70", "c60", "c50"}))
        << "within the distance, inclusive";
    EXPECT_TRUE(eng::raycast_all(Down(40, 0), 1000, mask).empty());

    struct Case {
        size_t size;
        float max;
        std::vector<std::string> names;
    } cases[] = {
        {5, 1000, {"c70", "c60", "c50", "c40", "c30"}},
        {2, 1000, {"c70", "c60"}},
        {5, 45, {"c70", "c60"}},
        {1, 1000, {"c70"}},
    };
    for (const Case& c : cases) {
        std::vector<eng::RaycastHit> buffer(c.size);
        const int n = eng::raycast_into(Down(0, 0), buffer, c.max, mask);
        buffer.resize(static_cast<size_t>(n));
        EXPECT_EQ(names(buffer), c.names) << c.size << " within " << c.max;
    }
    std::span<eng::RaycastHit> none;
    EXPECT_EQ(eng::raycast_into(Down(0, 0), none, 1000, mask), 0);
}

// A unit's capsule is hit by its world box, with the boxes, on the mask's
// layers; the default layers leave out "Ignore Raycast" only.
TEST_F(RaycastTest, CapsulesAreHitByTheirWorldBoxAmongTheBoxes) {
    auto body = eng::SceneObject::create("body");
    body->transform().set_position({0, 0, 0});
    body->set_layer(eng::layers::name_to_layer("BattleCardCollider"));
    auto& capsule = body->add<eng::CapsuleCollider>();
    capsule.center = {0, 2.3f, 0};
    capsule.radius = 1.25f;
    capsule.height = 4.6f;
    auto floor = eng::SceneObject::create("FloorCollider");
    floor->set_layer(4);
    floor->add<eng::BoxCollider>().size = {400, 0, 400};
    const eng::Ray ray{{0, 50, 0}, {0, -1, 0}};
    const auto all = eng::raycast_all(ray, std::numeric_limits<float>::infinity(), eng::kDefaultRaycastLayers);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, &capsule);
    EXPECT_NEAR(all[0].point.y, 4.6f, 1e-3f) << "the top of the capsule's box";
    EXPECT_EQ(all[1].collider->owner().name(), "FloorCollider");
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::raycast(ray, hit, 1 << 4));
    EXPECT_EQ(hit.collider->owner().name(), "FloorCollider") << "the floor's layer alone";
    EXPECT_FALSE(eng::raycast({{1.3f, 50, 0}, {0, -1, 0}}, hit, eng::layers::layer_mask({"BattleCardCollider"})))
        << "beside the radius";
    body->set_layer(2);
    EXPECT_EQ(eng::raycast_all(ray, 1000, eng::kDefaultRaycastLayers).size(), 1u) << "\"Ignore Raycast\"";
    capsule.enabled = false;
    body->set_layer(0);
    EXPECT_EQ(eng::raycast_all(ray, 1000, eng::kDefaultRaycastLayers).size(), 1u) << "switched off";
}

}  // namespace
