// The heroes' statistics tables filled from health changes and hero deaths
// through the status road of corps built as the factory builds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFConst.h"
#include "battle/core/BGame.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/skills/SkillStandIns.h"
#include "cards/SkillInfo.h"
#include "tests/support/skill_rows.h"
#include "tests/support/battle_testbed.h"

namespace {

using namespace BattleLogic;
using A = AttributeType;
using S = DamageSrcType;

// Sets up three corps: own and ally fight for Army1, enemy for Army2. A test requests a status on
// the victim's manager through Hit or Heal and then reads the counters back with Stat, so the
// tables are filled by the battle code and not by the test.
class StatusStatisticsTest : public testing_support::BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        own = Corps(CardFaction::Army1, 1, 1);
        // The ally's hero must end up with a Key different from the own hero's, because both are
        // stored in the own table. The first test asserts this before it relies on the number of
        // entries.
        ally = Corps(CardFaction::Army1, 0, 2, {20, 0, 0}, 1001, 2);
        enemy = Corps(CardFaction::Army2, 1, 3, {0, 0, 100});
    }
    // The tables are keyed by name and formation index. Two heroes made from the same card share a
    // Name, so the index has to tell them apart: the name hero1001 with FormIndex 2 gives
    // "hero1001_2".
    static std::string Key(const ArmyServiceLocator& unit) {
        return unit.model()->Name + "_" + std::to_string(unit.model()->FormIndex);
    }
    static ArmyStatusManager& Mgr(const ArmyServiceLocator& unit) { return *unit.model()->StatusManager(); }
    // The status goes to the victim's manager and the caster travels inside it as net caster data,
    // which is what the statistics have to credit. The Hp actually lost can differ from amount, so
    // callers measure it.
    static void Hit(const ArmyServiceLocator& caster, const ArmyServiceLocator& victim, float amount) {
        Mgr(victim).RequestAddStatus(ArmyStatus::CreateDmgAttriStatus(caster.model()->ToNetCaster(), S::SkillDamage,
                                                                      DamageType::None, AttributeChangeType::Sub,
                                                                      amount));
    }
    static void Heal(const ArmyServiceLocator& caster, const ArmyServiceLocator& victim, float amount) {
        Mgr(victim).RequestAddStatus(ArmyStatus::CreateRecoverStatus(caster.model()->ToNetCaster(), amount));
    }
    // Returns -1 when the unit has no entry or the entry lacks that counter, and the stored value
    // otherwise. An expected 0 therefore also proves that a zeroed entry exists.
    float Stat(bool ownTable, const ArmyServiceLocator& unit, const char* counter) const {
        const auto& table = ownTable ? battles->ownBattleData : battles->enemyBattleData;
        const auto* entry = table.Find(Key(unit));
        const float* value = entry ? entry->Find(counter) : nullptr;
        return value ? *value : -1;
    }

    MiniCorps own, ally, enemy;
};

TEST_F(StatusStatisticsTest, DamageCountsForBothSidesAndFriendlyDamageDoesNot) {
    // The expected figure is the Hp really lost, not the requested 30, so the test holds whatever
    // the damage rules make of the request. The ASSERT_GT below keeps it from comparing zero with
    // zero.
    const int before = own.hero->model()->Hp;
    Hit(*enemy.hero, *own.hero, 30);
    const float lost = static_cast<float>(before - own.hero->model()->Hp);
    ASSERT_GT(lost, 0);
    // One hit is booked twice: as Damage for the caster in the enemy table, and as ReduceHp for
    // the victim in the own table.
    EXPECT_EQ(Stat(false, *enemy.hero, "Damage"), lost);
    EXPECT_EQ(Stat(true, *own.hero, "ReduceHp"), lost);
    ASSERT_NE(Key(*own.hero), Key(*ally.hero));
    EXPECT_EQ(battles->ownBattleData.Count(), 2) << "every hero got its zeroed entry at once";
    EXPECT_EQ(battles->enemyBattleData.Count(), 1);

    // Caster and victim are both on Army1. ReduceHp must stay at the first hit's figure too, so a
    // friendly hit is left out on the victim's side as well as the caster's.
    Hit(*ally.hero, *own.hero, 20);
    EXPECT_EQ(Stat(true, *ally.hero, "Damage"), 0) << "friendly damage is not counted";
    EXPECT_EQ(Stat(true, *own.hero, "ReduceHp"), lost);

    // Hp is read again because the friendly hit may have lowered it. The hero is already wounded
    // at this point, which leaves room for the heal to gain something.
    const int hp = own.hero->model()->Hp;
    Heal(*ally.hero, *own.hero, 10);
    EXPECT_EQ(Stat(true, *ally.hero, "AddHp"), static_cast<float>(own.hero->model()->Hp - hp))
        << "friendly healing is";
    EXPECT_GT(Stat(true, *ally.hero, "AddHp"), 0);


    Hit(*enemy.pawns[0], *own.hero, 10);
    EXPECT_EQ(Stat(false, *enemy.hero, "Damage"), lost) << "a soldier's hit is not a hero's";
}

TEST_F(StatusStatisticsTest, ASummonIsCreditedToItsSummonerAndAnOrphanToNobody) {
    // The summon fights on the enemy's side with a formation index of its own. With equal keys it
    // would share the summoner's entry, and the two checks on Damage could not tell who got the
    // credit.
    auto summon = Corps(CardFaction::Army2, 0, 4, {0, 0, 120}, 1001, 3);
    ASSERT_NE(Key(*summon.hero), Key(*enemy.hero));
    // Two things mark a summon: the summoner link on the corps and the isSummonUnit flag on its
    // hero. Both are set before the hit, since the credit is worked out when the damage is
    // applied.
    summon.model().summoner = enemy.hero;
    summon.hero->model()->isSummonUnit = true;
    const int before = own.hero->model()->Hp;
    Hit(*summon.hero, *own.hero, 20);
    const float lost = static_cast<float>(before - own.hero->model()->Hp);
    EXPECT_EQ(Stat(false, *enemy.hero, "Damage"), lost);
    // Zero rather than -1: the summon's hero has an entry, but the damage went to the summoner's.
    EXPECT_EQ(Stat(false, *summon.hero, "Damage"), 0);

    // The flag stays on while the link is gone. The hit is then dropped for both sides, so the
    // victim's ReduceHp keeps the figure of the first hit.
    summon.model().summoner = nullptr;
    Hit(*summon.hero, *own.hero, 20);
    EXPECT_EQ(Stat(false, *enemy.hero, "Damage"), lost) << "an orphaned summon counts for nobody";
    EXPECT_EQ(Stat(true, *own.hero, "ReduceHp"), lost);
}

TEST_F(StatusStatisticsTest, AHerosDeathCreditsTheKillersHeroInTheOppositeTable) {
    // The killer is a soldier on purpose: the kill has to be traced from the pawn to the hero of
    // its corps.
    own.hero->model()->Killer = enemy.pawns[0];
    CorpsModel& corps = own.model();
    // The status names the dead hero's own corps as caster, so the kill can't be credited from the
    // caster data; it has to come from the hero's Killer.
    corps.StatusManager()->RequestAddStatus(ArmyStatus::CreateSetAttriStatus(corps.ToCasterData(), A::HeroIsDead, 1));
    EXPECT_EQ(Stat(false, *enemy.hero, "KillCount"), 1) << "the soldier's corps hero gets it";
    EXPECT_EQ(Stat(true, *own.hero, "KillCount"), 0);
    own.hero->model()->Killer = nullptr;

    // The capture starts after the first death, so the single warning counted below belongs to the
    // ally, whose Killer was not set.
    eng::LogCapture log;
    CorpsModel& allyCorps = ally.model();
    allyCorps.StatusManager()->RequestAddStatus(
        ArmyStatus::CreateSetAttriStatus(allyCorps.ToCasterData(), A::HeroIsDead, 1));
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "英雄死亡但没有击杀者"), 1) << "no killer: skipped with a warning";
}

TEST_F(StatusStatisticsTest, InPkTheEntriesAreMadeForTheCasterItsKillerAndTheOwner) {
    // The mode is set before the first hit, because that hit creates the entries.
    field->SetBattleMode(BattleMode::PK);
    enemy.hero->model()->Killer = ally.hero;
    Hit(*enemy.hero, *own.hero, 10);
    EXPECT_EQ(battles->enemyBattleData.Keys(), std::vector<std::string>{Key(*enemy.hero)});
    // The vectors are compared in order: the caster's killer comes before the owner of the status.
    // Outside PK the first test also expects two own entries, but there the ally gets one without
    // being anyone's killer.
    EXPECT_EQ(battles->ownBattleData.Keys(), (std::vector<std::string>{Key(*ally.hero), Key(*own.hero)}));
}

TEST_F(StatusStatisticsTest, ABattleFieldSkillIsCountedForNobody) {
    // The caster is a reserved ID instead of a unit's. Both tables stay empty, so not even the
    // zeroed entries of the first test are made.
    Mgr(*own.hero).RequestAddStatus(ArmyStatus::CreateDmgAttriStatus(
        NetCasterData(BFConst::BattleFieldSkillCasterBid), S::SkillDamage, DamageType::None, AttributeChangeType::Sub,
        10));
    EXPECT_EQ(battles->ownBattleData.Count(), 0);
    EXPECT_EQ(battles->enemyBattleData.Count(), 0);
}

}  // namespace

namespace {

// One fight on the testbed: a shield, a hit it partly absorbs, a heal and a
// full mark, each requested through the status manager, run as a battle
// command, applied by the real handlers and told on the bus, with the
// statistics filled.
TEST_F(StatusStatisticsTest, AFightAppliesShieldDamageHealAndMarkThroughTheCommandRoad) {
    Fighting();
    std::vector<std::string> events;
    // Passed as the owner of all three listeners. They write to the local events by reference, so
    // they must not be called after this test returns.
    auto owner = std::make_shared<int>(0);
    BEventSystem& bus = BGame::EventSystem();
    bus.AddEventListener(BEventID::AfterArmyDmg, eng::Delegate<void(IParam*)>([&](IParam* p) {
                             // The event ID decides which type stands behind IParam and
                             // static_cast does not check it, so ID and type have to be changed
                             // together.
                             auto* r = static_cast<AfterArmyDmgEvtParam*>(p);
                             events.push_back("damage " + std::to_string(r->victimBID) + " " +
                                              std::to_string(static_cast<int>(r->damage)));
                         }),
                         owner);
    bus.AddEventListener(BEventID::ArmyRecovered, eng::Delegate<void(IParam*)>([&](IParam* p) {
                             auto* r = static_cast<ArmyRecoveredEvtParam*>(p);
                             events.push_back("heal " + std::to_string(r->victimBID) + " " +
                                              std::to_string(static_cast<int>(r->healPoint)));
                         }),
                         owner);
    bus.AddEventListener(BEventID::AfterShieldValueChanged, eng::Delegate<void(IParam*)>([&](IParam* p) {
                             events.push_back("shield " +
                                              std::to_string(static_cast<ArmyShieldValueChangedEvtParam*>(p)->armyBID));
                         }),
                         owner);
    ArmyBaseModel& victim = *own.hero->model();
    const std::string bid = std::to_string(victim.Bid);

    // A shield of 15 from the ally.
    victim.InitAttribute(A::ShieldValue, 0);
    // Kept in a variable because its globalId is needed after the hit to find the status again.
    auto shield = ArmyStatus::CreateModifyShieldStatus(ally.hero->model()->ToNetCaster(), S::None,
                                                       AttributeChangeType::Add, 15);
    shield->duration = 30;
    Mgr(*own.hero).RequestAddStatus(shield);
    EXPECT_EQ(victim.GetDynamic(A::ShieldValue), 15);
    ASSERT_EQ(Mgr(*own.hero).ShieldQueue().size(), 1u);

    // A hit of 25: the shield takes 15 of it.
    const int before = victim.Hp;
    // Taking 15 from 25 would leave 10, but the checks below ask just for a loss between 0 and 25,
    // so they don't depend on the exact damage rules.
    Hit(*enemy.hero, *own.hero, 25);
    const int lost = before - victim.Hp;
    EXPECT_EQ(victim.GetDynamic(A::ShieldValue), 0);
    // A spent shield is marked and can still be looked up by its ID at this moment.
    EXPECT_TRUE(Mgr(*own.hero).GetStatusItemById(shield->globalId)->isMarkRemove) << "the spent shield goes";
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 25);
    EXPECT_EQ(Stat(false, *enemy.hero, "Damage"), static_cast<float>(lost));
    EXPECT_EQ(Stat(true, *own.hero, "ReduceHp"), static_cast<float>(lost));
    // The corps records keep their own totals beside the statistics, and both must show the Hp
    // lost without the part the shield took.
    EXPECT_EQ(own.model().BattleCorpsInfoRecord->HeroGetDamage, lost);
    EXPECT_EQ(enemy.model().BattleCorpsInfoRecord->HeroOutputDamage, lost);

    // A heal of 5 from the ally.
    Heal(*ally.hero, *own.hero, 5);
    EXPECT_EQ(victim.Hp, before - lost + 5);
    EXPECT_EQ(Stat(true, *ally.hero, "AddHp"), 5);

    // Two marks of the enemy's skill 900 with a count of 2: the second casts it.
    auto skill = std::make_shared<SkillInfo>();
    skill->ID = 900;
    auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Passive);
    base->ID = 900;
    skill->skBase = base;
    // The skill has to be in the list before the load call below, which makes it known to the
    // trigger engine.
    enemy.hero->model()->Skills.push_back(skill);
    enemy.hero->skillHandler()->OnArmyLoadFinish(enemy.hero);  // the caster's trigger engine knows the skill
    for (int i = 0; i < 2; ++i) {
        auto mark = std::make_shared<ArmyStatus>();
        mark->casterData = std::make_shared<NetCasterData>(enemy.hero->model()->Bid);
        mark->eventType = AffectEventType::Mark;
        // The count stands before the bar and the skill to cast after it. With "2|900" the first
        // mark leaves the count at 1 and the second reaches 2, which casts skill 900. The marks
        // themselves belong to skill 90, the ID that CheckMarkClear asks about.
        mark->staticParam = mark->dynamicParam = "2|900";
        mark->skID = 90;
        mark->duration = 10;
        Mgr(*own.hero).RequestAddStatus(mark);
    }
    ASSERT_EQ(enemy.hero->skillController()->issued.size(), 1u);
    EXPECT_EQ(enemy.hero->skillController()->issued[0].skill, skill);
    EXPECT_TRUE(Mgr(*own.hero).CheckMarkClear(90));

    // The shield's part of the hit is its companion, applied right after it.
    EXPECT_EQ(events, (std::vector<std::string>{"shield " + bid, "damage " + bid + " " + std::to_string(lost),
                                                "shield " + bid, "heal " + bid + " 5"}));

    // Once the battle is over the command layer drops the requests.
    field->IsBattleCompleted = true;
    Hit(*enemy.hero, *own.hero, 25);
    EXPECT_EQ(victim.Hp, before - lost + 5);
    field->IsBattleCompleted = false;
}

}  // namespace

namespace {

TEST_F(StatusStatisticsTest, MoraleEffectsFollowTheSignOfTheChange) {
    CorpsModel& corps = own.model();
    CorpsRef locator = Registry().GetCorp(corps.Bid);
    ASSERT_TRUE(locator && locator->view);
    // The amount is 10 both ways and the type carries the sign: from a morale of 100, Add gives
    // 110 and Sub brings it back to 100.
    auto change = [&](AttributeChangeType type) {
        corps.StatusManager()->RequestAddStatus(ArmyStatus::CreateAttriStatus(
            std::make_shared<NetCasterData>(corps.ToCasterData()), A::Morale, type, 10));
    };
    const int morale = corps.Morale();
    change(AttributeChangeType::Add);
    EXPECT_EQ(corps.Morale(), morale + 10);
    EXPECT_FALSE(locator->view->hasCreateMoralDown) << "a gain shows the rising effect";
    change(AttributeChangeType::Sub);
    EXPECT_EQ(corps.Morale(), morale);
    // The flag was false after the gain, so the loss alone turned it on.
    EXPECT_TRUE(locator->view->hasCreateMoralDown);
}

}  // namespace
