#include "tilemap/MapControllerHelper.h"

#include "engine/runtime.h"

namespace {
std::optional<std::string>& current() {
    struct Tag;
    return eng::reset_static<std::optional<std::string>, Tag>();
}
// The by-name call hands the result over as an object: a text, or none.
eng::rt::Any CurrentMapIdAsObject() {
    auto& c = current();
    return c ? eng::rt::Any(*c) : eng::rt::Any();
}
}  // namespace

void MapControllerHelper::RegisterMembers(eng::rt::ClassBuilder<MapControllerHelper>& c) {
    c.static_method("Current_Map_ID", &CurrentMapIdAsObject);
}

std::optional<std::string> MapControllerHelper::Current_Map_ID() { return current(); }
void MapControllerHelper::SetCurrentMapId(std::optional<std::string> id) { current() = std::move(id); }
