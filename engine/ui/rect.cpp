/*
 * Computes rectangles from anchors, pivot and size delta, and keeps each transform's x and y in
 * step with them. A setter goes through edit(), which reads the old placement, applies the change,
 * invalidates the cached rectangles by moving the structure epoch, writes the transform and then
 * passes the change down to the children. Reads go up the parent chain until they meet a cached
 * rectangle, a root canvas or a parent without one.
 */
#include "engine/ui/rect.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ui/canvas.h"

namespace eng {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Rect own_rect(Vec2 size, Vec2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

}  // namespace

Rect LayoutRect::parent_rect() const {
    if (!attached()) return {};
    SceneObject* parent = owner().parent();
    if (!parent) return {};
    if (const LayoutRect* pr = of(*parent)) return pr->rect();
    return {};
}

// A root canvas takes its size from its area and ignores its own anchors and size delta. The
// result is stored with the current epoch, so rect() reuses it until the epoch moves.
Rect LayoutRect::compute_rect() const {
    Rect r;
    auto* canvas = attached() ? owner().get<Canvas>() : nullptr;
    if (canvas && canvas->is_root()) r = own_rect(canvas->area(), pivot_);
    else r = rect_against(parent_rect());
    memo_.rect = r;
    memo_.epoch = SceneEpochs::structure;
    return r;
}

Rect LayoutRect::rect_against(const Rect& p) const {
    // With anchors 0 and 1 in a parent 200 wide, a size delta of -20 gives a width of 180; with
    // equal anchors the span is 0 and the size delta is the whole size.
    Vec2 span = mul(anchor_max_ - anchor_min_, p.size());
    return own_rect(span + size_delta_, pivot_);
}

// The point where the pivot lies when the anchored position is zero. For a parent from x -100 to
// 100, anchors 0.25 and 0.75 give -50 and 50, and pivot 0.5 puts the point at 0.
Vec2 LayoutRect::reference_point(const Rect& p) const {
    Vec2 a0 = p.min() + mul(anchor_min_, p.size());
    Vec2 a1 = p.min() + mul(anchor_max_, p.size());
    return a0 + mul(a1 - a0, pivot_);
}

Vec2 LayoutRect::anchored_position() const {
    if (!attached()) return {};
    Vec3 local = transform().local_position();
    Vec2 ref = reference_point(parent_rect());
    return {local.x - ref.x, local.y - ref.y};
}

void LayoutRect::place(Vec2 anchored, const Rect& parent) {
    Vec2 ref = reference_point(parent);
    Vec3 local = transform().local_position();
    Vec3 next{ref.x + anchored.x, ref.y + anchored.y, local.z};
    // Local z is carried over, and an unchanged position is not written to the transform.
    if (!(next == local)) transform().set_local_position(next);
}

void LayoutRect::set_anchored_position(Vec2 v) {
    if (attached()) place(v, parent_rect());
}

template <class F>
void LayoutRect::edit(F&& change) {
    if (!attached()) {
        Vec2 unused{};
        change(unused);
        SceneEpochs::touch_structure();
        return;
    }
    Vec2 anchored = anchored_position();
    Rect before = rect();
    change(anchored);
    SceneEpochs::touch_structure();
    place(anchored, parent_rect());
    layout_changed_externally(before);
}

void LayoutRect::set_anchor_min(Vec2 v) {
    edit([&](Vec2&) { anchor_min_ = v; });
}
void LayoutRect::set_anchor_max(Vec2 v) {
    edit([&](Vec2&) { anchor_max_ = v; });
}
void LayoutRect::set_pivot(Vec2 v) {
    edit([&](Vec2&) { pivot_ = v; });
}
void LayoutRect::set_size_delta(Vec2 v) {
    edit([&](Vec2&) { size_delta_ = v; });
}

void LayoutRect::set_size_with_current_anchors(Axis axis, float size) {
    const Rect parent = parent_rect();
    Vec2 d = size_delta_;
    // Solves the size formula for the delta: a size of 150 in a parent 200 wide with anchors 0 and
    // 1 needs -50.
    if (axis == Axis::Horizontal) d.x = size - parent.width * (anchor_max_.x - anchor_min_.x);
    else d.y = size - parent.height * (anchor_max_.y - anchor_min_.y);
    set_size_delta(d);
}

Vec2 LayoutRect::offset_min() const { return anchored_position() - mul(size_delta_, pivot_); }

Vec2 LayoutRect::offset_max() const { return anchored_position() + mul(size_delta_, Vec2{1 - pivot_.x, 1 - pivot_.y}); }

void LayoutRect::set_offset_min(Vec2 v) {
    // Measured before the edit, because offset_min() reads the fields the edit changes. With pivot
    // 0.5, moving the left offset by 10 takes 10 off the size delta and adds 5 to the anchored
    // position, so the right offset stays put.
    Vec2 shift = v - offset_min();
    edit([&](Vec2& anchored) {
        size_delta_ = size_delta_ - shift;
        anchored = anchored + mul(shift, Vec2{1 - pivot_.x, 1 - pivot_.y});
    });
}

void LayoutRect::set_offset_max(Vec2 v) {
    // The mirror case: the size grows by the shift and the pivot's share of it goes to the
    // position, which leaves offset_min unchanged.
    Vec2 shift = v - offset_max();
    edit([&](Vec2& anchored) {
        size_delta_ = size_delta_ + shift;
        anchored = anchored + mul(shift, pivot_);
    });
}

void LayoutRect::stretch_over_parent() {
    edit([&](Vec2& anchored) {
        anchor_min_ = {0, 0};
        anchor_max_ = {1, 1};
        size_delta_ = {0, 0};
        // Offsets 0 on both sides: the pivot sits at its anchor reference.
        anchored = {0, 0};
    });
}

void LayoutRect::layout_changed_externally(Rect old_rect) {
    // Ends the recursion too: a child whose size does not depend on its parent's keeps its
    // rectangle, so nothing below it needs placing again.
    if (!attached() || old_rect == rect()) return;
    // The children were placed against the old area: read their anchored
    // positions against it, then place them against the new one.
    std::vector<std::pair<LayoutRect*, Vec2>> kids;
    for (auto& child : owner().children()) {
        if (child->destroyed()) continue;
        if (LayoutRect* r = of(*child)) {
            Vec3 local = child->transform().local_position();
            Vec2 ref = r->reference_point(old_rect);
            kids.emplace_back(r, Vec2{local.x - ref.x, local.y - ref.y});
        }
    }
    Rect now = rect();
    for (auto& [r, anchored] : kids) {
        // Derived from the old parent area, because the child's rect() may already answer for the
        // new one.
        Rect child_old = r->rect_against(old_rect);
        r->place(anchored, now);
        r->layout_changed_externally(child_old);
    }
}

std::array<Vec3, 4> LayoutRect::local_corners() const {
    Rect r = rect();
    return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
            Vec3{r.x + r.width, r.y, 0}};
}

std::array<Vec3, 4> LayoutRect::world_corners() const {
    auto c = local_corners();
    if (attached())
        for (auto& v : c) v = transform().transform_point(v);
    return c;
}

namespace {
// Grows [lo, hi] by the rectangle's four corners seen from `space`.
void grow_corners(const Transform& space, const LayoutRect& r, Vec3& lo, Vec3& hi, bool& any) {
    for (const Vec3& w : r.world_corners()) {
        Vec3 p = space.inverse_transform_point(w);
        // The first corner seeds the box; growing from zeroed bounds would wrongly take in the
        // origin.
        if (!any) {
            lo = hi = p;
            any = true;
            continue;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

void grow_bounds(const Transform& root, const Transform& t, bool top, Vec3& lo, Vec3& hi, bool& any) {
    const SceneObject& obj = t.owner();
    // The root counts even when it is inactive itself, while an inactive descendant drops out with
    // everything below it. Objects without a rectangle are still walked through.
    if (!top && !obj.active_self()) return;
    if (const LayoutRect* r = obj.get<LayoutRect>()) grow_corners(root, *r, lo, hi, any);
    for (int i = 0; i < t.child_count(); ++i) grow_bounds(root, t.child(i), false, lo, hi, any);
}
}  // namespace

Bounds relative_bounds(const Transform& space, const LayoutRect& rect) {
    Vec3 lo, hi;
    bool any = false;
    grow_corners(space, rect, lo, hi, any);
    return Bounds::from_min_max(lo, hi);
}

Bounds relative_bounds(const Transform& root) {
    Vec3 lo, hi;
    bool any = false;
    grow_bounds(root, root, true, lo, hi, any);
    if (!any) return {};
    return Bounds::from_min_max(lo, hi);
}

}  // namespace eng
