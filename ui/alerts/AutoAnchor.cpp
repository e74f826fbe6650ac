/*
 * Places a tip beside an anchor: both are measured in the canvas's space, the tip's centre is set
 * from their half-sizes, and the result is measured against the screen in the panel's space. If
 * the tip would have to move back towards its anchor, the next side is tried and measured again,
 * and the shift left over at the end is applied. The arithmetic relies on canvas and panel sharing
 * origin and scale, with the origin at the screen's centre and the tip's anchored position counted
 * from there to its own centre.
 */
#include "ui/alerts/AutoAnchor.h"

#include "engine/ui/canvas.h"
#include "ui/core/UIRoot.h"

namespace {

// The UI root's screen-space canvas object and default panel; null before the root exists.
eng::Transform* canvas_space() {
    auto ctrl = UIRootCtrl::inst();
    return ctrl && ctrl->defaultScreenSpaceCanvas ? &ctrl->defaultScreenSpaceCanvas->transform() : nullptr;
}

eng::Transform* panel_space() {
    auto ctrl = UIRootCtrl::inst();
    return ctrl && ctrl->defaultPanel ? &ctrl->defaultPanel->transform() : nullptr;
}

eng::Bounds bounds_in(eng::Transform* space, const eng::LayoutRect& rect) {
    // Placement without a UI root ends in this exception, while ScreenRect accepts a missing
    // canvas and keeps a factor of 1.
    if (!space) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    return eng::relative_bounds(*space, rect);
}

void add_to_anchored(eng::LayoutRect& rect, eng::Vec2 shift) { rect.set_anchored_position(rect.anchored_position() + shift); }

// The side tried after `side` failed at depth `deep`.
UGUISide next_side(UGUISide side, int deep) {
    using S = UGUISide;
    // With the depth counted up between calls, Bottom leads to Top, Left, Right; Top to Bottom,
    // Left, Right; Left to Right, Top, Bottom; and Right to Left, Top, Bottom. No side comes up
    // twice in a run from depth 0.
    switch (side) {
        case S::Bottom: return deep == 1 ? S::Left : S::Top;
        case S::Top: return deep == 0 || deep == 2 ? S::Bottom : (deep == 1 ? S::Left : S::Top);
        case S::Left: return deep == 0 || deep == 2 ? S::Right : S::Top;
        case S::Right: return deep == 0 || deep == 2 ? S::Left : S::Top;
        default: return S::Top;
    }
}

void place_on_side(eng::LayoutRect& anchor, eng::LayoutRect& tip, UGUISide side) {
    eng::Transform* space = canvas_space();
    eng::Bounds a = bounds_in(space, anchor);
    eng::Bounds t = bounds_in(space, tip);
    eng::Vec2 offset = AutoAnchor::GetBoundsOffset(a, t, side);
    // The position is set outright from the anchor's centre, so trying several sides in turn does
    // not add up their offsets.
    tip.set_anchored_position({a.center.x + offset.x, a.center.y + offset.y});
}

}  // namespace

eng::Vec4 AutoAnchor::ScreenRect() {
    float w = eng::Screen::width();
    float h = eng::Screen::height();
    float g = 1;
    eng::Transform* space = canvas_space();
    eng::CanvasScaler* scaler = space ? space->owner().get<eng::CanvasScaler>() : nullptr;
    if (scaler) {
        // A 960 by 540 screen with a reference width of 1920 gives a factor of 2 and a rectangle
        // from -960, -540 to 960, 540. Only a match value of exactly 1 scales by height.
        if (scaler->match_width_or_height != 1) g = w > 0 ? scaler->reference_resolution.x / w : 1;
        else g = h > 0 ? scaler->reference_resolution.y / h : 1;
    }
    return {-w * g / 2, -h * g / 2, w * g / 2, h * g / 2};
}

eng::Vec2 AutoAnchor::FitShift(const eng::Bounds& box) {
    eng::Vec4 s = ScreenRect();
    eng::Vec2 shift;
    const eng::Vec3& c = box.center;
    eng::Vec3 e = box.extents;
    // With the left edge of the screen at -960, a box centred at -900 with half-width 100 starts
    // at -1000 and gets a shift of 40. A box wider than the screen is aligned at its left edge and
    // runs over on the right.
    if (c.x - e.x < s.x) shift.x = s.x - (c.x - e.x);
    else if (c.x + e.x > s.z) shift.x = s.z - (c.x + e.x);
    if (c.y - e.y < s.y) shift.y = s.y - (c.y - e.y);
    else if (c.y + e.y > s.w) shift.y = s.w - (c.y + e.y);
    return shift;
}

eng::Vec2 AutoAnchor::GetBoundsOffset(const eng::Bounds& parentBounds, const eng::Bounds& childBounds, UGUISide side) {
    eng::Vec3 p = parentBounds.extents;
    eng::Vec3 c = childBounds.extents;
    // Two boxes just touch when their centres are the sum of their half-sizes apart: an anchor 40
    // high and a tip 60 high need 20 + 30 = 50. Left and Right use no gap.
    float x = c.x + p.x;
    float y = c.y + p.y + spaceY;
    switch (side) {
        case UGUISide::Bottom: return {0, -y};
        case UGUISide::BottomLeft: return {-x, -y};
        case UGUISide::BottomRight: return {x, -y};
        case UGUISide::Left: return {-x, 0};
        case UGUISide::Right: return {x, 0};
        case UGUISide::Top: return {0, y};
        case UGUISide::TopLeft: return {-x, y};
        case UGUISide::TopRight: return {x, y};
    }
    return {0, 0};
}

void AutoAnchor::SetAutoAnchor(eng::LayoutRect* anchorParent, eng::LayoutRect* anchorChildren, UGUISide relativeLocation) {
    if (!anchorParent || !anchorChildren || anchorParent == anchorChildren) return;
    place_on_side(*anchorParent, *anchorChildren, relativeLocation);
    SetOppositeIfAdjustFail(*anchorParent, *anchorChildren, relativeLocation, 0);
}

void AutoAnchor::SetOppositeIfAdjustFail(eng::LayoutRect& anchorParent, eng::LayoutRect& anchorChildren,
                                         UGUISide orignalSide, int deep) {
    // Iterative: the depth is bounded at 3, so this visits at most four sides.
    UGUISide side = orignalSide;
    for (;; ++deep) {
        eng::Vec2 shift = FitShift(bounds_in(panel_space(), anchorChildren));
        // Only a shift back towards the anchor counts as failure. A tip on top that merely sticks
        // out sideways keeps its side and is shifted, and corner sides match none of these cases.
        bool fails = (side == UGUISide::Bottom && shift.y > 0) || (side == UGUISide::Top && shift.y < 0) ||
                     (side == UGUISide::Left && shift.x > 0) || (side == UGUISide::Right && shift.x < 0);
        // At depth 3 the shift is applied even if it moves the tip over its anchor, which ends the
        // loop when no side has room.
        if (deep >= 3 || !fails) {
            add_to_anchored(anchorChildren, shift);
            return;
        }
        side = next_side(side, deep);
        place_on_side(anchorParent, anchorChildren, side);
    }
}

eng::Vec3 AutoAnchor::GetAutoAnchoredPos(eng::LayoutRect* anchorParent, eng::LayoutRect* anchorChildren,
                                         UGUISide relativeLocation) {
    // The zero vector returned here looks the same as a real position at the origin, so callers
    // should check their pointers first.
    if (!anchorParent || !anchorChildren || anchorParent == anchorChildren) return {};
    eng::Transform* space = canvas_space();
    eng::Bounds a = bounds_in(space, *anchorParent);
    eng::Bounds t = bounds_in(space, *anchorChildren);
    eng::Vec2 offset = GetBoundsOffset(a, t, relativeLocation);
    eng::Bounds inPanel = bounds_in(panel_space(), *anchorChildren);
    // The tip has not moved, so its future box is put together from the computed centre and its
    // present half-sizes.
    eng::Bounds placed{{a.center.x + offset.x, a.center.y + offset.y, a.center.z}, inPanel.extents};
    eng::Vec2 shift = FitShift(placed);
    return {a.center.x + offset.x + shift.x, a.center.y + offset.y + shift.y, a.center.z};
}

void AutoAnchor::AdjustPosInCanvas(eng::LayoutRect& target) {
    add_to_anchored(target, FitShift(bounds_in(panel_space(), target)));
}
