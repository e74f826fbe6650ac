#include "tilemap/MapControllerHelper.h"

#include "engine/runtime.h"
#include "tilemap/TilemapDialog.h"

namespace {
// The by-name call hands the result over as an object: a text, or none.
eng::rt::Any CurrentMapIdAsObject() {
    std::optional<std::string> id = MapControllerHelper::Current_Map_ID();
    return id ? eng::rt::Any(*id) : eng::rt::Any();
}
}  // namespace

void MapControllerHelper::RegisterMembers(eng::rt::ClassBuilder<MapControllerHelper>& c) {
    c.static_method("Current_Map_ID", &CurrentMapIdAsObject);
}

std::optional<std::string> MapControllerHelper::Current_Map_ID() {
    return TilemapDialog::Current_Map_ID();
}
