/*
 * Keeps the list of labels and buttons drawn this frame and tests button clicks against the mouse.
 * label and button append to one shared list, which a hook empties as a frame starts and draws
 * exposes. An engine reset empties it too.
 */
#include "engine/gui.h"

#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"

namespace eng::gui {
namespace {
std::vector<GuiDraw>& gui_draw_list() {
    static std::vector<GuiDraw>* list = [] {
        auto* l = new std::vector<GuiDraw>();
        Engine::instance().on_reset([l] { l->clear(); });
        return l;
    }();
    static const bool hooked = [] {
        // A frame starts with nothing drawn.
        Engine::instance().add_frame_hook(Phase::PostedWork, [] { gui_draw_list().clear(); });
        return true;
    }();
    (void)hooked;
    return *list;
}
}  // namespace

void label(const GuiRect& rect, const std::string& text, const GuiStyle& style) {
    gui_draw_list().push_back({GuiDraw::Kind::Label, rect, text, style});
}

bool button(const GuiRect& rect, const std::string& text, const GuiStyle& style) {
    gui_draw_list().push_back({GuiDraw::Kind::Button, rect, text, style});
    if (!input::mouse_up(0)) return false;
    // The mouse counts from the bottom-left corner, the GUI from the top-left.
    const Vec2 m = input::mouse_position();
    // On a screen 600 high, a mouse 590 from the bottom is 10 from the top. All four edges of the
    // rectangle count as inside.
    const float y = Screen::height() - m.y;
    return m.x >= rect.x && m.x <= rect.x + rect.width && y >= rect.y && y <= rect.y + rect.height;
}

const std::vector<GuiDraw>& draws() { return gui_draw_list(); }

}  // namespace eng::gui
