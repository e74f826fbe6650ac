// The skill trigger engine: the update pass and its cooldowns, automatic
// casting, the counting kinds, event routing and its order, the per-second
// loop, removal and the queries. Fired skills are read from the unit's skill
// controller, which records each accepted hand-over.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/skills/SkillHandler.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/view/BattleFieldUIController.h"
#include "engine/delegate.h"
#include "engine/log.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace {

using namespace BattleLogic;
using testing_support::BattleTestbed;
using Kind = SkillTrigger;
using SkillRef = std::shared_ptr<SkillInfo>;

// Gives a unit a list of skills, drives its handler and compares the ids the skill controller
// recorded, in order. The handler is reached in three ways: polled calls (OnUpdate,
// TriggerPerSecond), direct stimuli such as OnAttackCrit, and battle events sent by Damage, Heal
// and Dead. Give has to come before the drive, since loading the unit rebuilds the watched list.
// An accepted skill gets its cooldown from the controller, and that timer then holds back further
// hand-overs.
class SkillTriggerTest : public BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        Fighting();
    }

    // An id of 0 takes the next free number, so an id in a result names one skill; fixed ids serve
    // the tests of look-up and removal.
    static SkillRef Skill(Kind kind, const std::string& param = "", float cd = 0, SkType type = SkType::Passive,
                          int id = 0) {
        static int next = 9000;
        // A corps definition reads one more column; the handler reads the instance's kind.
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()),
                                                type == SkType::Corps ? SkType::Passive : type);
        base->ID = id ? id : ++next;
        base->SkillTrigger = kind;
        base->TriggerParameter = param;
        base->CD = cd;
        // Delivered at once: an issue animation in play would refuse the next issue.
        base->IsNeedAction = false;
        auto info = std::make_shared<SkillInfo>();
        info->skBase = base;
        info->ID = base->ID;
        info->skType = type;
        // An active skill begins with its full cooldown to run, the other kinds are ready at once.
        info->CooldownTimer = type == SkType::Active ? cd : 0;
        return info;
    }
    static SkillRef Active(float cd, float timer) {
        auto s = Skill(Kind::Active, "", cd, SkType::Active);
        // Overrides the full cooldown set by Skill, so a test can place the timer close to its end
        // or in mid run.
        s->CooldownTimer = timer;
        return s;
    }
    // The unit watches exactly these skills (the first list of the model).
    static SkillHandler& Give(const ArmyRef& unit, std::vector<SkillRef> skills) {
        ArmyBaseModel& m = *unit->model();
        // The other lists are emptied too, because loading joins them and the factory's skills
        // could fire among the given ones.
        m.Skills = std::move(skills);
        m.PassiveSkills.clear();
        m.HeroPassiveSkills.clear();
        m.CampSkills.clear();
        // The corps list belongs to the whole corps and is added to the handlers of its hero and
        // soldiers, so it has to go as well.
        if (unit->corps && unit->corps->model) unit->corps->model->CorpsSkills.reset();
        // Must follow the changes to the model: the handler collects its list here.
        unit->skillHandler()->OnArmyLoadFinish(unit);
        return *unit->skillHandler();
    }
    // The ids of the skills the unit's controller accepted, in order.
    static std::vector<int> Fired(const ArmyRef& unit) {
        std::vector<int> ids;
        for (const auto& issue : unit->skillController()->issued) ids.push_back(issue.skill->ID);
        return ids;
    }
    // Sends the event without setting Hp; tests that depend on Hp set it on the model first. An id
    // of -1 stands for no unit on that side.
    static void Damage(int victim, int caster, float amount, DamageSrcType src = DamageSrcType::AttackDamage) {
        auto p = BEventParam::AfterArmyDmgParam();
        p->victimBID = victim;
        p->casterBID = caster;
        p->damage = amount;
        p->dmgSrcType = src;
        BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, p);
    }
    static void Heal(int victim, int caster) {
        auto p = BEventParam::ArmyRecoveredParam();
        p->victimBID = victim;
        p->casterBID = caster;
        p->healPoint = 10;
        BGame::EventSystem().DispatchEvent(BEventID::ArmyRecovered, p);
    }
    // Reports the death without marking the victim's model dead, so the same unit can still appear
    // as a later killer.
    static void Dead(int victim, int caster) {
        auto p = BEventParam::ArmyDeadParam();
        p->victimBID = victim;
        p->casterBID = caster;
        BGame::EventSystem().DispatchEvent(BEventID::ArmyDead, p);
    }
    static int Bid(const ArmyRef& unit) { return unit->model()->Bid; }
};

using Ids = std::vector<int>;

// ------------------------------------------------------------ update pass

TEST_F(SkillTriggerTest, ATimerReachingZeroCastsOnTheNextPassFiveFramesLater) {
    auto enemy = Corps(CardFaction::Army2, 0).hero;
    while (HotBehaviour::frameCount % 5 != 0) Frames(1);
    // Set up on a frame divisible by 5, so that the next regular pass is exactly five frames away.
    auto ready = Active(10, 0.1f);
    Give(enemy, {ready});
    enemy->skillHandler()->OnUpdate(0.1f);
    EXPECT_FLOAT_EQ(ready->CooldownTimer, 0);
    EXPECT_TRUE(Fired(enemy).empty()) << "reached 0 in this pass: not cast yet";
    Frames(4);
    EXPECT_TRUE(Fired(enemy).empty());
    Frames(1);
    EXPECT_EQ(Fired(enemy), Ids{ready->ID}) << "the locator's next pass, five frames later";
    const ArmyBaseModel& em = *enemy->model();
    EXPECT_FLOAT_EQ(ready->CooldownTimer, SkillHelper::CDReducedByIntell(10, em.Intell, &em))
        << "the controller restarts the cooldown";
}

TEST_F(SkillTriggerTest, ASilencedActiveSkillStandsStillWhilePassivesCountDown) {
    auto me = Corps(CardFaction::Army1, 0).hero;
    auto active = Active(10, 5);
    auto passive = Skill(Kind::PerSecond, "", 0);
    Give(me, {active, passive});
    // Set after Give, which makes passives ready by putting their timers to 0.
    passive->CooldownTimer = 5;
    // Silence stops the timer of the active kind and not just its casting.
    me->model()->InitAttribute(AttributeType::IsMute, 1);
    me->skillHandler()->OnUpdate(1);
    EXPECT_FLOAT_EQ(active->CooldownTimer, 5);
    EXPECT_FLOAT_EQ(passive->CooldownTimer, 4);
}

TEST_F(SkillTriggerTest, ThePauseFlagStopsThePolledPassesButNotTheEvents) {
    auto enemy = Corps(CardFaction::Army2, 0).hero;
    auto active = Active(10, 3);
    auto perSecond = Skill(Kind::PerSecond);
    auto crit = Skill(Kind::OnAttackCrit);
    SkillHandler& h = Give(enemy, {active, perSecond, crit});
    h.SetIsPauseSkillCD(true);
    // More than the 3 seconds left: without the pause the timer would reach 0.
    h.OnUpdate(5);
    h.TriggerPerSecond(nullptr);
    EXPECT_FLOAT_EQ(active->CooldownTimer, 3);
    EXPECT_TRUE(Fired(enemy).empty());
    // A stimulus from the battle doesn't go through the polled pass and its pause check.
    h.OnAttackCrit();
    EXPECT_EQ(Fired(enemy), Ids{crit->ID});
    h.SetIsPauseSkillCD(false);
    h.TriggerPerSecond(nullptr);
    EXPECT_EQ(Fired(enemy), (Ids{crit->ID, perSecond->ID}));
}

TEST_F(SkillTriggerTest, AnExtraCooldownChangeGoesOnceToTheFirstUnsilencedRunningActiveSkill) {
    // The main player's Army1 hero without a HUD never casts by itself.
    auto me = Corps(CardFaction::Army1, 0).hero;
    // At 0 it is not running, so the change passes over it to the next skill.
    auto ready = Active(10, 0);
    auto first = Active(10, 10);
    auto second = Active(10, 10);
    SkillHandler& h = Give(me, {ready, first, second});
    ArmyBaseModel& m = *me->model();
    // PreExtraCD holds the value handled last; the handler applies the difference to the
    // attribute, here 2 - 0.
    m.PreExtraCD = 0;
    m.SetDynamic(AttributeType::ActSkillExtraCD, 2);
    h.OnUpdate(1);
    // 10 - 1 for the pass + 2 for the change = 11; the second skill gets the pass alone.
    EXPECT_FLOAT_EQ(first->CooldownTimer, 11);
    EXPECT_FLOAT_EQ(second->CooldownTimer, 9);
    EXPECT_FLOAT_EQ(m.PreExtraCD, 2);
    h.OnUpdate(1);
    EXPECT_FLOAT_EQ(first->CooldownTimer, 10) << "applied once";
    m.SetDynamic(AttributeType::ActSkillExtraCD, 2.00005f);
    h.OnUpdate(1);
    EXPECT_FLOAT_EQ(first->CooldownTimer, 9) << "a change below 0.0001 is ignored";
    EXPECT_FLOAT_EQ(m.PreExtraCD, 2);
    // The current-cooldown cut is consumed by one skill.
    m.SetDynamic(AttributeType::ActSkillCurrentCD, 3);
    // By now the timers are 9 and 7. The first loses 1 and the cut of 3, giving 5; the second
    // loses 1, giving 6; then the attribute is back at 0.
    h.OnUpdate(1);
    EXPECT_FLOAT_EQ(first->CooldownTimer, 5);
    EXPECT_FLOAT_EQ(second->CooldownTimer, 6);
    EXPECT_FLOAT_EQ(m.ActSkillCurrentCD, 0);
    EXPECT_TRUE(Fired(me).empty());
}

TEST_F(SkillTriggerTest, AnExtraCooldownChangeWaitsWhileNoActiveSkillRuns) {
    auto me = Corps(CardFaction::Army1, 0).hero;
    auto active = Active(10, 0);
    SkillHandler& h = Give(me, {active});
    // With no running timer to take it, the change isn't marked as handled.
    me->model()->SetDynamic(AttributeType::ActSkillExtraCD, 2);
    h.OnUpdate(1);
    // Now there is a running one: 4 - 1 + 2 = 5.
    active->CooldownTimer = 4;
    h.OnUpdate(1);
    EXPECT_FLOAT_EQ(active->CooldownTimer, 5) << "the pending +2 lands on the next running timer";
}

TEST_F(SkillTriggerTest, ASoldiersNormalSkillWithACooldownIssuesAtMostOncePerBattle) {
    auto c = Corps(CardFaction::Army2, 1);
    auto pawn = c.pawns.at(0);
    auto hurt = Skill(Kind::OnSufferedDamage, "", 5);
    Give(pawn, {hurt});
    Damage(Bid(pawn), Bid(c.hero), 1);
    // Twice the 5 second cooldown, so a timer that ran down would have let the second damage fire.
    FramesFor(10);
    Damage(Bid(pawn), Bid(c.hero), 1);
    EXPECT_EQ(Fired(pawn), Ids{hurt->ID});
    const ArmyBaseModel& pm = *pawn->model();
    EXPECT_FLOAT_EQ(hurt->CooldownTimer, SkillHelper::CDReducedByIntell(5, pm.Intell, &pm))
        << "no update pass runs a soldier's timer down";
}

// ------------------------------------------------------------ automatic casting

TEST_F(SkillTriggerTest, AutomaticCastingByFactionMainPlayerHudSwitchAndTeammate) {
    field->DoStart("B1", BattleMode::Adventure, "0", eng::Json::object(), "", false);
    ASSERT_NE(field->BUIController(), nullptr);
    // p1 is the main player, p3 shares its team and p2 is on the other one.
    BPlayerManager::Inst()->Startup("p1", {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                                           std::make_shared<BattlePlayer>("p3", "c", 1, "f", BattleTeam::One, false),
                                           std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, false)});
    auto hero = Corps(CardFaction::Army1, 0).hero;
    SkillHandler& h = Give(hero, {});
    struct Row {
        CardFaction faction;
        std::string pid;
        bool hudSwitch;
        bool casts;
    };
    // The switch decides for the main player alone. Army2 and Teammate units cast without it, and
    // so does p3, a team mate in Army1; p2 in Army1 belongs to neither group and doesn't cast even
    // with the switch on.
    const std::vector<Row> rows{{CardFaction::Army1, "p1", true, true},   {CardFaction::Army1, "p1", false, false},
                                {CardFaction::Army1, "p3", false, true},  {CardFaction::Army1, "p3", true, true},
                                {CardFaction::Army2, "p2", false, true},  {CardFaction::Teammate, "p3", false, true},
                                {CardFaction::Army1, "p2", true, false}};
    const auto active = Active(10, 0);
    for (const Row& r : rows) {
        hero->model()->Faction = r.faction;
        hero->model()->Pid = r.pid;
        field->BUIController()->IsAutoSkill = r.hudSwitch;
        EXPECT_EQ(h.IsTriggeredAutomated(*active), r.casts) << r.pid << " switch " << r.hudSwitch;
    }
    hero->model()->Faction = CardFaction::Army2;
    EXPECT_FALSE(h.IsTriggeredAutomated(*Active(0, 0))) << "no configured cooldown: never by itself";
    EXPECT_FALSE(h.IsTriggeredAutomated(*Skill(Kind::PerSecond, "", 10))) << "not the Active kind";
}

// ------------------------------------------------------------ counting kinds

TEST_F(SkillTriggerTest, MultipleSecondCountsPerSkillAndFiresOnEveryNPlusFirstPass) {
    struct Row {
        std::string n;
        std::vector<int> passes;
    };
    // The skill waits N passes and fires on the one after: N = 3 gives 4, 8, 12, N = 1 gives the
    // even passes and N = 0 each pass.
    for (const Row& r : std::vector<Row>{{"3", {4, 8, 12}}, {"0", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                         {"1", {2, 4, 6, 8, 10, 12}}}) {
        // The units of earlier cases are still in the battle, so each new corps takes its own
        // position.
        const int pos = static_cast<int>(built.size()) + 1;
        auto enemy = Corps(CardFaction::Army2, 0, pos, {}, 1001, pos).hero;
        auto skill = Skill(Kind::MultipleSecond, r.n);
        SkillHandler& h = Give(enemy, {skill});
        std::vector<int> fired;
        for (int pass = 1; pass <= 12; ++pass) {
            // The controller's record grows with each accepted issue, so a longer list after the
            // call means this pass fired.
            const size_t before = Fired(enemy).size();
            h.TriggerPerSecond(nullptr);
            if (Fired(enemy).size() > before) fired.push_back(pass);
        }
        EXPECT_EQ(fired, r.passes) << "N = " << r.n;
    }
}

TEST_F(SkillTriggerTest, SkillsOfOneCountingKindShareTheHandlersCounter) {
    auto c = Corps(CardFaction::Army2, 0);
    auto two = Skill(Kind::OnSufferedDamageMultiple, "2");
    auto three = Skill(Kind::OnSufferedDamageMultiple, "3");
    Give(c.hero, {two, three});
    // Both skills raise the one counter on each damage. The first sees 1, 3, 5, 7, 9 and 11, none
    // a multiple of 2; the second sees 2, 4, 6, 8, 10 and 12 and fires at 6 and 12.
    for (int i = 0; i < 6; ++i) Damage(Bid(c.hero), -1, 1);
    EXPECT_EQ(Fired(c.hero), (Ids{three->ID, three->ID})) << "the second fires every third damage, the first never";
}

TEST_F(SkillTriggerTest, EveryLoseXBloodStepsUpOncePerFiring) {
    auto c = Corps(CardFaction::Army2, 0);
    ArmyBaseModel& m = *c.hero->model();
    // 10 percent of 1000 is 100 per step, so step k asks for k x 100 lost Hp.
    m.InitAttribute(AttributeType::MaxHp, 1000);
    auto skill = Skill(Kind::OnEveryLoseXBlood, "10");
    SkillHandler& h = Give(c.hero, {skill});
    m.SetDynamic(AttributeType::Hp, 650);
    // 350 lost would cover three steps, but one event fires once and moves the step from 1 to 2.
    Damage(Bid(c.hero), -1, 350);
    EXPECT_EQ(Fired(c.hero).size(), 1u);
    EXPECT_EQ(h.triggerEveryLoseXBloodCount(), 2);
    m.SetDynamic(AttributeType::Hp, 640);
    // The rule looks at the Hp missing now, not at the damage: even an amount of 0 makes it check
    // again.
    Damage(Bid(c.hero), -1, 10);
    Damage(Bid(c.hero), -1, 0);
    EXPECT_EQ(Fired(c.hero).size(), 3u) << "360 lost covers 200 and 300";
    Damage(Bid(c.hero), -1, 0);
    EXPECT_EQ(Fired(c.hero).size(), 3u) << "400 is more than 360";
    m.SetDynamic(AttributeType::Hp, 900);
    Damage(Bid(c.hero), -1, 0);
    EXPECT_EQ(h.triggerEveryLoseXBloodCount(), 4) << "healing does not lower the step";
}

TEST_F(SkillTriggerTest, SufferedDamageValueFiresOncePerDamageAndKeepsTheRest) {
    auto c = Corps(CardFaction::Army2, 0);
    auto skill = Skill(Kind::OnSufferedDamageValue, "100");
    SkillHandler& h = Give(c.hero, {skill});
    // 250 is above 100, so it fires once and takes 100 off the sum; 150 stays.
    Damage(Bid(c.hero), -1, 250);
    EXPECT_EQ(Fired(c.hero).size(), 1u);
    EXPECT_FLOAT_EQ(h.sufferDamage(), 150);
    // 151 again covers 100 and leaves 51. A small damage fires on what the earlier one left.
    Damage(Bid(c.hero), -1, 1);
    EXPECT_EQ(Fired(c.hero).size(), 2u);
    EXPECT_FLOAT_EQ(h.sufferDamage(), 51);
}

TEST_F(SkillTriggerTest, HpThresholdKinds) {
    auto c = Corps(CardFaction::Army2, 0);
    ArmyBaseModel& m = *c.hero->model();
    m.InitAttribute(AttributeType::MaxHp, 1000);
    auto ratio = Skill(Kind::OnLostBloodRatio, "70");
    auto dying = Skill(Kind::OnDying);
    Give(c.hero, {ratio, dying});
    // 699 of 1000 lost is short of 70 percent.
    m.SetDynamic(AttributeType::Hp, 301);
    Damage(Bid(c.hero), -1, 1);
    EXPECT_TRUE(Fired(c.hero).empty());
    // Exactly 700 lost counts. Neither kind remembers having fired, so both answer the second
    // damage as well.
    m.SetDynamic(AttributeType::Hp, 300);
    Damage(Bid(c.hero), -1, 1);
    Damage(Bid(c.hero), -1, 1);
    EXPECT_EQ(Fired(c.hero), (Ids{ratio->ID, dying->ID, ratio->ID, dying->ID}));
}

TEST_F(SkillTriggerTest, AffectMoveEndMatchesTheTypeNumberPlusAThousand) {
    auto c = Corps(CardFaction::Army2, 0);
    // The parameter is 1000 above the type number given to the call, so 1301 waits for 301 and
    // 1001 for 1.
    auto knocked = Skill(Kind::OnAffectMoveEnd, "1301");
    auto one = Skill(Kind::OnAffectMoveEnd, "1001");
    SkillHandler& h = Give(c.hero, {knocked, one});
    h.OnAffectMoveEnd(static_cast<int>(AffectMoveType::Knocked));
    // The call takes a bare number, so a behaviour type is compared just like a move type.
    h.OnAffectMoveEnd(static_cast<int>(AffectBehaviourType::Ridiculed));
    h.OnAffectMoveEnd(static_cast<int>(AffectMoveType::Any));
    h.OnAffectMoveEnd(static_cast<int>(AffectMoveType::BlowFly));
    EXPECT_EQ(Fired(c.hero), (Ids{knocked->ID, one->ID, one->ID}));
}

TEST_F(SkillTriggerTest, IssuedAttackRatioZeroNeverAndHundredAlways) {
    auto c = Corps(CardFaction::Army2, 0);
    auto never = Skill(Kind::OnIssuedAttackeRatio, "0");
    auto always = Skill(Kind::OnIssuedAttackeRatio, "100");
    auto skillHit = Skill(Kind::OnIssuedSkill);
    Give(c.hero, {never, always, skillHit});
    // Normal and critical hits alternate and both count as attacks; twenty of them leave a wrong
    // random rule little room to pass.
    for (int i = 0; i < 20; ++i) Damage(-1, Bid(c.hero), 1, i % 2 ? DamageSrcType::CritDamage : DamageSrcType::AttackDamage);
    EXPECT_EQ(Fired(c.hero), Ids(20, always->ID));
    Damage(-1, Bid(c.hero), 1, DamageSrcType::SkillDamage);
    EXPECT_EQ(Fired(c.hero).back(), skillHit->ID);
}

TEST_F(SkillTriggerTest, SpeedUpperThresholdIsOffWhileCharging) {
    auto c = Corps(CardFaction::Army2, 0);
    ArmyBaseModel& m = *c.hero->model();
    m.InitAttribute(AttributeType::MoveSpeed, 10);
    auto fast = Skill(Kind::OnSpeedUpperThreshold, "150");
    SkillHandler& h = Give(c.hero, {fast});
    // 150 percent of the base speed 10 is 15; 14.9 stays below it and 15 itself is enough.
    c.hero->movement()->speed = 14.9f;
    h.TriggerPerSecond(nullptr);
    c.hero->movement()->speed = 15;
    h.TriggerPerSecond(nullptr);
    // The speed is still 15, so the charge flag alone keeps the third pass quiet.
    m.IsCharge = true;
    h.TriggerPerSecond(nullptr);
    EXPECT_EQ(Fired(c.hero), Ids{fast->ID});
}

TEST_F(SkillTriggerTest, KillerKindsNeedALivingKillerAndFriendDeathsAreNotOnesOwn) {
    auto mine = Corps(CardFaction::Army2, 1, 1);
    auto theirs = Corps(CardFaction::Army1, 1, 2, {0, 0, 3});
    auto selfKill = Skill(Kind::SelfKillArmy);
    auto friendKill = Skill(Kind::FriendKillSoldier);
    auto friendDead = Skill(Kind::FriendArmyDeadInRange, "50");
    auto selfDead = Skill(Kind::SelfDead);
    Give(mine.hero, {selfKill, friendKill, friendDead, selfDead});
    // A kill of one's own also counts as a kill by a friend, so both kinds fire.
    Dead(Bid(theirs.pawns[0]), Bid(mine.hero));
    EXPECT_EQ(Fired(mine.hero), (Ids{selfKill->ID, friendKill->ID}));
    Dead(Bid(theirs.hero), 99999);  // no living killer
    // The friend stands inside the 50 range and dies to an enemy, so neither of the killer kinds
    // joins in.
    Dead(Bid(mine.pawns[0]), Bid(theirs.hero));
    EXPECT_EQ(Fired(mine.hero), (Ids{selfKill->ID, friendKill->ID, friendDead->ID}));
    Dead(Bid(mine.hero), Bid(theirs.hero));
    EXPECT_EQ(Fired(mine.hero).back(), selfDead->ID) << "its own death is SelfDead's only";
    EXPECT_EQ(Fired(mine.hero).size(), 4u);
}

TEST_F(SkillTriggerTest, DistanceToTheVictimIsMeasuredToTheDamagedUnit) {
    auto mine = Corps(CardFaction::Army2, 0, 1, {0, 0, 0});
    // Five apart along z, the exact value of the second parameter: the comparison is strict.
    auto victim = Corps(CardFaction::Army1, 0, 2, {0, 0, 5}).hero;
    auto near = Skill(Kind::OnDistToVictimLessThanParam, "10");
    auto tight = Skill(Kind::OnDistToVictimLessThanParam, "5");
    auto zero = Skill(Kind::OnDistToVictimLessThanParam, "0");
    Give(mine.hero, {near, tight, zero});
    Damage(Bid(victim), Bid(mine.hero), 1);
    EXPECT_EQ(Fired(mine.hero), Ids{near->ID}) << "5 is not below 5, and N = 0 never fires";
}

TEST_F(SkillTriggerTest, AnUnparsableParameterLogsOnceAndNeverFires) {
    auto c = Corps(CardFaction::Army2, 0);
    auto bad = Skill(Kind::MultipleSecond, "two");
    auto badMove = Skill(Kind::OnAffectMoveEnd, "1301.5");
    SkillHandler& h = Give(c.hero, {bad, badMove});
    // A second load of the same skills must not log again, so two errors for two skills is the
    // full count.
    Give(c.hero, {bad, badMove});
    for (int i = 0; i < 5; ++i) h.TriggerPerSecond(nullptr);
    // 301 would match 1301 if the fraction were cut off.
    h.OnAffectMoveEnd(301);
    EXPECT_TRUE(Fired(c.hero).empty());
    EXPECT_EQ(log->count(eng::LogLevel::Error, "is no number"), 2);
}

// ------------------------------------------------------------ routing

TEST_F(SkillTriggerTest, SelfHealAndSelfDamageRunTheSufferedPassesFirst) {
    auto c = Corps(CardFaction::Army2, 0);
    auto issueCure = Skill(Kind::OnIssueCure);
    auto cured = Skill(Kind::OnCured);
    auto dealt = Skill(Kind::OnIssuedDamageMultiple, "0");
    auto suffered = Skill(Kind::OnSufferedDamage);
    auto sufferedHit = Skill(Kind::OnSufferedAttack);
    // The dealing kinds are listed before the receiving ones, so the expected order comes from the
    // passes and not from the list.
    Give(c.hero, {issueCure, dealt, cured, suffered, sufferedHit});
    Heal(Bid(c.hero), Bid(c.hero));
    EXPECT_EQ(Fired(c.hero), (Ids{cured->ID, issueCure->ID}));
    Damage(Bid(c.hero), Bid(c.hero), 5, DamageSrcType::PassiveDamage);
    EXPECT_EQ(Fired(c.hero), (Ids{cured->ID, issueCure->ID, suffered->ID, dealt->ID}))
        << "a passive damage is no attack";
}

TEST_F(SkillTriggerTest, AnIssueOutsideADispatchReachesFriendCampSkillsAtOnceAndInsideOneAfterIt) {
    auto a = Corps(CardFaction::Army2, 0, 1, {}, 1001, 1).hero;
    auto b = Corps(CardFaction::Army2, 0, 2, {}, 1001, 2).hero;
    auto other = Corps(CardFaction::Army1, 0, 3).hero;
    auto active = Active(10, 0);
    auto hurt = Skill(Kind::OnSufferedDamage);
    Give(a, {active, hurt});
    auto camp = Skill(Kind::OnIssueSkillFriendCamp, "", 0, SkType::Passive);
    Give(b, {camp});
    Give(other, {Skill(Kind::OnIssueSkillFriendCamp)});
    // The timer stands at 0, so this call casts, and the issue event goes out with no dispatch
    // running.
    a->skillHandler()->OnUpdate(0.2f);
    EXPECT_EQ(Fired(b), Ids{camp->ID}) << "delivered within the firing call";
    EXPECT_TRUE(Fired(other).empty()) << "another faction";
    // The passive of a fires inside a dispatch: its issue waits for the end.
    size_t seenDuring = 99;
    auto owner = std::make_shared<int>(0);
    BGame::EventSystem().AddEventListener(
        BEventID::AfterArmyDmg, eng::Delegate<void(IParam*)>([&](IParam*) { seenDuring = Fired(b).size(); }), owner);
    Damage(Bid(a), -1, 1);
    EXPECT_EQ(seenDuring, 1u) << "queued while the damage is dispatched";
    EXPECT_EQ(Fired(b).size(), 1u) << "a passive issue is no Active one";
    // An active skill on a damage trigger: its issue event is raised while the damage event is
    // still being sent.
    auto active2 = Skill(Kind::OnSufferedDamage, "", 0, SkType::Active);
    Give(a, {active2});
    seenDuring = 99;
    Damage(Bid(a), -1, 1);
    EXPECT_EQ(seenDuring, 1u);
    EXPECT_EQ(Fired(b).size(), 2u) << "delivered after the dispatch";
}

TEST_F(SkillTriggerTest, TheBattleStartStartsOneLoopAndASummonReplacesIt) {
    auto c = Corps(CardFaction::Army2, 0);
    auto perSecond = Skill(Kind::PerSecond);
    auto start = Skill(Kind::OnBattleStart);
    SkillHandler& h = Give(c.hero, {perSecond, start});
    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    EXPECT_TRUE(h.hasTimer());
    EXPECT_EQ(Fired(c.hero), Ids{start->ID}) << "the unit controller's battle start";
    // The summon path starts a loop of its own; if the first one kept running, three seconds would
    // give six firings instead of three.
    h.InitSummonUnit();
    FramesFor(3.01f);
    EXPECT_EQ(Fired(c.hero), (Ids{start->ID, perSecond->ID, perSecond->ID, perSecond->ID}));
    BGame::EventSystem().DispatchEvent(BEventID::FinishBattle, BEventParam::BattleEndParam());
    EXPECT_FALSE(h.hasTimer());
    FramesFor(2);
    EXPECT_EQ(Fired(c.hero).size(), 4u);
}

TEST_F(SkillTriggerTest, BeforeDamageKindsOnlyForSkillDamageAndTheCorpsEnteringAttack) {
    auto c = Corps(CardFaction::Army2, 0);
    auto other = Corps(CardFaction::Army1, 0, 2).hero;
    auto beforeSuffer = Skill(Kind::BeforeSufferSkill);
    auto beforeIssue = Skill(Kind::BeforeIssueSkill);
    auto enter = Skill(Kind::OnCorpEnterAttack);
    Give(c.hero, {beforeIssue, beforeSuffer, enter});
    // One parameter object is changed and sent three times; the source and the two ids decide
    // which kind answers.
    auto p = BEventParam::BeforeArmyDmgParam();
    p->victimBID = Bid(c.hero);
    p->casterBID = Bid(other);
    p->dmgSrcType = DamageSrcType::AttackDamage;
    BGame::EventSystem().DispatchEvent(BEventID::BeforeArmyDmg, p);
    p->dmgSrcType = DamageSrcType::SkillDamage;
    BGame::EventSystem().DispatchEvent(BEventID::BeforeArmyDmg, p);
    p->victimBID = Bid(other);
    p->casterBID = Bid(c.hero);
    BGame::EventSystem().DispatchEvent(BEventID::BeforeArmyDmg, p);
    auto e = BEventParam::CorpEnterAttackParam();
    // The id of another corps must be ignored.
    e->corpBID = c.model().Bid + 1;
    BGame::EventSystem().DispatchEvent(BEventID::CorpEnterAttack, e);
    e->corpBID = c.model().Bid;
    BGame::EventSystem().DispatchEvent(BEventID::CorpEnterAttack, e);
    EXPECT_EQ(Fired(c.hero), (Ids{beforeSuffer->ID, beforeIssue->ID, enter->ID}));
}

TEST_F(SkillTriggerTest, ThePassiveSwitchSilencesEventsAndStimuliButNotTheBattleStart) {
    auto c = Corps(CardFaction::Army2, 0);
    auto crit = Skill(Kind::OnAttackCrit);
    auto hurt = Skill(Kind::OnSufferedDamage);
    auto start = Skill(Kind::OnBattleStart);
    SkillHandler& h = Give(c.hero, {crit, hurt, start});
    // A static switch shared by the whole process: it is turned on again before the check, so a
    // failure there can't silence later tests.
    BattleTestDialog::EnablePassiveSkill = false;
    h.OnAttackCrit();
    Damage(Bid(c.hero), -1, 1);
    h.OnBattleStart();
    BattleTestDialog::EnablePassiveSkill = true;
    EXPECT_EQ(Fired(c.hero), Ids{start->ID});
}

TEST_F(SkillTriggerTest, DirectStimuliFireTheirKindsAndBeingChargedHandsTheChargerAsTheOnlyTarget) {
    auto c = Corps(CardFaction::Army2, 0);
    auto charger = Corps(CardFaction::Army1, 0, 2).hero;
    auto charged = Skill(Kind::OnBeCharged);
    auto block = Skill(Kind::OnEnterBlock);
    auto mount = Skill(Kind::OnMountDead);
    SkillHandler& h = Give(c.hero, {charged, block, mount});
    h.OnBeCharged(charger);
    h.OnEnterBlock();
    h.OnMountDeadTrigger();
    EXPECT_EQ(Fired(c.hero), (Ids{charged->ID, block->ID, mount->ID}));
    // The first issue is the charge. It carries a list of one group with one unit, while the last
    // stimulus passes null.
    const auto& targets = c.hero->skillController()->issued.front().targets;
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(*targets, (SkillController::TargetLists{{charger}}));
    EXPECT_EQ(c.hero->skillController()->issued.back().targets, nullptr);
    EXPECT_EQ(c.hero->skillController()->issued.front().summonPos, c.hero->position());
}

TEST_F(SkillTriggerTest, PolledPassesNeedAFightAndALivingUnitAndTheCorpsHandlerHasNone) {
    auto c = Corps(CardFaction::Army2, 0);
    auto active = Active(10, 2);
    auto perSecond = Skill(Kind::PerSecond);
    SkillHandler& h = Give(c.hero, {active, perSecond});
    // Both polled calls would otherwise show an effect, since the timer has 2 seconds to run and
    // the per-second skill is ready.
    Fighting(false);
    EXPECT_FALSE(h.IsSatisfyPollingCondition());
    h.OnUpdate(1);
    h.TriggerPerSecond(nullptr);
    Fighting(true);
    c.hero->model()->IsDead = true;
    EXPECT_FALSE(h.IsSatisfyPollingCondition());
    h.OnUpdate(1);
    EXPECT_FLOAT_EQ(active->CooldownTimer, 2);
    c.hero->model()->IsDead = false;
    EXPECT_TRUE(h.IsSatisfyPollingCondition());
    EXPECT_FALSE(c.corps->skillHandler->IsSatisfyPollingCondition()) << "no unit model";
    // Must do nothing on the corps handler, as there is no unit to read a state from.
    c.corps->skillHandler->OnUpdate(1);
    EXPECT_TRUE(Fired(c.hero).empty());
}

// ------------------------------------------------------------ lists, removal and queries

TEST_F(SkillTriggerTest, RemoveSkillComparesWholeIdsAndCountsTwoListsTwice) {
    auto c = Corps(CardFaction::Army2, 0);
    auto s12 = Skill(Kind::PerSecond, "", 0, SkType::Passive, 12);
    auto s23 = Skill(Kind::PerSecond, "", 0, SkType::Passive, 23);
    auto s1234 = Skill(Kind::PerSecond, "", 0, SkType::Passive, 1234);
    ArmyBaseModel& m = *c.hero->model();
    // 1234 is in two lists, so loading makes two entries of it; as text it also contains 12 and
    // 23, which a substring compare would remove.
    m.Skills = {s12, s1234};
    m.PassiveSkills = {s23, s1234};
    m.HeroPassiveSkills.clear();
    m.CampSkills.clear();
    c.model().CorpsSkills.reset();
    SkillHandler& h = *c.hero->skillHandler();
    h.OnArmyLoadFinish(c.hero);
    ASSERT_EQ(h.Skills().size(), 4u);
    EXPECT_EQ(h.SkillCount(1234), 2);
    h.RemoveSkill("1234");
    EXPECT_EQ(h.Skills(), (std::vector<SkillRef>{s12, s23, s1234})) << "12 and 23 stay; 1234 once";
    // Separators and words that match no id leave the list as it was.
    h.RemoveSkill("nothing;,");
    EXPECT_EQ(h.Skills().size(), 3u);
    h.RemoveSkill("12,23;1234");
    // The entry left of a skill counted twice has used up its count: it stays.
    EXPECT_EQ(h.Skills(), std::vector<SkillRef>{s1234});
}

TEST_F(SkillTriggerTest, TheListHoldsTheUnitsListsThenTheCorpsSkillsAndQueriesFindTheFirst) {
    auto c = Corps(CardFaction::Army2, 1);
    // Active and passive share the id 51, so the plain query shows the order of the list, and the
    // one with a kind shows that the kind is respected.
    auto active = Skill(Kind::Active, "", 5, SkType::Active, 51);
    auto passive = Skill(Kind::PerSecond, "", 0, SkType::Passive, 51);
    auto corpsSkill = Skill(Kind::OnSufferedDamage, "", 5, SkType::Corps, 62);
    // Put to a nonzero value before loading, to see the load reset it.
    passive->CooldownTimer = 3;
    ArmyBaseModel& m = *c.hero->model();
    m.Skills = {active};
    m.PassiveSkills = {passive};
    m.HeroPassiveSkills.clear();
    m.CampSkills.clear();
    c.model().CorpsSkills = std::vector<SkillRef>{corpsSkill};
    SkillHandler& h = *c.hero->skillHandler();
    h.OnArmyLoadFinish(c.hero);
    EXPECT_EQ(h.Skills(), (std::vector<SkillRef>{active, passive, corpsSkill}));
    EXPECT_FLOAT_EQ(passive->CooldownTimer, 0) << "passives start ready";
    EXPECT_EQ(h.QuerySkill(51), active);
    EXPECT_EQ(h.QuerySkill(static_cast<int>(SkType::Passive), 51), passive);
    EXPECT_EQ(h.QuerySkill(77), nullptr);
    // The soldier's handler shares the corps skill and its timer.
    auto pawn = c.pawns.at(0);
    // With its own lists empty the pawn is left with the corps skill, the same instance the hero
    // holds.
    pawn->model()->Skills.clear();
    pawn->model()->PassiveSkills.clear();
    pawn->skillHandler()->OnArmyLoadFinish(pawn);
    EXPECT_EQ(pawn->skillHandler()->Skills(), std::vector<SkillRef>{corpsSkill});
    // The pawn's firing starts the 5 second cooldown on that instance, so the hero's damage right
    // after it fires nothing.
    Damage(Bid(pawn), -1, 1);
    Damage(Bid(c.hero), -1, 1);
    EXPECT_EQ(Fired(pawn), Ids{62});
    EXPECT_TRUE(Fired(c.hero).empty()) << "the shared timer holds the hero's hand-over";
}

}  // namespace
