#pragma once
// The lens of a 3D camera: a vertical field of view over the screen's aspect,
// looking down its object's +z. It rides beside the orthographic Camera of
// engine/ui/camera.h on the same object.
#include <string>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/scene.h"

namespace eng {

class PerspectiveCamera : public Behaviour {
public:
    PerspectiveCamera() = default;
    PerspectiveCamera(const PerspectiveCamera&) = default;
    ENG_CLONEABLE(PerspectiveCamera)

    // Vertical, in degrees.
    float field_of_view = 60;
    // Nothing nearer than this is drawn.
    float near_clip_plane = 0.3f;

    // Renders the scene with another shader, chosen per object by the tag's
    // value; reset draws each object with its own again.
    void set_replacement_shader(Ref<Shader> shader, std::string tag) {
        replacement_shader_ = shader;
        replacement_tag_ = std::move(tag);
    }
    void reset_replacement_shader() {
        replacement_shader_ = nullptr;
        replacement_tag_.clear();
    }
    Shader* replacement_shader() const { return replacement_shader_.get(); }
    const std::string& replacement_tag() const { return replacement_tag_; }

    // The ray from the camera's position through a screen point (pixels, origin
    // bottom left).
    Ray screen_point_to_ray(Vec2 screen) const;
    // Where a world point lands on the screen (pixels, origin bottom left);
    // z is its depth along the view direction, negative behind the camera.
    Vec3 world_to_screen_point(Vec3 world) const;
    // The same over the screen size.
    Vec3 world_to_viewport_point(Vec3 world) const;

private:
    Ref<Shader> replacement_shader_;
    std::string replacement_tag_;
};

}  // namespace eng
