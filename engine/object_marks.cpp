#include "engine/object_marks.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace eng {
namespace {
std::vector<std::string> default_tags() {
    return {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController",
            // The project's own: scene helpers, the main city map, the battle camps and the boss box.
            "BaseObject", "MarkObject", "MainCityTM", "BlueCamp", "RedCamp", "WorldBossBox"};
}
std::vector<std::string>& tag_list() {
    static std::vector<std::string>* list = [] {
        auto* l = new std::vector<std::string>(default_tags());
        Engine::instance().on_reset([l] { *l = default_tags(); });
        return l;
    }();
    return *list;
}
// The static objects; few, so a list (dead handles are dropped at each write).
std::vector<Ref<SceneObject>>& static_objects() { return reset_static<std::vector<Ref<SceneObject>>>(); }
}  // namespace

namespace tags {
bool is_defined(std::string_view name) {
    const auto& l = tag_list();
    return std::find(l.begin(), l.end(), name) != l.end();
}

void add(std::string name) {
    if (name.empty() || is_defined(name)) return;
    tag_list().push_back(std::move(name));
}

const std::vector<std::string>& all() { return tag_list(); }

bool set_checked(SceneObject& obj, std::string tag) {
    if (!is_defined(tag)) {
        log::error("Tag: " + tag + " is not defined.");
        return false;
    }
    obj.set_tag(std::move(tag));
    return true;
}
}  // namespace tags

bool is_static(const SceneObject& obj) {
    for (const auto& r : static_objects())
        if (r.get() == &obj) return true;
    return false;
}

void set_static(SceneObject& obj, bool on) {
    auto& list = static_objects();
    std::erase_if(list, [&obj](const Ref<SceneObject>& r) { return !r || r.get() == &obj; });
    if (on) list.emplace_back(&obj);
}

}  // namespace eng
