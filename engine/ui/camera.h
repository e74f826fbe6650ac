#pragma once
// Orthographic cameras and the screen <-> rectangle conversions of the UI.
// A camera looks down -z from its object's position; the screen's height spans
// 2 x orthographic_size world units. Without a camera (an overlay canvas) the
// screen's centre is the world origin and one pixel is one world unit.
#include "engine/math.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"

namespace eng {

class Camera : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera&) = default;
    ENG_CLONEABLE(Camera)

    float orthographic_size = 5;
    // Draws into this texture instead of the screen when set.
    Ref<RenderTexture> target_texture;

    Vec3 world_to_screen_point(Vec3 world) const;
    // The screen point over the screen's size (0 to 1 across the screen), and
    // as z the signed distance along the view direction (negative behind).
    Vec3 world_to_viewport_point(Vec3 world) const;
    // The numbers of world_to_viewport_point taken once, for a pass that
    // projects many points while neither the camera nor the screen changes.
    struct Viewport {
        float unit = 0, centre_x = 0, centre_y = 0, centre_z = 0, width = 0, height = 0;
        Vec3 point(Vec3 world) const {
            if (unit == 0) return {};
            const float sx = (world.x - centre_x) / unit + width / 2, sy = (world.y - centre_y) / unit + height / 2;
            return {width > 0 ? sx / width : 0, height > 0 ? sy / height : 0, centre_z - world.z};
        }
    };
    Viewport viewport() const;
    // The world point under a screen point, at the camera's own depth.
    Vec3 screen_to_world_point(Vec2 screen) const;
};

namespace ui {

// The screen point as a point of `rect`'s local plane, seen through `camera`
// (null: overlay). False when it cannot be mapped.
bool screen_point_to_local_point_in_rectangle(const LayoutRect& rect, Vec2 screen, const Camera* camera, Vec2& local);
// The screen point as a world point on `rect`'s plane, seen through `camera`
// (null: overlay). False when it cannot be mapped.
bool screen_point_to_world_point_in_rectangle(const LayoutRect& rect, Vec2 screen, const Camera* camera, Vec3& world);
// Whether the screen point lies inside `rect` (edges included).
bool rectangle_contains_screen_point(const LayoutRect& rect, Vec2 screen, const Camera* camera);

}  // namespace ui
}  // namespace eng
