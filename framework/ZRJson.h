#pragma once
// The client's JSON writer and reader over the value tree (eng::Json), and the
// text form of a tree value that typed reads parse.
#include <optional>
#include <string>

#include "engine/json.h"

class ZRJson {
public:
    ZRJson() = delete;

    // JSON text: null, true/false, quoted texts with escapes, lists in order,
    // maps in insertion order; integers in decimal, doubles in the fewest
    // digits that read back as the same value ("2.5", "3", "1E+15", "1E-05").
    // A double that is no number or infinite has no JSON form and is written null.
    static std::string Serialize(const eng::Json& value);
    // The tree of a JSON text; null for a missing text. Malformed text throws
    // FormatError.
    static eng::Json Deserialize(const std::optional<std::string>& json);

    // The text form of a value: a text itself, integers in decimal, doubles in
    // the general form of 15 significant digits, booleans "True"/"False"; a list
    // or a map gives its type description, which is no number. Null throws
    // NullReferenceError.
    static std::string ToText(const eng::Json& value);
};
