#pragma once
// Map facts other layers ask for by name.
#include <optional>
#include <string>

#include "engine/reflect.h"

class MapControllerHelper : public eng::rt::Reflected {
    ZR_CLASS(MapControllerHelper, eng::rt::Reflected, "MapControllerHelper")

public:
    // The map dialog's map: the id of the grid the map module holds as
    // current; none when no map is current.
    static std::optional<std::string> Current_Map_ID();
};
