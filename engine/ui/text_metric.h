#pragma once
// The one headless text metric: a character of the CJK ranges (and the
// full-width forms) is 1 em wide, every other character 0.5 em; a line is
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
// Width of a text without line breaks, in units of `font_size`.
float width(std::string_view utf8, float font_size);
// The text cut into lines; `max_width` <= 0 (or no wrapping) only splits at "\n".
std::vector<std::string> lines(std::string_view utf8, float font_size, float max_width);
float line_height(float font_size, float line_spacing = 1);

}  // namespace eng::text_metric
