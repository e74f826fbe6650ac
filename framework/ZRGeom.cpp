#include "framework/ZRGeom.h"

#include <cmath>

#include "engine/error.h"

namespace ZRGeom {

namespace {
float SignedArea(eng::Vec2 v0, eng::Vec2 v1, eng::Vec2 v2) {
    return ((v0.y - v2.y) * (v1.x - v2.x) + (v1.y - v2.y) * (v2.x - v0.x)) * 0.5f;
}

eng::Vec3 Cross(eng::Vec3 a, eng::Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
}  // namespace

// ------------------------------------------------------------------ Segment2

Segment2::Segment2(eng::Vec2 v0_, eng::Vec2 v1_) : v0(v0_), v1(v1_) {
    eng::Vec2 d = v1 - v0;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    direction = length < 0.00001f ? eng::Vec2{} : eng::Vec2{d.x / length, d.y / length};
}

bool Segment2::IsOnTheRight(eng::Vec2 v) const {
    if (direction.y != 0) return v.x > v0.x + direction.x * ((v.y - v0.y) / direction.y);
    return v.x > v0.x && v.x > v1.x;
}

eng::Vec2 Segment2::PointAtY(float y) const {
    if (direction.y == 0) return v1;
    return v0 + direction * ((y - v0.y) / direction.y);
}

// ------------------------------------------------------------------ Triangle2

Triangle2::Triangle2(eng::Vec2 v0_, eng::Vec2 v1_, eng::Vec2 v2_)
    : v0(v0_), v1(v1_), v2(v2_), area(SignedArea(v0_, v1_, v2_)) {}

float Triangle2::CalculateArea() const { return SignedArea(v0, v1, v2); }

eng::Vec3 Triangle2::CalculateBarycentric(eng::Vec2 v) const {
    if (area == 0) throw eng::Exception("Exception", "degenerated triangle can not calculate barycentric");
    return {SignedArea(v, v1, v2) / area, SignedArea(v, v2, v0) / area, SignedArea(v, v0, v1) / area};
}

// ------------------------------------------------------------------ Triangle3

Triangle3::Triangle3(eng::Vec3 v0_, eng::Vec3 v1_, eng::Vec3 v2_) : v0(v0_), v1(v1_), v2(v2_), area(0) {
    area = CalculateArea();
}

float Triangle3::CalculateArea() const { return Cross(v2 - v1, v0 - v2).magnitude() * 0.5f; }

eng::Vec3 Triangle3::FromBarycentric(eng::Vec3 b) const { return v0 * b.x + v1 * b.y + v2 * b.z; }

}  // namespace ZRGeom
