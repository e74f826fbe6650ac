/*
 * Maps points between the screen, the world and a rectangle's local plane. A camera, or null for
 * an overlay, is first reduced to a scale and a centre, which the conversions then share. The
 * rectangle tests build on each other: screen to world, world to local, local against the edges. A
 * scale of 0 means no mapping exists, and the rectangle functions then return false.
 */
#include "engine/ui/camera.h"

#include "engine/ui/canvas.h"

namespace eng {
namespace {
// World units per screen pixel and the world point at the screen's centre.
void view_of(const Camera* camera, float& unit, Vec3& centre) {
    if (!camera) {
        unit = 1;
        centre = {};
        return;
    }
    // With orthographic_size 5 and a height of 1000, one pixel is 0.01 units, so 100 pixels right
    // of the centre is 1 unit right.
    unit = Screen::height() > 0 ? 2 * camera->orthographic_size / Screen::height() : 0;
    centre = camera->owner().transform().position();
}

Vec3 world_at(float unit, Vec3 centre, Vec2 screen) {
    return {centre.x + (screen.x - Screen::width() / 2) * unit, centre.y + (screen.y - Screen::height() / 2) * unit,
            centre.z};
}
}  // namespace

Vec3 Camera::world_to_screen_point(Vec3 world) const {
    float unit;
    Vec3 centre;
    view_of(this, unit, centre);
    // Guards the divisions below.
    if (unit == 0) return {};
    return {(world.x - centre.x) / unit + Screen::width() / 2, (world.y - centre.y) / unit + Screen::height() / 2,
            centre.z - world.z};
}

Camera::Viewport Camera::viewport() const {
    Viewport v;
    Vec3 centre;
    view_of(this, v.unit, centre);
    v.centre_x = centre.x, v.centre_y = centre.y, v.centre_z = centre.z;
    v.width = Screen::width(), v.height = Screen::height();
    return v;
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const { return viewport().point(world); }

Vec3 Camera::screen_to_world_point(Vec2 screen) const {
    float unit;
    Vec3 centre;
    view_of(this, unit, centre);
    return world_at(unit, centre, screen);
}

namespace ui {

bool screen_point_to_local_point_in_rectangle(const LayoutRect& rect, Vec2 screen, const Camera* camera, Vec2& local) {
    Vec3 world;
    if (!screen_point_to_world_point_in_rectangle(rect, screen, camera, world)) return false;
    Vec3 p = rect.owner().transform().inverse_transform_point(world);
    local = {p.x, p.y};
    return true;
}

bool screen_point_to_world_point_in_rectangle(const LayoutRect& rect, Vec2 screen, const Camera* camera, Vec3& world) {
    float unit;
    Vec3 centre;
    view_of(camera, unit, centre);
    if (unit == 0) return false;
    world = world_at(unit, centre, screen);
    // Depth does not change x and y in an orthographic view, so moving the point to the
    // rectangle's depth only takes a new z.
    world.z = rect.owner().transform().position().z;
    return true;
}

bool rectangle_contains_screen_point(const LayoutRect& rect, Vec2 screen, const Camera* camera) {
    Vec2 p;
    if (!screen_point_to_local_point_in_rectangle(rect, screen, camera, p)) return false;
    // The point is already in local space, so the object's own transform needs no further handling
    // here.
    Rect r = rect.rect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace ui
}  // namespace eng
