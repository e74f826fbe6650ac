/*
 * Moves a content rectangle inside a view rectangle in answer to drags, the wheel, scroll bars and
 * leftover speed. The pointer handlers and the position setters move the content at once;
 * LateUpdate then springs or coasts it, and reports any change since the last recorded state to
 * the bars and to onValueChanged. Offsets and normalized values are worked out from
 * m_ContentBounds and m_ViewBounds, both in the view's local space, so UpdateBounds must run
 * before they are read. A drag needs OnBeginDrag first, because OnDrag measures from the start
 * points recorded there.
 */
#include "ui/scroll/ZRScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/camera.h"
#include "engine/ui/scroll_math.h"

namespace {
bool SameBounds(const eng::Bounds& a, const eng::Bounds& b) { return a.center == b.center && a.extents == b.extents; }
// Axis 0 is x and any other value is y. This overload gives a reference so callers can write
// through it; the Vec3 one gives a copy.
float& At(eng::Vec2& v, int axis) { return axis ? v.y : v.x; }
float At(const eng::Vec3& v, int axis) { return axis ? v.y : v.x; }
eng::Vec2 Xy(const eng::Vec3& v) { return {v.x, v.y}; }
}  // namespace

// m_BarListener stays 0 in the copy, so its own on_enable can subscribe to the bars. The cached
// view is not taken either, since it belongs to the other object's owner.
ZRScrollRect::ZRScrollRect(const ZRScrollRect& o)
    : eng::UIBehaviour(o),
      content(o.content),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      elasticity(o.elasticity),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity),
      m_HorizontalScrollbar(o.m_HorizontalScrollbar),
      m_VerticalScrollbar(o.m_VerticalScrollbar) {}

void ZRScrollRect::remap(const CloneMap& map) {
    content = map.remap(content);
    m_HorizontalScrollbar = map.remap(m_HorizontalScrollbar);
    m_VerticalScrollbar = map.remap(m_VerticalScrollbar);
}

// ---------------------------------------------------------------- scroll bars

void ZRScrollRect::Listen(eng::Scrollbar* bar, int axis) {
    // A nonzero id means this axis already listens. A bar set before on_enable is therefore not
    // subscribed a second time there.
    if (!bar || m_BarListener[axis]) return;
    eng::Ref<ZRScrollRect> self(this);
    m_BarListener[axis] = bar->on_value_changed.add_listener([self, axis](float v) {
        if (ZRScrollRect* s = self.get()) s->SetNormalizedPosition(v, axis);
    });
}

void ZRScrollRect::Unlisten(eng::Scrollbar* bar, int axis) {
    if (bar && m_BarListener[axis]) bar->on_value_changed.remove_listener(m_BarListener[axis]);
    // Cleared even when the bar is gone, or Listen would refuse the next bar on this axis.
    m_BarListener[axis] = 0;
}

void ZRScrollRect::set_horizontalScrollbar(eng::Scrollbar* bar) {
    Unlisten(m_HorizontalScrollbar.get(), 0);
    m_HorizontalScrollbar = bar;
    Listen(bar, 0);
}

void ZRScrollRect::set_verticalScrollbar(eng::Scrollbar* bar) {
    Unlisten(m_VerticalScrollbar.get(), 1);
    m_VerticalScrollbar = bar;
    Listen(bar, 1);
}

void ZRScrollRect::UpdateScrollbars(eng::Vec2 offset) {
    eng::Scrollbar* bars[2] = {m_HorizontalScrollbar.get(), m_VerticalScrollbar.get()};
    for (int axis = 0; axis < 2; ++axis) {
        eng::Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float contentSize = At(m_ContentBounds.size(), axis);
        float viewSize = At(m_ViewBounds.size(), axis);
        // The handle shows the visible share of the content, and shrinks while the content is
        // pulled past an edge. With a view of 400 and a content of 1000 it is 0.4; pulled 100 past
        // the edge it is (400 - 100) / 1000 = 0.3.
        bar->set_size(contentSize > 0 ? std::clamp((viewSize - std::fabs(At(offset, axis))) / contentSize, 0.0f, 1.0f)
                                      : 1.0f);
        bar->set_value(NormalizedOn(axis));
    }
}

// ---------------------------------------------------------------- lifecycle

void ZRScrollRect::on_enable() {
    eng::UIBehaviour::on_enable();
    Listen(m_HorizontalScrollbar.get(), 0);
    Listen(m_VerticalScrollbar.get(), 1);
    eng::canvas_update::register_for_layout_rebuild(*this);
}

void ZRScrollRect::on_disable() {
    eng::canvas_update::unregister_for_layout_rebuild(*this);
    Unlisten(m_HorizontalScrollbar.get(), 0);
    Unlisten(m_VerticalScrollbar.get(), 1);
    // After the next enable, the first position set or late step forces a fresh layout before it
    // trusts the bounds.
    m_HasRebuiltLayout = false;
    eng::UIBehaviour::on_disable();
}

bool ZRScrollRect::is_active() const { return eng::UIBehaviour::is_active() && !content.is_none(); }

void ZRScrollRect::Rebuild(eng::CanvasUpdate executing) {
    if (executing != eng::CanvasUpdate::PostLayout) return;
    UpdateBounds();
    UpdateScrollbars({});
    // Recording the state here makes the result of a layout pass the new baseline, so LateUpdate
    // does not report it as scrolling.
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

void ZRScrollRect::EnsureLayoutHasRebuilt() {
    // The second test keeps a call made during a layout rebuild from starting another one inside
    // it.
    if (!m_HasRebuiltLayout && !eng::canvas_update::is_rebuilding_layout()) eng::canvas_update::force_update_canvases();
}

// ---------------------------------------------------------------- bounds

eng::LayoutRect* ZRScrollRect::viewRect() {
    if (!m_ViewRect) m_ViewRect = eng::LayoutRect::of(owner());
    return m_ViewRect.get();
}

eng::Vec2 ZRScrollRect::ContentPosition() const {
    eng::LayoutRect* c = content.get();
    return c ? c->anchored_position() : eng::Vec2{};
}

void ZRScrollRect::UpdateBounds() {
    eng::LayoutRect* view = viewRect();
    eng::Rect r = view ? view->rect() : eng::Rect{};
    m_ViewBounds = eng::Bounds::from_size({r.center().x, r.center().y, 0}, {r.width, r.height, 0});
    m_ContentBounds = GetBounds();
    eng::LayoutRect* c = content.get();
    if (!c) return;
    // A content smaller than the view counts as view-sized, grown away from its pivot.
    eng::Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // For a view from -200 to 200 and a content from -100 to 200 with pivot 1, the excess is
        // 100: the centre goes from 50 to 0 and the extent becomes 200, so the edge at the pivot
        // stays at 200.
        float excess = At(m_ViewBounds.size(), axis) - At(m_ContentBounds.size(), axis);
        if (excess <= 0) continue;
        (axis ? m_ContentBounds.center.y : m_ContentBounds.center.x) -= excess * (At(pivot, axis) - 0.5f);
        (axis ? m_ContentBounds.extents.y : m_ContentBounds.extents.x) = At(m_ViewBounds.extents, axis);
    }
}

eng::Bounds ZRScrollRect::GetBounds() {
    eng::LayoutRect* c = content.get();
    eng::LayoutRect* view = viewRect();
    if (!c || !view) return {};
    m_Corners = c->world_corners();
    const eng::Transform& space = view->owner().transform();
    eng::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const eng::Vec3& w : m_Corners) {
        eng::Vec3 p = space.inverse_transform_point(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return eng::Bounds::from_min_max(lo, hi);
}

eng::Vec2 ZRScrollRect::CalculateOffset(eng::Vec2 delta) const {
    eng::Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    // The bounds describe the content where it is now, so `delta` is added to test a planned move.
    // With a view from -200 to 200 and a content from -500 to 500, a delta of 350 puts the left
    // edge at -150 and gives an offset of -50.
    eng::Vec2 min = Xy(m_ContentBounds.min()) + delta, max = Xy(m_ContentBounds.max()) + delta;
    eng::Vec2 viewMin = Xy(m_ViewBounds.min()), viewMax = Xy(m_ViewBounds.max());
    if (horizontal) {
        if (min.x > viewMin.x)
            offset.x = viewMin.x - min.x;
        else if (max.x < viewMax.x)
            offset.x = viewMax.x - max.x;
    }
    if (vertical) {
        if (max.y < viewMax.y)
            offset.y = viewMax.y - max.y;
        else if (min.y > viewMin.y)
            offset.y = viewMin.y - min.y;
    }
    return offset;
}

float ZRScrollRect::RubberDelta(float overStretching, float viewSize) { return eng::rubber_delta(overStretching, viewSize); }

// ---------------------------------------------------------------- positions

float ZRScrollRect::NormalizedOn(int axis) {
    float contentSize = At(m_ContentBounds.size(), axis), viewSize = At(m_ViewBounds.size(), axis);
    float contentMin = At(m_ContentBounds.min(), axis), viewMin = At(m_ViewBounds.min(), axis);
    // A content that fits has no scroll range; answering 0 or 1 here also avoids a division by
    // zero below.
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    // 0 shows the left or bottom edge and 1 the right or top one. A content of 1000 starting at
    // -500 in a view of 400 starting at -200 gives 300 / 600 = 0.5. The result is not clamped, so
    // a content pulled past an edge reads below 0 or above 1.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

eng::Vec2 ZRScrollRect::normalizedPosition() {
    UpdateBounds();
    return {NormalizedOn(0), NormalizedOn(1)};
}

float ZRScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    return NormalizedOn(0);
}

float ZRScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    return NormalizedOn(1);
}

void ZRScrollRect::set_normalizedPosition(eng::Vec2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ZRScrollRect::SetNormalizedPosition(float value, int axis) {
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    eng::LayoutRect* c = content.get();
    if (!c) return;
    float hidden = At(m_ContentBounds.size(), axis) - At(m_ViewBounds.size(), axis);
    // With 600 hidden, a view starting at -200 and a value of 0.25, the content should start at
    // -350. If it starts at -500 now, it moves by 150. The `horizontal` and `vertical` flags are
    // not consulted on this path.
    float targetMin = At(m_ViewBounds.min(), axis) - value * hidden;
    eng::Transform& t = c->owner().transform();
    eng::Vec3 local = t.local_position();
    float now = At(local, axis);
    float wanted = now + targetMin - At(m_ContentBounds.min(), axis);
    // Tiny differences are dropped, so a bar that echoes the value it was just given neither moves
    // the content nor cancels its speed.
    if (std::fabs(now - wanted) > 0.01f) {
        (axis ? local.y : local.x) = wanted;
        t.set_local_position(local);
        At(m_Velocity, axis) = 0;
        UpdateBounds();
    }
}

void ZRScrollRect::SetContentAnchoredPosition(eng::Vec2 position) {
    eng::LayoutRect* c = content.get();
    if (!c) return;
    eng::Vec2 now = c->anchored_position();
    // Callers work out both axes; a locked axis falls back to its present value here.
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        c->set_anchored_position(position);
        UpdateBounds();
    }
}

// ---------------------------------------------------------------- pointer events

bool ZRScrollRect::handles(eng::EventTriggerType kind) const {
    using K = eng::EventTriggerType;
    // Keep this list in step with the switch in on_pointer_event.
    return kind == K::InitializePotentialDrag || kind == K::BeginDrag || kind == K::Drag || kind == K::EndDrag ||
           kind == K::Scroll;
}

void ZRScrollRect::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData& data) {
    using K = eng::EventTriggerType;
    switch (kind) {
        case K::InitializePotentialDrag: OnInitializePotentialDrag(data); break;
        case K::BeginDrag: OnBeginDrag(data); break;
        case K::Drag: OnDrag(data); break;
        case K::EndDrag: OnEndDrag(data); break;
        case K::Scroll: OnScroll(data); break;
        default: break;
    }
}

void ZRScrollRect::OnInitializePotentialDrag(eng::PointerEventData&) { m_Velocity = {}; }

void ZRScrollRect::OnBeginDrag(eng::PointerEventData& data) {
    if (data.button != eng::PointerEventData::InputButton::Left || !IsActive()) return;
    UpdateBounds();
    m_PointerStartLocalCursor = {};
    if (eng::LayoutRect* view = viewRect())
        eng::ui::screen_point_to_local_point_in_rectangle(*view, data.position, data.press_event_camera.get(),
                                                          m_PointerStartLocalCursor);
    // OnDrag adds the whole pointer travel to this point instead of adding up steps, so the
    // damping at an edge does not build up from event to event.
    m_ContentStartPosition = ContentPosition();
    m_Dragging = true;
}

void ZRScrollRect::OnEndDrag(eng::PointerEventData& data) {
    // IsActive is not asked here, so a drag also ends after the content was unset or the component
    // switched off. The speed is kept for LateUpdate to coast on.
    if (data.button != eng::PointerEventData::InputButton::Left) return;
    m_Dragging = false;
}

void ZRScrollRect::OnDrag(eng::PointerEventData& data) {
    if (data.button != eng::PointerEventData::InputButton::Left || !IsActive()) return;
    eng::LayoutRect* view = viewRect();
    eng::Vec2 local;
    if (!view || !eng::ui::screen_point_to_local_point_in_rectangle(*view, data.position, data.press_event_camera.get(),
                                                                    local))
        return;
    UpdateBounds();
    eng::Vec2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    eng::Vec2 offset = CalculateOffset(position - ContentPosition());
    position = position + offset;
    // The position now lies exactly on the edge, which is where Clamped leaves it. Elastic lets it
    // out again by the damped part of the pull.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, m_ViewBounds.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, m_ViewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ZRScrollRect::OnScroll(eng::PointerEventData& data) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    eng::Vec2 delta{data.scroll_delta.x, -data.scroll_delta.y};
    // On a one-axis list the stronger wheel direction drives that axis: (3, -1) on a vertical list
    // becomes (0, 3).
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    eng::Vec2 now = ContentPosition();
    eng::Vec2 position = now + delta * scrollSensitivity;
    // Only Clamped stops at the edge here; an Elastic content may pass it and is sprung back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - now);
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// ---------------------------------------------------------------- late step

void ZRScrollRect::LateUpdate() {
    eng::LayoutRect* c = content.get();
    if (!c) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float dt = eng::Time::unscaled_delta_time();
    eng::Vec2 offset = CalculateOffset({});
    eng::Vec2 zero{};
    if (!m_Dragging && (offset != zero || m_Velocity != zero)) {
        eng::Vec2 position = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(m_Velocity, axis);
            // Each axis is decided alone, so one can spring back while the other coasts.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float now = At(position, axis);
                At(position, axis) = eng::smooth_damp(now, now + At(offset, axis), v, elasticity, dt);
            } else if (inertia) {
                // The power of dt makes the decay independent of the frame rate: at a rate of
                // 0.135 a speed of 1000 is 135 after one second, however many frames that took.
                v *= std::pow(decelerationRate, dt);
                // Decay alone would not bring the speed to exactly zero, and the content would
                // creep on.
                if (std::fabs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (m_Velocity != zero) {
            if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - ContentPosition());
            SetContentAnchoredPosition(position);
        }
    }
    // A frame of no time gives no speed.
    if (m_Dragging && inertia && dt > 0) {
        // The drag speed is blended in, so holding still before letting go lets it fade. From
        // rest, 10 units in a 0.02 s frame is 500 per second, of which 20% is taken: 100.
        eng::Vec2 now = (ContentPosition() - m_PrevPosition) * (1 / dt);
        m_Velocity = eng::tween::lerp(m_Velocity, now, std::min(1.0f, 10 * dt));
    }
    if (!SameBounds(m_ViewBounds, m_PrevViewBounds) || !SameBounds(m_ContentBounds, m_PrevContentBounds) ||
        ContentPosition() != m_PrevPosition) {
        UpdateScrollbars(offset);
        onValueChanged.invoke(normalizedPosition());
        // Recorded after the listeners ran, so a move they make through this class does not raise
        // the event again next frame.
        UpdatePrevData();
    }
}

void ZRScrollRect::UpdatePrevData() {
    m_PrevPosition = ContentPosition();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}
