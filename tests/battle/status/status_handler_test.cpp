// The status handlers on real units: the target arithmetic, the multi-hit
// attack, the undo and death rules, the conflicts, the critical chain, the
// corps reactions and the scripted events, each through the status road
// (request, command, handler, events).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/status/ArmyStatusHandlerForArmy.h"
#include "battle/status/ArmyStatusHandlerForCorps.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/view/TipsQueue.h"
#include "cards/SkillInfo.h"
#include "engine/log.h"
#include "engine/random.h"
#include "tests/support/skill_rows.h"
#include "tests/battle/units/unit_controller_fixture.h"

namespace {

using namespace unit_testing;
using A = AttributeType;
using S = DamageSrcType;
using C = AttributeChangeType;
using eng::LogLevel;

std::shared_ptr<ArmyStatus> Status(int casterBid, A attri, C change, const std::string& param, S src = S::None,
                                   float duration = 0) {
    auto s = std::make_shared<ArmyStatus>();
    s->casterData = std::make_shared<NetCasterData>(casterBid);
    s->attriType = attri;
    s->attriChangeType = change;
    s->staticParam = s->dynamicParam = param;
    s->damageSrcType = src;
    s->duration = duration;
    return s;
}

std::shared_ptr<ArmyStatus> Event(int casterBid, AffectEventType type, const std::string& param, float duration = 0) {
    auto s = std::make_shared<ArmyStatus>();
    s->casterData = std::make_shared<NetCasterData>(casterBid);
    s->eventType = type;
    s->staticParam = s->dynamicParam = param;
    s->duration = duration;
    return s;
}

class StatusHandlerTest : public UnitControllerFixture {
protected:
    void SetUp() override {
        UnitControllerFixture::SetUp();
        a = Make(10000101, CardFaction::Army1);
        d = Make(30000101, CardFaction::Army2);
        BGame::EventSystem().AddEventListener(BEventID::AfterArmyDmg, eng::Delegate<void(IParam*)>([this](IParam* p) {
                                                  damages.push_back(static_cast<AfterArmyDmgEvtParam*>(p)->damage);
                                              }),
                                              owner);
        BGame::EventSystem().AddEventListener(BEventID::ArmyRecovered, eng::Delegate<void(IParam*)>([this](IParam* p) {
                                                  heals.push_back(static_cast<ArmyRecoveredEvtParam*>(p)->healPoint);
                                              }),
                                              owner);
        TipsQueue::Instance()->ClearAll();
    }
    ArmyStatusHandlerForArmy& Handler(const Unit& u) { return *u.statuses; }
    // The defender's pending tips; hits of one skill and kind wait as one sum.
    std::vector<int> TipValues() const {
        std::vector<int> out;
        if (const auto* tips = TipsQueue::Instance()->PendingTips(*d.go))
            for (const auto& tip : *tips) out.push_back(tip.value);
        return out;
    }

    Unit a, d;
    std::vector<float> damages, heals;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

// ------------------------------------------------------------ arithmetic

TEST_F(StatusHandlerTest, TargetValueArithmetic) {
    struct Row {
        const char* name;
        A attri;
        C change;
        const char* param;
        AttributeChangeDependWho who;
        AttributeChangeDependType type;
        A dependOn;
        const char* expected;
    };
    using W = AttributeChangeDependWho;
    using T = AttributeChangeDependType;
    a.model->InitAttribute(A::Strength, 150);
    a.model->SetDynamic(A::Strength, 999);  // the origin is read, not the current value
    d.model->InitAttribute(A::Strength, 0);
    d.model->InitAttribute(A::Hp, 1000);
    d.model->SetDynamic(A::Hp, 400);
    const std::vector<Row> rows = {
        {"add 20 % of the caster's origin strength", A::Strength, C::Add, "20", W::Caster, T::Origin, A::Strength,
         "30.00"},
        {"current of the target", A::Strength, C::Add, "10", W::Target, T::Current, A::Hp, "40.00"},
        {"loss of the target", A::Strength, C::Add, "10", W::Target, T::Loss, A::Hp, "60.00"},
        {"sub without dependency", A::Hp, C::Sub, "10", W::None, T::None, A::None, "390.00"},
        {"a depend type of 0 gives base 0", A::Strength, C::Add, "10", W::Target, T::None, A::Hp, "0.00"},
        {"set", A::Strength, C::Set, "42.5", W::None, T::None, A::None, "42.5"},
        {"ratio", A::Strength, C::Ratio, "30", W::None, T::None, A::None, "1"},
        {"half up", A::Strength, C::Add, "0.125", W::None, T::None, A::None, "0.13"},
        {"half up 0.375", A::Strength, C::Add, "0.375", W::None, T::None, A::None, "0.38"},
        {"half away from zero below 0", A::Strength, C::Sub, "0.125", W::None, T::None, A::None, "-0.13"},
        {"no change type", A::Strength, C::None, "7", W::None, T::None, A::None, "7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        eng::LogCapture log;
        auto s = Status(a.bid(), row.attri, row.change, row.param);
        s->affectId = 321;
        s->attriChangeDependWho = row.who;
        s->attriChangeDependType = row.type;
        s->attriDependType = row.dependOn;
        EXPECT_EQ(Handler(d).CaculateResultValue(*s), row.expected);
        EXPECT_EQ(Handler(d).CaculateResultValueForPreProcess(*s), row.expected);
        const bool configError = row.who != W::None && row.type == T::None;
        EXPECT_EQ(log.count(LogLevel::Error,
                            "效果表 t_skill_affect_mem_map 配置错误,影响属性数值有依赖对象,但是配置依赖属性的类型为 0 !  id:321"),
                  configError ? 2 : 0);
        EXPECT_EQ(log.count(LogLevel::Error, "逻辑错误：Status.attriChangeType设置错误：7"), row.change == C::None ? 2 : 0);
    }
    d.model->SetDynamic(A::Hp, 95.5f);
    EXPECT_EQ(Handler(d).CaculateResultValue(*Status(a.bid(), A::Hp, C::Sub, "10")), "85.50");
}

// ------------------------------------------------------------ multi-hit attack

TEST_F(StatusHandlerTest, AThreeHitAttackLandsOnItsFirstHitAndReportsItInThreeParts) {
    for (int hit = 0; hit < 3; ++hit) {
        NetCasterData caster(a.bid());
        caster.SetCustomData(0, std::to_string(hit) + ";3");
        auto s = ArmyStatus::CreateDmgAttriStatus(caster, S::AttackDamage, DamageType::None, C::Sub, 100);
        d.status().RequestAddStatus(s);
        EXPECT_EQ(d.model->GetDynamic(A::Hp), 900) << "hit " << hit;
    }
    EXPECT_EQ(damages, (std::vector<float>{33, 33, 34}));
    EXPECT_EQ(TipValues(), (std::vector<int>{-100})) << "the three parts wait as one tip";
    EXPECT_EQ(Handler(d).firstAttackValue, -100);

    // Without a readable hit text the attack is one whole hit.
    float hp = 900;
    for (const char* text : {"", "x;3", "3;3", "1;0"}) {
        SCOPED_TRACE(text);
        damages.clear();
        NetCasterData caster(a.bid());
        if (*text) caster.SetCustomData(0, text);
        d.status().RequestAddStatus(
            ArmyStatus::CreateDmgAttriStatus(caster, S::AttackDamage, DamageType::None, C::Sub, 50));
        hp -= 50;
        EXPECT_EQ(d.model->GetDynamic(A::Hp), hp);
        EXPECT_EQ(damages, (std::vector<float>{50}));
    }
}

// ------------------------------------------------------------ undo and death

TEST_F(StatusHandlerTest, AnUndoNeverKillsAndNeverRevives) {
    auto heal = Status(a.bid(), A::Hp, C::Add, "200", S::None, 10);
    d.status().RequestAddStatus(heal);
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 1200);
    EXPECT_EQ(d.model->GetDynamic(A::MaxHp), 1200) << "the MaxHp companion";
    ASSERT_TRUE(d.status().GetStatusItemById(heal->globalId));
    EXPECT_EQ(d.status().GetStatusItemById(heal->globalId)->restoreParam, "200");
    d.model->SetDynamic(A::Hp, 150);
    d.status().RequestRemoveStatus({heal->globalId});
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 1);
    EXPECT_FALSE(d.model->IsDead);

    auto again = Status(a.bid(), A::Hp, C::Add, "200", S::None, 10);
    d.status().RequestAddStatus(again);
    d.model->IsDead = true;
    d.model->SetDynamic(A::Hp, 150.7f);
    d.status().RequestRemoveStatus({again->globalId});
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 150) << "a dead unit keeps its whole old health";
}

TEST_F(StatusHandlerTest, ABlockUndoStopsAtZeroAndADamageUndoIsAConfigurationError) {
    d.model->InitAttribute(A::MaxBlockValue, 100);
    auto block = Status(a.bid(), A::BlockValue, C::Add, "50", S::None, 10);
    d.status().RequestAddStatus(block);
    EXPECT_EQ(d.model->GetDynamic(A::BlockValue), 50);
    d.model->SetDynamic(A::BlockValue, 20);
    d.status().RequestRemoveStatus({block->globalId});
    EXPECT_EQ(d.model->GetDynamic(A::BlockValue), 0);

    // The configuration check keeps such statuses one-shot; an undo of one is told.
    eng::LogCapture log;
    ArmyStatusItem kept;
    kept.status = Status(a.bid(), A::Hp, C::Sub, "30", S::SkillDamage, 10);
    kept.status->affectId = 12;
    kept.status->skID = 34;
    kept.restoreParam = "-30";
    Handler(d).OnSyncRestoreChangeAttribute(kept);
    EXPECT_EQ(log.count(LogLevel::Error, "ERROR！配置错误，伤害类型是不可被恢复的:SkillDamage:效果ID:12:技能ID:34"), 1);
    EXPECT_TRUE(damages.empty()) << "nothing else happens";
    EXPECT_TRUE(heals.empty());
}

TEST_F(StatusHandlerTest, ImmunityToDeathLeavesOneHealthAndIgnoresDamageForFiveSeconds) {
    Fighting();
    d.model->SetDynamic(A::Hp, 50);
    d.model->SetDynamic(A::IsImmuneForDeath, 1);
    auto hit = Status(a.bid(), A::Hp, C::Sub, "70", S::PassiveDamage);
    d.status().OnSyncAddStatus(hit);
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 1);
    EXPECT_EQ(d.model->GetDynamic(A::IsImmuneForDeath), 0);
    EXPECT_EQ(d.model->GetDynamic(A::IsIgnoreDamage), 1);
    EXPECT_FALSE(d.model->IsDead);
    EXPECT_EQ(damages, (std::vector<float>{70})) << "the event reports the full change";
    FramesFor(4.9f);
    EXPECT_EQ(d.model->GetDynamic(A::IsIgnoreDamage), 1);
    FramesFor(0.2f);
    EXPECT_EQ(d.model->GetDynamic(A::IsIgnoreDamage), 0);
}

TEST_F(StatusHandlerTest, ABossKeepsItsHealthAndItsUndoTakesNothingOff) {
    d.model->IsBoss = true;
    auto hit = Status(a.bid(), A::Hp, C::Sub, "100", S::None, 10);
    d.status().OnSyncAddStatus(hit);
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 1000);
    EXPECT_EQ(TipValues(), (std::vector<int>{-100})) << "its tip still shows";
    ASSERT_TRUE(d.status().GetStatusItemById(hit->globalId));
    EXPECT_EQ(d.status().GetStatusItemById(hit->globalId)->restoreParam, "0");
    d.status().OnSyncRemoveStatus({ArmyStatusItemForRemove(hit->globalId)}, false);
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 1000);
}

// ------------------------------------------------------------ conflicts

TEST_F(StatusHandlerTest, ConflictRules) {
    using R = AttributeConflictResolution;
    struct Row {
        const char* name;
        R rule;
        float after;      // with both on
        float afterUndo;  // once the newer is removed
        size_t kept;
    };
    for (const Row& row : std::vector<Row>{{"coexist", R::Coexist, 130, 110, 2},
                                           {"cover with restore old", R::CoverWithRestoreOld, 120, 100, 1},
                                           {"cover with maintain", R::CoverWithMaintain, 130, 110, 1}}) {
        SCOPED_TRACE(row.name);
        d.status().OnSyncForceRemoveAllStatus();
        d.model->InitAttribute(A::Strength, 100);
        auto first = Status(a.bid(), A::Strength, C::Add, "10", S::None, 10);
        auto second = Status(a.bid(), A::Strength, C::Add, "20", S::None, 10);
        second->conflictResolution = row.rule;
        d.status().RequestAddStatus(first);
        d.status().RequestAddStatus(second);
        EXPECT_EQ(d.model->GetDynamic(A::Strength), row.after);
        EXPECT_EQ(d.status().Items().size(), row.kept);
        d.status().RequestRemoveStatus({second->globalId});
        EXPECT_EQ(d.model->GetDynamic(A::Strength), row.afterUndo);
    }

    d.status().OnSyncForceRemoveAllStatus();
    d.model->InitAttribute(A::Strength, 10);
    auto setA = Status(a.bid(), A::Strength, C::Set, "20", S::None, 10);
    auto setB = Status(a.bid(), A::Strength, C::Set, "30", S::None, 10);
    setA->conflictResolution = setB->conflictResolution = R::CoverWithMaintainAndOverlay;
    d.status().RequestAddStatus(setA);
    d.status().RequestAddStatus(setB);
    EXPECT_FALSE(d.status().GetStatusItemById(setA->globalId)) << "B removes A without undo";
    EXPECT_EQ(d.status().GetStatusItemById(setB->globalId)->restoreParam, "20");
    d.status().RequestRemoveStatus({setB->globalId});
    EXPECT_EQ(d.model->GetDynamic(A::Strength), 10);

    eng::LogCapture log;
    auto add = Status(a.bid(), A::Strength, C::Add, "5", S::None, 10);
    add->conflictResolution = R::CoverWithMaintainAndOverlay;
    d.status().RequestAddStatus(Status(a.bid(), A::Strength, C::Add, "5", S::None, 10));
    d.status().RequestAddStatus(add);
    EXPECT_EQ(log.count(LogLevel::Error, "此属性影响方式的冲突解决方式不能设置为CoverWithMaintainAndOverlay：Add"), 1);
    EXPECT_EQ(d.status().Items().size(), 2u) << "nothing else happens";

    ArmyStatusItem oneShot;
    oneShot.status = Status(a.bid(), A::Strength, C::Add, "5");
    oneShot.status->conflictResolution = R::CoverWithRestoreOld;
    Handler(d).ProcessAttributeConflict(oneShot, 0, 5);
    EXPECT_EQ(log.count(LogLevel::Error, "断言失败！一次性技能不需要解决冲突，效果详情："), 1);
    EXPECT_EQ(d.status().Items().size(), 2u);
}

// ------------------------------------------------------------ critical hits and kills

TEST_F(StatusHandlerTest, ACriticalHitSpendsTheFirstPoolThatStopsIt) {
    struct Row {
        const char* name;
        float block, defenseCrit, immuneCrit;
        std::vector<int> rolls;
        float hp, blockAfter, defenseAfter, immuneAfter;
    };
    for (const Row& row : std::vector<Row>{
             {"block pool", 50, 2, 1, {}, 1000, 20, 2, 1},
             {"defense crit: one charge and no damage", 0, 2, 1, {}, 1000, 0, 1, 1},
             {"immune crit on a roll below 30", 0, 0, 1, {29}, 1000, 0, 0, 0},
             {"immune crit missed: the crit hits", 0, 0, 1, {30}, 955, 0, 0, 1},
             {"no pool: the crit hits", 0, 0, 0, {}, 955, 0, 0, 0},
         }) {
        SCOPED_TRACE(row.name);
        d.model->InitAttribute(A::Hp, 1000);
        d.model->InitAttribute(A::MaxBlockValue, 100);
        d.model->InitAttribute(A::BlockValue, row.block);
        d.model->InitAttribute(A::DefenseCrit, row.defenseCrit);
        d.model->InitAttribute(A::ImmuneCrit, row.immuneCrit);
        a.model->InitAttribute(A::Strength, 30);
        a.model->InitAttribute(A::CriticalIncDamageRatio, 150);
        auto crit = Status(a.bid(), A::Hp, C::Sub, "0", S::SkillDamage);
        crit->IsCrit = true;
        crit->attriDependType = A::Strength;
        for (int r : row.rolls) eng::Random::script_ints({r});
        d.status().RequestAddStatus(crit);
        EXPECT_EQ(d.model->GetDynamic(A::Hp), row.hp);
        EXPECT_EQ(d.model->GetDynamic(A::BlockValue), row.blockAfter);
        EXPECT_EQ(d.model->GetDynamic(A::DefenseCrit), row.defenseAfter);
        EXPECT_EQ(d.model->GetDynamic(A::ImmuneCrit), row.immuneAfter);
        EXPECT_EQ(eng::Random::scripted_left(), 0);
    }
}

TEST_F(StatusHandlerTest, AKillIsStoppedByTheBlockPoolThenByDefenseCritElseKills) {
    a.model->InitAttribute(A::Strength, 30);
    d.model->InitAttribute(A::MaxBlockValue, 100);
    d.model->InitAttribute(A::BlockValue, 50);
    d.model->InitAttribute(A::DefenseCrit, 1);
    auto kill = [&] { d.status().RequestAddStatus(Status(a.bid(), A::IsKill, C::Set, "1")); };
    kill();
    EXPECT_EQ(d.model->GetDynamic(A::BlockValue), 20);
    d.model->SetDynamic(A::BlockValue, 0);
    kill();
    EXPECT_EQ(d.model->GetDynamic(A::DefenseCrit), 0);
    EXPECT_FALSE(d.model->IsDead);
    kill();
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 0);
    EXPECT_TRUE(d.model->IsDead);
    EXPECT_EQ(d.model->Killer, a.army);
}

TEST_F(StatusHandlerTest, MaxHpAndMaxBlockBelowTheCurrentValueBringItDown) {
    d.model->InitAttribute(A::MaxBlockValue, 100);
    d.model->InitAttribute(A::BlockValue, 80);
    d.status().RequestAddStatus(Status(a.bid(), A::MaxHp, C::Set, "500"));
    EXPECT_EQ(d.model->GetDynamic(A::MaxHp), 500);
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 500);
    d.status().RequestAddStatus(Status(a.bid(), A::MaxBlockValue, C::Set, "60"));
    EXPECT_EQ(d.model->GetDynamic(A::BlockValue), 60);
}

TEST_F(StatusHandlerTest, HealsAreCappedAtMaxHpAndRaiseRecovered) {
    d.model->SetDynamic(A::Hp, 900);
    d.status().RequestAddStatus(ArmyStatus::CreateRecoverStatus(NetCasterData(a.bid()), 300));
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 1000);
    EXPECT_EQ(heals, (std::vector<float>{100}));
}

// ------------------------------------------------------------ corps

TEST_F(StatusHandlerTest, TheCorpsRadiusFollowsTheHerosDeathAndTheLastSoldier) {
    auto locator = std::make_shared<CorpsServiceLocator>();
    CorpsModel& corps = *locator->model;
    corps.Bid = 5000;
    corps.InitStatusManager(StatusModelType::Corps, "5000");
    ASSERT_TRUE(ArmyManager::Inst().AddCorp(locator));
    ASSERT_TRUE(dynamic_cast<ArmyStatusHandlerForCorps*>(corps.StatusManager()->handler().get()));
    corps.InitAttribute(A::CorpsAttackAreaRadius, 10);
    corps.InitAttribute(A::PawnAttackAreaRadius, 20);
    corps.InitAttribute(A::HeroAttackAreaRadius, 30);
    corps.InitAttribute(A::HeroIsDead, 0);
    corps.InitAttribute(A::PawnCount, 2);
    corps.AlivePawnCount = 2;
    auto& mgr = *corps.StatusManager();
    mgr.RequestAddStatus(ArmyStatus::CreateSetAttriStatus(corps.ToCasterData(), A::HeroIsDead, 1));
    EXPECT_EQ(corps.GetDynamic(A::CorpsAttackAreaRadius), 20);
    mgr.RequestAddStatus(ArmyStatus::CreateSetAttriStatus(corps.ToCasterData(), A::PawnCount, 1));
    EXPECT_EQ(corps.GetDynamic(A::CorpsAttackAreaRadius), 20);
    mgr.RequestAddStatus(ArmyStatus::CreateSetAttriStatus(corps.ToCasterData(), A::PawnCount, 0));
    EXPECT_EQ(corps.GetDynamic(A::CorpsAttackAreaRadius), 30);
    corps.AlivePawnCount = 0;
    corps.SetDynamic(A::HeroIsDead, 0);
    mgr.RequestAddStatus(ArmyStatus::CreateSetAttriStatus(corps.ToCasterData(), A::HeroIsDead, 1));
    EXPECT_EQ(corps.GetDynamic(A::CorpsAttackAreaRadius), 30) << "no soldier left: nothing";
    corps.OnDestroy();
}

// ------------------------------------------------------------ events

TEST_F(StatusHandlerTest, AMarkStacksAndAtItsCountIssuesTheSkillAndClearsItsGroup) {
    Fighting();
    auto skill = std::make_shared<SkillInfo>();
    skill->ID = 77;
    auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Passive);
    base->ID = 77;
    // Issued with the given targets only: no query, no action to wait for.
    base->IsNeedTarget = false;
    base->IsNeedAction = false;
    skill->skBase = base;
    // Once-only: no cooldown to compute from the common configuration.
    skill->CDType = SkCDType::Once;
    a.model->Skills.push_back(skill);
    // The caster's trigger engine knows the skill; its controller, its unit.
    a.skills->OnArmyLoadFinish(a.army);
    a.skillCtrl->OnArmyLoadFinish(a.army);
    a.movement->position = {1, 0, 2};
    auto grouped = Status(a.bid(), A::Strength, C::Add, "5", S::None, 10);
    grouped->affectGroupKey = "g1";
    grouped->skID = 5;
    d.status().RequestAddStatus(grouped);
    std::vector<int> marks;
    for (int i = 0; i < 3; ++i) {
        auto mark = Event(a.bid(), AffectEventType::Mark, "3|77", 10);
        mark->skID = 5;
        mark->affectGroupKey = "g1";
        d.status().RequestAddStatus(mark);
        if (i < 2) {
            ASSERT_TRUE(d.status().GetStatusItemById(mark->globalId));
            EXPECT_EQ(d.status().GetStatusItemById(mark->globalId)->stackCount, i + 1);
            EXPECT_TRUE(a.skillCtrl->issued.empty());
        }
    }
    ASSERT_EQ(a.skillCtrl->issued.size(), 1u);
    EXPECT_EQ(a.skillCtrl->issued[0].skill, skill);
    EXPECT_EQ(a.skillCtrl->issued[0].summonPos, (eng::Vec3{1, 0, 2}));
    EXPECT_TRUE(d.status().CheckMarkClear(5));
    EXPECT_TRUE(d.status().Items().empty()) << "the group's other status goes with the last mark";
    EXPECT_EQ(d.model->GetDynamic(A::Strength), 0);

    eng::LogCapture log;
    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::Mark, "3|77"));
    EXPECT_EQ(log.count(LogLevel::Warning, "印记状态必须是持续状态"), 1) << "a one-shot mark is skipped";
}

TEST_F(StatusHandlerTest, ClearingByCountRemovesTheOldestOfTheKind) {
    d.model->InitAttribute(A::Strength, 100);
    std::vector<int> gids;
    for (bool negative : {true, false, true, true}) {
        auto s = Status(a.bid(), A::Strength, C::Add, "1", S::None, 10);
        s->isNegative = negative;
        d.status().RequestAddStatus(s);
        gids.push_back(s->globalId);
    }
    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::ClearNegativeStatusByCount, "2"));
    std::vector<int> left;
    for (const auto& item : d.status().Items()) left.push_back(item->status->globalId);
    EXPECT_EQ(left, (std::vector<int>{gids[1], gids[3]}));
    EXPECT_EQ(d.model->GetDynamic(A::Strength), 102) << "removed with undo";
}

TEST_F(StatusHandlerTest, ChangeStrengthSwapsOnlyWhenTheCasterIsWeaker) {
    for (auto [casterStrength, unitStrength, casterAfter, unitAfter] :
         std::vector<std::tuple<float, float, float, float>>{{80, 120, 120, 80}, {120, 80, 120, 80}}) {
        a.model->InitAttribute(A::Strength, casterStrength);
        d.model->InitAttribute(A::Strength, unitStrength);
        d.status().RequestAddStatus(Event(a.bid(), AffectEventType::ChangeStrength, ""));
        EXPECT_EQ(a.model->GetDynamic(A::Strength), casterAfter);
        EXPECT_EQ(d.model->GetDynamic(A::Strength), unitAfter);
    }
}

TEST_F(StatusHandlerTest, RatioKillPawnKillsOnlyASoldierAndIsNeverSentItself) {
    Unit pawn = Make(30000201, CardFaction::Army2, CardType::Pawn);
    auto onPawn = Event(a.bid(), AffectEventType::RatioKillPawn, "100");
    pawn.status().RequestAddStatus(onPawn);
    EXPECT_TRUE(onPawn->dontRequest);
    EXPECT_TRUE(pawn.model->IsDead);
    ASSERT_EQ(pawn.statuses->applied.size(), 1u) << "only the companion";
    EXPECT_EQ(pawn.statuses->applied[0]->attriType, A::Hp);

    auto onHero = Event(a.bid(), AffectEventType::RatioKillPawn, "100");
    d.status().RequestAddStatus(onHero);
    EXPECT_TRUE(onHero->dontRequest);
    EXPECT_FALSE(d.model->IsDead);
    EXPECT_TRUE(d.statuses->applied.empty());
}

TEST_F(StatusHandlerTest, HeavyDamageToCavalryHitsOnlyCavalry) {
    a.model->InitAttribute(A::Strength, 200);
    auto event = [&] {
        return Event(a.bid(), AffectEventType::HeavyDamageToCavalry, "50");
    };
    d.status().RequestAddStatus(event());
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 1000) << "infantry";
    d.model->ArmyType = ::ArmyType::Cavalry;
    d.status().RequestAddStatus(event());
    EXPECT_EQ(d.model->GetDynamic(A::Hp), 900);
}

TEST_F(StatusHandlerTest, ASecondForcedMoveEndsTheFirstBeforeItStarts) {
    auto first = ArmyStatus::CreateKnockStatus(std::make_shared<NetCasterData>(a.bid()), "5");
    auto second = ArmyStatus::CreateKnockStatus(std::make_shared<NetCasterData>(a.bid()), "6");
    first->duration = second->duration = 10;
    d.status().RequestAddStatus(first);
    d.status().RequestAddStatus(second);
    ASSERT_EQ(d.statuses->restored.size(), 1u);
    EXPECT_EQ(d.statuses->restored[0], first);
    ASSERT_EQ(d.status().Items().size(), 1u);
    EXPECT_EQ(d.status().Items()[0]->status, second);
}

TEST_F(StatusHandlerTest, BearingDamageWithTheCasterJoinsAndLeavesItsList) {
    auto bear = Event(a.bid(), AffectEventType::BearDamageRatioWithCaster, "30", 10);
    d.status().RequestAddStatus(bear);
    EXPECT_EQ(d.model->BearDamageRatioWithCaster, 30);
    EXPECT_EQ(a.model->BidOfBearDmgWithCaster, std::vector<int>{d.bid()});
    d.status().RequestRemoveStatus({bear->globalId});
    EXPECT_EQ(d.model->BearDamageRatioWithCaster, 0);
    EXPECT_TRUE(a.model->BidOfBearDmgWithCaster.empty());
}

TEST_F(StatusHandlerTest, FastSpurWithoutATargetIsSkippedAndWithOneHitsCountTimes) {
    d.model->InitAttribute(A::Strength, 40);
    eng::LogCapture log;
    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::FastSpur, "2"));
    EXPECT_EQ(log.count(LogLevel::Warning, "FastSpur 没有攻击目标"), 1);
    d.model->AttackTarget = a.army;
    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::FastSpur, "2"));
    EXPECT_EQ(a.model->GetDynamic(A::Hp), 920);
}

TEST_F(StatusHandlerTest, BlockingEventsLockTheActionAndTheUndoReleasesIt) {
    Fighting();
    d.model->InitAttribute(A::BlockValue, 0);
    auto block = Event(a.bid(), AffectEventType::ChangeToBlock, "", 10);
    d.status().RequestAddStatus(block);
    EXPECT_FALSE(d.model->IsBlock) << "no block pool: nothing";
    EXPECT_EQ(d.skills->enterBlockCount, 0);

    d.model->InitAttribute(A::BlockValue, 30);
    d.model->InitAttribute(A::MaxBlockValue, 30);
    auto again = Event(a.bid(), AffectEventType::ChangeToBlock, "", 10);
    d.status().RequestAddStatus(again);
    EXPECT_TRUE(d.model->IsBlock);
    EXPECT_TRUE(d.ctrl->hasLockAction());
    EXPECT_EQ(d.skills->enterBlockCount, 1);
    d.status().RequestRemoveStatus({again->globalId});
    EXPECT_FALSE(d.model->IsBlock);
    EXPECT_FALSE(d.ctrl->hasLockAction());

    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::ShieldPropel, ""));
    EXPECT_TRUE(d.model->IsBlock);
    EXPECT_TRUE(d.ctrl->hasLockAction());
}

TEST_F(StatusHandlerTest, StunAndRepelByRollOnlyForSoldiers) {
    Fighting();
    Unit pawn = Make(30000201, CardFaction::Army2, CardType::Pawn);
    auto stun = Event(a.bid(), AffectEventType::RatioStunPawn, "100", 10);
    pawn.status().RequestAddStatus(stun);
    EXPECT_TRUE(pawn.model->IsDizziness);
    EXPECT_GE(pawn.ai->suspendCount, 1);
    pawn.status().RequestRemoveStatus({stun->globalId});
    EXPECT_FALSE(pawn.model->IsDizziness);

    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::RatioStunPawn, "100", 10));
    EXPECT_FALSE(d.model->IsDizziness) << "a hero is never stunned by it";
    pawn.status().RequestAddStatus(Event(a.bid(), AffectEventType::RatioStunPawn, "0", 10));
    EXPECT_FALSE(pawn.model->IsDizziness) << "a rate of 0 never hits";

    pawn.statuses->applied.clear();
    pawn.status().RequestAddStatus(Event(a.bid(), AffectEventType::RatioRepelPawn, "100"));
    ASSERT_EQ(pawn.statuses->applied.size(), 1u) << "the knock, requested and handed to the controller";
    const auto& knock = pawn.statuses->applied[0];
    EXPECT_EQ(knock->moveType, AffectMoveType::Knocked);
    EXPECT_EQ(knock->staticParam, "15");
    EXPECT_EQ(knock->dynamicParam, "15");
    EXPECT_EQ(knock->casterData->bid, a.bid());
    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::RatioRepelPawn, "100"));
    EXPECT_TRUE(d.statuses->applied.empty()) << "a hero is never knocked by it";
}

TEST_F(StatusHandlerTest, TargetAndClearingEventsAndTheUndefinedOnes) {
    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::ChangeAttackTarget, ""));
    EXPECT_EQ(a.model->AttackTarget, d.army);
    a.model->AttackTarget = nullptr;

    d.model->InitAttribute(A::Strength, 100);
    auto bad = Status(a.bid(), A::Strength, C::Add, "1", S::None, 10);
    bad->isNegative = true;
    d.status().RequestAddStatus(bad);
    d.status().RequestAddStatus(Status(a.bid(), A::Strength, C::Add, "2", S::None, 10));
    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::ClearNegativeStatus, ""));
    EXPECT_EQ(d.status().Items().size(), 1u);
    EXPECT_EQ(d.model->GetDynamic(A::Strength), 102);
    d.status().RequestAddStatus(Event(a.bid(), AffectEventType::ClearAllStatus, ""));
    EXPECT_TRUE(d.status().Items().empty());
    EXPECT_EQ(d.model->GetDynamic(A::Strength), 100);

    eng::LogCapture log;
    auto freeze = Event(a.bid(), AffectEventType::DamageIfFreeze, "", 10);
    d.status().RequestAddStatus(freeze);
    EXPECT_EQ(log.count(LogLevel::Warning, "未定义此技能事件类型：DamageIfFreeze"), 1);
    EXPECT_TRUE(d.status().GetStatusItemById(freeze->globalId)) << "still kept";
}

TEST_F(StatusHandlerTest, AttributeReactionsSpeedSilenceAndStun) {
    Fighting();
    std::vector<std::string> events;
    BGame::EventSystem().AddEventListener(BEventID::ArmySilence, eng::Delegate<void(IParam*)>([&](IParam* p) {
                                              auto* r = static_cast<ArmySilenceEvtParam*>(p);
                                              events.push_back(std::string("silence ") + (r->isSilence ? "on" : "off"));
                                          }),
                                          owner);
    BGame::EventSystem().AddEventListener(BEventID::ArmyDizziness, eng::Delegate<void(IParam*)>([&](IParam* p) {
                                              auto* r = static_cast<ArmyDizzinessEvtParam*>(p);
                                              events.push_back(std::string("stun ") + (r->isDizziness ? "on" : "off"));
                                          }),
                                          owner);
    d.status().RequestAddStatus(Status(a.bid(), A::MoveSpeed, C::Set, "40"));
    EXPECT_FLOAT_EQ(d.movement->maxSpeed, 40);
    auto mute = Status(a.bid(), A::IsMute, C::Set, "1", S::None, 10);
    d.status().RequestAddStatus(mute);
    d.status().RequestRemoveStatus({mute->globalId});
    auto stun = Status(a.bid(), A::IsDizziness, C::Set, "1", S::None, 10);
    d.status().RequestAddStatus(stun);
    d.status().RequestRemoveStatus({stun->globalId});
    EXPECT_EQ(events, (std::vector<std::string>{"silence on", "silence off", "stun on", "stun off"}));
    EXPECT_GE(d.ai->suspendCount, 1);
    EXPECT_GE(d.ai->resumeCount, 1);

    Unit pawn = Make(30000201, CardFaction::Army2, CardType::Pawn);
    pawn.status().RequestAddStatus(Status(a.bid(), A::IsMute, C::Set, "1", S::None, 10));
    EXPECT_EQ(events.size(), 4u) << "only heroes tell their silence";
}

TEST_F(StatusHandlerTest, APerSecondTickRecomputesItsParameter) {
    d.model->InitAttribute(A::BlockValue, 0);
    auto dot = Status(a.bid(), A::Hp, C::Sub, "12.5", S::SkillDamage);
    EXPECT_EQ(Handler(d).PreProcessAttriStatusForPerSecond(*dot), "13.00") << "through the damage pipeline";
    EXPECT_EQ(dot->dynamicParam, "13.00");
    auto regen = Status(a.bid(), A::Hp, C::Add, "7.25", S::Recover);
    d.model->SetDynamic(A::Hp, 500);
    EXPECT_EQ(Handler(d).PreProcessAttriStatusForPerSecond(*regen), "7.25") << "no recovery pipeline";
    auto other = Status(a.bid(), A::Strength, C::Add, "3");
    EXPECT_EQ(Handler(d).PreProcessAttriStatusForPerSecond(*other), "3");
    d.model->InitAttribute(A::DefenseCrit, 2);
    auto crit = Status(a.bid(), A::Hp, C::Sub, "0", S::CritDamage);
    crit->IsCrit = true;
    EXPECT_EQ(Handler(d).PreProcessAttriStatusForPerSecond(*crit), "1");
    EXPECT_EQ(crit->attriType, A::Hp) << "a tick never rewrites the attribute";

    CorpsModel corps;
    corps.InitStatusManager(StatusModelType::Corps, "7000");
    EXPECT_EQ(corps.StatusManager()->handler()->PreProcessAttriStatusForPerSecond(*other), "0");
    corps.OnDestroy();
}

}  // namespace
