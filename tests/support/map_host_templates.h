#pragma once
// What the map host dialog instantiates when it shows a map: its own
// template, the unit view's and the local army's (both standing at the
// middle of their tile's bottom edge) with what the army makes, and a map
// file's "spawner" unit, where the army starts when its record names no tile.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "modes/MultiPlayerSyncManager.h"
#include "tests/support/award_templates.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/TilePathRemderer.h"

namespace testing_support {
namespace map_host_templates {

namespace tpl = award_templates;

inline eng::Json BottomRect() {
    return {{"type", "LayoutRect"}, {"anchor_min", {0.5, 0}}, {"anchor_max", {0.5, 0}}, {"pivot", {0.5, 0}},
            {"size_delta", {64, 64}}};
}

// The army's avatar of a role whose t_hero_unlock model is `model`: the
// animation driver over an animation controller.
inline std::pair<std::string, std::string> AvatarTemplate(const std::string& model) {
    return {std::string(AdvPlayerItem::kAvatarFolder) + model + ".prefab",
            tpl::TemplateText(tpl::Node("Avatar", {tpl::Rect(64, 64), tpl::Type("Animator"), tpl::Script("TileAnimator")}))};
}

// Asset path and template text of each: the dialog's, the unit view's, the
// army's (with its overlay's name, team tag and rank), its focus halo, its
// teammate's and pet's, another player's (his picture takes taps), and the
// route markers it draws.
inline std::vector<std::pair<std::string, std::string>> Templates() {
    eng::Json branches = eng::Json::array();
    for (const char* name : {"N", "NW", "W", "SW", "S", "SE", "E", "NE", "Centre"})
        branches.push_back(tpl::Plain(name, nullptr, false));
    const std::string adventure = "BuildOut/ScenePrefabs/Adventure/";
    return {{TilemapDialog::kTemplate, tpl::TemplateText(tpl::Node("TilemapDialog", {tpl::Rect(0, 0)}))},
            {TilemapDialog::kUnitTemplate, tpl::TemplateText(tpl::Node("TileUnitItem", {BottomRect()}))},
            {TilemapDialog::kPlayerTemplate,
             tpl::TemplateText(tpl::Node("AdvPlayerItem", {BottomRect(), tpl::Script("AdvPlayerItem")},
                                         {tpl::Plain("GO_teamTag"),
                                          tpl::Node("GO_rank", {tpl::Rect()}, {tpl::ScriptLabel("rank")}),
                                          tpl::ScriptLabel("name")}))},
            {std::string(AdvPlayerItem::kHaloTemplate) + ".prefab", tpl::TemplateText(tpl::Node("ef_ui_jujiao", {tpl::Rect(64, 32)}))},
            {AdvTeammateItem::kTemplate,
             tpl::TemplateText(
                 tpl::Node("AdvTeammateItem", {BottomRect(), tpl::Script("AdvTeammateItem")}, {tpl::ScriptLabel("name")}))},
            {AdvPetItem::kTemplate, tpl::TemplateText(tpl::Node("AdvPetItem", {BottomRect(), tpl::Script("AdvPetItem")}))},
            {MultiPlayerSyncManager::kOtherPlayerTemplate,
             tpl::TemplateText(tpl::Node("AdvOtherPlayerItem", {BottomRect(), tpl::Type("Image"), tpl::Script("AdvOtherPlayerItem")},
                                         {tpl::Plain("GO_teamTag"), tpl::Plain("GO_TeammateTag"), tpl::Plain("GO_head"),
                                          tpl::ScriptLabel("name")}))},
            {TilePathRemderer::kPointTemplate, tpl::TemplateText(tpl::Node("PathPoint", {tpl::Rect(64, 64)}, branches))},
            {TilePathRemderer::kGoalTemplate, tpl::TemplateText(tpl::Node("PathGoal", {tpl::Rect(64, 40)}))}};
}

inline void WriteTemplates(const std::filesystem::path& store) {
    for (const auto& [path, text] : Templates()) tpl::WriteFile(store / path, text);
}

// A map file's spawner unit on `tile`, as JSON text (a member of "units").
inline std::string SpawnerUnit(int tile, const std::string& uid = "00000000-0000-0000-0000-000000000001") {
    return R"({"uid":")" + uid + R"(","pivot":)" + std::to_string(tile) +
           R"(,"type":"None","layer":0,"tag":"spawner","flows":[]})";
}

// A map file of `rows` × `columns` tiles holding only its spawner; with a
// camera view height (in tiles) the map camera sees it, so taps find tiles.
inline std::string MapFile(const std::string& id, int rows, int columns, int spawnerTile, int viewHeight = 0) {
    return R"({"map":{"id":")" + id + R"(","row":)" + std::to_string(rows) + R"(,"col":)" + std::to_string(columns) +
           (viewHeight > 0 ? R"(,"cameraDefaultViewHeight":)" + std::to_string(viewHeight) : std::string()) +
           R"(},"terrains":"","units":[)" + SpawnerUnit(spawnerTile) + "]}";
}

}  // namespace map_host_templates
}  // namespace testing_support
