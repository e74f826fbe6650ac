#pragma once
// A one-line text entry. Its text is kept within the character limit, counted
// in UTF-16 units as the player's keyboard counts them (0: no limit); every
// change of the text tells the value listeners, and the end of an edit
// (submit or losing focus) tells the end-edit listeners with the final text.
// Headless there is no keyboard: InputFieldDriver types and submits. A
// password field shows one '*' per character; text() is what was typed.
#include <string>
#include <string_view>

#include "engine/ui/ui_event.h"
#include "engine/ui/widgets.h"

namespace eng {

class InputField : public Selectable {
public:
    InputField() = default;
    // A copy keeps the settings and the text; run-time listeners stay behind.
    InputField(const InputField& other)
        : Selectable(other),
          text_component(other.text_component),
          placeholder(other.placeholder),
          character_limit(other.character_limit),
          content_type(other.content_type),
          text_(other.text_) {}
    ENG_CLONEABLE(InputField)
    void remap(const CloneMap& map) override {
        text_component = map.remap(text_component);
        placeholder = map.remap(placeholder);
    }

    // Shows the text; the placeholder shows while the text is empty.
    Ref<Text> text_component;
    Ref<Graphic> placeholder;
    int character_limit = 0;
    // A number field takes digits, a leading '-' and (decimal) one '.'; a
    // typed character that does not fit is dropped.
    enum class ContentType { Standard, Password, IntegerNumber, DecimalNumber };
    ContentType content_type = ContentType::Standard;
    UiEventOf<const std::string&> on_value_changed;
    UiEventOf<const std::string&> on_end_edit;

    const std::string& text() const noexcept { return text_; }
    // Cut to the limit; tells the value listeners when the text changed.
    void set_text(std::string_view value);
    void set_text_without_notify(std::string_view value);
    // What the text component shows: the text, or its mask for a password.
    std::string shown_text() const;

    bool is_focused() const noexcept { return focused_; }
    // Starts an edit (a click on an interactable field does it).
    void activate();
    // Ends the edit: the end-edit listeners get the text.
    void deactivate();

    bool handles(EventTriggerType kind) const override { return kind == EventTriggerType::PointerClick; }
    void on_pointer_event(EventTriggerType kind, PointerEventData& data) override;

protected:
    void on_disable() override;

private:
    void apply(std::string_view value, bool notify);
    void show();
    std::string text_;
    bool focused_ = false;
};

// The player's keyboard for tests and tools.
struct InputFieldDriver {
    // Focuses the field and types `chars` one character at a time: each one
    // that fits the limit and the content type is appended and told to the
    // value listeners, so typed text raises on_value_changed once per
    // character.
    static void type_text(InputField& field, std::string_view chars);
    // Removes the last `count` characters, one at a time.
    static void backspace(InputField& field, int count = 1);
    // The enter key: ends the edit.
    static void submit(InputField& field);
};

}  // namespace eng
