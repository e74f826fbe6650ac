#pragma once
// The path of a scene object from its root, "a/b/c", as UIDriver finds it.
#include <string>

#include "engine/scene.h"

namespace testing_support {

inline std::string PathOf(const eng::SceneObject* obj) {
    std::string path;
    for (const eng::Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
        path = t->owner().name() + (path.empty() ? "" : "/" + path);
    return path;
}

}  // namespace testing_support
