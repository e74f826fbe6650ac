#pragma once
// Text that comes from outside (another player's name or message) is shown as
// written: a label that shows only such text has rich text off, and where it
// goes into a text of our own markup, a word joiner after each "<" keeps the
// rich-text reader from finding a tag in it. The joiner has no width.
#include <string>
#include <string_view>

#include "engine/ui/widgets.h"
#include "ui/widgets/UILabel.h"

class OutsideText {
public:
    static constexpr std::string_view kWordJoiner = "\u2060";

    // The text with U+2060 after every "<"; a text without "<" comes back as it was.
    static std::string Literal(std::string_view text) {
        std::string out;
        out.reserve(text.size());
        for (char c : text) {
            out += c;
            if (c == '<') out += kWordJoiner;
        }
        return out;
    }
    // A label that shows only outside text: rich text off whatever its
    // template says, then the text.
    static void SetPlain(UILabel* label, const std::string& text) {
        if (!label) return;
        if (eng::Text* t = label->text()) t->rich_text = false;
        label->set_content(text);
    }
    static void SetPlain(eng::Text* label, const std::string& text) {
        if (!label) return;
        label->rich_text = false;
        label->set_text(text);
    }
};
