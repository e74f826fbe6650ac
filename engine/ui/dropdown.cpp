/*
 * Keeps the chosen index within the options, with both setters going through apply, and turns left
 * clicks into opening or closing the list.
 */
#include "engine/ui/dropdown.h"

namespace eng {

void Dropdown::set_value(int v) { apply(v, true); }
void Dropdown::set_value_without_notify(int v) { apply(v, false); }

void Dropdown::apply(int v, bool notify) {
    // With three options `last` is 2, so 7 becomes 2 and -5 becomes -1; with none it is -1. The
    // caption is refreshed before listeners run, so they see the new text.
    const int last = static_cast<int>(options.size()) - 1;
    if (v > last) v = last;
    if (v < -1) v = -1;
    if (v == value_) return;
    value_ = v;
    refresh_shown_value();
    if (notify) on_value_changed.invoke(v);
}

void Dropdown::add_options(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, {}});
}

void Dropdown::refresh_shown_value() {
    if (Text* caption = caption_text.get())
        caption->set_text(value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : "");
}

void Dropdown::choose(int index) {
    set_value(index);
    hide();
}

void Dropdown::on_pointer_event(EventTriggerType kind, PointerEventData& data) {
    if (kind != EventTriggerType::PointerClick || data.button != PointerEventData::InputButton::Left) return;
    if (!is_active_and_enabled() || !is_interactable()) return;
    if (expanded_) hide();
    else show();
}

}  // namespace eng
