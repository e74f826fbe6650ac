#pragma once
// The parsed map files by map id (each read once per process) and the
// discovery lists read from them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/ZRCollections.h"
#include "tilemap/AdvRecords.h"

class TilemapHelper {
public:
    TilemapHelper() = delete;

    static constexpr const char* ROOT_PATH = "BuildOut/Tilemap/Config/";

    // The parsed file of a map id, read on first use: ROOT_PATH + the map's
    // "mapPath" + ".json". Fails for an unknown id, a refused path or a
    // missing file (nothing is kept then); a file that is no JSON object gives
    // none, and none is kept.
    static std::shared_ptr<const eng::Json> GetMapJsonData(const std::string& map);
    // None when the file has no "discoveries".
    static std::optional<std::vector<DiscoverySimple>> LoadDecoveryList(const std::string& map);
    // Every map group of t_adv_map_info, in table order, with its maps'
    // discoveries in row order.
    static ZRCollections::OrderedMap<std::string, std::vector<DiscoverySimple>> GetAllDiscoverInfos();

    // The "mapPath" of a map's t_adv_map_info row, checked: it becomes a file
    // path, and it comes from a downloaded pack, so only relative paths of
    // [A-Za-z0-9_-] segments joined by "/" pass. Fails for an unknown id or a
    // refused path.
    static std::string MapPath(const std::string& map);
    static bool IsSafeMapPath(const std::string& mapPath);
};
