#pragma once
// Drives the pointer as a person would: clicks, drags and scrolls at screen
// points or on objects found by path ("Canvas/Panel/Button"), through the
// input snapshot, so every event goes the event system's whole way. Each step
// injects the input and runs one frame with the driver's frame runner.
#include <functional>
#include <string_view>

#include "engine/math.h"
#include "engine/scene.h"

namespace eng::ui {

class PointerDriver {
public:
    // Runs one frame; by default a frame of 1/45 s.
    using FrameRunner = std::function<void()>;
    PointerDriver();
    explicit PointerDriver(FrameRunner run_frame) : run_frame_(std::move(run_frame)) {}

    // Fingers instead of the mouse (finger 0).
    bool use_touch = false;

    // Press and release at the point (two frames).
    void click(Vec2 screen);
    // On the centre of the active object at `path`; false when it is not found.
    bool click(std::string_view path);
    void press(Vec2 screen);
    void move_to(Vec2 screen);
    void release();
    // Press at `from`, move in `steps` equal steps (a frame each), release at `to`.
    void drag(Vec2 from, Vec2 to, int steps = 5);
    bool drag(std::string_view from_path, Vec2 to, int steps = 5);
    // Moves the mouse to the point, then scrolls by `delta` (two frames).
    void scroll(Vec2 screen, Vec2 delta);
    bool scroll(std::string_view path, Vec2 delta);

    // The screen point of an object's centre; false when the path finds none.
    static bool locate(std::string_view path, Vec2& screen);

    Vec2 position() const { return pos_; }

private:
    void frame() { run_frame_(); }
    FrameRunner run_frame_;
    Vec2 pos_;
    bool down_ = false;
};

}  // namespace eng::ui
