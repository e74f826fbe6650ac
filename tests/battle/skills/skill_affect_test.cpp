// Effect rows: the columns, the code bands, and what the skill instance and
// the status made from a row take from it.
#include <gtest/gtest.h>

#include "cards/SkillAffect.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/status/NetCasterData.h"
#include "cards/SkillInfo.h"
#include "tests/cards/skill_fixture.h"
#include "engine/error.h"
#include "tests/support/skill_rows.h"

namespace {

using testing_support::MakeRow;
using testing_support::WithCells;

// Builds effect rows from text cells and checks what the constructor reads from them, then follows
// such a row into a skill and a status. The first tests parse a row alone: code bands, flags,
// depend columns, failures. The fixture tests open a small config database first, because a skill
// looks its rows up by id and fills in their parameter and damage source. The last one turns a
// filled row into a status and compares the copied fields.
TEST(SkillAffectRow, AttributeCodesAboveTheMoveBandAreNone) {
    // 1301 and 4001 lie above 1000, the last attribute code, so the attribute stays None although
    // the row is accepted.
    struct Case {
        const char* code;
        AttributeType expected;
    } cases[] = {{"101", AttributeType::Strength}, {"1000", static_cast<AttributeType>(1000)},
                 {"1301", AttributeType::None}, {"4001", AttributeType::None}};
    for (const auto& c : cases) {
        BattleLogic::SkillAffect affect(MakeRow(skill_rows::Affect("5", c.code, "2")));
        EXPECT_EQ(affect.AttriType, c.expected) << c.code;
        EXPECT_EQ(affect.AttriChangeType, AttributeChangeType::Sub);
        EXPECT_EQ(affect.ID, 5);
    }
}

TEST(SkillAffectRow, DependFieldsAndBadCodes) {
    BattleLogic::SkillAffect affect(MakeRow(WithCells(skill_rows::Affect("5", "100", "1"),
                                                      {{"attri_change_depend_who", "1"},
                                                       {"attri_depend_type", "102"},
                                                       {"attri_change_depend_type", "2"}})));
    EXPECT_EQ(affect.AttriChangeDependWho, AttributeChangeDependWho::Caster);
    EXPECT_EQ(affect.AttriDepentType, AttributeType::Intell);
    EXPECT_EQ(affect.AttriChangeDependType, AttributeChangeDependType::Current);
    // A code that is no number and a missing column fail in different ways: the first is a format
    // error, the second a missing key.
    EXPECT_THROW(BattleLogic::SkillAffect(MakeRow(skill_rows::Affect("5", "x", "1"))), eng::FormatError);
    EXPECT_THROW(BattleLogic::SkillAffect(MakeRow(WithCells(skill_rows::Affect("5", "100", "1"), {}, {"attri_type"}))),
                 eng::KeyNotFoundError);
}

}  // namespace

// ------------------------------------------------------------ the whole row


namespace {

using BattleLogic::AffectBehaviourType;
using BattleLogic::AffectBuffType;
using BattleLogic::AffectEventType;
using BattleLogic::AffectMoveType;
using BattleLogic::SkillAffect;

// Starts from a valid row with id 5 and replaces the given cells, so a case states just what it
// changes.
SkillAffect Row(const testing_support::Cells& cells) {
    return SkillAffect(MakeRow(WithCells(skill_rows::Affect("5", "100", "2"), cells)));
}

TEST(SkillAffectRow, TheCodeBandsSetExactlyOneKind) {
    // Each band keeps the code minus its base, and the upper end belongs to the lower band: 1301
    // gives move 301, 2000 gives move 1000, 2101 gives event 101, 4000 gives behaviour 1000 and
    // 4001 gives buff 1. The four other kinds stay 0, and code 0 sets none of them.
    struct Case {
        const char* code;
        int attri, move, event, behaviour, buff;
    } cases[] = {
        {"101", 101, 0, 0, 0, 0},   {"1000", 1000, 0, 0, 0, 0}, {"1301", 0, 301, 0, 0, 0},
        {"2000", 0, 1000, 0, 0, 0}, {"2101", 0, 0, 101, 0, 0},  {"3002", 0, 0, 0, 2, 0},
        {"4000", 0, 0, 0, 1000, 0}, {"4001", 0, 0, 0, 0, 1},    {"0", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SkillAffect a = Row({{"attri_type", c.code}});
        EXPECT_EQ(static_cast<int>(a.AttriType), c.attri) << c.code;
        EXPECT_EQ(static_cast<int>(a.StatusMoveType), c.move) << c.code;
        EXPECT_EQ(static_cast<int>(a.EventType), c.event) << c.code;
        EXPECT_EQ(static_cast<int>(a.BehaviourType), c.behaviour) << c.code;
        EXPECT_EQ(static_cast<int>(a.BuffType), c.buff) << c.code;
    }
    // Ties the numbers above to the enum names; the table alone would not show it if a name moved
    // to another value.
    EXPECT_EQ(Row({{"attri_type", "1301"}}).StatusMoveType, AffectMoveType::Knocked);
    EXPECT_EQ(Row({{"attri_type", "2101"}}).EventType, AffectEventType::ClearAllStatus);
    EXPECT_EQ(Row({{"attri_type", "3002"}}).BehaviourType, AffectBehaviourType::ChongFeng);
    EXPECT_EQ(Row({{"attri_type", "4001"}}).BuffType, AffectBuffType::DeathBattle);
}

TEST(SkillAffectRow, FlagsAreTrueOnlyForOne) {
    // 2 and -1 are the telling values: a test for nonzero would take them as true.
    for (const char* v : {"0", "1", "2", "-1"}) {
        SkillAffect a = Row({{"is_change_suffer", v}, {"is_negative", v}});
        EXPECT_EQ(a.IsChangeSuffer, std::string(v) == "1") << v;
        EXPECT_EQ(a.IsNegative, std::string(v) == "1") << v;
    }
}

TEST(SkillAffectRow, TheRestOfTheRow) {
    // Numeric cells become enum values by their number, while effect_path is just the middle part
    // of the stored path: a folder goes in front, an extension behind.
    SkillAffect a = Row({{"name", "火"},
                         {"comments", "note"},
                         {"attri_conflict_resolution", "3"},
                         {"affect_duration_type", "2"},
                         {"damage_type", "4"},
                         {"hit_ratio", "35"},
                         {"effect_path", "ef_buff_fire"},
                         {"effect_anchor", "1"},
                         {"sound_path", "BuildOut/Sounds/fire"}});
    EXPECT_EQ(a.Name, "火");
    EXPECT_EQ(a.Comments, "note");
    EXPECT_EQ(a.ConflictResolution, BattleLogic::AttributeConflictResolution::CoverWithMaintainAndOverlay);
    EXPECT_EQ(a.DurationType, BattleLogic::AffectDurationType::EverySecond);
    EXPECT_EQ(a.DamageType, BattleLogic::DamageType::Pure);
    EXPECT_EQ(a.HitRatio, 35);
    EXPECT_EQ(a.SufferEffectPath, "BuildOut/Art/Effect_q41/ef_buff_fire.prefab");
    EXPECT_EQ(a.BuffAnchor, BattleLogic::BuffAnchor::Head);
    EXPECT_EQ(a.SufferSoundPath, "BuildOut/Sounds/fire") << "as stored";
    EXPECT_EQ(Row({}).SufferEffectPath, "BuildOut/Art/Effect_q41/.prefab") << "an empty cell still gets a path";
    EXPECT_THROW(Row({{"hit_ratio", "3.5"}}), eng::FormatError);
}

// The skill instance fills the row's parameter and damage source.
class SkillAffectOfSkillTest : public SkillDbTest {
protected:
    void OpenWithRatio(const std::string& ratio) {
        Open({}, {}, {{"skill_affect_grow_ratio", ratio}, {"max_cd_reduce_percent", "30"}, {"cd_reduce_factor", "100"}});
    }
    // In the three cell texts a semicolon separates groups and a comma the entries of a group;
    // bases and grows are matched to the affects by position.
    static std::shared_ptr<SkillInfo> Skill(const std::string& affects, const std::string& bases,
                                            const std::string& grows, int level, SkType kind = SkType::Active) {
        auto def = std::make_shared<const SkillBase>(
            MakeRow(WithCells(skill_rows::Passive(), {{"target_affects_mem_map", affects},
                                                      {"base_dps_target", bases},
                                                      {"grow_rate_target", grows},
                                                      {"ballistic", "0"},
                                                      {"fightAddRatio", "0"}})),
            kind);
        return SkillInfo::InitSkill(def, level);
    }
};

TEST_F(SkillAffectOfSkillTest, TheParameterGrowsInSinglePrecision) {
    OpenWithRatio("5");
    // Two levels above the first with rate 10 and ratio 5 give 10 x 2 x (1 + 5 x 2) = 220 percent
    // growth, so 100 x 3.2 = 320, written without decimals.
    EXPECT_EQ(Skill("501", "100", "10", 3)->allSkAffects->at(0)->affectParam, "320");
    // A base that is not one number is passed on as text, without growth.
    EXPECT_EQ(Skill("501", "1|2", "10", 3)->allSkAffects->at(0)->affectParam, "1|2");
}

TEST_F(SkillAffectOfSkillTest, TheParameterKeepsItsDecimals) {
    OpenWithRatio("2");
    // By the same sum 3 x 1 x (1 + 2 x 1) = 9 percent, and 37 x 1.09 = 40.33.
    EXPECT_EQ(Skill("501", "37", "3", 2)->allSkAffects->at(0)->affectParam, "40.33");
}

TEST_F(SkillAffectOfSkillTest, ASkippedIdStillCountsForThePosition) {
    OpenWithRatio("0");
    // Id 0 makes no row, but 502 must still read the third base; counting the made rows would give
    // it 2.
    auto skill = Skill("501,0,502", "1,2,3", "0,0,0", 1);
    ASSERT_EQ(skill->skAffects->at(0).size(), 2u);
    EXPECT_EQ(skill->skAffects->at(0)[1]->ID, 502);
    EXPECT_EQ(skill->skAffects->at(0)[1]->affectParam, "3") << "base cell 2";
}

TEST_F(SkillAffectOfSkillTest, TheDamageSourceByChangeAndSkillKind) {
    OpenWithRatio("0");
    // The direction of the change is decided before the skill's kind: 502 is Recover even on an
    // Attack, and 503 has no damage source on an Active skill.
    struct Case {
        const char* affect;
        SkType kind;
        DamageSrcType expected;
    } cases[] = {
        {"502", SkType::Attack, DamageSrcType::Recover},       {"501", SkType::BattleField, DamageSrcType::SkillDamage},
        {"501", SkType::Active, DamageSrcType::SkillDamage},   {"501", SkType::Corps, DamageSrcType::PassiveDamage},
        {"501", SkType::Passive, DamageSrcType::PassiveDamage}, {"501", SkType::HeroPassive, DamageSrcType::PassiveDamage},
        {"501", SkType::Attack, DamageSrcType::AttackDamage},  {"503", SkType::Active, DamageSrcType::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Skill(c.affect, "1", "0", 1, c.kind)->allSkAffects->at(0)->dmgSrcType, c.expected)
            << c.affect << " " << static_cast<int>(c.kind);
}

TEST_F(SkillAffectOfSkillTest, AStatusCopiesItsRowAndSkill) {
    OpenWithRatio("0");
    // Group 0 holds nothing but the skipped id, yet it keeps its place, so the row sits in group
    // 1.
    auto skill = Skill("0;501", "0;12.5", "0;0", 1);
    skill->IsCrit = true;
    const SkillAffect& row = *skill->skAffects->at(1).at(0);
    auto caster = std::make_shared<BattleLogic::NetCasterData>(42);
    auto s = BattleLogic::ArmyStatus::CreateSkillAffectStatus(caster, row, *skill, 1, 2.5f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->casterData, caster);
    EXPECT_EQ(s->affectId, 501);
    EXPECT_EQ(s->skID, 7);
    EXPECT_EQ(s->staticParam, "12.5");
    EXPECT_EQ(s->dynamicParam, "12.5");
    // The key is the skill id followed by the group index: 7 and 1.
    EXPECT_EQ(s->affectGroupKey, "71");
    EXPECT_EQ(s->attriType, AttributeType::Hp);
    EXPECT_EQ(s->attriChangeType, AttributeChangeType::Sub);
    EXPECT_EQ(s->damageSrcType, DamageSrcType::SkillDamage);
    EXPECT_EQ(s->effectPath, "BuildOut/Art/Effect_q41/.prefab");
    EXPECT_TRUE(s->IsCrit);
    EXPECT_TRUE(s->IsMeleeAtk) << "ballistic 0 is melee";
    EXPECT_EQ(s->duration, 2.5f);
    EXPECT_EQ(s->durationType(), BattleLogic::SkDurationType::Normal);
    // Without a caster no status is made; the caller gets null and one error is logged.
    EXPECT_EQ(BattleLogic::ArmyStatus::CreateSkillAffectStatus(nullptr, row, *skill, 1, 0), nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "error! casterData == null"), 1);
}

}  // namespace
