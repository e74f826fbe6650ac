#pragma once
// Numbers and booleans read from text the way the game's original runtime read
// them, independent of the device's locale: "." is the decimal point and "," the
// group separator.
//
// Accepted forms (the runtime's default number styles):
//   integers: [white][sign]digits[white]
//   floats:   [white][sign]digits-with-groups[.digits][(e|E)[sign]digits][white],
//             or one of "Infinity", "-Infinity", "NaN" (surrounding white allowed);
//             a group separator may only follow a digit of the integer part
//   white space is U+0009..U+000D and U+0020; trailing NUL characters are ignored
//   booleans: "True" or "False" in any letter case, surrounding white allowed
// Malformed text throws FormatError; a value outside the type's range throws
// OverflowError (a float too small to represent reads as zero).
#include <cstdint>
#include <string_view>

namespace eng::cs {

int32_t parse_int32(std::string_view text);
int64_t parse_int64(std::string_view text);
float parse_float(std::string_view text);
double parse_double(std::string_view text);
bool parse_bool(std::string_view text);

// To the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), whatever the floating-point rounding mode.
float round_even(float value);

}  // namespace eng::cs
