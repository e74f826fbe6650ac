#include "engine/ui/scroll_rect.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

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
        case K::BeginDrag: dragging_ = true; break;
        case K::Drag:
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

void ScrollRect::move_content(Vec2 delta, float scale) {
    LayoutRect* r = content ? LayoutRect::of(*content) : nullptr;
    if (!r) return;
    if (scale <= 0) {
        Canvas* canvas = owner().get_in_parent<Canvas>();
        scale = canvas ? canvas->scale_factor() : 1;
        if (scale <= 0) scale = 1;
    }
    Vec2 p = r->anchored_position();
    if (horizontal) p.x += delta.x / scale;
    if (vertical) p.y += delta.y / scale;
    r->set_anchored_position(p);
}

}  // namespace eng
