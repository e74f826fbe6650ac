#pragma once
// Label texts of the tab and styled buttons, counted in UTF-16 units.
#include <cstddef>
#include <string>

namespace titletext {
// Units of the text without white space at either end.
size_t TrimmedLength(const std::string& s);
// More than three units once trimmed: "\r\n" goes in after the second (after
// the whole character when the second unit is half of one).
std::string BreakAfterSecond(const std::string& s);
// `insert` placed at unit `index` of `s`, after the pair when `index` would
// split a surrogate pair.
std::string InsertAt(const std::string& s, size_t index, const std::string& insert);
}  // namespace titletext
