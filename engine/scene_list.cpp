/*
 * Turns engine scene state into plain lists, built anew on each call, and loads a scene by its
 * position in the build list.
 */
#include "engine/scene_list.h"

#include "engine/internal.h"
#include "engine/log.h"

namespace eng::scene_list {

std::vector<std::string> build_names() {
    std::vector<std::string> out;
    for (auto& e : state().builders)
        if (e.in_build_list) out.push_back(e.name);
    return out;
}

Scene* load(int build_index, LoadMode mode) {
    std::vector<std::string> names = build_names();
    // Positions count listed scenes only: with builders A, B (unlisted) and C, index 1 loads C and
    // index 2 is refused.
    if (build_index < 0 || build_index >= static_cast<int>(names.size())) {
        log::error("Cannot load scene: Invalid scene index " + std::to_string(build_index));
        return nullptr;
    }
    return Scenes::load(names[static_cast<size_t>(build_index)], mode);
}

std::vector<SceneObject*> active_roots() {
    std::vector<SceneObject*> out;
    for (Scene* sc : Scenes::loaded())
        for (auto& r : sc->roots())
            if (SceneObject* o = r.get(); o && o->active_self()) out.push_back(o);
    return out;
}

}  // namespace eng::scene_list
