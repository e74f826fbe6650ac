#pragma once
// Map facts other layers ask for by name.
#include <optional>
#include <string>

#include "engine/reflect.h"

class MapControllerHelper : public eng::rt::Reflected {
    ZR_CLASS(MapControllerHelper, eng::rt::Reflected, "MapControllerHelper")

public:
    // The id of the map the map module currently holds; none when no map is current.
    static std::optional<std::string> Current_Map_ID();
    // Set by the map dialog when it shows or drops a map.
    static void SetCurrentMapId(std::optional<std::string> id);
};
