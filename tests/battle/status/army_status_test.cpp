// The status record: its factories, the duration type, Clone and the dump.
#include <gtest/gtest.h>

#include "battle/skills/ArmyStatus.h"
#include "battle/status/NetCasterData.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace BattleLogic;
using eng::LogLevel;

// The fixture adds nothing of its own; the `log` whose messages NoCasterNoStatus counts comes from
// the EngineTest base.
class ArmyStatusTest : public testing_support::EngineTest {};

TEST_F(ArmyStatusTest, NumberFactoriesWriteTwoDecimalsIntoBothParameters) {
    NetCasterData caster(9);
    // Each row pairs a factory's result with the fields it must fill in. The recover row passes
    // neither attribute nor change type, so Hp and Add have to come from the factory. The texts
    // also pin the rounding, which is half away from zero: 0.125f is an exact tie and gives
    // "0.13", where ties-to-even would give "0.12". -1.005f is stored slightly nearer zero than
    // -1.005, yet "-1.01" is expected, so rounding the exact binary value would fail this row.
    struct Case {
        std::shared_ptr<ArmyStatus> s;
        AttributeType attri;
        AttributeChangeType change;
        DamageSrcType src;
        const char* param;
    } cases[] = {
        {ArmyStatus::CreateDmgAttriStatus(caster, DamageSrcType::SkillDamage, DamageType::Magical,
                                          AttributeChangeType::Sub, 12.345f),
         AttributeType::Hp, AttributeChangeType::Sub, DamageSrcType::SkillDamage, "12.35"},
        {ArmyStatus::CreateRecoverStatus(caster, 3), AttributeType::Hp, AttributeChangeType::Add,
         DamageSrcType::Recover, "3.00"},
        {ArmyStatus::CreateReboundDmgStatus(caster, DamageType::Physical, 0.125f, true), AttributeType::Hp,
         AttributeChangeType::Sub, DamageSrcType::BeatBack, "0.13"},
        {ArmyStatus::CreateSetAttriStatus(caster, AttributeType::MoveSpeed, 40), AttributeType::MoveSpeed,
         AttributeChangeType::Set, DamageSrcType::None, "40.00"},
        {ArmyStatus::CreateModifyShieldStatus(caster, DamageSrcType::Block, AttributeChangeType::Add, -1.005f),
         AttributeType::ShieldValue, AttributeChangeType::Add, DamageSrcType::Block, "-1.01"},
        {ArmyStatus::CreateAttriStatus(std::make_shared<NetCasterData>(9), AttributeType::Agile,
                                       AttributeChangeType::Ratio, 50),
         AttributeType::Agile, AttributeChangeType::Ratio, DamageSrcType::None, "50.00"},
    };
    for (const auto& c : cases) {
        // Stops the test on a null status, since the checks below dereference it.
        ASSERT_TRUE(c.s);
        EXPECT_EQ(c.s->attriType, c.attri);
        EXPECT_EQ(c.s->attriChangeType, c.change);
        EXPECT_EQ(c.s->damageSrcType, c.src);
        EXPECT_EQ(c.s->staticParam, c.param);
        EXPECT_EQ(c.s->dynamicParam, c.param);
        // Holds for both ways of passing the caster: the last row hands over a shared_ptr, the
        // others a plain NetCasterData.
        EXPECT_EQ(c.s->casterData->bid, 9);
        // From here on the checks cover values no row passes in, so they must be the same
        // whichever factory built the record.
        EXPECT_EQ(c.s->affectId, -1);
        EXPECT_EQ(c.s->durationType(), SkDurationType::Permanent);
        EXPECT_EQ(c.s->conflictResolution, AttributeConflictResolution::Coexist);
        EXPECT_TRUE(c.s->affectGroupKey.empty());
    }
    // Index 2 is the rebound row, the one called with a melee flag and Physical. A row inserted
    // above it shifts the index.
    EXPECT_TRUE(cases[2].s->IsMeleeAtk);
    EXPECT_EQ(cases[2].s->damageType, DamageType::Physical);
}

// A move's parameter arrives as text and is kept as given: "12.5" stays "12.5" and is not padded
// to "12.50" as the number factories would do.
TEST_F(ArmyStatusTest, MovesKeepTheirParameterDynamicOnly) {
    auto caster = std::make_shared<NetCasterData>(3);
    auto knock = ArmyStatus::CreateKnockStatus(caster, "12.5");
    ASSERT_TRUE(knock);
    EXPECT_EQ(knock->moveType, AffectMoveType::Knocked);
    EXPECT_EQ(knock->dynamicParam, "12.5");
    EXPECT_TRUE(knock->staticParam.empty());
    EXPECT_EQ(knock->attriType, AttributeType::None);
    // Compares pointers, so the status must hold the very caster object passed in, not an equal
    // one.
    EXPECT_EQ(knock->casterData, caster);
}

TEST_F(ArmyStatusTest, NoCasterNoStatus) {
    EXPECT_EQ(ArmyStatus::CreateAttriStatus(nullptr, AttributeType::Hp, AttributeChangeType::Add, 1), nullptr);
    // The two factories report a null caster at different levels: Error for attributes, Warning
    // for moves.
    EXPECT_EQ(log->count(LogLevel::Error, "Fail to create attribute status: caster == null!"), 1);
    EXPECT_EQ(ArmyStatus::CreateEffectMoveStatus(nullptr, AffectMoveType::Pull, "1"), nullptr);
    EXPECT_EQ(log->count(LogLevel::Warning, "Fail to create move status: caster == null!"), 1);
}

TEST_F(ArmyStatusTest, DurationTypeCloneAndDump) {
    ArmyStatus s;
    // The duration doubles as a code. Anything above zero is Normal, even 0.001, so the sign is
    // tested before the fraction is dropped. Other values match by their whole part, cut toward
    // zero: -0.5 becomes 0 and is Permanent, -3.7 becomes -3 and is UntilBeDamaged. Rounding down
    // would turn them into -1 and -4.
    struct Case {
        float duration;
        SkDurationType expected;
    } cases[] = {{2.5f, SkDurationType::Normal},          {0.001f, SkDurationType::Normal},
                 {0, SkDurationType::Permanent},          {-0.5f, SkDurationType::Permanent},
                 {-1, SkDurationType::UntilCorpsEnterAttack}, {-2, SkDurationType::UntilCasterDead},
                 {-3.7f, SkDurationType::UntilBeDamaged}};
    for (const auto& c : cases) {
        s.duration = c.duration;
        EXPECT_EQ(s.durationType(), c.expected) << c.duration;
    }
    // globalId and dontRequest get non-default values so that their reset in the clone is visible.
    s.globalId = 5;
    s.dontRequest = true;
    s.casterData = std::make_shared<NetCasterData>(1);
    s.dynamicParam = "7";
    s.eventType = AffectEventType::Mark;
    auto copy = s.Clone();
    EXPECT_EQ(copy->globalId, 0);
    EXPECT_FALSE(copy->dontRequest);
    EXPECT_EQ(copy->casterData, s.casterData) << "the caster is shared";
    EXPECT_EQ(copy->dynamicParam, "7");
    EXPECT_EQ(copy->eventType, AffectEventType::Mark);
    EXPECT_EQ(s.GenDebugMsg(), "DEBUG_MSG_NOT_OPEN") << "the battle log is off";
}

}  // namespace
