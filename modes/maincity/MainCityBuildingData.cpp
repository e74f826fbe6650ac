/*
 * Turns the server's building list and the configuration tables into building records, each with
 * its resource pools, and answers lookups by type and sequence or by id. A load goes from the
 * manager, which matches each server entry to its configuration rows, to the building's parser,
 * which in turn has the pools built from configuration first and server status second. The
 * manager's two maps share the same records, so a change made through one lookup shows in the
 * other. Between loads, pools can be advanced locally from a server time. Parse errors are thrown
 * by the helpers and caught per building, so one bad entry costs only itself.
 */
#include "modes/maincity/MainCityBuildingData.h"

#include <filesystem>

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotHelper.h"
#include "framework/ZRJson.h"

namespace {

constexpr const char* kBuildingTable = "t_main_city_building";
constexpr const char* kMultiTable = "t_main_city_building_multi";

// A missing column reads as an empty cell. The empty string is static because the function returns
// a reference, which must outlive the call.
const std::string& Cell(const ZRSqliteRow& row, const std::string& column) {
    static const std::string empty;
    const std::string* cell = row.Find(column);
    return cell ? *cell : empty;
}

std::vector<std::string> Split(const std::string& text, char separator) { return HotHelper::Split(text, separator); }

// Throws on text that is no number; ParseFromServerData depends on that to skip a bad type or
// building.
int32_t Int(const std::string& text) { return eng::cs::parse_int32(text); }

// A server number arrives as a number or as decimal text; both are read
// through their text form. A missing field reads 0.
int32_t JsonInt(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key) || map[key].is_null()) return 0;
    return Int(ZRJson::ToText(map[key]));
}

std::string WithPng(std::string path) {
    // Adds the extension only where there is none: "ui/a" becomes "ui/a.png", "ui/a.jpg" stays,
    // and an empty path stays empty so it still means no image.
    if (!path.empty() && std::filesystem::path(path).extension().empty()) path += ".png";
    return path;
}

// The first `n` floats of a ","-separated cell, when it is not empty.
template <size_t N>
bool Floats(const std::string& cell, float (&out)[N]) {
    // An empty cell returns false and leaves `out` untouched, so callers read it only on true. Too
    // few values throw, while extra ones are ignored: "1,2,3" read for two gives 1 and 2.
    if (cell.empty()) return false;
    auto parts = Split(cell, ',');
    if (parts.size() < N) throw eng::FormatError("expected " + std::to_string(N) + " numbers in '" + cell + "'");
    for (size_t i = 0; i < N; ++i) out[i] = eng::cs::parse_float(parts[i]);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- pools

MainCityBuildingResData::Pools MainCityBuildingResData::CreateFromServerData(const eng::Json* dicResStatus,
                                                                             const ZRSqliteRow& staticData) {
    Pools pools;
    // Finds or creates the pool, so the cells and the server status that name the same id all fill
    // one object.
    auto pool = [&](int32_t id) -> MainCityBuildingResData& {
        auto& p = pools[id];
        if (!p) p = std::make_shared<MainCityBuildingResData>();
        return *p;
    };
    if (const auto& cell = Cell(staticData, "resPool"); !cell.empty()) {
        auto v = Split(cell, ',');
        // Values come in threes, with the pool id second and the amount third; the first is not
        // read. "1,5,200,1,6,300" gives pool 5 the amount 200 and pool 6 the amount 300. An
        // incomplete last group is ignored.
        for (size_t i = 1; i + 1 < v.size(); i += 3) pool(Int(v[i])).growPlayerNum = Int(v[i + 1]);
    }
    if (const auto& cell = Cell(staticData, "resOutput"); !cell.empty()) {
        auto v = Split(cell, ',');
        auto momentGroups = Split(Cell(staticData, "resOutputAtMoment"), ';');
        size_t nextGroup = 0;
        // Values come in fives, the first unread: "1,5,10,100,60" makes pool 5 add 10 every 60
        // seconds up to 100.
        for (size_t i = 0; i + 4 < v.size(); i += 5) {
            auto& p = pool(Int(v[i + 1]));
            p.addNum = Int(v[i + 2]);
            p.maxNum = Int(v[i + 3]);
            p.addIntervalS = Int(v[i + 4]);
            p.addMoments.emplace();
            if (p.addIntervalS == 0) {
                // Each moment-based entry takes the next group not yet taken.
                if (nextGroup < momentGroups.size() && !momentGroups[nextGroup].empty())
                    for (const auto& m : Split(momentGroups[nextGroup], ',')) p.addMoments->push_back(Int(m));
                // Moves on even when the group was empty or missing, so later entries stay lined
                // up with their own groups. Entries with an interval take no group.
                ++nextGroup;
            }
        }
    }
    if (const auto& cell = Cell(staticData, "upgradeCost"); !cell.empty()) {
        auto v = Split(cell, ',');
        for (size_t i = 1; i + 1 < v.size(); i += 3) pool(Int(v[i])).upgradeCost = Int(v[i + 1]);
    }
    if (dicResStatus && dicResStatus->is_object()) {
        for (const auto& [key, status] : dicResStatus->items()) {
            // An id the configuration does not mention still gets a pool, holding the server's
            // numbers and defaults for the rest.
            auto& p = pool(Int(key));
            p.curNum = JsonInt(status, "curNum");
            p.lastAddTimeS = JsonInt(status, "lastAddResTimeS");
            p.lastMomentAddResTimeS = JsonInt(status, "lastMomentAddResTimeS");
        }
    }
    return pools;
}

void MainCityBuildingResData::UpdateResDataLocal(int32_t serverTimeS) {
    if (addNum < 1) return;
    // Computed in 64 bits so that distant times cannot overflow the subtraction. A server time
    // before the last addition gives a negative value and leaves the pool unchanged.
    const int64_t diff = int64_t{serverTimeS} - lastAddTimeS;
    if (diff < addIntervalS) return;
    if (addIntervalS >= 1) {
        // Only whole intervals count. With an interval of 60 and 150 seconds passed, n is 2 and
        // lastAddTimeS moves by 120, so the other 30 seconds count towards the next addition.
        // Setting it to the server time would lose them.
        const int64_t n = diff / addIntervalS;
        curNum = static_cast<int32_t>(std::min<int64_t>(maxNum, curNum + n * addNum));
        lastAddTimeS = static_cast<int32_t>(lastAddTimeS + int64_t{addIntervalS} * n);
    } else if (addIntervalS == 0 && addMoments) {
        // Midnight of the current day in UTC+8, where the moments are counted from.
        const int64_t t = serverTimeS;
        // 28800 seconds is the 8-hour offset. For t = 100000, the remainder is 128800 % 86400 =
        // 42400, so the base is 57600. The second modulo keeps the remainder from going negative.
        const int64_t base = t - (((t + 28800) % 86400) + 86400) % 86400;
        for (int32_t m : *addMoments) {
            const int64_t at = base + m;
            if (at <= t && at >= lastMomentAddResTimeS) {
                curNum = std::min(maxNum, curNum + addNum);
                lastMomentAddResTimeS = serverTimeS;
            }
        }
    }
}

int32_t MainCityBuildingResData::GetResSpeed(int32_t perTimeS) const {
    // A pool that fills at set moments has interval 0 and reports no speed; this also guards the
    // division. Otherwise 10 per 60 seconds over 3600 gives 600. Multiplying first, in 64 bits,
    // keeps the precision, and the fraction is dropped at the end.
    if (addIntervalS < 1) return 0;
    return static_cast<int32_t>(int64_t{perTimeS} * addNum / addIntervalS);
}

// ---------------------------------------------------------------- building

void MainCityBuildingData::ParseBuildingData(const eng::Json& buildingData, const ZRSqliteRow& buildingConfig,
                                             const ZRSqliteRow* buildingMultiConfig) {
    level = JsonInt(buildingData, "level");
    upgradeStartTimeS = JsonInt(buildingData, "upgradeStartTimeS");
    upgradeEndTimeS = JsonInt(buildingData, "upgradeEndTimeS");
    // Stays null unless the server sent an object; the pools then carry their configured values
    // alone.
    const eng::Json* status = buildingData.is_object() && buildingData.contains("resStatus") &&
                                      buildingData["resStatus"].is_object()
                                  ? &buildingData["resStatus"]
                                  : nullptr;
    dicRes = MainCityBuildingResData::CreateFromServerData(status, buildingConfig);

    dicCondUpgradeBuildingLevel.clear();
    if (const auto& cell = Cell(buildingConfig, "upgradeConditionBuildingLevel"); !cell.empty()) {
        auto v = Split(cell, ',');
        // A trailing value without its pair is ignored; a later pair wins.
        for (size_t i = 0; i + 1 < v.size(); i += 2) dicCondUpgradeBuildingLevel[Int(v[i])] = Int(v[i + 1]);
    }
    name = Cell(buildingConfig, "name");
    desc = Cell(buildingConfig, "desc");
    upgradeNeedTimeS = Int(Cell(buildingConfig, "upgradeTime"));

    // The cell holds up to two paths split by ";", the normal background first and the empty one
    // second. A missing part gives an empty path.
    auto bg = Split(Cell(buildingConfig, "uiBg"), ';');
    bgPath = WithPng(bg.empty() ? std::string() : bg[0]);
    emptyBgPath = WithPng(bg.size() > 1 ? bg[1] : std::string());
    buildEffect = Cell(buildingConfig, "build_effect");
    selectFlag = Cell(buildingConfig, "selectFlag");

    // `size` is reused for three cells, which works because it is read only after a successful
    // parse. An empty cell leaves the matching fields as they were.
    float size[2], position[3];
    if (Floats(Cell(buildingConfig, "uiSize"), size)) width = size[0], height = size[1];
    if (Floats(Cell(buildingConfig, "outlineSize"), size)) outlineWidth = size[0], outlineHeight = size[1];
    if (Floats(Cell(buildingConfig, "outlinePosition"), position))
        outlineX = position[0], outlineY = position[1], outlineZ = position[2];
    if (buildingMultiConfig && Floats(Cell(*buildingMultiConfig, "uiLocalPosition"), size))
        localPosition = {size[0], size[1]};
}

bool MainCityBuildingData::IsAnyRes() const {
    for (const auto& [id, p] : dicRes)
        if (p->curNum > 0) return true;
    return false;
}

bool MainCityBuildingData::IsAnyResMax() const {
    // The test for at least 1 keeps a pool with no stock and a maximum of 0 from counting as full.
    for (const auto& [id, p] : dicRes)
        if (p->curNum >= 1 && p->curNum >= p->maxNum) return true;
    return false;
}

std::map<int32_t, int32_t> MainCityBuildingData::GetResSpeed(int32_t perTimeS) const {
    std::map<int32_t, int32_t> speeds;
    for (const auto& [id, p] : dicRes) speeds[id] += p->GetResSpeed(perTimeS);
    return speeds;
}

// ---------------------------------------------------------------- manager

MainCityResManager& MainCityResManager::inst() { return eng::reset_static<MainCityResManager>(); }

// The id format both lookups rely on: type 3, sequence 1 gives "3#1".
std::string MainCityResManager::GetBuildingId(int32_t buildingType, int32_t sequence) {
    return std::to_string(buildingType) + "#" + std::to_string(sequence);
}

void MainCityResManager::ParseFromServerData(const eng::Json& mainCityBuildings) {
    ZRSqliteTable configs = ZRSqlite::inst().CacheQuery(kBuildingTable);
    ZRSqliteTable multis = ZRSqlite::inst().CacheQuery(kMultiTable);
    // Built apart and swapped in whole, so a bad building never leaves the
    // maps half replaced.
    ByType byType;
    ById byId;
    // The key each type was first read under: "3" and "03" name one type, and
    // a second list would replace the first in one map but not the other.
    std::map<int32_t, std::string> typeKeys;
    // Input that is no object leaves both new maps empty, and they still replace the old ones
    // below.
    if (mainCityBuildings.is_object()) {
        for (const auto& [key, list] : mainCityBuildings.items()) {
            int32_t typeValue = 0;
            try {
                typeValue = Int(key);
            } catch (const std::exception& e) {
                eng::log::error("main city buildings: type '" + key + "' skipped: " + e.what());
                continue;
            }
            if (auto [first, isNew] = typeKeys.emplace(typeValue, key); !isNew) {
                eng::log::warning("main city buildings: type '" + key + "' skipped: it names type " +
                                  std::to_string(typeValue) + ", already read as '" + first->second + "'");
                continue;
            }
            const auto type = static_cast<MainCityBuildingType>(typeValue);
            std::vector<BuildingPtr> buildings;
            // Made from the parsed number, not the key, so a type sent as "03" still matches rows
            // that say "3".
            const std::string typeText = std::to_string(typeValue);
            // A type whose value is no array is kept with an empty list.
            const size_t count = list.is_array() ? list.size() : 0;
            for (size_t i = 0; i < count; ++i) {
                const eng::Json& element = list[i];
                // Sequences count from 1 while the array counts from 0; GetBuildingData reverses
                // this shift.
                const int32_t sequence = static_cast<int32_t>(i + 1);
                // Declared outside the try so that the catch can name the level in its log line.
                std::string levelText;
                try {
                    levelText = element.is_object() && element.contains("level") ? ZRJson::ToText(element["level"]) : "";
                    const ZRSqliteRow* config = nullptr;
                    // Type and level are compared as text, and the first matching row wins. A
                    // building without such a row cannot be built and is skipped by the throw
                    // below.
                    for (const auto& row : *configs)
                        if (Cell(*row, "type") == typeText && Cell(*row, "level") == levelText) {
                            config = row.get();
                            break;
                        }
                    if (!config) throw eng::KeyNotFoundError("no row in " + std::string(kBuildingTable));
                    // This row is optional: when none matches, the pointer stays null and the
                    // building keeps its default local position.
                    const ZRSqliteRow* multi = nullptr;
                    const std::string sequenceText = std::to_string(sequence);
                    for (const auto& row : *multis)
                        if (Cell(*row, "type") == typeText && Cell(*row, "sequence") == sequenceText) {
                            multi = row.get();
                            break;
                        }
                    auto record = std::make_shared<MainCityBuildingData>();
                    record->buildingId = GetBuildingId(typeValue, sequence);
                    record->type = type;
                    record->sequence = sequence;
                    // Parsed before it is entered anywhere, so a building that throws here is in
                    // neither map.
                    record->ParseBuildingData(element, *config, multi);
                    byId.Set(record->buildingId, record);
                    buildings.push_back(std::move(record));
                } catch (const std::exception& e) {
                    // Its place stays empty: the later ones keep the sequence their ids name.
                    buildings.push_back(nullptr);
                    eng::log::error("main city building skipped: type " + typeText + ", index " + std::to_string(i) +
                                    ", level " + levelText + ": " + e.what());
                }
            }
            byType.Set(type, std::move(buildings));
        }
    }
    // The assignments destroy the old maps. GetBuildingData returns references into them, so a
    // caller that keeps a building across a load has to copy the pointer.
    _dicBuildingData = std::move(byType);
    _dicBuildingDataById = std::move(byId);
}

const MainCityResManager::BuildingPtr& MainCityResManager::GetBuildingData(MainCityBuildingType buildingType,
                                                                           int32_t sequence) const {
    const auto& list = _dicBuildingData.Get(buildingType);
    // Valid sequences run from 1 to the list's size. The lower bound is tested first, so a
    // negative number is never cast to an unsigned one.
    if (sequence < 1 || static_cast<size_t>(sequence) > list.size())
        throw eng::ArgumentOutOfRangeError("Index was out of range. Must be non-negative and less than the size of the collection.");
    const BuildingPtr& building = list[static_cast<size_t>(sequence - 1)];
    // An empty place marks a building that failed to load, reported as a missing key to set it
    // apart from a sequence out of range.
    if (!building)
        throw eng::KeyNotFoundError("no main city building " + GetBuildingId(static_cast<int32_t>(buildingType), sequence));
    return building;
}

const MainCityResManager::BuildingPtr& MainCityResManager::GetBuildingData(const std::string& buildingId) const {
    // A building that failed to load has no entry here at all, whereas the list by type keeps an
    // empty place for it.
    return _dicBuildingDataById.Get(buildingId);
}
