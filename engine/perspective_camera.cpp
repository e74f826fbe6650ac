/*
 * Converts between screen pixels and world space for a view along local +z, with the vertical
 * angle fixed and the width following the aspect.
 */
#include "engine/perspective_camera.h"

#include <cmath>

#include "engine/ui/canvas.h"

namespace eng {

Ray PerspectiveCamera::screen_point_to_ray(Vec2 screen) const {
    const float w = Screen::width(), h = Screen::height();
    const float nx = w > 0 ? screen.x / w * 2 - 1 : 0;
    const float ny = h > 0 ? screen.y / h * 2 - 1 : 0;
    // Half the view's height at depth 1: 60 degrees gives tan(30) = 0.577, so the top-right corner
    // of a 1920x1080 screen maps to local (1.026, 0.577, 1).
    const float half = std::tan(field_of_view * 0.5f * 3.14159265f / 180.f);
    const float aspect = h > 0 ? w / h : 1;
    const Vec3 local{nx * half * aspect, ny * half, 1};
    return {transform().position(), transform().rotation().rotate(local).normalized()};
}

Vec3 PerspectiveCamera::world_to_viewport_point(Vec3 world) const {
    const Vec3 local = transform().rotation().inverse().rotate(world - transform().position());
    const float half = std::tan(field_of_view * 0.5f * 3.14159265f / 180.f);
    const float w = Screen::width(), h = Screen::height();
    const float aspect = h > 0 ? w / h : 1;
    // A point in the camera's own plane has no projection, so it reports the centre at depth 0.
    if (local.z == 0 || half == 0) return {0.5f, 0.5f, 0};
    const float nx = local.x / (local.z * half * aspect);
    const float ny = local.y / (local.z * half);
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, local.z};
}

Vec3 PerspectiveCamera::world_to_screen_point(Vec3 world) const {
    const Vec3 v = world_to_viewport_point(world);
    return {v.x * Screen::width(), v.y * Screen::height(), v.z};
}

}  // namespace eng
