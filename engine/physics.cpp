#include "engine/physics.h"

#include <algorithm>
#include <cmath>

namespace eng {

CapsuleCollider::WorldBox CapsuleCollider::bounds() const {
    const int axis = std::clamp(direction, 0, 2);
    Vec3 scale = Vec3::one();
    Quat rotation{};
    Vec3 world_center = center;
    if (attached()) {
        scale = transform().lossy_scale();
        rotation = transform().rotation();
        world_center = transform().transform_point(center);
    }
    const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The radius follows the larger of the two scales across the axis.
    const float radius_scale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::fabs(radius) * radius_scale;
    float half[3] = {r, r, r};
    half[axis] = std::max(std::fabs(height) * 0.5f * s[axis], r);
    const Vec3 axes[3] = {rotation.rotate({1, 0, 0}), rotation.rotate({0, 1, 0}), rotation.rotate({0, 0, 1})};
    Vec3 extents{};
    for (int j = 0; j < 3; ++j) {
        extents.x += std::fabs(axes[j].x) * half[j];
        extents.y += std::fabs(axes[j].y) * half[j];
        extents.z += std::fabs(axes[j].z) * half[j];
    }
    return {world_center, extents};
}

}  // namespace eng
