/*
 * Turns database rows and server JSON into the territory map's records. A missing column is read
 * as empty text unless a fallback is given. An integer cell that does not parse throws out of the
 * row constructor, and FromRow turns that into a skipped row, so All can go on with the rest of
 * the table. DynastyData joins the server's entry for an era with its table row. The
 * territory_data readers fall back to no row, false or zero parts when a value is bad.
 */
#include "modes/territory/TerritoryData.h"

#include <fmt/format.h>

#include "data/LogicCache.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotHelper.h"

namespace {

// Returns a reference to the row's own text or to one static empty string, so the result must not
// outlive the row.
const std::string& Cell(const ZRSqliteRow& row, const std::string& column) {
    static const std::string kEmpty;
    const std::string* cell = row.Find(column);
    return cell ? *cell : kEmpty;
}

int Int(const ZRSqliteRow& row, const std::string& column) { return eng::cs::parse_int32(Cell(row, column)); }

// The fallback applies to a missing column only; a cell that is present but empty stays empty.
std::string CellOr(const ZRSqliteRow& row, const std::string& column, const char* missing) {
    const std::string* cell = row.Find(column);
    return cell ? *cell : missing;
}

}  // namespace

// A missing or empty openPrestige gives 0. An empty needOpenAdjacent gives false, as does "0", and
// any other integer gives true. The other integer cells are required.
TerritoryItemData::TerritoryItemData(const ZRSqliteRow& row)
    : id(Int(row, "id")),
      territoryName(Cell(row, "name")),
      templateImg(Cell(row, "templateImg")),
      templatePosition(Cell(row, "templatePosition")),
      netLineImg(Cell(row, "netLineImg")),
      netLinePosition(Cell(row, "netLinePosition")),
      openLevel(Int(row, "openLevel")),
      openPrestige(row.ContainsKey("openPrestige") && !Cell(row, "openPrestige").empty() ? Int(row, "openPrestige") : 0),
      needOpenAdjacent(!Cell(row, "needOpenAdjacent").empty() && Int(row, "needOpenAdjacent") != 0),
      borderOnTerriotry(Cell(row, "borderOnTerriotry")),
      advMapId(Int(row, "advMapId")),
      cloudImg(Cell(row, "cloudImg")),
      cloudPosition(Cell(row, "cloudPosition")),
      cloudSize(Cell(row, "cloudSize")),
      cityImg(Cell(row, "cityImg")),
      cityPosition(Cell(row, "cityPosition")),
      citySize(Cell(row, "citySize")),
      forceColor(CellOr(row, "forceColor", "0,0,0,0")),
      openBuilding(CellOr(row, "openBuilding", "")) {
    const std::string& arrow = Cell(row, "mainLineArrow");
    if (arrow.empty()) return;
    const std::vector<std::string> parts = HotHelper::Split(arrow, ',');
    // "road,120,-45" gives the image road at (120, -45). All parsing comes before the member it
    // fills and before isMainLine is set, so a bad arrow costs the row only its place on the main
    // line.
    try {
        if (parts.size() < 3) throw eng::FormatError("fewer than three parts");
        const eng::Vec2 pos{eng::cs::parse_float(parts[1]), eng::cs::parse_float(parts[2])};
        mainArrowTarget = Cell(row, "mainArrowTarget").empty() ? 0 : Int(row, "mainArrowTarget");
        mainLineImg = parts[0];
        mainLineImgPos = pos;
        isMainLine = true;
    } catch (const std::exception& e) {
        eng::log::warning(fmt::format("territory {}: the main-line arrow \"{}\" does not read ({}); not on the main line", id,
                                      arrow, e.what()));
    }
}

std::shared_ptr<TerritoryItemData> TerritoryItemData::FromRow(const ZRSqliteRow& row) {
    try {
        return std::make_shared<TerritoryItemData>(row);
    } catch (const std::exception& e) {
        eng::log::warning(fmt::format("territory row \"{}\" skipped: {}", Cell(row, "id"), e.what()));
        return nullptr;
    }
}

std::vector<std::shared_ptr<TerritoryItemData>> TerritoryItemData::All() {
    std::vector<std::shared_ptr<TerritoryItemData>> all;
    auto rows = LogicCache::GetTerritoryConfig();
    if (!rows) return all;
    for (const auto& [key, row] : *rows)
        if (row)
            if (auto data = FromRow(*row)) all.push_back(std::move(data));
    return all;
}

DynastyData::DynastyData(const eng::Json& entry) {
    if (entry.is_object()) {
        // The id may come as text or as a number; dump turns the number 3 into "3", so both forms
        // look up the same row.
        if (auto it = entry.find("dynastyId"); it != entry.end())
            id = it->is_string() ? it->get<std::string>() : it->dump();
        if (auto it = entry.find("isFirst"); it != entry.end()) isFirst = territory_data::ReadBool(*it);
    }
    ZRSqliteRowPtr row = territory_data::DynastyRow(id);
    if (!row) {
        eng::log::warning(fmt::format("era \"{}\" has no t_dynasty_info row: no title, text or map", id));
        return;
    }
    title = Cell(*row, "title");
    desc = Cell(*row, "desc");
    mapImg = Cell(*row, "mapImg");
}

namespace territory_data {

ZRSqliteRowPtr DynastyRow(const std::string& era) {
    // A failed query is logged and then looks like a missing row, so one null test in the caller
    // covers both.
    try {
        return ZRSqlite::inst().CacheQueryOne("t_dynasty_info", "id", era);
    } catch (const std::exception& e) {
        eng::log::error(e.what());
        return nullptr;
    }
}

bool ReadBool(const eng::Json& value) {
    // A JSON number is neither of the two accepted kinds, so 1 reads as false.
    if (value.is_boolean()) return value.get<bool>();
    if (!value.is_string()) return false;
    try {
        return eng::cs::parse_bool(value.get<std::string>());
    } catch (const std::exception&) {
        return false;
    }
}

eng::Vec2 Point(const std::string& text) {
    const std::vector<std::string> parts = HotHelper::Split(text, ',');
    eng::Vec2 p{};
    // x is parsed first and a failure ends the reading: "5,b" keeps (5, 0), while "a,5" gives (0,
    // 0).
    try {
        if (parts.size() > 0 && !parts[0].empty()) p.x = eng::cs::parse_float(parts[0]);
        if (parts.size() > 1 && !parts[1].empty()) p.y = eng::cs::parse_float(parts[1]);
    } catch (const std::exception&) {
        eng::log::warning("territory: the point \"" + text + "\" does not read");
    }
    return p;
}

}  // namespace territory_data
