#pragma once
// Map files written with the map layer's own model (TileGrid, TileUnit, Flow),
// and taps on a shown map. A map file holds its size, its blocked terrain
// tiles and its units; each unit here is named by its tag (the item id the
// map host looks units up by) and carries one flow started by a trigger kind.
// Occupied tiles are not in map files (sprite footprints occupy them once the
// map stands): PlaceOccupants stands a one-tile footprint on each.
//
//   MapFileBuilder map("195", 8, 8);
//   map.Spawner(9).Unit("touch", 12, FlowTrigger::Touch).Terrain(63).Occupied(16);
//   map.Write(store, "road/map195");          // a built-in store, or
//   add(MapFileBuilder::AssetPath("road/map195"), map.Text());   // an asset pack
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/pointer_driver.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowTrigger.h"
#include "tests/support/award_templates.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace testing_support {

class MapFileBuilder {
public:
    // Every map the map host builds has tiles of this size.
    static constexpr int kTileSize = 64;
    static constexpr const char* kFlowTemplate = "BuildOut/Tilemap/Prefabs/Flow/FlowItem.prefab";

    MapFileBuilder(std::string id, int rows, int columns) {
        grid_.id = std::move(id);
        grid_.row = rows;
        grid_.col = columns;
        grid_.mapName = "map" + grid_.id;
        grid_.cameraDefaultViewHeight = 6;
    }

    // The unit "spawner", where the player starts when his record names no tile.
    MapFileBuilder& Spawner(int tile) { return Add("spawner", tile, std::nullopt); }
    // A unit tagged `name` on `tile` without flows of its own (a mode adds
    // them in code once the map shows).
    MapFileBuilder& Bare(const std::string& name, int tile) { return Add(name, tile, std::nullopt); }
    // A unit tagged `name` on `tile` whose one flow (no steps) starts on
    // `trigger`, run by the runner template `runner`.
    MapFileBuilder& Unit(const std::string& name, int tile, FlowTrigger trigger, const std::string& runner = kFlowTemplate) {
        Add(name, tile, trigger);
        units_.back().runner = runner;
        return *this;
    }
    // A unit without a flow of its own: one whose flows code adds.
    MapFileBuilder& Plain(const std::string& name, int tile) { return Add(name, tile, std::nullopt); }
    // A blocked tile: no route enters it.
    MapFileBuilder& Terrain(int tile) {
        grid_.AddTerrain(tile);
        return *this;
    }
    MapFileBuilder& Occupied(int tile) {
        occupied_.push_back(tile);
        return *this;
    }
    MapFileBuilder& Fog(bool on) {
        grid_.fow = on;
        return *this;
    }

    const std::string& id() const { return grid_.id; }
    // The header and the terrain; units are kept apart (below).
    const TileGrid& grid() const { return grid_; }
    const std::vector<int>& occupied() const { return occupied_; }
    // The uid of the unit with that tag; empty when there is none.
    std::string Uid(const std::string& name) const {
        for (const UnitEntry& u : units_)
            if (u.name == name) return u.uid;
        return {};
    }

    // The file as the map loader reads it. Units are written in the unit
    // model's keys here, not through TileUnit: giving a unit its tag looks the
    // tag up in the configuration, which a writer need not have open.
    std::string Text() const {
        eng::Json file = grid_.Write();
        eng::Json& list = file["units"];
        for (const UnitEntry& u : units_) {
            eng::Json flows = eng::Json::array();
            if (u.trigger) flows.push_back(FlowOf(u.name, *u.trigger, u.runner));
            list.push_back({{"uid", u.uid}, {"pivot", u.tile}, {"type", "None"}, {"layer", u.trigger ? 1 : 0},
                            {"tag", u.name}, {"flows", std::move(flows)}});
        }
        return file.dump();
    }
    // Where the map loader looks for the map whose t_adv_map_info "mapPath" is `mapPath`.
    static std::string AssetPath(const std::string& mapPath) {
        return std::string(TilemapModule::ROOT_PATH) + mapPath + ".json";
    }
    // Into a built-in store (a folder the resources read).
    void Write(const std::filesystem::path& store, const std::string& mapPath) const {
        award_templates::WriteFile(store / AssetPath(mapPath), Text());
    }

private:
    struct UnitEntry {
        std::string uid;
        std::string name;
        int tile = 0;
        std::optional<FlowTrigger> trigger;
        std::string runner = kFlowTemplate;
    };
    MapFileBuilder& Add(const std::string& name, int tile, std::optional<FlowTrigger> trigger) {
        // Fixed uids: a map written twice is the same file.
        std::string digits = std::to_string(units_.size() + 1);
        units_.push_back({"00000000-0000-0000-0000-" + std::string(12 - digits.size(), '0') + digits, name, tile, trigger});
        return *this;
    }
    // The flow through the flow model, so the file carries every key it writes.
    static eng::Json FlowOf(const std::string& name, FlowTrigger trigger, const std::string& runner) {
        Flow flow;
        flow.Read({{"path", runner}, {"name", name}, {"trigger", static_cast<int>(trigger)}, {"id", name},
                   {"image", ""}, {"ui", 0}, {"reverse", false}, {"terrian", false}, {"light", false},
                   {"conditions", eng::Json::array()}, {"extra", nullptr}, {"nodes", eng::Json::array()}});
        return flow.Write();
    }

    TileGrid grid_;
    std::vector<UnitEntry> units_;
    std::vector<int> occupied_;
};

// The 8×8 map of the walking tests (tile 64; row 0 at the bottom, id = column +
// 8 × row): the spawner on 9, one unit per trigger kind a tap meets (None 30,
// Click 35, Target 41, Touch 12, Obstacle 44), blocked land on 63 and an
// occupied tile on 16, the north-west neighbour of the spawner.
inline MapFileBuilder EightByEightMap(const std::string& id = "195") {
    MapFileBuilder map(id, 8, 8);
    map.Spawner(9)
        .Unit("none", 30, FlowTrigger::None)
        .Unit("click", 35, FlowTrigger::Click)
        .Unit("target", 41, FlowTrigger::Target)
        .Unit("touch", 12, FlowTrigger::Touch)
        .Unit("obstacle", 44, FlowTrigger::Obstacle)
        .Terrain(63)
        .Occupied(16);
    return map;
}

// Once the map is shown: a sprite with a one-tile footprint on each occupied
// tile, which marks the tile occupied as any standing sprite does.
inline void PlaceOccupants(const MapFileBuilder& map) {
    for (int tile : map.occupied()) {
        ZRTMSpriteImpl& sprite = MakeTestSprite("Occupant" + std::to_string(tile));
        ZRTMSprite2DInternal::InternalAddOrRemoveOccupyTile(sprite, {0, 0});
        sprite.interactable = false;
        sprite.set_locationTile(tile);
    }
}

// A tap on the centre of tile `id` of the shown map, through the map camera,
// the event system and the gesture layer (a sprite standing there takes it).
inline void tap_tile(int id, eng::ui::PointerDriver& driver) {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    ZRTMTile* tile = map ? map->GetTile(id) : nullptr;
    if (!tile) return;
    driver.click(MapScreenPoint(tile->mapPosition()));
}
inline void tap_tile(int id) {
    eng::ui::PointerDriver driver;
    tap_tile(id, driver);
}

}  // namespace testing_support
