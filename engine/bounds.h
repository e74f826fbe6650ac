#pragma once
// The one axis-aligned box of the engine: meshes, UI rectangles and colliders
// all measure with it.
#include "engine/math.h"

namespace eng {

// Centre and half sizes.
struct Bounds {
    Vec3 center{}, extents{};

    static Bounds from_size(Vec3 center, Vec3 size) { return {center, size * 0.5f}; }
    static Bounds from_min_max(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

    Vec3 size() const { return extents * 2.0f; }
    void set_size(Vec3 size) { extents = size * 0.5f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    // Edges included.
    bool contains(Vec3 p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace eng
