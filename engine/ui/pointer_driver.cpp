/*
 * Turns screen points and object paths into injected input, running one frame after each step so
 * the next step starts from a frame that has seen it. The path overloads resolve the object first
 * and hand its point to the point overloads, and clicks and drags are built from press, move and
 * release.
 */
#include "engine/ui/pointer_driver.h"

#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"

namespace eng::ui {

PointerDriver::PointerDriver() : run_frame_([] { eng::run_frame(1.0f / 45); }) {}

void PointerDriver::press(Vec2 screen) {
    pos_ = screen;
    down_ = true;
    if (use_touch) {
        input::touch_begin(0, screen);
    } else {
        input::mouse_move(screen);
        input::mouse_press(0);
    }
    frame();
}

void PointerDriver::move_to(Vec2 screen) {
    pos_ = screen;
    // With touch on but no finger down, the move goes to the mouse.
    if (use_touch && down_)
        input::touch_move(0, screen);
    else
        input::mouse_move(screen);
    frame();
}

void PointerDriver::release() {
    down_ = false;
    if (use_touch)
        input::touch_end(0);
    else
        input::mouse_release(0);
    frame();
}

void PointerDriver::click(Vec2 screen) {
    press(screen);
    release();
}

bool PointerDriver::locate(std::string_view path, Vec2& screen) {
    SceneObject* obj = Scenes::find(path);
    if (!obj) return false;
    // Written only on success, so a failed lookup leaves the caller's point as it was.
    screen = screen_point_of(*obj);
    return true;
}

bool PointerDriver::click(std::string_view path) {
    Vec2 p;
    if (!locate(path, p)) return false;
    click(p);
    return true;
}

void PointerDriver::drag(Vec2 from, Vec2 to, int steps) {
    press(from);
    // Keeps the division below from dividing by zero. Five steps from x 0 to x 100 visit 20, 40,
    // 60, 80 and 100, so the release happens at the end point.
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move_to(from + (to - from) * t);
    }
    release();
}

bool PointerDriver::drag(std::string_view from_path, Vec2 to, int steps) {
    Vec2 p;
    if (!locate(from_path, p)) return false;
    drag(p, to, steps);
    return true;
}

void PointerDriver::scroll(Vec2 screen, Vec2 delta) {
    pos_ = screen;
    input::mouse_move(screen);
    // The pointer gets a frame at the new point before the scroll is injected.
    frame();
    input::scroll(delta);
    frame();
}

bool PointerDriver::scroll(std::string_view path, Vec2 delta) {
    Vec2 p;
    if (!locate(path, p)) return false;
    scroll(p, delta);
    return true;
}

}  // namespace eng::ui
