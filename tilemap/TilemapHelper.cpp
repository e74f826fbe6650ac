/*
 * Leads from a map id to its parsed JSON file and on to the discoveries listed in it. MapPath
 * finds the map's table row and puts its path through IsSafeMapPath; GetMapJsonData loads and
 * parses the file and keeps the result in a cache shared by all callers; LoadDecoveryList reads
 * its entries from there. GetAllDiscoverInfos repeats this for the maps of each group, so an
 * exception for one map ends the whole collection.
 */
#include "tilemap/TilemapHelper.h"

#include "data/LogicCache.h"
#include "data/ZRResources.h"
#include "engine/asset.h"
#include "engine/error.h"
#include "engine/runtime.h"

namespace {
using JsonByMap = ZRCollections::OrderedMap<std::string, std::shared_ptr<const eng::Json>>;
std::string InMap(const std::string& map, const eng::Exception& e) { return "a discovery of map " + map + ": " + e.message(); }
JsonByMap& MapJsonDatas() { return eng::reset_static<JsonByMap, struct MapJsonDatasTag>(); }
}  // namespace

// Counts the characters since the last slash in `segment` instead of splitting the path. "a/b_1"
// passes, "a//b" fails at the second slash with a count of 0, and "../a" fails at its first
// character because a dot is not in the allowed set.
bool TilemapHelper::IsSafeMapPath(const std::string& mapPath) {
    if (mapPath.empty()) return false;
    size_t segment = 0;
    // Runs one step past the last character, so the end counts as a slash and the last segment is
    // tested like the others.
    for (size_t i = 0; i <= mapPath.size(); ++i) {
        if (i == mapPath.size() || mapPath[i] == '/') {
            if (segment == 0) return false;  // leading "/", "//" or a trailing "/"
            segment = 0;
            continue;
        }
        const char c = mapPath[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
        ++segment;
    }
    return true;
}

std::string TilemapHelper::MapPath(const std::string& map) {
    ZRSqliteRowPtr row = LogicCacheNoHot::GetDicMapInfosById(map);
    if (!row) throw eng::KeyNotFoundError("no t_adv_map_info row for map " + map);
    const std::string* mapPath = row->Find("mapPath");
    if (!mapPath || !IsSafeMapPath(*mapPath))
        throw eng::ArgumentError("refused mapPath of map " + map + ": " + (mapPath ? *mapPath : std::string()));
    return *mapPath;
}

std::shared_ptr<const eng::Json> TilemapHelper::GetMapJsonData(const std::string& map) {
    JsonByMap& datas = MapJsonDatas();
    if (const auto* found = datas.Find(map)) return *found;
    const std::string path = std::string(ROOT_PATH) + MapPath(map) + ".json";
    eng::Ref<eng::TextAsset> text = ZRResources::Load<eng::TextAsset>(path, true);
    if (!text) throw eng::Exception("FileNotFoundException", "Could not find file '" + path + "'.");
    std::shared_ptr<const eng::Json> parsed;
    try {
        parsed = std::make_shared<const eng::Json>(eng::json::parse(text->text()));
    } catch (const eng::FormatError& e) {
        // A file cut short fails the enter: the message must say which one.
        throw eng::FormatError("map file of map " + map + " ('" + path + "') is no JSON: " + e.message());
    }
    if (!parsed->is_object()) return nullptr;
    datas.Add(map, parsed);
    return parsed;
}

std::optional<std::vector<DiscoverySimple>> TilemapHelper::LoadDecoveryList(const std::string& map) {
    std::shared_ptr<const eng::Json> file = GetMapJsonData(map);
    // A null file and a missing key both give nullopt, while an empty list gives an empty vector.
    if (!file || !file->contains("discoveries")) return std::nullopt;
    const eng::Json& list = (*file)["discoveries"];
    if (!list.is_array()) throw eng::InvalidCastError("\"discoveries\" of map " + map + " is no list");
    std::vector<DiscoverySimple> out;
    out.reserve(list.size());
    // The entry's own error, naming the map.
    try {
        for (const eng::Json& e : list) out.push_back(DiscoverySimple().Read(e));
    } catch (const eng::KeyNotFoundError& e) {
        // Thrown again as the same type, so a caller's handler still matches; other exception
        // types pass through without the map's name.
        throw eng::KeyNotFoundError(InMap(map, e));
    } catch (const eng::FormatError& e) {
        throw eng::FormatError(InMap(map, e));
    } catch (const eng::InvalidCastError& e) {
        throw eng::InvalidCastError(InMap(map, e));
    }
    return out;
}

ZRCollections::OrderedMap<std::string, std::vector<DiscoverySimple>> TilemapHelper::GetAllDiscoverInfos() {
    ZRCollections::OrderedMap<std::string, std::vector<DiscoverySimple>> out;
    for (const auto& [group, rows] : *LogicCacheNoHot::GetDicMapInfosCfgByGroup()) {
        std::vector<DiscoverySimple> list;
        for (const auto& row : rows) {
            const std::string* id = row->Find("id");
            if (auto found = LoadDecoveryList(id ? *id : std::string())) list.insert(list.end(), found->begin(), found->end());
        }
        // Set even when the list is empty: the map module then has a total of 0 for the group
        // instead of no entry.
        out.Set(group, std::move(list));
    }
    return out;
}
