/*
 * Turns one table row into a catalogue entry: the column list expands into one ReadCell call per
 * column, and the field's type selects the parser. The passive threshold list has its own parser,
 * reached through the same overloads.
 */
#include "cards/CardInfo.h"

#include "engine/csnum.h"
#include "framework/HotHelper.h"

namespace {

void ReadCell(const std::string& cell, std::string& out) { out = cell; }
void ReadCell(const std::string& cell, int32_t& out) { out = eng::cs::parse_int32(cell); }
void ReadCell(const std::string& cell, float& out) { out = eng::cs::parse_float(cell); }
void ReadCell(const std::string& cell, std::vector<int>& out) { out = CardInfo::processUniversalPassiveUnlockConfig(cell); }

}  // namespace

CardInfo::CardInfo(const ZRSqliteRow& row) {
    type = 1;
    id = eng::cs::parse_int32(row["id_mem_map"]);
// The listed name serves as the column name and, with an underscore added, as the member, so a
// column added to the list is read here too.
#define ZR_CARD_INFO_READ(kind, field) ReadCell(row[#field], field##_);
    ZR_CARD_INFO_COLUMNS(ZR_CARD_INFO_READ)
#undef ZR_CARD_INFO_READ
}

float CardInfo::GetGrowRateByStar(int nStar) const {
    switch (nStar) {
        case 0: return base_grow_rate_;
        case 1: return one_star_rate_;
        case 2: return two_star_rate_;
        case 3: return three_star_rate_;
        case 4: return four_star_rate_;
        default: return five_star_rate_;
    }
}

std::vector<int> CardInfo::processUniversalPassiveUnlockConfig(const std::string& universal_passive_skill) {
    const std::vector<std::string> pieces = HotHelper::Split(universal_passive_skill, ',');
    // Only a lone zero means no thresholds: "0" gives an empty list, but "0,3" gives 0 and 3.
    if (pieces.size() == 1 && pieces[0] == "0") return {};
    std::vector<int> out;
    for (const std::string& piece : pieces) out.push_back(eng::cs::parse_int32(piece));
    return out;
}
