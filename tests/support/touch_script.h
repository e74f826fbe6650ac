#pragma once
// Two fingers (ids 0 and 1) through the input snapshot, one frame per step,
// so the event system and per-frame touch readers see them as a device gives
// them: Began, then Moved in every frame a finger moved, then Ended.
#include <functional>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/runtime.h"

namespace testing_support {

struct TwoFingerScript {
    // Runs one frame; by default a frame of 1/45 s.
    std::function<void()> frame = [] { eng::run_frame(1.0f / 45); };

    void down(eng::Vec2 a, eng::Vec2 b) {
        eng::input::touch_begin(0, a);
        eng::input::touch_begin(1, b);
        frame();
    }
    void move(eng::Vec2 a, eng::Vec2 b) {
        eng::input::touch_move(0, a);
        eng::input::touch_move(1, b);
        frame();
    }
    // Both fingers `spread` apart on a horizontal line through `centre`.
    void spread(eng::Vec2 centre, float spread, bool first = false) {
        const eng::Vec2 a{centre.x - spread / 2, centre.y};
        const eng::Vec2 b{centre.x + spread / 2, centre.y};
        if (first) down(a, b);
        else move(a, b);
    }
    void up() {
        eng::input::touch_end(0);
        eng::input::touch_end(1);
        frame();
    }
};

}  // namespace testing_support
