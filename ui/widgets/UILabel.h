#pragma once
// The text widget the generated bindings bind: it writes its content to the
// text element on its own object, once per change, and can size itself along
// one axis to the text.
#include <string>

#include "engine/math.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"

enum class TextMatchMode : int32_t { None = 0, FixedWidth = 1, FixedHeight = 2 };

template <>
struct eng::rt::EnumNames<TextMatchMode> {
    static std::string full_name() { return "TextMatchMode"; }
    static std::vector<std::pair<std::string, int64_t>> members() {
        return {{"None", 0}, {"FixedWidth", 1}, {"FixedHeight", 2}};
    }
};

class UILabel : public UIBase {
    ZR_CLASS(UILabel, UIBase, "UILabel")

public:
    TextMatchMode MatchMode = TextMatchMode::None;

    const std::string& content() const { return _content; }
    // A different text is written to the element, then Match; an equal one does nothing.
    void set_content(const std::string& v);
    // The text element on the widget's object, looked up again once destroyed.
    eng::Text* text();
    eng::Color color();
    void set_color(eng::Color c);
    // FixedWidth: the text's preferred width, never wider than the rectangle
    // already is; FixedHeight: the text's preferred height.
    void Match();

protected:
    void OnCreate() override;

private:
    std::string _content;
    eng::Ref<eng::Text> _text;
};
