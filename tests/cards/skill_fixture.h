/*
 * Builds a small configuration database for skill tests and loads the common module over it. A
 * test hands rows to Open, which adds the fixed effect table and the common constants, writes
 * everything to one file and then loads the module. The static helpers only shape rows: they start
 * from a stock row or a full literal and change the cells a case needs. A test that needs no
 * passive or camp rows can leave them out, since both tables are then still created with their
 * columns.
 */
#pragma once
// A configuration database with the skill, effect and camp tables and the
// common constants the skill formulas read.
#include <string>
#include <vector>

#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/skill_rows.h"

// Open is not called from here, so a derived fixture or the test itself has to call it before
// anything reads a table.
class SkillDbTest : public testing_support::EngineTest {
protected:
    using Cells = testing_support::Cells;

    // Effects: 501 Hp Sub, 502 Hp Add, 503 Strength Sub; 601 Strength Add and
    // 602 Strength Sub on the origin value, 603 CritRatio Add, 604 Weight Add.
    void Open(const std::vector<Cells>& passives = {}, const std::vector<Cells>& camps = {},
              const Cells& common = {{"skill_affect_grow_ratio", "0.5"},
                                     {"max_cd_reduce_percent", "30"},
                                     {"cd_reduce_factor", "100"}},
              const std::vector<testing_support::ConfigTable>& extra = {}) {
        using testing_support::ConfigTable;
        // The default constants keep sums easy: a ratio of 0.5 makes the level 3 growth factor 0.5
        // * 2 + 1 = 2, and 30 percent at factor 100 takes 15 percent off a cooldown at
        // intelligence 100.
        std::vector<ConfigTable> tables{
            testing_support::CommonConfig(common),
            ConfigTable::FromCells("t_skill_affect_mem_map", {skill_rows::Affect("501", "100", "2"),
                                                              skill_rows::Affect("502", "100", "1"),
                                                              skill_rows::Affect("503", "101", "2"),
                                                              OnOrigin(skill_rows::Affect("601", "101", "1")),
                                                              OnOrigin(skill_rows::Affect("602", "101", "2")),
                                                              skill_rows::Affect("603", "116", "1"),
                                                              skill_rows::Affect("604", "104", "1")}),
        };
        ConfigTable passive = ConfigTable::FromCells("t_skill_passive_mem_map", passives);
        // Without rows there are no cells to give the table its columns, so they are taken from
        // the stock row.
        if (passives.empty())
            for (const auto& cell : skill_rows::Passive()) passive.columns.push_back(cell.first);
        tables.push_back(passive);
        ConfigTable camp = ConfigTable::FromCells("t_skill_camp_mem_map", camps);
        if (camps.empty())
            camp.columns = {"id", "name", "img", "triggerType", "triggerParams", "triggerCount",
                            "passive_skill_mem_map", "campaffectRange", "fightAddRatio", "triggerDesc", "affectDesc"};
        tables.push_back(camp);
        tables.insert(tables.end(), extra.begin(), extra.end());
        // The file is written before the common module is loaded, so the load can find the
        // constants passed in.
        testing_support::OpenConfigDb(persistent_root() / "config.sqlite", tables);
        testing_support::LoadCommonModule();
    }

    static Cells OnOrigin(Cells affect) {
        // Only the dependence cell changes, so 601 and 602 keep the attribute and direction given
        // to Affect.
        return testing_support::WithCells(std::move(affect), {{"attri_change_depend_type", "1"}});
    }

    // A passive row with its effects, values and combined skills.
    static Cells PassiveRow(const std::string& id, const std::string& affects = "0", const std::string& combine = "",
                            const std::string& bases = "10", const std::string& grows = "1") {
        // The defaults describe a skill with no effect, because a "0" entry is skipped.
        return testing_support::WithCells(skill_rows::Passive(id), {{"target_affects_mem_map", affects},
                                                                    {"base_dps_target", bases},
                                                                    {"grow_rate_target", grows},
                                                                    {"combine_skill_ids", combine}});
    }

    // A camp skill row: thresholds and per-level skill ids split at ";".
    static Cells CampRow(const std::string& id, int type, const std::string& params, const std::string& counts,
                         const std::string& skills, int range = 2) {
        return {{"id", id},
                {"name", "camp" + id},
                {"img", "a;b"},
                {"triggerType", std::to_string(type)},
                {"triggerParams", params},
                {"triggerCount", counts},
                {"passive_skill_mem_map", skills},
                {"campaffectRange", std::to_string(range)},
                {"fightAddRatio", "0.1;0.2"},
                {"triggerDesc", "t"},
                {"affectDesc", "x;y"}};
    }
};
