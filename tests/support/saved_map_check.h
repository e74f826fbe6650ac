/*
 * Collects faults as text lines instead of stopping at the first, so one run covers the whole set
 * of files. Two results carry over between the stages, which fixes their order: the number of
 * global values, read first and used to bound the flows' indices, and the unit uids gathered per
 * map id, which the mission steps are looked up in at the end. A fault that leaves nothing sound
 * to check skips the rest of that map or unit. A mission file that cannot be read ends the run
 * with the lines found so far. An empty result means no fault was found.
 */
#pragma once
// A check over the map editor's saved files, read as the game reads them:
// each map's size, unit pivots and terrain ids inside its grid, flows that
// read back through the map layer's readers and write the same JSON again,
// variable indices inside globalValueConfig.json's list, and mission npc uids
// present on their map. Answers one line per fault, in file order.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/json.h"
#include "flow/FlowConditions.h"
#include "flow/core/Flow.h"
#include "flow/steps/ValueSteps.h"
#include "tilemap/MissionConfig.h"
#include "tilemap/TileGrid.h"

namespace testing_support {

namespace saved_map_check_detail {

// Returns false both for a file that does not open and for text that does not parse. In the first
// case `out` keeps its old value, in the second it has already been overwritten, so callers use it
// only after true.
inline bool ReadJsonFile(const std::filesystem::path& file, eng::Json& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bool ok = false;
    out = eng::json::try_parse(std::string(std::istreambuf_iterator<char>(in), {}), &ok);
    return ok;
}

// The global variable indices a step or an enabled condition reads or writes.
inline std::vector<int> VariableIndices(const Flow& flow) {
    // Node indices come first, then condition indices. Repeats are kept, so a bad index used by
    // two steps of one flow is reported twice.
    std::vector<int> out;
    for (const auto& node : flow.nodes()) {
        if (auto* set = dynamic_cast<ChangeValueNode*>(node.get())) out.push_back(set->index);
        if (auto* expand = dynamic_cast<ExpandChangeValueNode*>(node.get())) out.push_back(expand->index);
    }
    // A switched-off condition is never evaluated, so its index is not read.
    for (const auto& c : flow.conditions)
        if (auto* gv = dynamic_cast<GlobalVarsCondition*>(c.get()); gv && gv->enable) out.push_back(gv->index);
    return out;
}

}  // namespace saved_map_check_detail

// `configDir` holds the saved configuration files; `mapFiles` names the map
// files in it to check.
inline std::vector<std::string> CheckSavedMaps(const std::filesystem::path& configDir, const std::vector<std::string>& mapFiles) {
    namespace d = saved_map_check_detail;
    std::vector<std::string> errors;

    // Stays 0 when the value list cannot be read. The maps are still checked, and then every
    // variable index found in a flow is reported as outside the 0 values.
    int valueCount = 0;
    eng::Json values;
    if (!d::ReadJsonFile(configDir / "globalValueConfig.json", values) || !values.is_object() || !values.contains("values") ||
        !values["values"].is_array())
        errors.push_back("globalValueConfig.json: no value list");
    else
        valueCount = static_cast<int>(values["values"].size());

    // Keyed by the id the grid read from the file, not by the file name, because mission steps
    // name their map by id. A map that fails before its units are walked adds nothing here, so
    // mission npcs placed on it are reported as well.
    std::map<std::string, std::set<std::string>> uidsByMap;
    for (const std::string& name : mapFiles) {
        eng::Json file;
        if (!d::ReadJsonFile(configDir / name, file) || !file.is_object() || !file.contains("map") || !file["map"].is_object()) {
            errors.push_back(name + ": no map header");
            continue;
        }
        const eng::Json& header = file["map"];
        // A missing or non-integer size becomes 0 and so fails the range test below; a row stored
        // as the text "12" is reported as 0.
        const int64_t row = header.contains("row") && header["row"].is_number_integer() ? header["row"].get<int64_t>() : 0;
        const int64_t col = header.contains("col") && header["col"].is_number_integer() ? header["col"].get<int64_t>() : 0;
        // Tested before the grid is read, so that the reader only sees sizes within the tile limit
        // and `tiles` below is positive.
        if (row <= 0 || col <= 0 || row * col > TileGrid::kMaxTiles) {
            errors.push_back(name + ": size " + std::to_string(row) + " x " + std::to_string(col));
            continue;
        }
        // Ids run from 0 to tiles - 1: a map of 30 rows and 40 columns has 1200 tiles, so 1199 is
        // inside and 1200 is not.
        const int64_t tiles = row * col;
        // The reader drops a terrain id outside the grid quietly: the text is checked here.
        const std::string terrains = file.contains("terrains") && file["terrains"].is_string() ? file["terrains"].get<std::string>() : "";
        size_t start = 0;
        // The last piece sets `start` to size + 1, which ends the loop. Empty pieces are skipped,
        // so "3;;7;" yields just 3 and 7, and empty text yields nothing.
        while (start <= terrains.size()) {
            size_t end = terrains.find(';', start);
            if (end == std::string::npos) end = terrains.size();
            const std::string piece = terrains.substr(start, end - start);
            start = end + 1;
            if (piece.empty()) continue;
            int64_t id = -1;
            const auto [rest, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
            // The whole piece has to be a number: "12x" stops at the x and is reported, and so is
            // a number too large for 64 bits.
            if (ec != std::errc() || rest != piece.data() + piece.size() || id < 0 || id >= tiles)
                errors.push_back(name + ": terrain id " + piece + " outside the grid");
        }

        TileGrid grid;
        try {
            grid.Read(file);
        } catch (const std::exception& e) {
            // The reader signals bad content by throwing; catching it here lets the remaining maps
            // be checked.
            errors.push_back(name + ": does not read back: " + e.what());
            continue;
        }
        // The pointers lead into `file`, which has to stay alive and unchanged while the units
        // below are compared with it.
        std::map<std::string, const eng::Json*> storedUnits;
        for (const eng::Json& u : file["units"])
            if (u.is_object() && u.contains("uid") && u["uid"].is_string()) storedUnits[u["uid"].get<std::string>()] = &u;
        for (const auto& unit : grid.units) {
            uidsByMap[grid.id].insert(unit->uid);
            const std::string at = name + ": unit " + unit->uid;
            if (unit->location < 0 || unit->location >= tiles) errors.push_back(at + ": pivot " + std::to_string(unit->location) + " outside the grid");
            // A uid with no stored entry gives a null pointer, which the next line counts as 0
            // stored flows.
            const eng::Json* stored = storedUnits[unit->uid];
            const size_t storedFlows = stored && stored->contains("flows") ? (*stored)["flows"].size() : 0;
            // Guards the comparison below: once the counts agree, index i names the same flow on
            // both sides, and a unit without a stored entry has no flows to loop over, so the null
            // pointer is never followed. Custom units skip both this test and the write-back
            // comparison, but their variable indices are still checked.
            if (!unit->custom && unit->flows.size() != storedFlows) {
                errors.push_back(at + ": " + std::to_string(storedFlows) + " flows stored, " + std::to_string(unit->flows.size()) + " read");
                continue;
            }
            for (size_t i = 0; i < unit->flows.size(); ++i) {
                const Flow& flow = *unit->flows[i];
                if (!unit->custom && flow.Write() != (*stored)["flows"][i])
                    errors.push_back(at + ": flow " + std::to_string(i) + " does not write back as stored");
                for (int index : d::VariableIndices(flow))
                    if (index < 0 || index >= valueCount)
                        errors.push_back(at + ": flow " + std::to_string(i) + ": variable " + std::to_string(index) + " outside the " +
                                         std::to_string(valueCount) + " values");
            }
        }
    }

    eng::Json missionFile;
    if (!d::ReadJsonFile(configDir / "mission.json", missionFile) || !missionFile.is_object()) {
        errors.push_back("mission.json: not a JSON object");
        return errors;
    }
    MissionConfig missions;
    try {
        missions.Read(missionFile);
    } catch (const std::exception& e) {
        errors.push_back(std::string("mission.json: does not read back: ") + e.what());
        return errors;
    }
    for (const auto& mission : missions.GetAllMission())
        for (size_t i = 0; i < mission->contents.size(); ++i) {
            const MissionContent& step = mission->contents[i];
            if (step.npc.empty()) continue;
            const auto map = uidsByMap.find(step.map);
            // An unknown map id and a known map without the npc give the same line.
            if (map == uidsByMap.end() || !map->second.count(step.npc))
                errors.push_back("mission " + mission->key + " step " + std::to_string(i) + ": npc " + step.npc + " not on map " + step.map);
        }
    return errors;
}

}  // namespace testing_support
