// The capsule collider's world box through its object's placement.
#include <gtest/gtest.h>

#include <cmath>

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
