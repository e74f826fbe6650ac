#pragma once
// Battlefield gestures injected into a live BFGestureListener in the engine's
// order (a tap: down, up; a drag: down, drag begin, drag steps, up, drag end),
// so the listener's own rules decide what its subscribers hear. ScreenPointOf
// finds the screen point of a world point through a battle camera's lens, the
// inverse of its screen ray.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/view/BFGestureListener.h"
#include "engine/math.h"
#include "engine/perspective_camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui_events.h"

namespace testing_support {

inline eng::Vec2 ScreenPointOf(const eng::PerspectiveCamera& lens, eng::Vec3 world) {
    const eng::Transform& t = lens.transform();
    const eng::Vec3 local = t.rotation().inverse().rotate(world - t.position());
    EXPECT_GT(local.z, 0) << "the point is behind the camera";
    const float w = eng::Screen::width(), h = eng::Screen::height();
    const float half = std::tan(lens.field_of_view * 0.5f * 3.14159265f / 180.f);
    const float aspect = h > 0 ? w / h : 1;
    const float nx = local.x / local.z / (half * aspect), ny = local.y / local.z / half;
    return {(nx + 1) / 2 * w, (ny + 1) / 2 * h};
}

class GestureInjector {
public:
    explicit GestureInjector(std::shared_ptr<BattleLogic::BFGestureListener> listener) : _listener(std::move(listener)) {}

    void Down(eng::Vec2 at) { _listener->OnPointerDown(Data(at, at)); }
    void Up(eng::Vec2 at) { _listener->OnPointerUp(Data(at, _press)); }
    void Tap(eng::Vec2 at) {
        Down(at);
        Up(at);
    }
    // From `from` in even steps to `to`, the finger lifted at `to`.
    void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 3) {
        std::vector<eng::Vec2> path{from};
        for (int i = 1; i <= steps; ++i)
            path.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        DragPath(path);
    }
    // Pressed at the first point, one drag step to each later one, lifted at the last.
    void DragPath(const std::vector<eng::Vec2>& path) {
        if (path.empty()) return;
        const eng::Vec2 from = path.front();
        Down(from);
        _listener->OnBeginDrag(Data(from, from));
        for (size_t i = 1; i < path.size(); ++i) _listener->OnDrag(Data(path[i], from));
        Up(path.back());
        _listener->OnEndDrag(Data(path.back(), from));
    }

private:
    eng::PointerEventData* Data(eng::Vec2 at, eng::Vec2 press) {
        _press = press;
        auto data = std::make_unique<eng::PointerEventData>();
        data->position = at;
        data->press_position = press;
        _events.push_back(std::move(data));
        return _events.back().get();
    }

    std::shared_ptr<BattleLogic::BFGestureListener> _listener;
    eng::Vec2 _press{};
    std::vector<std::unique_ptr<eng::PointerEventData>> _events;
};

}  // namespace testing_support
