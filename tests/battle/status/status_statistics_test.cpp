// The heroes' statistics tables filled from health changes and hero deaths
// through the status road of corps built as the factory builds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/BFConst.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "tests/support/battle_testbed.h"

namespace {

using namespace BattleLogic;
using A = AttributeType;
using S = DamageSrcType;

class StatusStatisticsTest : public testing_support::BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        own = Corps(CardFaction::Army1, 1, 1);
        ally = Corps(CardFaction::Army1, 0, 2, {20, 0, 0}, 1001, 2);
        enemy = Corps(CardFaction::Army2, 1, 3, {0, 0, 100});
    }
    static std::string Key(const ArmyServiceLocator& unit) {
        return unit.model()->Name + "_" + std::to_string(unit.model()->FormIndex);
    }
    static ArmyStatusManager& Mgr(const ArmyServiceLocator& unit) { return *unit.model()->StatusManager(); }
    static void Hit(const ArmyServiceLocator& caster, const ArmyServiceLocator& victim, float amount) {
        Mgr(victim).RequestAddStatus(ArmyStatus::CreateDmgAttriStatus(caster.model()->ToNetCaster(), S::SkillDamage,
                                                                      DamageType::None, AttributeChangeType::Sub,
                                                                      amount));
    }
    static void Heal(const ArmyServiceLocator& caster, const ArmyServiceLocator& victim, float amount) {
        Mgr(victim).RequestAddStatus(ArmyStatus::CreateRecoverStatus(caster.model()->ToNetCaster(), amount));
    }
    float Stat(bool ownTable, const ArmyServiceLocator& unit, const char* counter) const {
        const auto& table = ownTable ? battles->ownBattleData : battles->enemyBattleData;
        const auto* entry = table.Find(Key(unit));
        const float* value = entry ? entry->Find(counter) : nullptr;
        return value ? *value : -1;
    }

    MiniCorps own, ally, enemy;
};

TEST_F(StatusStatisticsTest, DamageCountsForBothSidesAndFriendlyDamageDoesNot) {
    const int before = own.hero->model()->Hp;
    Hit(*enemy.hero, *own.hero, 30);
    const float lost = static_cast<float>(before - own.hero->model()->Hp);
    ASSERT_GT(lost, 0);
    EXPECT_EQ(Stat(false, *enemy.hero, "Damage"), lost);
    EXPECT_EQ(Stat(true, *own.hero, "ReduceHp"), lost);
    ASSERT_NE(Key(*own.hero), Key(*ally.hero));
    EXPECT_EQ(battles->ownBattleData.Count(), 2) << "every hero got its zeroed entry at once";
    EXPECT_EQ(battles->enemyBattleData.Count(), 1);

    Hit(*ally.hero, *own.hero, 20);
    EXPECT_EQ(Stat(true, *ally.hero, "Damage"), 0) << "friendly damage is not counted";
    EXPECT_EQ(Stat(true, *own.hero, "ReduceHp"), lost);

    const int hp = own.hero->model()->Hp;
    Heal(*ally.hero, *own.hero, 10);
    EXPECT_EQ(Stat(true, *ally.hero, "AddHp"), static_cast<float>(own.hero->model()->Hp - hp))
        << "friendly healing is";
    EXPECT_GT(Stat(true, *ally.hero, "AddHp"), 0);


    Hit(*enemy.pawns[0], *own.hero, 10);
    EXPECT_EQ(Stat(false, *enemy.hero, "Damage"), lost) << "a soldier's hit is not a hero's";
}

TEST_F(StatusStatisticsTest, ASummonIsCreditedToItsSummonerAndAnOrphanToNobody) {
    auto summon = Corps(CardFaction::Army2, 0, 4, {0, 0, 120}, 1001, 3);
    ASSERT_NE(Key(*summon.hero), Key(*enemy.hero));
    summon.model().summoner = enemy.hero;
    summon.hero->model()->isSummonUnit = true;
    const int before = own.hero->model()->Hp;
    Hit(*summon.hero, *own.hero, 20);
    const float lost = static_cast<float>(before - own.hero->model()->Hp);
    EXPECT_EQ(Stat(false, *enemy.hero, "Damage"), lost);
    EXPECT_EQ(Stat(false, *summon.hero, "Damage"), 0);

    summon.model().summoner = nullptr;
    Hit(*summon.hero, *own.hero, 20);
    EXPECT_EQ(Stat(false, *enemy.hero, "Damage"), lost) << "an orphaned summon counts for nobody";
    EXPECT_EQ(Stat(true, *own.hero, "ReduceHp"), lost);
    summon.model().summoner = nullptr;
}

TEST_F(StatusStatisticsTest, AHerosDeathCreditsTheKillersHeroInTheOppositeTable) {
    own.hero->model()->Killer = enemy.pawns[0];
    CorpsModel& corps = own.model();
    corps.StatusManager()->RequestAddStatus(ArmyStatus::CreateSetAttriStatus(corps.ToCasterData(), A::HeroIsDead, 1));
    EXPECT_EQ(Stat(false, *enemy.hero, "KillCount"), 1) << "the soldier's corps hero gets it";
    EXPECT_EQ(Stat(true, *own.hero, "KillCount"), 0);
    own.hero->model()->Killer = nullptr;

    eng::LogCapture log;
    CorpsModel& allyCorps = ally.model();
    allyCorps.StatusManager()->RequestAddStatus(
        ArmyStatus::CreateSetAttriStatus(allyCorps.ToCasterData(), A::HeroIsDead, 1));
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "英雄死亡但没有击杀者"), 1) << "no killer: skipped with a warning";
}

TEST_F(StatusStatisticsTest, InPkTheEntriesAreMadeForTheCasterItsKillerAndTheOwner) {
    field->SetBattleMode(BattleMode::PK);
    enemy.hero->model()->Killer = ally.hero;
    Hit(*enemy.hero, *own.hero, 10);
    EXPECT_EQ(battles->enemyBattleData.Keys(), std::vector<std::string>{Key(*enemy.hero)});
    EXPECT_EQ(battles->ownBattleData.Keys(), (std::vector<std::string>{Key(*ally.hero), Key(*own.hero)}));
    enemy.hero->model()->Killer = nullptr;
}

TEST_F(StatusStatisticsTest, ABattleFieldSkillIsCountedForNobody) {
    Mgr(*own.hero).RequestAddStatus(ArmyStatus::CreateDmgAttriStatus(
        NetCasterData(BFConst::BattleFieldSkillCasterBid), S::SkillDamage, DamageType::None, AttributeChangeType::Sub,
        10));
    EXPECT_EQ(battles->ownBattleData.Count(), 0);
    EXPECT_EQ(battles->enemyBattleData.Count(), 0);
}

}  // namespace
