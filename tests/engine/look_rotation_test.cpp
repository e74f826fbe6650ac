// Look rotations: the rotation whose forward is a direction, and a transform
// turned toward a point (under a turned parent too).
#include <gtest/gtest.h>

#include "engine/math.h"
#include "engine/scene.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks the quaternion look_rotation builds from a direction, first alone and then through a
// transform's look_at. The first test runs a table of directions and asks for a unit quaternion, a
// forward along the direction and no roll; the second repeats the forward check on a child under a
// turned, moved parent. Vectors are compared per component within 1e-5, because normalizing and
// rotating leave rounding errors.
void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(LookRotation, ForwardGoesAlongTheDirectionAndUpStaysAsUpAsItCan) {
    const eng::Vec3 dirs[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-3, 0, 4}, {1, 2, 3}, {0, 1, 0}, {0, -5, 0}, {-1, -1, -0.2f}};
    for (eng::Vec3 d : dirs) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        eng::Quat q = eng::look_rotation(d);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5f);
        ExpectNear(q.rotate({0, 0, 1}), d.normalized());
        eng::Vec3 up = q.rotate({0, 1, 0}), right = q.rotate({1, 0, 0});
        EXPECT_NEAR(eng::dot(up, d.normalized()), 0, 1e-5f);
        // Straight up or down has no horizontal part to fix the roll, so level right and rising up
        // are asked only of the other directions.
        if (d.x != 0 || d.z != 0) {
            EXPECT_NEAR(right.y, 0, 1e-5f) << "no roll";
            EXPECT_GT(up.y, 0);
        }
    }
    EXPECT_EQ(eng::look_rotation({0, 0, 0}), eng::Quat::identity());
    // A quarter turn about y for +x, as the Euler helper makes it.
    eng::Quat east = eng::look_rotation({1, 0, 0}), euler = eng::quat_from_euler({0, 90, 0});
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1 instead of the components.
    EXPECT_NEAR(std::fabs(east.x * euler.x + east.y * euler.y + east.z * euler.z + east.w * euler.w), 1, 1e-5f);
}

class LookAtTest : public testing_support::EngineTest {};

TEST_F(LookAtTest, ATransformTurnsItsForwardTowardTheWorldPoint) {
    auto parent = eng::SceneObject::create("parent");
    parent->transform().set_rotation(eng::quat_from_euler({0, 45, 10}));
    parent->transform().set_position({5, 1, 0});
    auto child = eng::SceneObject::create("child", &parent->transform());
    child->transform().set_position({1, 2, 3});
    child->transform().look_at({4, 2, 7});
    // From {1, 2, 3} to {4, 2, 7} is {3, 0, 4}, of length 5, so the world forward is {0.6, 0, 0.8}
    // whatever the parent's turn.
    ExpectNear(child->transform().rotation().rotate({0, 0, 1}), eng::Vec3{3, 0, 4}.normalized());
    ExpectNear(child->transform().position(), {1, 2, 3});
    const eng::Quat before = child->transform().rotation();
    child->transform().look_at({1, 2, 3});
    EXPECT_EQ(child->transform().rotation(), before) << "its own position: unchanged";
}

}  // namespace
