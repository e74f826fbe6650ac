#pragma once
// The player's city as the server describes it, joined with the building
// tables: one record per building, kept by type and by id, and each
// building's resource pools.
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "engine/math.h"
#include "framework/ZRCollections.h"

enum class MainCityBuildingType : int32_t {
    MAIN_POOL = 1,
    RES_POOL = 2,
    GOLD_POOL = 3,
    WOOD_POOL = 4,
    TRAIN_CAMP = 5,
    JUTUAN = 6,
    DRILLGROUND = 7,
    HECHENG = 8,
    CHOUKA = 9,
    SPLIT = 10,
    Handbook = 11,
    Rank = 12,
    PostHouse = 13,
    Expedition = 14,
    Arena = 15,
    Shop = 16,
    BountyList = 17,
    Museum = 18,
};

// One resource pool of a building: what the tables say it makes, stores and
// costs, and what the server says is stored now.
class MainCityBuildingResData {
public:
    int32_t growPlayerNum = 0;
    int32_t curNum = 0;
    int32_t maxNum = 0;
    int32_t addNum = 0;
    int32_t addIntervalS = 0;
    // Absent for a pool without an output entry; empty for an interval pool.
    std::optional<std::vector<int32_t>> addMoments;
    int32_t lastAddTimeS = 0;
    int32_t lastMomentAddResTimeS = 0;
    int32_t upgradeCost = 0;

    using Pools = std::map<int32_t, std::shared_ptr<MainCityBuildingResData>>;
    // The pools of one building from its table row and, when given, the
    // server's status map. Malformed numbers throw FormatError.
    static Pools CreateFromServerData(const eng::Json* dicResStatus, const ZRSqliteRow& staticData);

    // Advances the stored amount to the server time.
    void UpdateResDataLocal(int32_t serverTimeS);
    // Made in `perTimeS` seconds; 0 without an interval.
    int32_t GetResSpeed(int32_t perTimeS) const;
};

class MainCityBuildingData {
public:
    std::string buildingId;
    MainCityBuildingType type{};
    int32_t sequence = 0;
    std::string name;
    std::string desc;
    int32_t level = 0;
    int32_t upgradeNeedTimeS = 0;
    int32_t upgradeStartTimeS = 0;
    int32_t upgradeEndTimeS = 0;
    MainCityBuildingResData::Pools dicRes;
    std::map<int32_t, int32_t> dicCondUpgradeBuildingLevel;
    std::string bgPath;
    std::string emptyBgPath;
    std::string buildEffect;
    std::string selectFlag;
    float width = 0, height = 0;
    float outlineWidth = 0, outlineHeight = 0;
    float outlineX = 0, outlineY = 0, outlineZ = 0;
    eng::Vec2 localPosition{0, 0};

    // Fills the record from one server building and its two table rows (the
    // placement row may be absent). Malformed numbers throw FormatError.
    void ParseBuildingData(const eng::Json& buildingData, const ZRSqliteRow& buildingConfig,
                           const ZRSqliteRow* buildingMultiConfig);
    bool IsUpgrading() const { return upgradeStartTimeS > 0; }
    bool IsAnyRes() const;
    bool IsAnyResMax() const;
    // Per resource id, the pools' production in `perTimeS` seconds (0 entries kept).
    std::map<int32_t, int32_t> GetResSpeed(int32_t perTimeS) const;
};

// The list item's argument on the city map; nothing fills it.
struct MainCityData {
    std::string Name;
    int32_t Level = 0;
    std::string Path;
    int32_t UpgradeFinishTime = 0;
    int32_t CurActionPointStorage = 0;
    int32_t MaxActionPointStorage = 0;
};

class MainCityResManager {
public:
    using BuildingPtr = std::shared_ptr<MainCityBuildingData>;
    using ByType = ZRCollections::OrderedMap<MainCityBuildingType, std::vector<BuildingPtr>>;
    using ById = ZRCollections::OrderedMap<std::string, BuildingPtr>;

    static MainCityResManager& inst();
    static std::string GetBuildingId(int32_t buildingType, int32_t sequence);

    // Replaces both maps by ones built from the server's building map. A
    // record's sequence is its place in the server's list. A building that
    // cannot be read (left out, no table row, a malformed number) is left out
    // with an error naming it and its place in the type's list stays empty
    // (null), so the rest keep their sequences and ids.
    void ParseFromServerData(const eng::Json& mainCityBuildings);
    // Both throw KeyNotFoundError for a building that is not there (the
    // sequence one: for an empty place; ArgumentOutOfRangeError outside the list).
    const BuildingPtr& GetBuildingData(MainCityBuildingType buildingType, int32_t sequence) const;
    const BuildingPtr& GetBuildingData(const std::string& buildingId) const;

    const ByType& dicBuildingData() const { return _dicBuildingData; }
    void set_dicBuildingData(ByType value) { _dicBuildingData = std::move(value); }
    const ById& dicBuildingDataById() const { return _dicBuildingDataById; }
    void set_dicBuildingDataById(ById value) { _dicBuildingDataById = std::move(value); }

private:
    ByType _dicBuildingData;
    ById _dicBuildingDataById;
};
