#pragma once
// The one headless text metric: a character of the CJK ranges (and the
// full-width forms) is 1 em wide, the zero-width characters (U+200B to
// U+200D, U+2060) take no room, every other character 0.5 em; a line is
// 1.2 em high (times the text's line spacing). Lines break at "\n", and when
// wrapping at the last space or next to a wide character that keeps the line
// inside the width; a word wider than the width breaks between characters.
#include <string>
#include <string_view>
#include <vector>

namespace eng::text_metric {

inline constexpr float kNarrowEm = 0.5f;
inline constexpr float kWideEm = 1.0f;
inline constexpr float kLineEm = 1.2f;

// True for code points drawn 1 em wide.
bool is_wide(char32_t cp);
// True for the zero-width space, joiners and word joiner.
bool is_zero_width(char32_t cp);
// The advance of a code point, in em.
float em(char32_t cp);
// Width of a text without line breaks, in units of `font_size`.
float width(std::string_view utf8, float font_size);
// The text cut into lines; `max_width` <= 0 (or no wrapping) only splits at "\n".
std::vector<std::string> lines(std::string_view utf8, float font_size, float max_width);
float line_height(float font_size, float line_spacing = 1);

// One code point of a text: its bytes [begin, end) and its advance.
struct Glyph {
    size_t begin, end;
    char32_t cp;
    float advance;
};
// The code points of a text without line breaks, each with its advance at `font_size`.
std::vector<Glyph> glyphs(std::string_view utf8, float font_size);
// One decoded code point from byte `i` (moved past it); malformed bytes give U+FFFD.
char32_t next_code_point(std::string_view utf8, size_t& i);
// A wrapped line of a paragraph's glyphs: [begin, end); the spaces swallowed
// at its break lie between its end and the next line's begin.
struct LineSpan {
    size_t begin, end;
};
// The paragraph's glyphs (advances set by the caller) wrapped at `max_width`
// by the rule above; at least one line, empty for no glyphs.
std::vector<LineSpan> wrap(const std::vector<Glyph>& glyphs, float max_width);

}  // namespace eng::text_metric
