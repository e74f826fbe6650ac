#pragma once
// A dropdown: a list of options and the chosen one. The value is the chosen
// option's index, or -1 while nothing is chosen; setting it keeps it within the
// options (an empty list holds -1) and tells the listeners only when it changes.
// The caption text shows the chosen option's text.
#include <string>
#include <vector>

#include "engine/ui/ui_event.h"
#include "engine/ui/widgets.h"

namespace eng {

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        Ref<Sprite> image;
    };

    Dropdown() = default;
    // A copy keeps the options and the value; run-time listeners stay behind.
    Dropdown(const Dropdown& other)
        : Selectable(other), options(other.options), caption_text(other.caption_text), value_(other.value_) {}
    ENG_CLONEABLE(Dropdown)
    void remap(const CloneMap& map) override { caption_text = map.remap(caption_text); }

    std::vector<OptionData> options;
    Ref<Text> caption_text;
    UiEventOf<int> on_value_changed;

    int value() const noexcept { return value_; }
    // Raises on_value_changed only when the value changes: setting the index
    // already chosen raises nothing.
    void set_value(int v);
    void set_value_without_notify(int v);
    // The options change; the value stays as it is until set.
    void clear_options() { options.clear(); }
    void add_options(const std::vector<std::string>& texts);
    // Writes the chosen option's text ("" for none) to the caption.
    void refresh_shown_value();

    // The open list: a click opens it; choosing an item sets the value and closes it.
    bool is_expanded() const noexcept { return expanded_; }
    void show() { expanded_ = true; }
    void hide() { expanded_ = false; }
    void choose(int index);

    bool handles(EventTriggerType kind) const override { return kind == EventTriggerType::PointerClick; }
    void on_pointer_event(EventTriggerType kind, PointerEventData& data) override;

private:
    void apply(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace eng
