#pragma once
// Finds scene objects by tag and name, or by a path below a parent.
#include <string_view>

#include "engine/scene.h"

class ZRObjectFinder {
public:
    ZRObjectFinder() = delete;

    // The engine tag searched is the value's name, "BaseObject" or "MarkObject".
    enum class Tag { BaseObject = 0, MarkObject = 1 };

    static eng::SceneObject* FindBaseObject(std::string_view objectName);
    static eng::SceneObject* FindMarkObject(std::string_view objectName);
    // Among the active objects with the tag, the first (in the engine's order)
    // with that exact name; null when none.
    static eng::SceneObject* FindObjectWithTag(Tag tag, std::string_view objectName);
    // The object at the path below go: a child name, or names joined by "/",
    // level by level; not a search of the whole subtree. A null go throws.
    static eng::SceneObject* FindChild(eng::SceneObject* go, std::string_view objectName);

    static const char* TagName(Tag tag);
};
