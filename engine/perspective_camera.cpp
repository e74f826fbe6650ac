#include "engine/perspective_camera.h"

#include <cmath>

#include "engine/ui/canvas.h"

namespace eng {

Ray PerspectiveCamera::screen_point_to_ray(Vec2 screen) const {
    const float w = Screen::width(), h = Screen::height();
    const float nx = w > 0 ? screen.x / w * 2 - 1 : 0;
    const float ny = h > 0 ? screen.y / h * 2 - 1 : 0;
    const float half = std::tan(field_of_view * 0.5f * 3.14159265f / 180.f);
    const float aspect = h > 0 ? w / h : 1;
    const Vec3 local{nx * half * aspect, ny * half, 1};
    return {transform().position(), transform().rotation().rotate(local).normalized()};
}

}  // namespace eng
