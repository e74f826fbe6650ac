#pragma once
// The territory map's records: a territory's row, an era the server reports,
// the open-condition codes and the tint palette. The player's state of a
// territory (`TerritoryDynData`) and the requests sit in modes/TerritoryHelper.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "engine/math.h"

// The `state` of the open-state check: what still keeps a territory closed.
enum class TerritoryOpenCondition : int32_t { None = 0, PlayerLevel = 1, Border = 2, Prestige = 3, MainCityBuilding = 4 };

struct TerritoryFlagColor {
    static constexpr eng::Color Own{47 / 255.0f, 96 / 255.0f, 152 / 255.0f, 0.66f};
    static constexpr eng::Color Fighting{1, 0, 0, 90 / 255.0f};
    static constexpr eng::Color Unreachable{0, 0, 0, 90 / 255.0f};
};

// One row of t_territory_info (with its force's colour as `forceColor`).
class TerritoryItemData {
public:
    int id = 0;
    std::string territoryName;
    std::string templateImg;
    std::string templatePosition;
    std::string netLineImg;
    std::string netLinePosition;
    int openLevel = 0;
    int openPrestige = 0;
    bool needOpenAdjacent = false;
    std::string borderOnTerriotry;
    int advMapId = 0;
    std::string cloudImg;
    std::string cloudPosition;
    std::string cloudSize;
    std::string cityImg;
    std::string cityPosition;
    std::string citySize;
    std::string forceColor;
    std::string openBuilding;
    std::string mainLineImg;
    eng::Vec2 mainLineImgPos{};
    bool isMainLine = false;
    int mainArrowTarget = 0;

    TerritoryItemData() = default;
    // Throws eng::FormatError on an integer cell that does not read.
    explicit TerritoryItemData(const ZRSqliteRow& row);
    // The row's record, or none (warned) when one of its integer cells does not read.
    static std::shared_ptr<TerritoryItemData> FromRow(const ZRSqliteRow& row);
    // Every territory row that reads, in table order.
    static std::vector<std::shared_ptr<TerritoryItemData>> All();
};

// An era the server reports for the player, with its t_dynasty_info texts.
class DynastyData {
public:
    // "dynastyId" and "isFirst" (a boolean, or its text in any case); an era
    // without a row keeps empty texts (warned).
    explicit DynastyData(const eng::Json& entry);

    const std::string& Id() const { return id; }
    bool IsFirst() const { return isFirst; }
    const std::string& Title() const { return title; }
    const std::string& Desc() const { return desc; }
    const std::string& MapImg() const { return mapImg; }

    std::string id;
    bool isFirst = false;
    std::string title;
    std::string desc;
    std::string mapImg;
};

namespace territory_data {
// The t_dynasty_info row of an era, or none.
ZRSqliteRowPtr DynastyRow(const std::string& era);
// A boolean of a reply: the JSON value, or "True"/"False" in any case; else false.
bool ReadBool(const eng::Json& value);
// "x,y" as a point; zero parts missing or not read.
eng::Vec2 Point(const std::string& text);
}  // namespace territory_data
