#pragma once
// Fills a script's fields from its host's serialised reference tables, by field
// name, at the script's creation.
//
// The object table supplies scene objects, components, assets and scripts; the
// text table texts, numbers, enumerations, vectors and colours; keys
// "name[0]", "name[1]", ... supply arrays (eng::rt::Array) and lists
// (std::vector). Fields take part when the class or a base below HotBehaviour
// registers them as public or serialised; a field without a key keeps its value.
#include <string>

#include "engine/reflect.h"

class HotBehaviour;

struct HotReferenceBinder {
    // Binds every field that takes part, most derived class first. The first
    // error stops binding and reaches the caller; fields bound before it keep
    // their values.
    static void Bind(HotBehaviour& script);

    // The value for `key` converted to `type`. `isContainsKey` tells whether a
    // value was found (a found value may still be empty). Errors are raised
    // wrapped with the script, key and type.
    static eng::rt::Any GetRef(HotBehaviour& script, const std::string& key, const eng::rt::TypeInfo& type,
                               bool& isContainsKey);
};
