// Skill description texts: placeholders filled with effect values, durations
// and ranges, with and without the unit's attributes.
#include <gtest/gtest.h>

#include "battle/ArmyBaseModel.h"
#include "cards/SkillInfo.h"
#include "framework/HotBehaviour.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/skill_rows.h"

namespace {

using testing_support::Cells;
using testing_support::ConfigTable;
using testing_support::WithCells;

// Effect values are red; durations, ranges and the Intell suffix are blue.
const std::string kRed = "<color=#FF0000>";
const std::string kBlue = "<color=#3797bb>";
const std::string kEnd = "</color>";

// A test fills passives, and corps if needed, then calls Open, which writes the rows to the config
// database, and only then asks for a skill with Skill. Rows changed after Open do not reach the
// database.
class SkillDescTest : public testing_support::EngineTest {
protected:
    // Effects: 701 Hp Sub alone; 702 Strength Add depending on the caster's
    // current Intell; 703 the same on the target; 704 changes no attribute;
    // 705 depends on the caster's current Strength, 706 on its current MaxHp.
    void Open() {
        // For who, "1" is the caster and "2" the target; attribute 101 is Strength, 102 Intell and
        // 103 MaxHp.
        auto depending = [](const std::string& id, const char* who, const char* attribute) {
            return WithCells(skill_rows::Affect(id, "101", "1"), {{"attri_change_depend_who", who},
                                                                  {"attri_depend_type", attribute},
                                                                  {"attri_change_depend_type", "2"}});
        };
        // The grow ratio is 0 and Row writes zero growth for every value, so the expected texts
        // show the base values with no growth mixed in.
        std::vector<ConfigTable> tables{
            testing_support::CommonConfig({{"skill_affect_grow_ratio", "0"}}),
            ConfigTable::FromCells("t_skill_affect_mem_map",
                                   {skill_rows::Affect("701", "100", "2"), depending("702", "1", "102"),
                                    depending("703", "2", "102"), skill_rows::Affect("704", "0", "0"),
                                    depending("705", "1", "101"), depending("706", "1", "103")}),
            ConfigTable::FromCells("t_skill_passive_mem_map", passives),
            ConfigTable::FromCells("t_skill_corps_mem_map", corps),
        };
        testing_support::OpenConfigDb(persistent_root() / "config.sqlite", tables);
        testing_support::LoadCommonModule();
    }
    static Cells Row(const std::string& id, const std::string& desc, const std::string& affects,
                     const std::string& bases = "30", const std::string& durations = "0",
                     const std::string& combine = "") {
        // Builds a growth string of zeros in the same shape as bases, because SkillBase throws
        // when there are fewer growth groups than base groups. For "2.5,3.5" grows is "," and
        // zeros becomes "0,0"; "1|2" has no separator and gives "0".
        std::string grows;
        for (char c : bases) grows += (c == ',' || c == ';') ? std::string(1, c) : std::string();
        std::string zeros = "0";
        for (char c : grows) zeros += std::string(1, c) + "0";
        return WithCells(skill_rows::Passive(id), {{"desc", desc},
                                                   {"target_affects_mem_map", affects},
                                                   {"base_dps_target", bases},
                                                   {"grow_rate_target", zeros},
                                                   {"duration", durations},
                                                   {"min_range", "0.5"},
                                                   {"max_range", "2"},
                                                   {"combine_skill_ids", combine}});
    }
    std::shared_ptr<SkillInfo> Skill(int id, SkType kind = SkType::Passive) {
        return SkillInfo::CreateSkillInfo(id, 1, kind);
    }
    static std::string Intell() { return kBlue + HotBehaviour::LANG(1137) + kEnd; }

    std::vector<Cells> passives;
    // A corps skill cannot be parsed without fightAddRatio, so each corps row gets one.
    static Cells Corps(Cells row) { return WithCells(std::move(row), {{"fightAddRatio", "0"}}); }
    // A default row, so the corps table has content in the tests that set only passives.
    std::vector<Cells> corps{Corps(Row("900", "", "0"))};
};

TEST_F(SkillDescTest, ValuesDurationsAndRanges) {
    // With '#' the value is printed as it is; with '%' it is a percentage, which is worked out
    // once the unit's attributes are known.
    const std::string all = "a #target1value1 b %target1value1 c #target1duration1 d #radiusmin1-#radiusmax1";
    passives = {Row("801", "plain text", "701"), Row("802", all, "702", "30", "1.5"),
                Row("803", "%target1value1", "703"), Row("804", "#target1value1 %target1value1", "704", "1|2"),
                Row("805", "#target1value1/#target1value2 #target1duration2", "701,701", "2.5,3.5", "1.5,2")};
    Open();
    // The tests show which value is which: the second is Strength, the third Intell and the fourth
    // MaxHp.
    const SkillHelper::PropertiesLeaser props(10, 20, 200, 40, 5);

    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(801), 1), "plain text");
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(801), 1, props), "plain text");

    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(802), 1),
              "a " + kRed + "30" + kEnd + Intell() + " b " + kRed + "30" + kEnd + "%" + Intell() + " c " + kBlue +
                  "1.5" + kEnd + " d " + kBlue + "0.5" + kEnd + "-" + kBlue + "2" + kEnd);
    // The '%' value is now resolved: 30% of Intell 200 is 60, and the percent sign goes. The '#'
    // value stays 30, and the suffix is shown either way.
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(802), 1, props),
              "a " + kRed + "30" + kEnd + Intell() + " b " + kRed + "60" + kEnd + Intell() + " c " + kBlue + "1.5" +
                  kEnd + " d " + kBlue + "0.5" + kEnd + "-" + kBlue + "2" + kEnd);

    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(803), 1), kRed + "30" + kEnd + "%") << "no suffix on the target";
    // The props describe the caster only. Effect 703 depends on the target's Intell, which is not
    // known here, so the result is 0.
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(803), 1, props), kRed + "0" + kEnd);
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(804), 1, props), "#target1value1 %target1value1")
        << "an effect of no attribute is skipped before its value is read";
    // 2.5 is the telling case: rounding halves to even would give 2, while 3.5 gives 4 under both
    // rules. Durations are not rounded, and the second one, "2", is used.
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(805), 1),
              kRed + "3" + kEnd + "/" + kRed + "4" + kEnd + " " + kBlue + "2" + kEnd)
        << "halves away from zero";
}

TEST_F(SkillDescTest, TenOrMoreEffectsKeepTheirOwnPlaceholders) {
    std::string affects, bases, durations;
    // Effect i has value i * 100 and duration i, so a mix-up is visible. "#target1value1" is a
    // prefix of "#target1value10"; replacing it blindly would put a coloured 100 in front of a
    // stray 0 instead of giving 1000.
    for (int i = 1; i <= 11; ++i) {
        affects += (i > 1 ? "," : "") + std::string("701");
        bases += (i > 1 ? "," : "") + std::to_string(i * 100);
        durations += (i > 1 ? "," : "") + std::to_string(i);
    }
    passives = {Row("810", "#target1value1 #target1value10 #target1value11 #target1duration11", affects, bases,
                    durations)};
    Open();
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(810), 1),
              kRed + "100" + kEnd + " " + kRed + "1000" + kEnd + " " + kRed + "1100" + kEnd + " " + kBlue + "11" + kEnd);
}

TEST_F(SkillDescTest, FailuresOfTheConfiguration) {
    // Effect 701 changes an attribute, so its value "1|2" is read, unlike in skill 804, whose
    // effect is skipped. Skill 821 has an empty duration cell while its text asks for the first
    // duration.
    passives = {Row("820", "#target1value1", "701", "1|2"), Row("821", "#target1duration1", "701", "30", "")};
    Open();
    EXPECT_THROW(SkillHelper::ProcessSkillDesc(*Skill(820), 1), eng::Exception) << "a value that is no number";
    EXPECT_THROW(SkillHelper::ProcessSkillDesc(*Skill(821), 1), eng::Exception) << "no duration of the effect";
}

TEST_F(SkillDescTest, SuffixNamesTheCasterAttribute) {
    passives = {Row("830", "%target1value1;%target1value2;%target1value3", "705,706,702", "10,10,10", "0,0,0")};
    Open();
    const SkillHelper::PropertiesLeaser props(10, 20, 200, 40, 5);
    // Each value is 10% of a different attribute: Strength 20 gives 2, MaxHp 40 gives 4 and Intell
    // 200 gives 20. The suffix, with a colour of its own, follows the attribute the effect depends
    // on and not the one it changes.
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(830), 1, props),
              kRed + "2" + kEnd + "<color=#ba2108>" + HotBehaviour::LANG(1136) + kEnd + ";" + kRed + "4" + kEnd +
                  "<color=#018730>" + HotBehaviour::LANG(1135) + kEnd + ";" + kRed + "20" + kEnd + Intell());

    // The same text filled from a battle unit: 10% of 50, 70 and 300 gives 5, 7 and 30.
    BattleLogic::ArmyBaseModel unit;
    unit.Strength = 50;
    unit.MaxHp = 70;
    unit.Intell = 300;
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(830), unit, 1),
              kRed + "5" + kEnd + "<color=#ba2108>" + HotBehaviour::LANG(1136) + kEnd + ";" + kRed + "7" + kEnd +
                  "<color=#018730>" + HotBehaviour::LANG(1135) + kEnd + ";" + kRed + "30" + kEnd + Intell());
    EXPECT_EQ(SkillHelper::GetStrColor(SkillHelper::SkillDescColor::Range), kBlue);
}

TEST_F(SkillDescTest, CombinedSkillsJoinNonEmptyTexts) {
    // Skill 840 lists 812, 811 and 801, but the texts come in table order, so "first" precedes
    // "second"; 811 has no text and adds no blank line. The skill's own text, "own", is not used.
    passives = {Row("801", "first", "0"), Row("811", "", "0"), Row("812", "second", "0"),
                Row("840", "own", "0", "30", "0", "812,811,801"), Row("841", "own", "0", "30", "0", "811")};
    corps = {Corps(Row("900", "corps one", "0")), Corps(Row("901", "corps two", "0")),
             Corps(Row("950", "own", "0", "30", "0", "901,900"))};
    Open();
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(840), 1), "first\nsecond") << "table order, each once";
    // The only listed skill has an empty text, and the result stays empty rather than falling back
    // to "own".
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*Skill(841), 1), "");
    // Built from the queried row with the Corps kind. The listed ids 901 and 900 are then found
    // among the corps skills, not the passives, and again come out in table order.
    auto corpsSkill = SkillInfo::InitSkill(
        std::make_shared<const SkillBase>(*ZRSqlite::inst().CacheQueryOne("t_skill_corps_mem_map", "id_mem_map", "950"),
                                          SkType::Corps),
        1);
    EXPECT_EQ(SkillHelper::ProcessSkillDesc(*corpsSkill, 1), "corps one\ncorps two");
}

}  // namespace
