#pragma once
// Colours written as HTML texts: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"
// (alpha opaque when not given) or one of the kit's colour names ("red",
// "lightblue", ...). Rich-text colour tags read the same names.
#include <optional>
#include <string_view>

#include "engine/math.h"
#include "engine/ui/widgets.h"

namespace eng {

// The colour the text spells, or none.
std::optional<Color> parse_html_color(std::string_view text);
// A colour name in lower case, or none.
std::optional<Color32> named_color(std::string_view name);
// The digits after "#": 3, 4, 6 or 8 of them; none otherwise.
std::optional<Color32> hex_color(std::string_view digits);

}  // namespace eng
