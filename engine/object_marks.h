#pragma once
// The marks a scene object carries besides its name and layer: the tag, out
// of the project's tag list, and the static flag its template gives it.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;

namespace tags {
// Whether `name` is on the list.
bool is_defined(std::string_view name);
// Puts `name` on the list (nothing when it is there or empty).
void add(std::string name);
// The list, in order: the platform's usual tags, then the project's.
const std::vector<std::string>& all();
// Sets the object's tag when the list has it; a tag it lacks is refused with
// an error and the object keeps its own.
bool set_checked(SceneObject& obj, std::string tag);
}  // namespace tags

// Marked static (batching, baking): only a flag here. Copies of an object
// carry it.
bool is_static(const SceneObject& obj);
void set_static(SceneObject& obj, bool on);

}  // namespace eng
