#pragma once
// Small 2D and 3D geometry: a segment with side and height queries, and
// triangles with areas and barycentric coordinates. 32-bit float math.
#include "engine/math.h"

namespace ZRGeom {

class Segment2 {
public:
    Segment2(eng::Vec2 v0, eng::Vec2 v1);

    eng::Vec2 v0;
    eng::Vec2 v1;
    // v1 - v0 at length 1; zero when the two points are closer than 0.00001.
    eng::Vec2 direction;

    // Strictly on the +x side of the segment's line at v's height; for a
    // horizontal (or degenerate) segment, right of both end points.
    bool IsOnTheRight(eng::Vec2 v) const;
    // The point of the segment's line at height y (not limited to the
    // segment); v1 for a horizontal segment.
    eng::Vec2 PointAtY(float y) const;
};

class Triangle2 {
public:
    Triangle2(eng::Vec2 v0, eng::Vec2 v1, eng::Vec2 v2);

    eng::Vec2 v0;
    eng::Vec2 v1;
    eng::Vec2 v2;
    // Signed: positive for (0,0), (0,1), (1,0). Kept from construction.
    float area;

    float CalculateArea() const;
    // Weights of v0, v1 and v2 (they sum to 1; a point outside has a negative
    // one). A triangle whose stored area is 0 raises "degenerated triangle can
    // not calculate barycentric".
    eng::Vec3 CalculateBarycentric(eng::Vec2 v) const;
};

class Triangle3 {
public:
    Triangle3(eng::Vec3 v0, eng::Vec3 v1, eng::Vec3 v2);

    eng::Vec3 v0;
    eng::Vec3 v1;
    eng::Vec3 v2;
    float area;  // unsigned

    float CalculateArea() const;
    eng::Vec3 FromBarycentric(eng::Vec3 b) const;
};

}  // namespace ZRGeom
