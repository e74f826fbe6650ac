#pragma once
// Placement of one UI rectangle (a tip) next to another (its anchor) on one of
// eight sides. When the tip leaves the screen on its side it is tried on the
// other sides in a fixed order, and the last side tried is only shifted into
// the screen; corner sides are never flipped, only shifted.
#include "engine/math.h"
#include "engine/ui/rect.h"

enum class UGUISide { Bottom = 0, BottomLeft = 1, BottomRight = 2, Left = 3, Right = 4, Top = 5, TopLeft = 6, TopRight = 7 };

class AutoAnchor {
public:
    AutoAnchor() = delete;

    // The vertical gap between anchor and tip on the upper and lower sides.
    static inline float spaceY = 0;

    static void SetAutoAnchor(eng::LayoutRect* anchorParent, eng::LayoutRect* anchorChildren, UGUISide relativeLocation);
    // Where the side placement and the shift into the screen would put the
    // tip, without moving anything and without trying other sides.
    static eng::Vec3 GetAutoAnchoredPos(eng::LayoutRect* anchorParent, eng::LayoutRect* anchorChildren,
                                        UGUISide relativeLocation);
    // From the extents (half-sizes) of both boxes.
    static eng::Vec2 GetBoundsOffset(const eng::Bounds& parentBounds, const eng::Bounds& childBounds, UGUISide side);
    static void SetOppositeIfAdjustFail(eng::LayoutRect& anchorParent, eng::LayoutRect& anchorChildren,
                                        UGUISide orignalSide, int deep);
    static void AdjustPosInCanvas(eng::LayoutRect& target);

    // The screen in the screen-space canvas's units: left, bottom, right, top.
    static eng::Vec4 ScreenRect();
    // How far a box must move to lie inside the screen (left and bottom first).
    static eng::Vec2 FitShift(const eng::Bounds& box);
};
