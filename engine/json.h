#pragma once
// The one JSON value type of the client: an insertion-ordered tree (the order of
// request keys is on the wire). Numbers written without a point read as signed
// 64-bit integers; a repeated key keeps its last value.
#include <nlohmann/json.hpp>
#include <string_view>

namespace eng {

using Json = nlohmann::ordered_json;

namespace json {
// Throws FormatError with the parser's message on malformed text.
Json parse(std::string_view text);
// Like parse, but gives a discarded value instead of throwing.
Json try_parse(std::string_view text, bool* ok = nullptr);
// Compact text.
std::string dump(const Json& value);
}  // namespace json

}  // namespace eng
