#pragma once
// What the map host dialog instantiates when it shows a map: its own
// template, the unit view's and the local avatar's (both standing at the
// middle of their tile's bottom edge), and a map file's "spawner" unit, where
// the avatar starts when its record names no tile.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"
#include "tilemap/TilemapDialog.h"

namespace testing_support {
namespace map_host_templates {

namespace tpl = award_templates;

inline eng::Json BottomRect() {
    return {{"type", "LayoutRect"}, {"anchor_min", {0.5, 0}}, {"anchor_max", {0.5, 0}}, {"pivot", {0.5, 0}},
            {"size_delta", {64, 64}}};
}

// Asset path and template text of each, for a store or an asset pack.
inline std::vector<std::pair<std::string, std::string>> Templates() {
    return {{TilemapDialog::kTemplate, tpl::TemplateText(tpl::Node("TilemapDialog", {tpl::Rect(0, 0)}))},
            {TilemapDialog::kUnitTemplate, tpl::TemplateText(tpl::Node("TileUnitItem", {BottomRect()}))},
            {TilemapDialog::kPlayerTemplate,
             tpl::TemplateText(tpl::Node("AdvPlayerItem", {BottomRect(), tpl::Script("AdvPlayerItem")}))}};
}

inline void WriteTemplates(const std::filesystem::path& store) {
    for (const auto& [path, text] : Templates()) tpl::WriteFile(store / path, text);
}

// A map file's spawner unit on `tile`, as JSON text (a member of "units").
inline std::string SpawnerUnit(int tile, const std::string& uid = "00000000-0000-0000-0000-000000000001") {
    return R"({"uid":")" + uid + R"(","pivot":)" + std::to_string(tile) +
           R"(,"type":"None","layer":0,"tag":"spawner","flows":[]})";
}

// A map file of `rows` × `columns` tiles holding only its spawner.
inline std::string MapFile(const std::string& id, int rows, int columns, int spawnerTile) {
    return R"({"map":{"id":")" + id + R"(","row":)" + std::to_string(rows) + R"(,"col":)" + std::to_string(columns) +
           R"(},"terrains":"","units":[)" + SpawnerUnit(spawnerTile) + "]}";
}

}  // namespace map_host_templates
}  // namespace testing_support
