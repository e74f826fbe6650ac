// The troop card: its row and server record, star and class rules for its
// passive skills, and its attributes from base values, parts, skills and stars.
#include <gtest/gtest.h>

#include "cards/CardArmyAttribute.h"
#include "cards/CardModule.h"
#include "cards/CardPawnModel.h"
#include "engine/error.h"
#include "framework/Modules.h"
#include "tests/cards/skill_fixture.h"
#include "tests/support/card_rows.h"

namespace {

using eng::LogLevel;
using testing_support::Cells;
using testing_support::ConfigTable;
using testing_support::WithCells;
using C = CardAttribute;

// Checks the troop card model: what it takes from its row and parts, which passive skills its star
// and class give it, and how its attributes are computed. It also covers CardModule's star table
// and the map from skill attributes to card attributes. A PawnTest case changes the table members
// first and then calls Load, which builds every table from them; a later change needs another
// Load. Troops are then constructed from a bare id, as the default troop, or from a server record.
// Ids lists a skill map's keys in stored order, so comparisons cover order as well as content.
std::vector<int> Ids(const CardBaseModel::SkillMap& map) { return map.Keys(); }

// The table members hold working defaults, and a test overrides only what it is about. GoogleTest
// creates a new fixture object for each test, so those changes don't carry over.
class PawnTest : public SkillDbTest {
protected:
    // Passive skills: 101-103 plain, 111 adds Strength +10 % of base on its own
    // card, 112 takes 10 %, 113 adds 5 to CritRatio, 114 adds to Weight, 115 is
    // 111's effect without the self-attribute trigger.
    void Load() {
        // Only the arguments that matter to the attribute tests are exposed. For example,
        // passive("113", "603", "1000", "5") has affect 603, trigger 1000 and base 5, while
        // passive("101") has affect and trigger 0.
        auto passive = [](const std::string& id, const std::string& affect = "0", const std::string& trigger = "0",
                          const std::string& base = "10") {
            return WithCells(PassiveRow(id, affect, "", base, "0"), {{"skill_trigger", trigger}});
        };
        std::vector<Cells> passives{passive("101"), passive("102"), passive("103"),
                                    passive("111", "601", "1000"), passive("112", "602", "1000"),
                                    passive("113", "603", "1000", "5"), passive("114", "604", "1000"),
                                    passive("115", "601")};
        auto corps = WithCells(PassiveRow("62"), {{"fightAddRatio", "0.1"}});
        std::vector<ConfigTable> extra{
            ConfigTable::FromCells("t_card_pawn_mem_map", pawns),
            ConfigTable::FromCells("t_model_soldier_mem_map", {card_rows::Soldier("4")}),
            ConfigTable::FromCells("t_model_weapon_mem_map", weapons),
            ConfigTable::FromCells("t_model_armor_mem_map", armors),
            ConfigTable::FromCells("t_model_mount_mem_map", {card_rows::Mount("3", "4", "", "102")}),
            ConfigTable::FromCells("t_skill_attack_mem_map", {PassiveRow("41")}),
            ConfigTable::FromCells("t_skill_corps_mem_map", {corps}),
            ConfigTable{"t_card_star", {"star", "domain_addition", "level_limit"}, stars},
            ConfigTable{"t_card_attribute", {"id", "name", "icon", "desc", "format"}, {}},
            ConfigTable{"t_pawn_break", {"id", "pawnType", "starNum", "levelUpLimit", "costRes", "attributes"},
                        pawnBreaks},
        };
        // Index 8 is t_card_attribute in the list above, so a table inserted before it would
        // receive these rows instead. Each attribute number from 1 up to but not including Max
        // gets one row.
        for (int a = 1; a < static_cast<int>(C::Max); ++a)
            extra[8].rows.push_back({std::to_string(a), "a", "", "", ""});
        // These tables are present but hold no rows, since no test of this fixture needs their
        // content.
        for (const char* table : {"t_card_job", "t_hero_break", "t_card_equip_mem_map", "t_card_equip_upstart",
                                  "t_up_start_VS_herolevel", "t_skill_mem_map", "t_pawn_grow", "t_territory_info",
                                  "t_card_rarity"})
            extra.push_back(ConfigTable{table, {"id"}, {}});
        Open(passives, {}, common, extra);
        // Loaded after Open, so CardModule reads the tables of this call. That is why Load can be
        // called several times within one test.
        testing_support::LoadModule<CardModule>();
    }

    // Troop 1 carries weapon 1 and armour 2 unless changed.
    static Cells Troop(const std::string& id, const Cells& changes) {
        // The inner call sets the default weapon and armour and the outer one applies the changes,
        // so a change to either of those columns wins.
        return WithCells(WithCells(card_rows::Pawn(id), {{"weapon_id_mem_map", "1"}, {"armor_id_mem_map", "2"}}),
                         changes);
    }

    std::vector<Cells> pawns{Troop("1", {})};
    std::vector<Cells> weapons{card_rows::Weapon("1", "41", "101")};
    // Grants the same passive skill, 101, as the default weapon. Tests can thus see that a skill
    // given by two parts appears once.
    std::vector<Cells> armors{WithCells(card_rows::Armor("2"), {{"passive_skill_mem_map", "101"}})};
    std::vector<std::vector<std::string>> stars{{"0", "", "10"}, {"1", "", "20"}};
    std::vector<std::vector<std::string>> pawnBreaks;
    // With both growth rates at 0 the level factor is 1, so attributes stay at their base values
    // whatever the level. Tests of growth replace this member before Load.
    Cells common{{"skill_affect_grow_ratio", "0.5"}, {"PawnBasicGrowthRate", "0"}, {"PawnGrowthRateCoefficient", "0"}};
};

// A troop built from its id alone has no server record, so it has an empty ppid, level 1, and star
// and class 0.
TEST_F(PawnTest, RowColumnsAndTheDefaultTroop) {
    pawns = {Troop("1", {{"personality_sfx", "a;b"}, {"isMonster", "1"}})};
    Load();
    CardPawnModel pawn(1);
    EXPECT_EQ(pawn.CardType, CardType::Pawn);
    EXPECT_EQ(pawn.ppid, "");
    EXPECT_EQ(pawn.pawn_level, 1);
    EXPECT_EQ(pawn.star_num, 0);
    EXPECT_EQ(pawn.quality_num, 0);
    EXPECT_EQ(pawn.pawn_name, "pawn1");
    EXPECT_EQ(pawn.army_type, ArmyType::Infantry);
    EXPECT_EQ(pawn.ai_id, ArmyAIType::Infantry);
    EXPECT_EQ(pawn.sex, CardSex::Man);
    EXPECT_EQ(pawn.scale, 1.25f);
    EXPECT_EQ(pawn.command_use, 2);
    EXPECT_EQ(pawn.death_sfx, "die");
    EXPECT_EQ(pawn.pushmove_sfx, "push");
    EXPECT_TRUE(pawn.isMonster);
    // The cell "a;b" is split at ";", and each name is turned into a full asset path before the
    // pieces are joined again.
    EXPECT_EQ(pawn.personality_sfx,
              "BuildOut/Sounds/SFX_Personality/a.asset;BuildOut/Sounds/SFX_Personality/b.asset");
    EXPECT_EQ(pawn.Soldier->ID, 4);
    EXPECT_EQ(pawn.Weapons->size(), 1u);
    EXPECT_EQ(pawn.Armors->size(), 1u);
    EXPECT_EQ(pawn.Mount, nullptr);
    EXPECT_EQ(Ids(*pawn.AtkSkills), (std::vector<int>{41}));
    // Weapon 1 and armour 2 both grant 101, and the map holds it once.
    EXPECT_EQ(Ids(*pawn.PassiveSkills), (std::vector<int>{101}));
    EXPECT_EQ(pawn.CorpsSkills->Count(), 0) << "62 unlocks at star 9";

    // Only the text "1" makes a monster. The row is rebuilt and reloaded for each cell, because
    // the model reads it from the loaded table.
    for (const char* cell : {"0", "", "true"}) {
        pawns = {Troop("1", {{"isMonster", cell}})};
        Load();
        EXPECT_FALSE(CardPawnModel(1).isMonster) << cell;
    }
    try {
        CardPawnModel missing(9);
        ADD_FAILURE();
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "ASSERT ERROR: not find pawn_id:9");
    }
}

// A passive skill is held once the troop has the star given in passive_unlock_config. The
// awakening entry for class 2 lets 103 in at star 0, although the first column asks for 5 stars.
TEST_F(PawnTest, StarAndClassRulesForPassiveSkills) {
    // The empty piece between the two semicolons is skipped and adds no skill.
    pawns = {Troop("1", {{"passive_unlock_config", "101,0;102,3;;103,5"}, {"awake_passive_config", "2,103,0"}})};
    // Weapon 1 has no row now, yet the troop still loads.
    weapons = {};
    Load();
    struct Case {
        int star, cls;
        std::vector<int> passives;
    } cases[] = {{3, 0, {101, 102}}, {0, 2, {101, 103}}, {0, 3, {101, 103}}, {0, 1, {101}}, {5, 0, {101, 102, 103}}};
    // Class 3 gives the same skills as class 2, and class 1 doesn't have 103 yet, so an awakening
    // entry applies from its class upwards.
    for (const auto& c : cases) {
        eng::Json record{{"ppid", "p1"},        {"card_pcid", "h1"}, {"pawn_id", 1},          {"pawn_level", "3"},
                         {"pawn_exp", 7},       {"star_num", c.star}, {"class_num", c.cls}};
        CardPawnModel pawn(record);
        EXPECT_EQ(Ids(*pawn.PassiveSkills), c.passives) << c.star << " " << c.cls;
        // This map lists all configured skills whatever the star, while PassiveSkills holds just
        // the ones the troop has now.
        EXPECT_EQ(Ids(*pawn.StarUnlockConfigSkills), (std::vector<int>{101, 102, 103}));
        EXPECT_EQ(pawn.pawn_level, 3);
        EXPECT_EQ(pawn.ppid, "p1");
    }
    auto stars = CardPawnModel::processStarPassiveUnlockConfig("5,1;5,2");
    EXPECT_EQ(stars.Get(5), 2) << "a skill given twice keeps the later star";
    // Skill 999 is not in the star map. The entry is reported with a warning and the map keeps its
    // single key, 5.
    CardPawnModel::replacePassiveByAwake(4, stars, CardPawnModel::processAwakePassiveConfig("1,999,0"));
    EXPECT_TRUE(log->has(LogLevel::Warning, "未找到ID为999士兵被动技能，请检查该技能是否解锁"));
    EXPECT_EQ(stars.Keys(), (std::vector<int>{5}));
    // The later entry for class 2 replaces the value but not the place in the order, hence the
    // keys 2, 1 and the value {8, 3}.
    auto awake = CardPawnModel::processAwakePassiveConfig("2,x,1;1,7,0;2,8,3");
    EXPECT_EQ(awake.Keys(), (std::vector<int>{2, 1})) << "a class given twice keeps its first place";
    EXPECT_EQ(awake.Get(2), (std::array<int, 2>{8, 3}));
    // A class that is no number reads as 0 here, whereas a star that is no number throws in the
    // star configuration below.
    EXPECT_EQ(CardPawnModel::processAwakePassiveConfig("x,7,0").Get(0), (std::array<int, 2>{7, 0}));
    // An entry needs all its fields: three for an awakening, two for a star unlock. A shorter one
    // throws and is not filled up.
    EXPECT_THROW(CardPawnModel::processAwakePassiveConfig("1,7"), eng::IndexOutOfRangeError);
    EXPECT_THROW(CardPawnModel::processStarPassiveUnlockConfig("101"), eng::IndexOutOfRangeError);
    EXPECT_THROW(CardPawnModel::processStarPassiveUnlockConfig("101,x"), eng::FormatError);
}

// The ratio list should hold five numbers. A shorter list is filled with zeros and logged once, a
// piece that is no number becomes 0, and a longer list throws.
TEST_F(PawnTest, ClassGrowthRatios) {
    EXPECT_EQ(CardPawnModel::processClassGrowRatio("0,0.1,0.2"), (CardPawnModel::ClassRatios{0, 0.1f, 0.2f, 0, 0}));
    EXPECT_EQ(log->count(LogLevel::Error, "士兵品阶成长率配置出错！长度小于5"), 1);
    EXPECT_EQ(CardPawnModel::processClassGrowRatio("0,x,1,2,3"), (CardPawnModel::ClassRatios{0, 0, 1, 2, 3}));
    EXPECT_THROW(CardPawnModel::processClassGrowRatio("0,1,2,3,4,5"), eng::FormatError);

    pawns = {Troop("1", {{"class_graw_ratio", "0,0.1,0.2,0.3,0.5"}})};
    weapons = {};
    armors = {};
    Load();
    // Each tuple is class, expected ratio, and errors logged while the troop is built. Classes 7
    // and -1 are both outside the list, and both use its last ratio, 0.5.
    for (auto [cls, ratio, errors] : {std::tuple{1, 0.1f, 0}, std::tuple{7, 0.5f, 3}, std::tuple{-1, 0.5f, 3}}) {
        // Clears the errors of the previous pass, since the count below is meant for one class
        // alone.
        log->clear();
        CardPawnModel pawn(eng::Json{{"ppid", "p"}, {"card_pcid", "h"}, {"pawn_id", 1}, {"pawn_level", 1},
                                     {"pawn_exp", 0}, {"star_num", 0}, {"class_num", cls}});
        EXPECT_EQ(pawn.CurClassNumAddRatio(), ratio) << cls;
        // The ratio scales the base Strength of 100: class 1 gives 100 x 1.1 = 110, and both
        // classes outside the list give 150.
        EXPECT_EQ(pawn.GetAttributeValue(static_cast<int>(C::Strength)), 100 * (ratio + 1)) << cls;
        const std::string message = "class_graw_ratio length:5, error index:" + std::to_string(cls);
        EXPECT_EQ(log->count(LogLevel::Error, message), errors + (errors ? 1 : 0))
            << "three reads per recomputation, plus the one above";
    }
}

// Without weapon and armour rows, and with growth rates of 0, the values come from the troop row
// and the soldier body alone.
TEST_F(PawnTest, BaseValuesOfALevelOneTroop) {
    weapons = {};
    armors = {};
    Load();
    CardPawnModel pawn(1);
    auto v = [&pawn](C a) { return pawn.GetAttributeValue(static_cast<int>(a)); };
    EXPECT_EQ(v(C::Strength), 100.f);
    EXPECT_EQ(v(C::Intell), 50.f);
    EXPECT_EQ(v(C::Hp), 100.f);
    EXPECT_EQ(v(C::Agile), 1.5f);
    EXPECT_EQ(v(C::MoveSpeed), 3.f);
    EXPECT_EQ(v(C::CritDmgIncRatio), 1.5f);
    EXPECT_EQ(v(C::PhyDFS), 20.f) << "the configured value counts twice";
    EXPECT_EQ(v(C::MagPNT), 26.f);
    EXPECT_EQ(v(C::Weight), 2.f) << "the soldier body's weight";
    EXPECT_EQ(v(C::Command), 0.f);
    EXPECT_EQ(v(C::Power), 0.f);
    // Power reads as 0 because it has no entry. Reading a missing attribute is no error and does
    // not have to be guarded.
    EXPECT_FALSE(pawn.attributes.ContainsKey(static_cast<int>(C::Power)));
}

// The ratios of all parts are summed first and then applied once: (0.1 + 0.2 + 1) x 100 = 130, not
// 100 x 1.1 x 1.2 = 132.
TEST_F(PawnTest, PartsAddRatiosBlockAndWeight) {
    weapons = {WithCells(card_rows::Weapon("1", "41", "101"), {{"add_force", "0.1"}, {"add_hp", "0"}})};
    armors = {WithCells(card_rows::Armor("2"), {{"add_force", "0.2"}, {"add_hp", "0"}, {"block_value", "5"},
                                                {"passive_skill_mem_map", "101"},
                                                {"block_value_hp_add", "0.015"}, {"defense_crit", "3"}})};
    Load();
    CardPawnModel pawn(1);
    auto v = [&pawn](C a) { return pawn.GetAttributeValue(static_cast<int>(a)); };
    // Compared exactly, so the expectation has to add and multiply floats in this order. Another
    // grouping could differ in the last bit.
    EXPECT_EQ(v(C::Strength), ((0.1f + 0.2f) + 1) * 100.f);
    // The Hp in this product is the base 100, as both parts have add_hp set to 0; 0.015 x 100 =
    // 1.5 is rounded down to 1.
    EXPECT_EQ(v(C::BlockValue), 6.f) << "5 + floor(0.015 x 100)";
    EXPECT_EQ(v(C::DefenseCrit), 3.f);
    // The soldier body weighs 2, as in the test without parts, and the two parts add 1 and 4.
    EXPECT_EQ(v(C::Weight), 1.f + 4.f + 2.f);
}

// Level 11 means ten steps above level 1, which is the 10 in the growth formula below. Skill
// bonuses are taken from the grown Strength: 10 % of 250 is 25, giving 275 or 225.
TEST_F(PawnTest, LevelGrowthAndSelfAttributeSkills) {
    common = {{"skill_affect_grow_ratio", "0.5"}, {"PawnBasicGrowthRate", "0.1"}, {"PawnGrowthRateCoefficient", "0.05"}};
    struct Case {
        const char* passives;
        C attribute;
        float expected;
    } cases[] = {
        {"", C::Strength, 250.f},              // g = (0.1 x 10) x (0.05 x 10 + 1) + 1 = 2.5
        {"111,0", C::Strength, 275.f},         // +10 % of the grown base
        {"112,0", C::Strength, 225.f},         // Sub takes it away
        {"113,0", C::CritRatio, 0.05f},        // hundredths
        {"114,0", C::Weight, 2.f},             // no card attribute for Weight: nothing
        {"115,0", C::Strength, 250.f},         // not a self-attribute skill
    };
    // The ",0" after each skill id lets a troop of star 0 hold it, so star rules don't affect the
    // result. The empty string gives the troop no passive skill to compare with.
    for (const auto& c : cases) {
        pawns = {Troop("1", {{"passive_unlock_config", c.passives}})};
        weapons = {};
        armors = {};
        Load();
        CardPawnModel pawn(eng::Json{{"ppid", "p"}, {"card_pcid", "h"}, {"pawn_id", 1}, {"pawn_level", 11},
                                     {"pawn_exp", 0}, {"star_num", 0}, {"class_num", 0}});
        EXPECT_FLOAT_EQ(pawn.GetAttributeValue(static_cast<int>(c.attribute)), c.expected) << c.passives;
    }
}

TEST_F(PawnTest, StarAdditionsAndTemplates) {
    // The last column lists attribute and value pairs. At star 3, troop type 1 sums its rows for
    // stars 1 to 3: attribute 1 gets 10 + 5 = 15 and attribute 3 gets 7. The row for star 4 and
    // the one for type 2 carry 1000, so counting either by mistake would be obvious.
    pawnBreaks = {{"a", "1", "1", "0", "", "1,10"},    {"b", "1", "2", "0", "", "1,5;3,7"},
                  {"c", "1", "3", "0", "", ""},        {"d", "1", "4", "0", "", "1,1000"},
                  {"e", "2", "1", "0", "", "1,1000"}};
    weapons = {};
    armors = {};
    Load();
    eng::Json record{{"ppid", "p"}, {"card_pcid", "h"}, {"pawn_id", 1}, {"pawn_level", 1},
                     {"pawn_exp", 0}, {"star_num", 3}, {"class_num", 0}};
    CardPawnModel pawn(record);
    EXPECT_EQ(pawn.break_addtion_attributes.Get(1), 15.f);
    EXPECT_EQ(pawn.break_addtion_attributes.Get(3), 7.f);
    // Star additions are flat amounts, not ratios: 100 + 15.
    EXPECT_EQ(pawn.GetAttributeValue(static_cast<int>(C::Strength)), 115.f);
    EXPECT_EQ(pawn.GetTemplate(C::Strength), 0.f) << "the first computation snapshots nothing";

    record["star_num"] = 4;
    // Refreshing the same object recomputes its attributes. The template keeps the Strength from
    // before, 115, while the current value rises by star 4's 1000 to 1115.
    pawn.RefreshByNetData(record);
    EXPECT_EQ(pawn.GetTemplate(C::Strength), 115.f);
    EXPECT_EQ(pawn.GetAttributeValue(static_cast<int>(C::Strength)), 1115.f);
    EXPECT_EQ(pawn.GetTemplate(C::Power), 0.f);
    // Power had no value to snapshot, so its template starts at 0 and the added 3 is all it holds.
    pawn.AddTemplate(C::Power, 3);
    EXPECT_EQ(pawn.GetTemplate(C::Power), 3.f);

    // An empty piece after a trailing ";" adds nothing; a piece that is no
    // number still fails.
    pawnBreaks = {{"a", "1", "1", "0", "", "1,10;"}};
    Load();
    // The record still says star 4, but this table has one row only, so the sum is 10.
    EXPECT_EQ(CardPawnModel(record).break_addtion_attributes.Get(1), 10.f);
    pawnBreaks = {{"a", "1", "1", "0", "", "1,10;x,2"}};
    Load();
    EXPECT_THROW((void)CardPawnModel(record), eng::FormatError);
}

// Fields are copied into the model one after another, with no rollback. A record that fails half
// way leaves the troop with a mixture of new and old values.
TEST_F(PawnTest, TheServerRecordIsReadBeforeInit) {
    Load();
    CardPawnModel pawn(1);
    // The record ends after pawn_level, so the read fails on a missing key once the id and level
    // have already been stored.
    eng::Json partial{{"ppid", "p9"}, {"card_pcid", "h9"}, {"pawn_id", 1}, {"pawn_level", 5}};
    EXPECT_THROW(pawn.RefreshByNetData(partial), eng::KeyNotFoundError);
    EXPECT_EQ(pawn.ppid, "p9");
    EXPECT_EQ(pawn.pawn_level, 5) << "values read before the failure stay";
    eng::Json bad{{"ppid", "p"}, {"card_pcid", "h"}, {"pawn_id", "x"}};
    EXPECT_THROW(pawn.RefreshByNetData(bad), eng::FormatError);

    weapons = {card_rows::Weapon("1", "", "101")};
    Load();
    EXPECT_THROW((void)CardPawnModel(1), eng::FormatError) << "a weapon's skill list must hold integers";
}

// The mount contributes its passive skill beside those of the weapon and armour. At star 9 the
// corps skill 62 is unlocked, which the default troop at star 0 does not have.
TEST_F(PawnTest, MountPassivesAndCorpsSkillsByStar) {
    pawns = {Troop("1", {{"mount_id_mem_map", "3"}, {"weapon_id_mem_map", "1"}})};
    Load();
    CardPawnModel pawn(eng::Json{{"ppid", "p"}, {"card_pcid", "h"}, {"pawn_id", 1}, {"pawn_level", 1},
                                 {"pawn_exp", 0}, {"star_num", 9}, {"class_num", 0}});
    ASSERT_NE(pawn.Mount, nullptr);
    EXPECT_EQ(Ids(*pawn.PassiveSkills), (std::vector<int>{101, 102})) << "the weapon's 101 and the mount's 102";
    EXPECT_EQ(Ids(*pawn.CorpsSkills), (std::vector<int>{62}));
}

// Gives these tests a suite of their own on the skill tables, without PawnTest's troop defaults.
// The test supplies the tables and drives the module itself.
class CardModuleTest : public SkillDbTest {};

// The star table has rows for 0 and 2 but none for 1. Asking for star 1 throws; the module does
// not fall back to a neighbouring star.
TEST_F(CardModuleTest, StarConfigAndDuplicates) {
    std::vector<ConfigTable> extra{ConfigTable{"t_card_star", {"star", "domain_addition", "level_limit"},
                                               {{"0", "", "10"}, {"2", "x", "30"}}},
                                   ConfigTable{"t_card_rarity", {"id", "name", "img", "split_award_res",
                                                                 "domain_addition", "max_star"},
                                               {{"1", "n", "", "", "", "5"}}}};
    for (const char* table : {"t_card_job", "t_hero_break", "t_card_attribute", "t_card_equip_mem_map",
                              "t_card_equip_upstart", "t_up_start_VS_herolevel", "t_skill_mem_map",
                              "t_card_pawn_mem_map", "t_pawn_break", "t_pawn_grow", "t_territory_info"})
        extra.push_back(ConfigTable{table, {"id"}, {}});
    Open({}, {}, {}, extra);
    CardModule module;
    // Called by hand on a local module, so the test can load it again later with a changed table.
    module.OnLoad();
    EXPECT_EQ(module.GetCardStarConfig(2)->level_limit, 30);
    EXPECT_EQ(module.cache_t_card_rarity.Get(1)->max_star, "5");
    EXPECT_THROW(module.GetCardStarConfig(1), eng::KeyNotFoundError);
    EXPECT_EQ(module.key(), "CardModule");

    // Star 2 now has two rows. Loading rejects the duplicate key; neither the first nor the last
    // row wins quietly.
    extra[0].rows.push_back({"2", "", "40"});
    Open({}, {}, {}, extra);
    EXPECT_THROW(module.OnLoad(), eng::ArgumentError);
}

// The two enums don't name every attribute alike: CriticalIncDamageRatio pairs with
// CritDmgIncRatio, and RecoverByAtkDamageRatio with RecoverByAtkDmgRatio. The exact size makes an
// added or lost pair fail here.
TEST(CardAttributeSkillMapTest, TwentyFivePairsWithoutPowerAndWeight) {
    const auto& map = CardArmyAttribute::CardAttributeSkillMap();
    EXPECT_EQ(map.size(), 25u);
    EXPECT_EQ(map.at(AttributeType::Strength), C::Strength);
    EXPECT_EQ(map.at(AttributeType::Hp), C::Hp);
    EXPECT_EQ(map.at(AttributeType::CritRatio), C::CritRatio);
    EXPECT_EQ(map.at(AttributeType::CriticalIncDamageRatio), C::CritDmgIncRatio);
    EXPECT_EQ(map.at(AttributeType::ImmuneRatioForAny), C::ImmuneRatioForAny);
    EXPECT_EQ(map.at(AttributeType::RecoverByAtkDamageRatio), C::RecoverByAtkDmgRatio);
    EXPECT_EQ(map.at(AttributeType::PhyDFS), C::PhyDFS);
    EXPECT_EQ(map.at(AttributeType::ActSkillExtraCD), C::ActSkillExtraCD);
    // Checks the card side of each pair; the line after the loop checks the skill side for Weight.
    for (const auto& [type, card] : map) {
        EXPECT_NE(card, C::Power);
        EXPECT_NE(card, C::Weight);
    }
    EXPECT_FALSE(map.contains(AttributeType::Weight));
}

}  // namespace
