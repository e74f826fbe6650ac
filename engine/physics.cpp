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

namespace {
// The entry distance of the ray into the box, or a negative value for a miss.
float enter_distance(const Ray& ray, const Bounds& box) {
    const Vec3 d = ray.direction.normalized();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float v[3] = {d.x, d.y, d.z};
    const Vec3 lo3 = box.min(), hi3 = box.max();
    const float lo[3] = {lo3.x, lo3.y, lo3.z}, hi[3] = {hi3.x, hi3.y, hi3.z};
    float t_in = 0, t_out = INFINITY;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(v[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return -1;
            continue;
        }
        float a = (lo[i] - o[i]) / v[i], b = (hi[i] - o[i]) / v[i];
        if (a > b) std::swap(a, b);
        t_in = std::max(t_in, a);
        t_out = std::min(t_out, b);
        if (t_in > t_out) return -1;
    }
    return t_in;
}
}  // namespace

bool raycast(const Ray& ray, RaycastHit& hit, int layer_mask) {
    bool found = false;
    for (Scene* scene : Scenes::loaded()) {
        for (const Ref<SceneObject>& root : scene->roots()) {
            if (!root) continue;
            for (BoxCollider* box : root->get_all_in_children<BoxCollider>()) {
                if (!box->enabled || !(layer_mask & (1 << box->owner().layer()))) continue;
                const float t = enter_distance(ray, box->bounds());
                if (t < 0 || (found && t >= hit.distance)) continue;
                found = true;
                hit.collider = box;
                hit.distance = t;
                hit.point = ray.origin + ray.direction.normalized() * t;
            }
        }
    }
    return found;
}

}  // namespace eng
