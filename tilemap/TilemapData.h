#pragma once
// The player's state on one map as the server keeps it and sends it with every
// map reply: unit toggles, revealed tiles, found discoveries, claimed
// discovery awards and the collection counts.
#include <string>
#include <vector>

#include "engine/json.h"
#include "flow/core/FlowVariables.h"
#include "framework/ZRCollections.h"
#include "player/AdvPlayerData.h"

class TilemapData {
public:
    std::string id;
    AdvPlayerData player;
    ZRCollections::OrderedMap<std::string, ToggleValue> toggles;
    std::vector<int> founds;  // a set, in the server's order
    bool explored = false;
    // Found discoveries: flow indexes by unit uid, each index once.
    ZRCollections::OrderedMap<std::string, std::vector<int>> records;
    std::vector<std::string> awardRecords;  // "1" marks a claimed award
    int findCatNum = 0;
    int findMuseumNum = 0;

    // Reads the keys in the order "id", "toggles", "tiles", "explored",
    // "records", "player", "awardRecords", "findCatNum", "findMuseumNum".
    // Toggles and tiles replace what was there; records only add. A failure
    // (a required key missing, a number that does not parse, a unit twice in
    // "toggles") throws and leaves the fields read before it changed.
    void Read(const eng::Json& map);
    // Adds `index` to the records of `uid`; nothing when it is there already.
    void UpdateDiscoveryData(const std::string& uid, int index);
    bool HasRecord(const std::string& uid, int index) const;
};

