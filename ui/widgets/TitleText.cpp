/*
 * Measures and splits label texts in UTF-16 units, so that lengths and positions agree for the
 * buttons' labels.
 */
#include "ui/widgets/TitleText.h"

#include "engine/text.h"

namespace titletext {

namespace {
bool IsSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
}  // namespace

// White space inside the text still counts: " A B " gives 3. A blank or empty text gives 0, as the
// first loop then meets the end.
size_t TrimmedLength(const std::string& s) {
    std::u16string u = eng::text::to_u16(s);
    size_t b = 0, e = u.size();
    while (b < e && IsSpace(u[b])) ++b;
    while (e > b && IsSpace(u[e - 1])) --e;
    return e - b;
}

std::string InsertAt(const std::string& s, size_t index, const std::string& insert) {
    // An index inside a surrogate pair moves past it: the character is kept whole.
    std::u16string u = eng::text::to_u16(s);
    if (index > 0 && index < u.size() && u[index - 1] >= 0xD800 && u[index - 1] <= 0xDBFF && u[index] >= 0xDC00 &&
        u[index] <= 0xDFFF)
        ++index;
    return eng::text::u16_substr(s, 0, index) + insert + eng::text::u16_substr(s, index);
}

// The trimmed length only decides; the text itself is not trimmed. "ABCD" breaks into "AB" and
// "CD", "ABC" is returned unchanged.
std::string BreakAfterSecond(const std::string& s) { return TrimmedLength(s) > 3 ? InsertAt(s, 2, "\r\n") : s; }

}  // namespace titletext
