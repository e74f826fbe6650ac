#pragma once
// A configuration with everything a hero card is built from: its catalogue
// row, troop, soldier, skills, equipment and the card tables, loaded into the
// common, resource, card and buff modules.
#include <string>
#include <vector>

#include "cards/CardHeroModel.h"
#include "cards/CardInfo.h"
#include "cards/CardModule.h"
#include "data/CommonModule.h"
#include "framework/Modules.h"
#include "player/BuffModule.h"
#include "player/ResourceModule.h"
#include "tests/support/card_rows.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"
#include "tests/support/unlock_rows.h"

namespace hero_db {

using testing_support::Cells;
using testing_support::ConfigTable;
using testing_support::WithCells;

// Hero 1001: country 1, every base 100, Command 50, grow rate 2 at every
// star, active skill 51 from level 1, troop 1, no equipment lines.
inline Cells Hero(const std::string& id) {
    Cells row;
#define ZR_TEST_CARD_COLUMN(kind, field) row.emplace_back(#field, "0");
    ZR_CARD_INFO_COLUMNS(ZR_TEST_CARD_COLUMN)
#undef ZR_TEST_CARD_COLUMN
    return WithCells(row, {{"id_mem_map", id},        {"img", "img" + id},         {"face_id", "f" + id},
                           {"name", "hero" + id},     {"country", "1"},            {"personality_sfx", "ps"},
                           {"death_sfx", "die"},      {"rarity", "2"},             {"grade", "1"},
                           {"sex", "1"},              {"fighting", "77"},          {"base_force", "100"},
                           {"base_intell", "100"},    {"base_hp", "100"},          {"base_command", "50"},
                           {"base_atk_sp", "1.5"},    {"base_move_sp", "3"},       {"base_grow_rate", "2"},
                           {"one_star_rate", "2"},    {"two_star_rate", "2"},      {"three_star_rate", "2"},
                           {"four_star_rate", "2"},   {"five_star_rate", "2"},     {"soldier_id_mem_map", "4"},
                           {"activeSkill", "1,51"},   {"universal_passive_skill", "0"}, {"job", "1"},
                           {"scale", "1.5"},          {"default_equip_mem_map", "0"}, {"default_pawn_mem_map", "1"},
                           {"base_phy_dfs", "100"},   {"base_mag_dfs", "100"},     {"base_phy_pnt", "100"},
                           {"base_mag_pnt", "100"},   {"map_ani_path", "ani"},   {"passiveSkill0", ""},       {"passiveSkill1", ""},
                           {"passiveSkill2", ""}});
}

inline Cells Passive(const std::string& id, const std::string& affects = "0", const std::string& bases = "10",
                     const std::string& trigger = "1000") {
    return WithCells(skill_rows::Passive(id), {{"target_affects_mem_map", affects},
                                               {"base_dps_target", bases},
                                               {"grow_rate_target", "0"},
                                               {"combine_skill_ids", ""},
                                               {"skill_trigger", trigger},
                                               {"level_desc", ""}});
}

inline ConfigTable Empty(const std::string& name, std::vector<std::string> columns) {
    return ConfigTable{name, std::move(columns), {}};
}

inline ConfigTable Table(const std::string& name, const std::vector<Cells>& rows, const Cells& columnsOf) {
    if (!rows.empty()) return ConfigTable::FromCells(name, rows);
    ConfigTable table{name, {}, {}};
    for (const auto& cell : columnsOf) table.columns.push_back(cell.first);
    return table;
}

// The tables; tests change the member lists before Open.
struct Config {
    // K1 1.0 and K2 0.5: with the grow rate 2, R = 2.
    Cells common{{"baseFightingCapacityK1", "100"}, {"baseFightingCapacityK2", "50"}, {"baseGrowKValue", "0"},
                 {"baseGrowB1", "0"},               {"baseGrowB2", "0"},              {"growRatioAdd", "0"},
                 {"commandK1", "10"},               {"skill_affect_grow_ratio", "0"}, {"PawnBasicGrowthRate", "0"},
                 {"PawnGrowthRateCoefficient", "0"}};
    std::vector<Cells> heroes{Hero("1001")};
    // The troop's corps skill 62 counts from star 0.
    std::vector<Cells> pawns{WithCells(card_rows::Pawn("1"), {{"corps_skill_unlock_config", "0"}})};
    // 201 takes 10 from Strength, 202 adds 10 % of the base Strength, 203
    // adds 5 to CritRatio, 204 changes Weight; 205 is 201 without the
    // self-attribute trigger; 206 adds 20 % of the battle Strength it depends on.
    // Effects 602 (Strength Sub on the origin) and 605 (ImmuneRatioForAny Add)
    // are for camp skills.
    std::vector<Cells> passives{Passive("201", "503"), Passive("202", "601"), Passive("203", "603", "5"),
                                Passive("204", "604"), Passive("205", "503", "10", "0"), Passive("206", "606", "20"),
                                // An unmapped affect (Weight) whose parameter is no number.
                                Passive("207", "503,604", "10,10|20"),
                                // The same with the unmapped affect (MaxHp) first.
                                WithCells(Passive("208", "607,503", "10|20,10"), {{"grow_rate_target", "0,0"}}),
                                // A mapped affect (Strength) whose parameter is no number.
                                Passive("209", "503", "10|20")};
    std::vector<Cells> corps{WithCells(Passive("62", "503"), {{"fightAddRatio", "0.1"}})};
    std::vector<Cells> affects{skill_rows::Affect("503", "101", "2"),
                               WithCells(skill_rows::Affect("601", "101", "1"), {{"attri_change_depend_type", "1"}}),
                               WithCells(skill_rows::Affect("602", "101", "2"), {{"attri_change_depend_type", "1"}}),
                               skill_rows::Affect("603", "116", "1"), skill_rows::Affect("604", "104", "1"),
                               skill_rows::Affect("607", "103", "2"),
                               skill_rows::Affect("605", "208", "1"),
                               WithCells(skill_rows::Affect("606", "101", "1"),
                                         {{"attri_change_depend_type", "1"}, {"attri_depend_type", "101"}})};
    // The attack 41: a straight flight without affects, reaching 6.5.
    std::vector<Cells> attacks{WithCells(Passive("41", "0", "10", "0"), {{"max_range", "6.5"}})};
    std::vector<Cells> camps;
    std::vector<Cells> equips;
    std::vector<Cells> armors{card_rows::Armor("2")};
    std::vector<Cells> soldiers{card_rows::Soldier("4")};
    // t_scheme_bt_map: id, name, desc, icon_path; no table while empty.
    std::vector<std::vector<std::string>> schemes;
    std::vector<Cells> mounts;
    // Break steps: (rarity, job, starNum, breakNum, attribute) and optionally
    // cost_res, cost_cardebris, cost_otherdebris, desc, title.
    std::vector<std::vector<std::string>> heroBreaks;
    std::vector<std::vector<std::string>> basicPower{{"equipmentCombatPowerParameters1", "1"},
                                                     {"equipmentCombatPowerParameters2", "10"},
                                                     {"equipmentCombatPowerParameters3", "5"}};
    std::vector<std::vector<std::string>> countries{{"1", "flag_feng1"}};
    // t_card_star: star, domain_addition, level_limit.
    std::vector<std::vector<std::string>> cardStars{{"0", "", "10"}, {"1", "", "20"}};
    // t_pawn_break: id, pawnType, starNum, levelUpLimit, costRes, attributes.
    std::vector<std::vector<std::string>> pawnBreaks;
    // t_pawn_grow: id, pawnId, level, next_exp, cost.
    std::vector<std::vector<std::string>> pawnGrows;
    // t_hero_unlock ids (the roles a hero card unlocks); while any is set the
    // player module's other tables come empty with it.
    std::vector<std::string> heroUnlocks;
    // t_card_attribute: id, name, icon, desc, format; empty: every attribute
    // named "a" without icon or description.
    std::vector<std::vector<std::string>> cardAttributes;
    // t_prop_value_ratio: id, propType, minValue, minValueRatio, maxValue, maxValueRatio.
    std::vector<std::vector<std::string>> propRatios;
    // t_card_rarity: id, max_star; t_card_job: id, name, desc, img (empty: no rows).
    std::vector<std::vector<std::string>> cardRarities;
    std::vector<std::vector<std::string>> cardJobs;
    // t_card_equip_upstart: id, position, rarity, starNum, costResource,
    // costResourceType, costResourceId; t_up_start_VS_herolevel: position,
    // rarity, star, HeroLockLevel (empty: no rows).
    std::vector<std::vector<std::string>> equipUpstarts;
    std::vector<std::vector<std::string>> equipLevels;
    std::vector<ConfigTable> extra;
    // t_function_unlock_config: the card pages and the troops, each closed
    // while its record is pending (f5x holds a content value, so it locks nothing).
    std::vector<Cells> unlocks{unlock_rows::Row("f5", "HeroPawn"),        unlock_rows::Row("f5x", "HeroPawn", "x"),
                               unlock_rows::Row("fEquip", "HeroEquipment"), unlock_rows::Row("fBreak", "HeroBreak"),
                               unlock_rows::Row("fPawnUp", "PawnUpgrade"),  unlock_rows::Row("fPawnBreak", "PawnBreak")};

    std::vector<ConfigTable> Tables() const {
        std::vector<ConfigTable> t{
            testing_support::CommonConfig(common),
            ConfigTable::FromCells("t_skill_affect_mem_map", affects),
            Table("t_skill_passive_mem_map", passives, skill_rows::Passive()),
            ConfigTable::FromCells("t_skill_corps_mem_map", corps),
            ConfigTable::FromCells("t_skill_attack_mem_map", attacks),
            ConfigTable::FromCells("t_skill_mem_map", {Passive("51", "0", "10", "0")}),
            Table("t_skill_camp_mem_map", camps,
                  {{"id", ""}, {"name", ""}, {"img", ""}, {"triggerType", ""}, {"triggerParams", ""},
                   {"triggerCount", ""}, {"passive_skill_mem_map", ""}, {"campaffectRange", ""},
                   {"fightAddRatio", ""}, {"triggerDesc", ""}, {"affectDesc", ""}}),
            Empty("t_resourece_info", {"r_type", "r_id", "rarity", "name", "desc", "img", "forward"}),
            ConfigTable::FromCells("t_card_hero_mem_map", heroes),
            Empty("t_card_debris", {"id", "img", "name", "desc", "forward", "forward_desc", "costCount", "rarity",
                                    "sex", "country", "cardType"}),
            ConfigTable::FromCells("t_card_pawn_mem_map", pawns),
            ConfigTable::FromCells("t_model_soldier_mem_map", soldiers),
            Table("t_model_weapon_mem_map", {}, card_rows::Weapon("0")),
            Table("t_model_armor_mem_map", armors, card_rows::Armor("0")),
            Table("t_model_mount_mem_map", mounts, card_rows::Mount("0", "4", "", "")),
            Table("t_card_equip_mem_map", equips, card_rows::Equip("0")),
            ConfigTable{"t_card_star", {"star", "domain_addition", "level_limit"}, cardStars},
            ConfigTable{"t_card_attribute", {"id", "name", "icon", "desc", "format"}, cardAttributes},
            ConfigTable{"t_pawn_break", {"id", "pawnType", "starNum", "levelUpLimit", "costRes", "attributes"},
                        pawnBreaks},
            HeroBreaks(),
            ConfigTable{"t_basic_power", {"key", "value"}, basicPower},
            ConfigTable{"t_country", {"id", "img"}, countries},
            Empty("t_player_prop", {"id", "desc", "type", "params"}),
        };
        if (cardAttributes.empty())
            for (int a = 1; a < static_cast<int>(CardAttribute::Max); ++a)
                t[17].rows.push_back({std::to_string(a), "a", "", "", ""});
        t.push_back(equipUpstarts.empty()
                        ? Empty("t_card_equip_upstart", {"id"})
                        : ConfigTable{"t_card_equip_upstart",
                                      {"id", "position", "rarity", "starNum", "costResource", "costResourceType",
                                       "costResourceId"},
                                      equipUpstarts});
        t.push_back(equipLevels.empty()
                        ? Empty("t_up_start_VS_herolevel", {"id"})
                        : ConfigTable{"t_up_start_VS_herolevel", {"position", "rarity", "star", "HeroLockLevel"},
                                      equipLevels});
        t.push_back(Empty("t_territory_info", {"id"}));
        t.push_back(ConfigTable{"t_pawn_grow", {"id", "pawnId", "level", "next_exp", "cost"}, pawnGrows});
        if (!heroUnlocks.empty()) {
            ConfigTable roles{"t_hero_unlock",
                              {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
                              {}};
            for (const auto& id : heroUnlocks) roles.rows.push_back({id, "1", "role" + id, "0", "", "0", "m", "m", "h"});
            t.push_back(roles);
            t.push_back(ConfigTable{"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}});
            t.push_back(ConfigTable{"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}});
            t.push_back(ConfigTable{"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}});
        }
        ConfigTable rarity{"t_card_rarity", {"id", "name", "img", "split_award_res", "domain_addition", "max_star"}, {}};
        for (const auto& r : cardRarities) rarity.rows.push_back({r[0], "r" + r[0], "", "", "", r[1]});
        t.push_back(cardRarities.empty() ? Empty("t_card_rarity", {"id"}) : rarity);
        t.push_back(cardJobs.empty() ? Empty("t_card_job", {"id"})
                                     : ConfigTable{"t_card_job", {"id", "name", "desc", "img"}, cardJobs});
        t.push_back(unlock_rows::Table(unlocks));
        t.push_back(ConfigTable{"t_prop_value_ratio",
                                {"id", "propType", "minValue", "minValueRatio", "maxValue", "maxValueRatio"},
                                propRatios});
        if (!schemes.empty()) t.push_back(ConfigTable{"t_scheme_bt_map", {"id", "name", "desc", "icon_path"}, schemes});
        t.insert(t.end(), extra.begin(), extra.end());
        return t;
    }

    static std::string Or(const std::vector<std::string>& row, size_t i, const char* fallback) {
        return i < row.size() ? row[i] : fallback;
    }
    ConfigTable HeroBreaks() const {
        ConfigTable t{"t_hero_break",
                      {"id", "rarity", "job", "total", "starNum", "breakNum", "heroLevelNeed", "cost_res",
                       "cost_cardebris", "cost_otherdebris", "attribute", "desc", "title"},
                      {}};
        for (const auto& b : heroBreaks)
            t.rows.push_back({std::to_string(t.rows.size() + 1), b[0], b[1], "0", b[2], b[3], "1", Or(b, 5, ""),
                              Or(b, 6, "0"), Or(b, 7, ""), b[4], Or(b, 8, ""), Or(b, 9, "")});
        return t;
    }

    // Writes the tables and loads the four modules the card reads.
    void Open(const std::filesystem::path& file) const {
        testing_support::OpenConfigDb(file, Tables());
        testing_support::LoadCommonModule();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
    }
};

// A server record of hero 1001 leading troop 1.
inline eng::Json Record(const std::string& pcid, int level = 1, int star = 0) {
    return {{"pcid", pcid},
            {"card_id", 1001},
            {"card_level", level},
            {"card_exp", 5},
            {"card_star", star},
            {"breakNum", 0},
            {"equip_rarity", 0},
            {"pawnData",
             {{"ppid", "pp-" + pcid}, {"card_pcid", pcid}, {"pawn_id", 1}, {"pawn_level", 1}, {"pawn_exp", 0},
              {"star_num", 0}, {"class_num", 0}}}};
}

inline std::shared_ptr<const eng::Json> Shared(eng::Json json) {
    return std::make_shared<const eng::Json>(std::move(json));
}

}  // namespace hero_db
