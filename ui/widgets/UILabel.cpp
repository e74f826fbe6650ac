/*
 * Keeps a text and the Text element on the same object in step, resizing the rectangle after a
 * change when a match mode is set.
 */
#include "ui/widgets/UILabel.h"

#include <algorithm>

void UILabel::RegisterMembers(eng::rt::ClassBuilder<UILabel>& c) {
    c.field("MatchMode", &UILabel::MatchMode);
    c.method("Match", &UILabel::Match);
}

eng::Text* UILabel::text() {
    if (!_text && gameObject)
        if (auto* t = gameObject->get<eng::Text>()) _text = eng::Ref<eng::Text>(*t);
    return _text.get();
}

void UILabel::OnCreate() {
    // Adopts the element's initial text, so setting that same text later counts as unchanged and
    // does no write and no Match.
    if (eng::Text* t = text()) _content = t->text;
}

void UILabel::set_content(const std::string& v) {
    if (v == _content) return;
    _content = v;
    if (eng::Text* t = text()) t->set_text(v);
    Match();
}

eng::Color UILabel::color() {
    eng::Text* t = text();
    return t ? t->color : eng::Color{};
}

void UILabel::set_color(eng::Color c) {
    if (eng::Text* t = text()) t->set_color(c);
}

void UILabel::Match() {
    if (MatchMode == TextMatchMode::None) return;
    eng::Text* t = text();
    eng::LayoutRect* r = rectTransform();
    if (!t || !r) return;
    if (MatchMode == TextMatchMode::FixedWidth) {
        // The current width is the upper limit: in a rectangle 200 wide, a text preferring 120
        // gives 120 and one preferring 300 gives 200. The inner max keeps the limit from going
        // below 0, since std::clamp requires low <= high.
        float current = t->layout_rect() ? t->layout_rect()->rect().width : 0;
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal,
                                         std::clamp(t->preferred_width(), 0.0f, std::max(current, 0.0f)));
    } else if (MatchMode == TextMatchMode::FixedHeight) {
        r->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, t->preferred_height());
    }
}
