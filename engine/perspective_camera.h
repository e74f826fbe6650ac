#pragma once
// The lens of a 3D camera: a vertical field of view over the screen's aspect,
// looking down its object's +z. It rides beside the orthographic Camera of
// engine/ui/camera.h on the same object.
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

    // The ray from the camera's position through a screen point (pixels, origin
    // bottom left).
    Ray screen_point_to_ray(Vec2 screen) const;
};

}  // namespace eng
