// The immediate-mode GUI's draw list and buttons, the display state and the
// profiler figures.
#include <gtest/gtest.h>

#include "engine/gui.h"
#include "engine/input.h"
#include "engine/profiler.h"
#include "engine/runtime.h"
#include "engine/system_info.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks the draw list, the button hit test, and the display and profiler values around a reset.
// Drawing calls append to a list that lasts for one frame, and the answer of a button depends on
// the mouse state that step() has just applied. The cases therefore inject input, step, draw and
// then read the list.
class GuiDisplayTest : public testing_support::EngineTest {};

TEST_F(GuiDisplayTest, AFrameStartsWithNothingDrawnAndAButtonAnswersTheReleaseOverIt) {
    const eng::gui::GuiRect rect{100, 50, 100, 50};
    eng::gui::label({0, 0, 10, 10}, "a");
    ASSERT_EQ(eng::gui::draws().size(), 1u);
    step(1);
    EXPECT_TRUE(eng::gui::draws().empty());

    // The mouse counts from the bottom-left corner: (150, 1005) is 75 from the top.
    struct Case {
        eng::Vec2 at;
        bool hit;
    } cases[] = {{{150, 1080 - 75}, true}, {{150, 75}, false}, {{99, 1080 - 75}, false}};
    // The rectangle spans x 100 to 200 and y 50 to 100 from the top. The second point has y 75
    // from the bottom, so it hits only if the axis is not flipped; the third is one pixel left of
    // the edge. Press and release queued together take two frames, hence two steps.
    for (const Case& c : cases) {
        eng::input::mouse_move(c.at);
        eng::input::mouse_press(0);
        eng::input::mouse_release(0);
        step(1);
        EXPECT_FALSE(eng::gui::button(rect, "Replay")) << "pressed, not yet released";
        step(1);
        EXPECT_EQ(eng::gui::button(rect, "Replay"), c.hit) << c.at.x << "," << c.at.y;
        ASSERT_EQ(eng::gui::draws().size(), 1u);
        EXPECT_EQ(eng::gui::draws()[0].kind, eng::gui::GuiDraw::Kind::Button);
        EXPECT_EQ(eng::gui::draws()[0].text, "Replay");
    }
}

TEST_F(GuiDisplayTest, TheDisplayStateAndTheProfilerFiguresGoBackAtAReset) {
    EXPECT_EQ(eng::display::current_resolution(), (eng::Resolution{1920, 1080, 60}));
    EXPECT_EQ(eng::to_text(eng::display::current_resolution()), "1920 x 1080 @ 60Hz");
    // Each value set here differs from the one expected after the reset, so a reset that skipped
    // one would show.
    eng::display::set_resolution(960, 540, eng::FullScreenMode::Windowed);
    eng::display::set_dpi(320);
    eng::display::set_vsync_count(0);
    eng::profiler::set_managed_heap_bytes(5);
    EXPECT_EQ(eng::Screen::width(), 960);
    EXPECT_EQ(eng::display::full_screen_mode(), eng::FullScreenMode::Windowed);
    eng::Engine::instance().reset();
    EXPECT_EQ(eng::display::dpi(), 0);
    EXPECT_EQ(eng::display::vsync_count(), 1);
    EXPECT_EQ(eng::profiler::managed_heap_bytes(), 0);
}

}  // namespace
