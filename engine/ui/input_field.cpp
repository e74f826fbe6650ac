/*
 * Text changes, typed or set, meet in apply(), which cuts, compares, stores, refreshes the widgets
 * and then notifies. The driver edits through the same path, one character at a time, and needs
 * the field focused to type. Submitting and disabling both end the edit through deactivate().
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/text.h"

namespace eng {

void InputField::set_text(std::string_view value) { apply(value, true); }
void InputField::set_text_without_notify(std::string_view value) { apply(value, false); }

void InputField::apply(std::string_view value, bool notify) {
    std::string v = character_limit > 0 ? text::u16_cut(value, static_cast<size_t>(character_limit)) : std::string(value);
    // Compared after the cut: with a limit of 3 and "abc" held, setting "abcd" changes nothing and
    // tells nobody.
    if (v == text_) return;
    text_ = std::move(v);
    show();
    if (notify) on_value_changed.invoke(text_);
}

std::string InputField::shown_text() const {
    if (content_type != ContentType::Password) return text_;
    // One mark per character as the player sees it (a surrogate pair is one).
    std::string mask;
    // The second half of a surrogate pair adds no mark.
    for (char16_t u : text::to_u16(text_))
        if (u < 0xDC00 || u > 0xDFFF) mask += '*';
    return mask;
}

void InputField::show() {
    if (Text* t = text_component.get()) t->set_text(shown_text());
    if (Graphic* p = placeholder.get()) p->set_enabled(text_.empty());
}

void InputField::activate() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    focused_ = true;
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the listeners run, so a handler that disables or deactivates the field does
    // not raise a second end-edit.
    focused_ = false;
    on_end_edit.invoke(text_);
}

void InputField::on_disable() { deactivate(); }

void InputField::on_pointer_event(EventTriggerType kind, PointerEventData& data) {
    if (kind == EventTriggerType::PointerClick && data.button == PointerEventData::InputButton::Left) activate();
}

namespace {
// Length in bytes of the UTF-8 sequence that starts with `lead`.
size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A stray continuation byte counts as one, so the typing loop still advances.
    return 1;
}
// Whether a number field takes `ch` after `text`.
bool accepts(InputField::ContentType type, std::string_view text, std::string_view ch) {
    // Typing alone is filtered here; set_text() takes any content.
    if (type != InputField::ContentType::IntegerNumber && type != InputField::ContentType::DecimalNumber) return true;
    if (ch.size() != 1) return false;
    const char c = ch[0];
    if (c >= '0' && c <= '9') return true;
    if (c == '-') return text.empty();
    return c == '.' && type == InputField::ContentType::DecimalNumber && text.find('.') == std::string_view::npos;
}
}  // namespace

void InputFieldDriver::type_text(InputField& field, std::string_view chars) {
    field.activate();
    if (!field.is_focused()) return;
    for (size_t i = 0; i < chars.size();) {
        // A sequence cut short at the end of the input is held within it.
        size_t n = std::min(sequence_length(static_cast<unsigned char>(chars[i])), chars.size() - i);
        std::string_view ch = chars.substr(i, n);
        i += n;
        // Skips this character but goes on, since a shorter one may still fit: with a limit of 3
        // and "ab" held, a surrogate pair is dropped and a following "c" is taken.
        if (field.character_limit > 0 &&
            text::u16_len(field.text()) + text::u16_len(ch) > static_cast<size_t>(field.character_limit))
            continue;
        // Tested against the text so far, so typing "1-2" into an empty number field leaves "12".
        if (!accepts(field.content_type, field.text(), ch)) continue;
        field.set_text(field.text() + std::string(ch));
    }
}

void InputFieldDriver::backspace(InputField& field, int count) {
    for (int k = 0; k < count && !field.text().empty(); ++k) {
        std::u16string u = text::to_u16(field.text());
        size_t cut = u.size() - 1;
        if (cut > 0 && u[cut] >= 0xDC00 && u[cut] <= 0xDFFF) --cut;  // a pair goes whole
        field.set_text(text::to_u8(std::u16string_view(u).substr(0, cut)));
    }
}

void InputFieldDriver::submit(InputField& field) { field.deactivate(); }

}  // namespace eng
