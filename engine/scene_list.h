#pragma once
// The scenes as lists: the build list (names in build order, loading by build
// index) and the root objects of every loaded scene.
#include <string>
#include <vector>

#include "engine/scene.h"

namespace eng::scene_list {

// The names of the build list's scenes, in build order.
std::vector<std::string> build_names();
// The scene at that position of the build list; an index outside it logs an
// error and gives null.
Scene* load(int build_index, LoadMode mode = LoadMode::Single);
// The active root objects of every loaded scene, scenes in the order of
// Scenes::loaded() (the persistent one last), roots in their order.
std::vector<SceneObject*> active_roots();

}  // namespace eng::scene_list
