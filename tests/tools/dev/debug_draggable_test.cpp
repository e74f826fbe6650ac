// A draggable debug control follows the pointer's drag and is not pressed by
// the release that ends the drag.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "tests/tools/dev/dev_tools_fixture.h"
#include "tools/dev/ZRDebugOptionControl.h"

namespace {

class DebugDraggableTest : public testing_support::DevToolsTest {};

TEST_F(DebugDraggableTest, ADragMovesTheControlByThePointerDeltaAndPressesNothing) {
    auto control = eng::SceneObject::create("Open", &panel->transform());
    control->add<eng::LayoutRect>().set_size_delta({200, 80});
    control->add<eng::Image>();
    int clicks = 0;
    control->add<eng::Button>().on_click.add_listener([&clicks] { ++clicks; });
    control->add<ZRDebugDraggable>();
    step(1);
    const eng::Vec3 before = control->transform().position();
    const eng::Vec2 from = eng::ui::screen_point_of(*control);
    eng::input::mouse_move(from);
    eng::input::mouse_press(0);
    step(2);
    for (int i = 1; i <= 5; ++i) {
        eng::input::mouse_move({from.x + 20.0f * i, from.y});
        step(1);
    }
    eng::input::mouse_release(0);
    step(2);
    const eng::Vec3 after = control->transform().position();
    // The first move starts the drag (past the threshold); the four after it
    // are drag events of 20 each.
    EXPECT_FLOAT_EQ(after.x - before.x, 80.0f);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.z, before.z);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
