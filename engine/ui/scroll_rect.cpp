/*
 * Moves a content rectangle inside a view in answer to drags and the wheel, by changing the
 * content's anchored position. Distances to the edges are measured afresh from the two rectangles
 * in the view's local space, so no scroll offset is stored. Each late update first lets an elastic
 * content spring back, then compares its position with the last one seen and raises the change
 * event, whichever path moved it.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_math.h"

namespace eng {

bool ScrollRect::handles(EventTriggerType kind) const {
    using K = EventTriggerType;
    return kind == K::InitializePotentialDrag || kind == K::BeginDrag || kind == K::Drag || kind == K::EndDrag ||
           kind == K::Scroll;
}

void ScrollRect::on_pointer_event(EventTriggerType kind, PointerEventData& data) {
    using K = EventTriggerType;
    if (!is_active_and_enabled() || data.button != PointerEventData::InputButton::Left) return;
    switch (kind) {
        case K::InitializePotentialDrag: stop_movement(); break;
        case K::BeginDrag:
            dragging_ = true;
            // An elastic drag is worked out from this start plus the summed steps, so both are
            // reset together.
            if (LayoutRect* r = content_rect()) drag_start_ = r->anchored_position();
            drag_moved_ = {};
            break;
        case K::Drag:
            // A scale of 0 makes move_content() divide by the canvas scale, as the delta is in
            // screen pixels.
            if (dragging_) move_content(data.delta, 0);
            break;
        case K::EndDrag: dragging_ = false; break;
        case K::Scroll:
            // In canvas units; wheel up shows what lies above, so the content moves down.
            move_content({data.scroll_delta.x * scroll_sensitivity, -data.scroll_delta.y * scroll_sensitivity}, 1);
            break;
        default: break;
    }
}

bool ScrollRect::is_active() const { return UIBehaviour::is_active() && !content.is_none(); }

LayoutRect* ScrollRect::content_rect() const { return content ? LayoutRect::of(*content) : nullptr; }

// False when the content or the view has no rectangle, and `out` is then left unfilled. The scroll
// rect's own object serves as the view when no viewport is set.
bool ScrollRect::bounds(Bounds& out) const {
    LayoutRect* c = content_rect();
    SceneObject* view_obj = viewport ? viewport.get() : &owner();
    LayoutRect* v = LayoutRect::of(*view_obj);
    if (!c || !v) return false;
    // Both in the view's local space.
    Rect vr = v->rect();
    auto corners = c->world_corners();
    Vec3 lo = view_obj->transform().inverse_transform_point(corners[0]);
    Vec3 hi = view_obj->transform().inverse_transform_point(corners[2]);
    out.view_min = vr.min();
    out.view_size = vr.size();
    // Opposite corners can swap order in the view's space, for instance under a negative scale,
    // hence the minimum and the absolute difference.
    out.content_min = {std::min(lo.x, hi.x), std::min(lo.y, hi.y)};
    out.content_size = {std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    return true;
}

Vec2 ScrollRect::normalized_position() const {
    Bounds b;
    if (!bounds(b)) return {};
    auto axis = [](float view_min, float view_size, float content_min, float content_size) {
        float room = content_size - view_size;
        // Without room to scroll there is no fraction to compute, so the answer is one end or the
        // other. Otherwise a content 300 long starting at -50 in a view 100 long from 0 gives 50 /
        // 200 = 0.25.
        if (room <= 0) return view_min > content_min ? 1.0f : 0.0f;
        return (view_min - content_min) / room;
    };
    return {axis(b.view_min.x, b.view_size.x, b.content_min.x, b.content_size.x),
            axis(b.view_min.y, b.view_size.y, b.content_min.y, b.content_size.y)};
}

void ScrollRect::set_axis_normalized(int axis, float value) {
    Bounds b;
    LayoutRect* c = content_rect();
    if (!c || !bounds(b)) return;
    float view_min = axis ? b.view_min.y : b.view_min.x;
    float view_size = axis ? b.view_size.y : b.view_size.x;
    float content_min = axis ? b.content_min.y : b.content_min.x;
    float content_size = axis ? b.content_size.y : b.content_size.x;
    // The inverse of the reading above: 0.25 with 200 units of room puts the content's minimum at
    // -50. The value is not clamped, so one outside 0..1 places the content past an edge.
    float wanted_min = view_min - value * (content_size - view_size);
    Vec2 p = c->anchored_position();
    (axis ? p.y : p.x) += wanted_min - content_min;
    c->set_anchored_position(p);
}

void ScrollRect::set_normalized_position(Vec2 p) {
    set_axis_normalized(0, p.x);
    set_axis_normalized(1, p.y);
}
void ScrollRect::set_horizontal_normalized_position(float x) { set_axis_normalized(0, x); }
void ScrollRect::set_vertical_normalized_position(float y) { set_axis_normalized(1, y); }

// The signed move that would bring the content back to its limits, zero on an axis that is in
// range or not scrollable. For a view from 0 to 100, a content from 20 to 320 gives -20, and one
// from -250 to 50 gives 50.
Vec2 ScrollRect::edge_offset() const {
    Bounds b;
    Vec2 fix{};
    if (!bounds(b)) return fix;
    // A content shorter than the view rests at its start: the left, or the top.
    auto clamp_axis = [](float view_min, float view_size, float content_min, float content_size, bool at_max) {
        float view_max = view_min + view_size, content_max = content_min + content_size;
        if (content_size <= view_size) return at_max ? view_max - content_max : view_min - content_min;
        if (content_min > view_min) return view_min - content_min;
        if (content_max < view_max) return view_max - content_max;
        return 0.0f;
    };
    if (horizontal) fix.x = clamp_axis(b.view_min.x, b.view_size.x, b.content_min.x, b.content_size.x, false);
    if (vertical) fix.y = clamp_axis(b.view_min.y, b.view_size.y, b.content_min.y, b.content_size.y, true);
    return fix;
}

void ScrollRect::move_content(Vec2 delta, float scale) {
    LayoutRect* r = content_rect();
    if (!r) return;
    if (scale <= 0) {
        Canvas* canvas = owner().get_in_parent<Canvas>();
        scale = canvas ? canvas->scale_factor() : 1;
        if (scale <= 0) scale = 1;
    }
    // At a canvas scale of 2, a drag of 30 pixels moves the content 15 units; a locked axis gets
    // no step.
    Vec2 step{horizontal ? delta.x / scale : 0, vertical ? delta.y / scale : 0};
    if (dragging_ && movement_type == MovementType::Elastic) {
        drag_elastic(step);
    } else {
        Vec2 p = r->anchored_position() + step;
        // The unclamped position has to be applied first, because edge_offset() measures the
        // content where it currently stands.
        r->set_anchored_position(p);
        if (movement_type == MovementType::Clamped) {
            Vec2 fix = edge_offset();
            if (fix.x != 0 || fix.y != 0) r->set_anchored_position(p + fix);
        }
    }
    float dt = Time::unscaled_delta_time();
    // Taken from the requested step, before any clamping or resistance. A zero frame time would
    // divide by zero and leaves the old velocity.
    if (dragging_ && dt > 0) velocity = step * (1 / dt);
}

// Starts from the full, unresisted pull each time. Adding steps to the position on screen would
// apply the resistance again to a pull already shortened by it.
void ScrollRect::drag_elastic(Vec2 step) {
    LayoutRect* r = content_rect();
    Bounds b;
    if (!r || !bounds(b)) return;
    drag_moved_ = drag_moved_ + step;
    Vec2 p = drag_start_ + drag_moved_;
    r->set_anchored_position(p);
    Vec2 fix = edge_offset();
    if (fix.x == 0 && fix.y == 0) return;
    // Replaces the raw overshoot with the resisted one. Pulled 20 past the left edge of a view 100
    // long, fix.x is -20 and rubber_delta() about -9.9, so the content moves back by about 10.1
    // and shows 9.9 past the edge.
    if (fix.x != 0) p.x += fix.x - rubber_delta(fix.x, b.view_size.x);
    if (fix.y != 0) p.y += fix.y - rubber_delta(fix.y, b.view_size.y);
    r->set_anchored_position(p);
}

// Needs a content rectangle, which late_update() checks beforehand. Each axis keeps its own spring
// velocity between frames and drops it once in range, so the next return starts from rest.
void ScrollRect::spring_back() {
    LayoutRect* r = content_rect();
    Vec2 fix = edge_offset();
    float dt = Time::unscaled_delta_time();
    Vec2 p = r->anchored_position(), to = p;
    if (fix.x != 0)
        to.x = smooth_damp(p.x, p.x + fix.x, spring_velocity_.x, elasticity, dt);
    else
        spring_velocity_.x = 0;
    if (fix.y != 0)
        to.y = smooth_damp(p.y, p.y + fix.y, spring_velocity_.y, elasticity, dt);
    else
        spring_velocity_.y = 0;
    if (to != p) r->set_anchored_position(to);
}

void ScrollRect::late_update() {
    LayoutRect* r = content_rect();
    if (!r) return;
    // Runs before the comparison below, so the reported position already includes this frame's
    // spring step.
    if (!dragging_ && movement_type == MovementType::Elastic) spring_back();
    Vec2 p = r->anchored_position();
    if (seen_ && p == last_position_) return;
    bool first = !seen_;
    seen_ = true;
    last_position_ = p;
    // The first position seen only sets the baseline and raises no event.
    if (!first) on_value_changed.invoke(normalized_position());
}

}  // namespace eng
