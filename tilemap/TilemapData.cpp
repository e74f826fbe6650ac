/*
 * Parses one map state out of JSON and answers lookups in its discovery records. Small helpers
 * throw when a required key is absent or a value has the wrong shape. Toggles and tiles are built
 * in locals and moved in when complete, while records go one by one through UpdateDiscoveryData.
 */
#include "tilemap/TilemapData.h"

#include <algorithm>

#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"

namespace {
const eng::Json& Required(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key))
        throw eng::KeyNotFoundError(std::string("The given key '") + key + "' was not present in the dictionary.");
    return map[key];
}
const eng::Json& RequiredList(const eng::Json& map, const char* key) {
    const eng::Json& list = Required(map, key);
    if (!list.is_array()) throw eng::InvalidCastError(std::string("\"") + key + "\" is no list");
    return list;
}
const eng::Json& Element(const eng::Json& e, const char* key) {
    if (!e.is_object()) throw eng::InvalidCastError(std::string("an element of \"") + key + "\" is no map");
    return e;
}
}  // namespace

void TilemapData::Read(const eng::Json& map) {
    id = LogicUtils::TryGetString(map, "id", "");

    // Filled aside, so a bad or repeated entry throws while the old toggles are still whole.
    ZRCollections::OrderedMap<std::string, ToggleValue> readToggles;
    for (const eng::Json& e : RequiredList(map, "toggles")) {
        const eng::Json& t = Element(e, "toggles");
        // Called just for the throw; the values themselves are read below.
        Required(t, "id");
        Required(t, "value");
        const std::string uid = LogicUtils::TryGetString(t, "id");
        if (!readToggles.TryAdd(uid, static_cast<ToggleValue>(LogicUtils::TryGetInt(t, "value"))))
            throw eng::ArgumentError("An item with the same key has already been added. Key: " + uid);
    }
    toggles = std::move(readToggles);

    std::vector<int> tiles;
    const std::string text = LogicUtils::TryGetString(map, "tiles", "");
    if (!text.empty()) {
        for (const std::string& piece : HotHelper::Split(text, ',')) {
            const int tile = eng::cs::parse_int32(piece);
            // Keeps the first of equal tiles in the order of the text: "12,7,12" gives 12, 7. The
            // linear search is what preserves that order without a second container.
            if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) tiles.push_back(tile);
        }
    }
    founds = std::move(tiles);

    explored = LogicUtils::TryGetBool(map, "explored", false);

    for (const eng::Json& e : RequiredList(map, "records")) {
        const eng::Json& r = Element(e, "records");
        // Goes through the duplicate check, so reading the same reply twice leaves the records as
        // they were.
        UpdateDiscoveryData(LogicUtils::TryGetString(r, "uid"), LogicUtils::TryGetInt(r, "index"));
    }

    const eng::Json& p = Required(map, "player");
    if (!p.is_object()) throw eng::InvalidCastError("\"player\" is no map");
    player.Read(p);

    Required(map, "awardRecords");
    awardRecords = HotHelper::Split(LogicUtils::TryGetString(map, "awardRecords"), ',');
    Required(map, "findCatNum");
    findCatNum = LogicUtils::TryGetInt(map, "findCatNum");
    Required(map, "findMuseumNum");
    findMuseumNum = LogicUtils::TryGetInt(map, "findMuseumNum");
}

void TilemapData::UpdateDiscoveryData(const std::string& uid, int index) {
    std::vector<int>* list = records.Find(uid);
    if (!list) {
        records.Add(uid, {});
        // Looked up again because the first Find gave null; the new empty list now takes the
        // index.
        list = records.Find(uid);
    }
    if (std::find(list->begin(), list->end(), index) == list->end()) list->push_back(index);
}

bool TilemapData::HasRecord(const std::string& uid, int index) const {
    // An unknown uid simply has no record, and asking does not create an entry for it.
    const std::vector<int>* list = records.Find(uid);
    return list && std::find(list->begin(), list->end(), index) != list->end();
}
