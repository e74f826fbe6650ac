/*
 * Builds an enemy from its configuration row and can then rescale it for a cave floor. Parse
 * returns a complete object by value; AddEndlessCaveAddition overwrites some of its strength
 * fields, so it has to run after Parse. Skill level, pawn class, fighting value and texts stay as
 * the row gave them.
 */
#include "cards/MonsterInfo.h"

#include <fmt/format.h>

#include "engine/csnum.h"
#include "engine/error.h"

namespace {

// A missing column throws an error that names it, rather than counting as 0; a cell that is
// present must parse as an integer.
int IntCell(const std::map<std::string, std::string>& row, const char* column) {
    auto it = row.find(column);
    if (it == row.end())
        throw eng::KeyNotFoundError(fmt::format("The given key '{}' was not present in the dictionary.", column));
    return eng::cs::parse_int32(it->second);
}

}  // namespace

MonsterInfo MonsterInfo::Parse(const ZRSqliteRow& config) {
    auto num = [&](const char* column) { return eng::cs::parse_int32(config[column]); };
    MonsterInfo m;
    m.id = config["id"];
    m.card_id = config["card_id"];
    m.name_remark = config["name_remark"];
    m.card_level = num("card_level");
    m.card_star = num("card_star");
    m.breakNum = num("breakNum");
    m.skill_id = config["skill_id"];
    m.skill_level = num("skill_level");
    m.equipment_rarity = num("equipment_rarity");
    m.equipment_star = num("equipment_star");
    m.pawn_record = config["pawn_record"];
    m.pawn_level = num("pawn_level");
    m.pawn_star = num("pawn_star");
    m.pawn_class = num("pawn_class");
    m.fighting = num("fighting");
    m.passiveskill_record = config["passiveskill_record"];
    m.boss = config["boss"] == "1";
    m.skill_name = config["skill_name"];
    m.skill_desc = config["skill_desc"];
    m.boss_icon = config["boss_icon"];
    m.boss_icon_pos = config["boss_icon_pos"];
    m.boss_icon_scale = config["boss_icon_scale"];
    return m;
}

void MonsterInfo::AddEndlessCaveAddition(int curFloorNum,
                                         const std::map<std::string, std::string>& curFloorDifficultyConfig,
                                         bool isBoss) {
    // All cells are read before a field is changed, so a missing or malformed one throws and
    // leaves the monster as it was.
    int levelBonus = IntCell(curFloorDifficultyConfig, "commonLevelBonus");
    int cardStar = IntCell(curFloorDifficultyConfig, "commonCardStar");
    int equipRarity = IntCell(curFloorDifficultyConfig, "commonEquipRarity");
    if (isBoss) {
        levelBonus = IntCell(curFloorDifficultyConfig, "bossLevelBonus");
        cardStar = IntCell(curFloorDifficultyConfig, "bossCardStar");
        equipRarity = IntCell(curFloorDifficultyConfig, "bossEquipRarity");
    }
    // The levels are replaced, not added to: floor 12 with a bonus of 3 gives 36 for card and pawn
    // alike. Repeating the call with the same arguments therefore changes nothing further.
    card_level = pawn_level = curFloorNum * levelBonus;
    card_star = pawn_star = cardStar;
    equipment_rarity = equipRarity;
    equipment_star = 5;
}
