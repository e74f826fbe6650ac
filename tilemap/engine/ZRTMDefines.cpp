/*
 * Small helpers for eight-way orientations, overlap tests and placing a UI object at its parent's
 * origin. The orientation arithmetic relies on the enum numbering the directions 0 to 7 around the
 * circle. The rectangle test runs the interval test on each axis and passes on its result codes.
 */
#include "tilemap/engine/ZRTMDefines.h"

#include "engine/layers.h"

using ZRTM::Orientation;

int ZRTMDefines::tileMapLayer() { return eng::layers::name_to_layer(tileMapLayerName); }

bool ZRTMDefines::IsDiagonalOrientation(Orientation orientation) {
    switch (orientation) {
        case Orientation::NorthWest:
        case Orientation::SouthWest:
        case Orientation::SouthEast:
        case Orientation::NorthEast:
            return true;
        default:
            return false;
    }
}

Orientation ZRTMDefines::OppositeOrientation(Orientation origin) {
    const int o = static_cast<int>(origin);
    // A value outside the eight directions comes back unchanged.
    if (o < 0 || o > 7) return origin;
    return static_cast<Orientation>((o + 4) % 8);
}

Orientation ZRTMDefines::DirToOrientation(eng::Vec3 dir, bool is2D) {
    const float x = dir.x;
    const float v = is2D ? dir.y : dir.z;
    // Only an exact zero counts as straight: (0.01, 1) is already NorthEast. A zero vector falls
    // through to West.
    if (v > 0) return x == 0 ? Orientation::North : x > 0 ? Orientation::NorthEast : Orientation::NorthWest;
    if (v < 0) return x == 0 ? Orientation::South : x > 0 ? Orientation::SouthEast : Orientation::SouthWest;
    return x > 0 ? Orientation::East : Orientation::West;
}

// Gives -1 for ranges apart, 1 when a covers b, 2 when a starts after b and ends no later, and 0
// for other overlaps. Touching ends overlap: 0 to 10 against 10 to 20 gives 0.
int ZRTMUtils::LinearIntersect(float aMin, float aMax, float bMin, float bMax) {
    if (aMin <= bMin) {
        if (aMax < bMin) return -1;
        return aMax >= bMax ? 1 : 0;
    }
    if (bMax < aMin) return -1;
    if (aMax <= bMax) return 2;
    if (bMax < bMin) return -1;
    return 0;
}

int ZRTMUtils::RectIntersect(const eng::Rect& r1, const eng::Rect& r2) {
    const int a = LinearIntersect(r1.x, r1.x + r1.width, r2.x, r2.x + r2.width);
    if (a == -1) return -1;
    const int b = LinearIntersect(r1.y, r1.y + r1.height, r2.y, r2.y + r2.height);
    if (b == -1) return -1;
    // One rectangle covers the other only if it does so on both axes; a cross, with 1 on one axis
    // and 2 on the other, gives 0.
    if (a == 1 && b == 1) return 1;
    if (a == 2 && b == 2) return 2;
    return 0;
}

Orientation ZRTMUtils::MapEightDirectionsToFive(Orientation orientation, bool& flipX) {
    const int o = static_cast<int>(orientation);
    if (o < 5) {
        flipX = false;
        return orientation;
    }
    flipX = true;
    // Directions 5, 6 and 7 borrow the pictures of 3, 2 and 1, mirrored, so five drawn directions
    // serve for eight.
    return static_cast<Orientation>(8 - o);
}

eng::LayoutRect& ZRTMUtils::PlaceAtOrigin(eng::SceneObject& obj) {
    auto& rect = obj.require<eng::LayoutRect>();
    // With pivot and anchors at zero, the local position is the rectangle's lower-left corner.
    rect.set_pivot({0, 0});
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({0, 0});
    auto& t = obj.transform();
    t.set_local_position({});
    t.set_local_scale(eng::Vec3::one());
    t.set_local_rotation(eng::Quat::identity());
    return rect;
}
