#include "engine/physics.h"

#include <algorithm>
#include <cmath>

namespace eng {

Bounds CapsuleCollider::bounds() const {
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

Bounds BoxCollider::bounds() const {
    Vec3 lo{}, hi{};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                          center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        const Vec3 w = attached() ? transform().transform_point(corner) : corner;
        if (i == 0) lo = hi = w;
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return Bounds::from_min_max(lo, hi);
}

}  // namespace eng
