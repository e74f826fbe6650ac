#pragma once
// Texts are UTF-8 everywhere. Where the game counts characters it counts UTF-16
// code units, so lengths, indexes and cuts go through these helpers.
#include <string>
#include <string_view>

namespace eng::text {

// UTF-16 code units of a UTF-8 text (a character outside the BMP counts 2).
// Malformed bytes count one unit each, as a replacement character would.
size_t u16_len(std::string_view utf8);

// The part that starts at UTF-16 unit `start` and spans `count` units (npos: to
// the end). Throws ArgumentOutOfRangeError when the range lies outside the text.
// An edge that falls inside a surrogate pair leaves that character out.
std::string u16_substr(std::string_view utf8, size_t start, size_t count = std::string::npos);

// At most `max_units` UTF-16 units from the start. Never splits a character: a
// pair that would be cut in half is dropped whole.
std::string u16_cut(std::string_view utf8, size_t max_units);

std::u16string to_u16(std::string_view utf8);
// Makes the text valid UTF-8 where it stands: each malformed byte becomes U+FFFD,
// as a round trip through UTF-16 would make it. A valid text is left untouched.
void scrub_utf8(std::string& utf8);
std::string to_u8(std::u16string_view utf16);

// URL percent-decoding: each "%XX" (two hex digits) becomes its byte; a "%"
// without two hex digits after it stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace eng::text
