/*
 * Converts between value trees and text. Serialize starts an empty string and hands it to a
 * recursive writer that appends each node in place. Deserialize leaves the parsing to the library.
 * ToText covers single values and follows other rules than the writer: doubles are shorter,
 * booleans are capitalised and null throws.
 */
#include "framework/ZRJson.h"

#include <cmath>

#include "engine/error.h"
#include "framework/ZRUtils.h"

namespace {
// A text that is not UTF-8 (a damaged preference, raw bytes from a device)
// writes its bad bytes as U+FFFD: the writer never fails on a value it holds.
std::string Quoted(const eng::Json& text) { return text.dump(-1, ' ', false, eng::Json::error_handler_t::replace); }

// Appends the text of v to out and calls itself for each list item and map value, so the recursion
// is as deep as the tree. No whitespace is written between tokens.
void Write(const eng::Json& v, std::string& out) {
    switch (v.type()) {
        case eng::Json::value_t::null:
        case eng::Json::value_t::discarded: out += "null"; break;
        case eng::Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
        case eng::Json::value_t::number_integer: out += std::to_string(v.get<int64_t>()); break;
        case eng::Json::value_t::number_unsigned: out += std::to_string(v.get<uint64_t>()); break;
        case eng::Json::value_t::number_float: {
            double d = v.get<double>();
            // JSON has no literal for NaN or infinity, so such a double comes back as null after a
            // round trip.
            out += std::isfinite(d) ? zr_numtext::RoundTrip(d) : "null";
            break;
        }
        case eng::Json::value_t::string: out += Quoted(v); break;  // the library's quoting and escapes
        case eng::Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const eng::Json& e : v) {
                if (!first) out += ',';
                first = false;
                Write(e, out);
            }
            out += ']';
            break;
        }
        case eng::Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ',';
                first = false;
                // The key is wrapped in a temporary text value so that it gets the same quoting,
                // escapes and U+FFFD replacement as a text value.
                out += Quoted(eng::Json(it.key()));
                out += ':';
                Write(it.value(), out);
            }
            out += '}';
            break;
        }
        // This may be thrown deep inside a tree. Serialize's buffer is a local, so its caller gets
        // the error and no partial text.
        case eng::Json::value_t::binary: throw eng::NotSupportedError("binary values have no JSON text");
    }
}
}  // namespace

std::string ZRJson::Serialize(const eng::Json& value) {
    std::string out;
    Write(value, out);
    return out;
}

eng::Json ZRJson::Deserialize(const std::optional<std::string>& json) {
    // Only an absent text counts as null; a present but empty one still goes to the parser.
    if (!json) return nullptr;
    return eng::json::parse(*json);
}

std::string ZRJson::ToText(const eng::Json& value) {
    switch (value.type()) {
        case eng::Json::value_t::string: return value.get<std::string>();
        case eng::Json::value_t::number_integer: return std::to_string(value.get<int64_t>());
        case eng::Json::value_t::number_unsigned: return std::to_string(value.get<uint64_t>());
        // Uses 15 significant digits where Serialize keeps all that are needed: the sum 0.1 + 0.2
        // gives "0.3" here and 0.30000000000000004 there.
        case eng::Json::value_t::number_float: return zr_numtext::Double(value.get<double>());
        case eng::Json::value_t::boolean: return value.get<bool>() ? "True" : "False";
        case eng::Json::value_t::array: return "System.Collections.Generic.List`1[System.Object]";
        case eng::Json::value_t::object: return "System.Collections.Generic.Dictionary`2[System.String,System.Object]";
        case eng::Json::value_t::binary: return "System.Byte[]";
        case eng::Json::value_t::null:
        case eng::Json::value_t::discarded: break;
    }
    // Null and discarded values leave the switch and end here, while Write turns the same two into
    // "null".
    throw eng::NullReferenceError("Object reference not set to an instance of an object");
}
