#pragma once
// The immediate-mode GUI: labels and buttons drawn at screen rectangles by
// whoever draws them in a frame (a behaviour's update is the GUI pass). Nothing
// is rendered: each draw goes to the frame's draw list, which empties when the
// next frame begins, so tools and tests read what was shown.
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng::gui {

// Screen pixels from the top-left corner, y downwards.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

struct GuiStyle {
    enum class Alignment { UpperLeft, MiddleCenter };
    Alignment alignment = Alignment::UpperLeft;
    int font_size = 0;  // 0: the default size
    Color text_color{1, 1, 1, 1};
};

struct GuiDraw {
    enum class Kind { Label, Button } kind = Kind::Label;
    GuiRect rect;
    std::string text;
    GuiStyle style;
};

void label(const GuiRect& rect, const std::string& text, const GuiStyle& style = {});
// Draws the button; true in the frame the primary mouse button is released
// over it.
bool button(const GuiRect& rect, const std::string& text, const GuiStyle& style = {});

// This frame's draws, in order.
const std::vector<GuiDraw>& draws();

}  // namespace eng::gui
