/*
 * Stacks items by measured height, upward from the bottom first; only when that total fits the
 * original height are they placed again from the top.
 */
#include "services/social/chat/ChatMsgGrid.h"

#include "engine/ui/rect.h"

void ChatMsgGrid::RegisterMembers(eng::rt::ClassBuilder<ChatMsgGrid>& c) { c.field("oheight", &ChatMsgGrid::oheight); }

void ChatMsgGrid::OnCreate() {
    // Read before the base's OnCreate and before Layout can resize the rect, since Layout compares
    // against the original height.
    if (eng::LayoutRect* r = rectTransform()) oheight = r->rect().height;
    UIGrid::OnCreate();
}

void ChatMsgGrid::Layout() {
    const auto heightOf = [](eng::LayoutRect* r) { return r ? r->rect().height : 0.f; };
    float y = kBottom;
    for (auto& item : items) {
        UIBase* it = item.get();
        eng::LayoutRect* r = it ? it->rectTransform() : nullptr;
        const float h = heightOf(r);
        if (r) r->set_anchored_position({0, y + h / 2});
        y += h;
    }
    if (y > oheight) {
        if (eng::LayoutRect* own = rectTransform()) own->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, y);
        return;
    }
    // Heights 40 and 60 in a grid of 200 end the first pass at 110, so item 1 moves to 170 and
    // item 0 to 120.
    float p = oheight;
    for (auto i = items.size(); i-- > 0;) {
        UIBase* it = items[i].get();
        eng::LayoutRect* r = it ? it->rectTransform() : nullptr;
        const float h = heightOf(r);
        if (r) r->set_anchored_position({0, p - h / 2});
        p -= h;
    }
}
