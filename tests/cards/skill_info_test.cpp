// Skill instances: effects resolved from the effect table, their parameters at
// the skill level, damage sources, cooldown types and the cooldown reduction.
#include <gtest/gtest.h>

#include "battle/ArmyBaseModel.h"
#include "cards/SkillInfo.h"
#include "engine/error.h"
#include "tests/cards/skill_fixture.h"

namespace {

using eng::LogLevel;
using testing_support::MakeRow;
using testing_support::WithCells;

// Builds a definition straight from the stock passive row, so no t_skill_passive_mem_map row is
// needed. Cells that are not overridden keep their stock values, which is where ID 7 and the 5
// second cooldown in the first test come from.
std::shared_ptr<const SkillBase> Definition(const testing_support::Cells& cells, SkType kind = SkType::Passive) {
    return std::make_shared<const SkillBase>(MakeRow(WithCells(skill_rows::Passive(), cells)), kind);
}

class SkillInfoTest : public SkillDbTest {
protected:
    void SetUp() override {
        SkillDbTest::SetUp();
        // Skill 21 with the single effect 501 is the one row that the CreateSkillInfo tests look
        // up by id.
        Open({PassiveRow("21", "501")});
    }
};

TEST_F(SkillInfoTest, EffectsPerGroupWithSkippedEntriesCounted) {
    // Groups are split at ";" and entries at ",". A "0" entry yields no effect but still uses up
    // its position, so 501 pairs with 100 and 10, not with 5 and 1.
    auto def = Definition({{"skill_targets", "1;2"}, {"target_affects_mem_map", "0,501;0"},
                           {"base_dps_target", "5,100;7"}, {"grow_rate_target", "1,10;1"}});
    auto skill = SkillInfo::InitSkill(def, 1);
    ASSERT_EQ(skill->skAffects->size(), 2u);
    ASSERT_EQ((*skill->skAffects)[0].size(), 1u);
    // A group with nothing but skipped entries stays as an empty list, so group indexes keep
    // matching the skill's targets.
    EXPECT_TRUE((*skill->skAffects)[1].empty());
    EXPECT_EQ((*skill->skAffects)[0][0]->ID, 501);
    EXPECT_EQ((*skill->skAffects)[0][0]->affectParam, "100") << "position 1 of the base values";
    ASSERT_EQ(skill->allSkAffects->size(), 1u);
    // The flat list holds the same effect objects as the grouped one, not copies.
    EXPECT_EQ((*skill->allSkAffects)[0], (*skill->skAffects)[0][0]);
    EXPECT_EQ(skill->ID, 7);
    EXPECT_EQ(skill->Lv, 1);
    EXPECT_EQ(skill->CooldownTimer, 5.f);
    EXPECT_EQ(skill->ActionIndex, 0);
    EXPECT_FALSE(skill->IsCrit);

    // An id without a row is logged and dropped like a "0", and it too keeps its position: 502
    // still reads the second value, "2".
    auto unknown = SkillInfo::InitSkill(Definition({{"target_affects_mem_map", "999,502"}, {"base_dps_target", "1,2"},
                                                    {"grow_rate_target", "0,0"}}),
                                        1);
    EXPECT_EQ(log->count(LogLevel::Error, "not find affect id: 999"), 1);
    ASSERT_EQ((*unknown->skAffects)[0].size(), 1u);
    EXPECT_EQ((*unknown->skAffects)[0][0]->affectParam, "2");
}

TEST_F(SkillInfoTest, ParameterAtTheSkillLevel) {
    struct Case {
        const char* base;
        const char* grow;
        int level;
        const char* expected;
    } cases[] = {
        {"100", "10", 1, "100"},   // level 1 is the base, whatever the growth
        {"100", "10", 3, "140"},   // 100 * (10 * (0.5 * 2 + 1) / 100 * 2 + 1)
        {"2.5", "0", 9, "2.5"},
        {"1|2", "x", 5, "1|2"},    // a base with "|" is text, never read as a number
    };
    // The parameter is kept as text, so the results are compared as strings. For level 3 the sum
    // is 10 * 2 / 100 * 2 = 0.4, and 100 * 1.4 gives "140". The "x" growth beside "1|2" shows that
    // growth is not parsed either when the base is text.
    for (const auto& c : cases) {
        auto skill = SkillInfo::InitSkill(
            Definition({{"target_affects_mem_map", "501"}, {"base_dps_target", c.base}, {"grow_rate_target", c.grow}}),
            c.level);
        EXPECT_EQ((*skill->allSkAffects)[0]->affectParam, c.expected) << c.base << " at " << c.level;
    }
    // The base is parsed even at level 1, where growth has no influence, so a bad number fails at
    // creation.
    EXPECT_THROW(SkillInfo::InitSkill(Definition({{"target_affects_mem_map", "501"}, {"base_dps_target", "x"}}), 1),
                 eng::FormatError);
    // The skipped "0" takes the only value, which leaves position 1 of the values missing for 501.
    EXPECT_THROW(SkillInfo::InitSkill(Definition({{"target_affects_mem_map", "0,501"}, {"base_dps_target", "1"},
                                                  {"grow_rate_target", "1"}}),
                                      1),
                 eng::IndexOutOfRangeError)
        << "an effect past the end of its group's values";
}

TEST_F(SkillInfoTest, DamageSourceByKindAndChange) {
    struct Case {
        SkType kind;
        const char* attri;
        const char* change;
        DamageSrcType expected;
    } cases[] = {
        {SkType::Attack, "100", "2", DamageSrcType::AttackDamage},
        {SkType::Active, "100", "2", DamageSrcType::SkillDamage},
        {SkType::BattleField, "100", "2", DamageSrcType::SkillDamage},
        {SkType::Corps, "100", "2", DamageSrcType::PassiveDamage},
        {SkType::Passive, "100", "2", DamageSrcType::PassiveDamage},
        {SkType::HeroPassive, "100", "2", DamageSrcType::PassiveDamage},
        {SkType::Attack, "100", "1", DamageSrcType::Recover},
        {SkType::Passive, "100", "1", DamageSrcType::Recover},
        {SkType::Active, "100", "3", DamageSrcType::None},
        {SkType::Attack, "101", "2", DamageSrcType::None},
        {SkType::Active, "1100", "1", DamageSrcType::None},
    };
    // Attribute 100 with change 2 is damage, named after the kind of skill; with change 1 it is
    // recovery for the attack and the passive kind alike. A different attribute or change gives
    // None, as the 101, 1100 and change 3 cases show.
    for (const auto& c : cases) {
        // The kind is the only field set on the skill here, so the result rests on that and on the
        // effect row.
        SkillInfo skill;
        skill.skType = c.kind;
        BattleLogic::SkillAffect affect(MakeRow(skill_rows::Affect("1", c.attri, c.change)));
        EXPECT_EQ(SkillHelper::CalcDamageSource(skill, affect), c.expected)
            << static_cast<int>(c.kind) << " " << c.attri << " " << c.change;
    }
}

TEST_F(SkillInfoTest, CooldownTypes) {
    struct Case {
        const char* cool;
        SkCDType expected;
    } cases[] = {{"-1", SkCDType::Once}, {"-2", SkCDType::OnceAtEveryAlive}, {"-3", SkCDType::Normal},
                 {"0", SkCDType::Normal}, {"-1.5", SkCDType::Normal}, {"4", SkCDType::Normal}};
    // Just the exact values -1 and -2 are special. The -1.5 case guards against cutting the number
    // to an integer first, which would turn it into Once.
    for (const auto& c : cases)
        EXPECT_EQ(SkillHelper::CalcCDType(*Definition({{"cool", c.cool}})), c.expected) << c.cool;
}

TEST_F(SkillInfoTest, BattleFieldSkillsCountAsPassive) {
    // The damage source has to be settled before the instance's kind is switched to Passive. In
    // the other order the effect would come out as PassiveDamage, as it does below for the same
    // row created as a passive skill.
    auto skill = SkillInfo::CreateSkillInfo(21, 1, SkType::BattleField);
    EXPECT_EQ(skill->skType, SkType::Passive);
    // The definition keeps the real kind, so code that must tell battle-field skills apart can
    // still ask it.
    EXPECT_EQ(skill->skBase->skType, SkType::BattleField);
    ASSERT_EQ(skill->allSkAffects->size(), 1u);
    EXPECT_EQ((*skill->allSkAffects)[0]->dmgSrcType, DamageSrcType::SkillDamage) << "decided as a battle-field skill";
    EXPECT_EQ(SkillInfo::CreateSkillInfo(21, 1, SkType::Passive)->allSkAffects->at(0)->dmgSrcType,
              DamageSrcType::PassiveDamage);
    // Only 21 was written to the table, so 22 fails the lookup with an exception and not a null
    // result.
    EXPECT_THROW(SkillInfo::CreateSkillInfo(22, 1, SkType::BattleField), eng::KeyNotFoundError);
}

TEST_F(SkillInfoTest, ACloneOwnsItsCooldownAndSharesItsEffects) {
    auto skill = SkillInfo::CreateSkillInfo(21, 2, SkType::Passive);
    auto clone = skill->Clone();
    // The timer and the crit flag are changed on the clone after the copy, and the original must
    // still show its own 5 seconds and no crit.
    clone->RefreshCooldown(1.5f);
    clone->IsCrit = true;
    EXPECT_EQ(skill->CooldownTimer, 5.f);
    EXPECT_FALSE(skill->IsCrit);
    EXPECT_EQ(clone->CooldownTimer, 1.5f);
    EXPECT_EQ(clone->Lv, 2);
    // These compare pointers, so they prove that the definition and both effect lists are the same
    // objects and not equal copies.
    EXPECT_EQ(clone->skBase, skill->skBase);
    EXPECT_EQ(clone->skAffects, skill->skAffects);
    EXPECT_EQ(clone->allSkAffects, skill->allSkAffects);
}

TEST_F(SkillInfoTest, CooldownReducedByIntelligence) {
    // The extra cooldown is added after the reduction: 10 * 0.85 + 2 = 10.5. Adding it first would
    // give 12 * 0.85 = 10.2.
    BattleLogic::ArmyBaseModel hero;
    hero.ActSkillExtraCD = 2;
    struct Case {
        float cd, intell;
        const BattleLogic::ArmyBaseModel* model;
        float expected;
    } cases[] = {
        {10, 0, nullptr, 10},
        {10, 100, nullptr, 8.5f},   // at intelligence F, half of P percent
        {10, 100, &hero, 10.5f},
        {2.25f, 0, nullptr, 2.3f},  // one decimal, halves away from zero
        {-2.25f, 0, nullptr, -2.3f},
    };
    // 2.25 is exact in binary, so it is a true tie: rounding halves to even would give 2.2 where
    // 2.3 is expected.
    for (const auto& c : cases)
        EXPECT_EQ(SkillHelper::CDReducedByIntell(c.cd, c.intell, c.model), c.expected) << c.cd << " " << c.intell;
}

// Has no SetUp of its own, because the test must call Open itself to leave the constants out.
class SkillInfoNoGrowthKeyTest : public SkillDbTest {};

TEST_F(SkillInfoNoGrowthKeyTest, AMissingCommonKeyFailsTheCreation) {
    // The third argument empties the common constants; the effect table is still filled, so 501
    // resolves and the failure comes from the missing ratio. It is read even at level 1, where the
    // result would not depend on it.
    Open({}, {}, {});
    EXPECT_THROW(SkillInfo::InitSkill(Definition({{"target_affects_mem_map", "501"}}), 1), eng::Exception);
    EXPECT_TRUE(log->has(LogLevel::Error, "config表中没有此key:skill_affect_grow_ratio"));
    EXPECT_NO_THROW(SkillInfo::InitSkill(Definition({{"target_affects_mem_map", "0"}}), 1))
        << "a skill without effects reads no growth";
}

}  // namespace
