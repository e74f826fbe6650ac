#pragma once
// The table of every binding of the template catalogue, generated from it:
// each entry creates its binding by its variant and reports its fields.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene.h"

class HotBehaviour;

namespace catalogue_table {

enum class Variant { Plain, Component, ConstructedPanel, AddedPanel, ReusedPanel };
// Bound: its class is built, so the field must be set. Pending: bound to a
// class this build does not have yet (the field stays empty). NotBound:
// declared but never bound.
enum class FieldState { Bound, Pending, NotBound };

struct Field {
    std::string name;
    std::string type;  // the catalogue's kind or class
    bool set = false;
    FieldState state = FieldState::Bound;
};

// What creating a binding made: the root it instantiated at the top level
// (none for a plain binding, whose root is under the parent given), the
// component binding's script, and its fields in declaration order.
struct Made {
    eng::Ref<eng::SceneObject> root;
    HotBehaviour* script = nullptr;
    std::vector<Field> fields;
};

struct Entry {
    const char* name;
    const char* path;
    Variant variant;
    bool handwritten;
    std::function<Made(eng::Transform* parent)> create;
};

const std::vector<Entry>& Entries();

// The generated parts' rows: constant data and one creating function per
// binding, so no part compiles a giant initialiser.
struct Row {
    const char* name;
    const char* path;
    Variant variant;
    bool handwritten;
    Made (*make)(eng::Transform* parent);
};
// Appends a field's report to what creating its binding made.
void Report(Made& m, const char* name, const char* type, bool set, FieldState state);

}  // namespace catalogue_table
