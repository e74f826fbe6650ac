// Attack delivery: the four ballistics on the 25-a-second list, Puncture and
// Single hits, the delayed hit, the end of the battle, the first-hit marker
// of attacks, and a pooled object that keeps nothing of its earlier flight.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "cards/SkillAffect.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/skills/AttackEffectBase.h"
#include "battle/status/NetCasterData.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "engine/reflect.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRHotUpdateManager.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/config_db.h"
#include "tests/support/skill_rows.h"

namespace {

using namespace BattleLogic;
using testing_support::BattleTestbed;
using HeroRef = std::shared_ptr<HeroServiceLocator>;

// Launches pooled attack flights at heroes standing at known positions, steps the battle frame by
// frame and checks the damage events that come out. A listener set in SetUp counts AfterArmyDmg by
// victim bid, and Hits reads that count. Hero places the units, Skill turns a Group into a
// one-group skill, Fly takes an object from the pool and starts it, and UntilEnded steps frames
// until the flight is marked destroyed. Tests that build their scene again in a loop call Fresh
// first, so that units and counts of the case before do not mix in.
constexpr const char* kHit = "BuildOut/Art/Effect_q41/hit";

// Stands for a unit of a battle: a script made at the battle's start that
// reads, in each frame's update, what the hits have done so far.
class AttackDeliveryProbe : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(AttackDeliveryProbe, HotBehaviour, "Tests.Battle.AttackDeliveryProbe")

public:
    // Records -1 while no reader is set, so a frame without a reader can't be mistaken for a frame
    // with 0 hits.
    void Update() override { seen.push_back(read ? read() : -1); }
    std::function<int()> read;
    std::vector<int> seen;
};

class AttackDeliveryTest : public BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        Fighting();
        Prefab(kHit, "hit");
        // One map serves both as the counter and as the listener's owner object. The callback
        // holds its own shared pointer to it instead of the fixture.
        hits = std::make_shared<std::map<int, int>>();
        auto counter = hits;
        // One event adds one, whatever the damage was. The cast is unchecked, so it relies on
        // AfterArmyDmg carrying an AfterArmyDmgEvtParam.
        BGame::EventSystem().AddEventListener(BEventID::AfterArmyDmg, eng::Delegate<void(IParam*)>([counter](IParam* p) {
                                                  ++(*counter)[static_cast<AfterArmyDmgEvtParam*>(p)->victimBID];
                                              }),
                                              hits);
    }
    void TearDown() override {
        // Removal goes by the owner object given in SetUp, so hits must still be the same pointer
        // here. Fresh may empty the map but must not replace it.
        BGame::EventSystem().RemoveEventListenerOfObj(hits);
        // Clearing the pool ends flights still under way, so they are over before the testbed
        // takes the battle down.
        BattleEffectWithCtrlPool::Clear();
        BattleTestbed::TearDown();
    }

    // A hero of that side at `at` (its object and its path position), sturdy.
    // Each side's deck positions 1 to 5 make the corps' bids.
    HeroRef Hero(CardFaction side, eng::Vec3 at) {
        // A reference, so the increment below advances that side's own count. The first hero of a
        // side gets position 1.
        int& pos = side == CardFaction::Army1 ? bluePos : redPos;
        // cell rises across both sides and is not reset by Fresh, so no two heroes made here in
        // one test share a cell number.
        auto c = Corps(side, 0, ++cell, at, 1001, ++pos);
        HeroRef u = c.hero;
        u->gameObject->transform().set_position(at);
        u->model()->InitAttribute(AttributeType::Hp, 100000);
        u->model()->InitAttribute(AttributeType::MaxHp, 100000);
        return u;
    }
    // The defaults describe a straight flight at the given target with one blow. The rule decides
    // the mode: CurretTarget flies as Single, RailForwardEnemy as Puncture. A maxTargets of 0
    // means no limit.
    struct Group {
        AttackBallistic ballistic = AttackBallistic::StraightLine;
        std::string parameters;
        SkillTargets rule = SkillTargets::CurretTarget;
        float maxRange = 0, radius = 0;
        int maxTargets = 0;
        float sufferWait = 0;
        SkType type = SkType::Active;
        bool kept = false;  // a Strength row kept 5 s instead of the blow
    };
    // One group whose row takes 10 Hp (or, kept, 1 Strength for 5 s) and whose hit shows kHit.
    static std::shared_ptr<SkillInfo> Skill(const Group& g) {
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), g.type);
        // The lists below get one entry apiece, so index 0 describes the whole skill and matches
        // the single group pushed to skAffects.
        base->skillTargets = {g.rule};
        base->Ballistic = {g.ballistic};
        base->BallisticParameter = {g.parameters};
        base->MaxRange = {g.maxRange};
        base->Radius = {g.radius};
        base->MaxTargetsNumber = {g.maxTargets};
        base->sufferWait = {g.sufferWait};
        base->sSufferEffect = {kHit};
        base->sSufferSound = {""};
        base->Duration = {{g.kept ? 5.f : 0.f}};
        // The second argument of Affect picks the attribute: "101" for Strength, "100" for Hp.
        auto row = std::make_shared<SkillAffect>(
            testing_support::MakeRow(skill_rows::Affect("541", g.kept ? "101" : "100", "2")));
        row->affectParam = g.kept ? "1" : "10";
        // kept is tested first, so a kept row of an Attack skill has no damage source. A blow gets
        // AttackDamage from an Attack and SkillDamage from other types.
        row->dmgSrcType = g.kept                     ? DamageSrcType::None
                          : g.type == SkType::Attack ? DamageSrcType::AttackDamage
                                                     : DamageSrcType::SkillDamage;
        auto info = std::make_shared<SkillInfo>();
        info->skBase = base;
        info->skType = g.type;
        // The same row object goes in twice, here inside its group and below in the flat list, so
        // a change to it shows in both.
        info->skAffects->push_back({row});
        info->allSkAffects->push_back(row);
        return info;
    }
    // Init takes the caster as a bid and a transform separately. It may end the flight before it
    // returns, as a parabola without speed does, so a caller that needs a running flight has to
    // check _hasDestroy. The pool can hand out an object that has flown before.
    std::shared_ptr<AttackEffectBase> Fly(const HeroRef& caster, const eng::Ref<eng::SceneObject>& target,
                                          const std::shared_ptr<SkillInfo>& skill, eng::Vec3 origin,
                                          const std::string& param = "0;1") {
        auto eff = BattleEffectWithCtrlPool::GetInstance().GetEffect("");
        eff->Init(caster->model()->Bid, &caster->gameObject->transform(), target, origin, skill, param, 0);
        return eff;
    }
    // Frames until the flight has ended (at most `seconds`).
    void UntilEnded(const AttackEffectBase& eff, float seconds = 10) {
        // The flag is tested before each frame, so a flight that has already ended costs none. The
        // cap stops the loop on a flight that does not end, so the caller still has to check how
        // it came out.
        for (int i = 0; i < static_cast<int>(seconds / dt()) && !eff._hasDestroy; ++i) Frames(1);
    }
    // operator[] creates a 0 for a unit without a hit. This works in a const method because the
    // map is behind a pointer.
    int Hits(const HeroRef& u) const { return (*hits)[u->model()->Bid]; }
    // Suffer effects shown on the unit (each stays 2 s on its anchor).
    static int SufferEffects(const HeroRef& u) {
        int n = 0;
        eng::Transform& t = u->gameObject->transform();
        // rfind at position 0 is a prefix test, so a name with something after "hit" counts too.
        // Children of children are not looked at.
        for (int i = 0; i < t.child_count(); ++i) n += t.child(i).owner().name().rfind("hit", 0) == 0 ? 1 : 0;
        return n;
    }
    static bool Idle(const std::shared_ptr<AttackEffectBase>& eff) {
        // The list is found by the object's own effect path and can be null, which means not idle.
        // The match is by identity, so another object of the same path does not count.
        const auto* q = BattleEffectWithCtrlPool::GetInstance().IdleEffects(eff->fxPath());
        return q && std::find(q->begin(), q->end(), eff) != q->end();
    }

    // A new registry for the next case.
    void Fresh() {
        ArmyManager::Clear();
        hits->clear();
        // Deck positions start again because a side has just 1 to 5 of them, and a second case
        // would run past that. cell runs on.
        bluePos = redPos = 0;
    }

    std::shared_ptr<std::map<int, int>> hits;
    int cell = 0, bluePos = 0, redPos = 0;
};

TEST_F(AttackDeliveryTest, AStraightPunctureEndsAtMaxRangeFromTheCastersCurrentPositionHittingEachEnemyOnce) {
    struct Case {
        const char* name;
        float casterMovesTo;  // z of the caster once the flight is under way
        std::vector<int> hit;  // which of the enemies at z 10, 20, 40 are hit
    };
    // The end is measured from where the caster is now. Standing at 0 it is z 30, so with radius 3
    // the enemy at 40 stays out of reach. After the step to 15 it is z 45, and 40 is passed. The
    // aim at 100 lies beyond both.
    for (const Case& c : {Case{"caster stays", 0, {1, 1, 0}}, Case{"caster steps forward", 15, {1, 1, 1}}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
        std::vector<HeroRef> foes{Hero(CardFaction::Army2, {0, 0, 10}), Hero(CardFaction::Army2, {0, 0, 20}),
                               Hero(CardFaction::Army2, {0, 0, 40})};
        HeroRef aim = Hero(CardFaction::Army2, {0, 0, 100});
        Group g;
        g.parameters = "50";
        g.rule = SkillTargets::RailForwardEnemy;
        g.maxRange = 30;
        g.radius = 3;
        auto eff = Fly(caster, aim->gameObject, Skill(g), {0, 0, 0});
        ASSERT_EQ(eff->_skAttackMode, AttackMode::Puncture);
        // Moved after Fly, so the flight itself started from 0. Path position and object are moved
        // together and stay in agreement.
        caster->movement()->position = {0, 0, c.casterMovesTo};
        caster->gameObject->transform().set_position({0, 0, c.casterMovesTo});
        UntilEnded(*eff);
        ASSERT_TRUE(eff->_hasDestroy);
        EXPECT_TRUE(Idle(eff));
        for (size_t i = 0; i < foes.size(); ++i) EXPECT_EQ(Hits(foes[i]), c.hit[i]) << "enemy " << i;
        EXPECT_EQ(Hits(aim), 0);
        // Further frames after the end would show a second hit on an enemy already counted.
        Frames(5);
        for (size_t i = 0; i < foes.size(); ++i) EXPECT_EQ(Hits(foes[i]), c.hit[i]) << "once: enemy " << i;
    }
}

TEST_F(AttackDeliveryTest, APunctureHitsAtMostMaxTargetsNumberAndZeroMeansEveryEnemyTouched) {
    for (int limit : {3, 0}) {
        SCOPED_TRACE(limit);
        Fresh();
        HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
        std::vector<HeroRef> foes;
        // The enemies stand at z 4, 8, 12, 16 and 20, one to the side and inside the radius of 2.
        // The range of 30 passes them all, so the limit is what cuts the count.
        for (int k = 1; k <= 5; ++k) foes.push_back(Hero(CardFaction::Army2, {1, 0, 4.f * static_cast<float>(k)}));
        // At z 8 on the way and within the radius, so its side is what spares it.
        HeroRef friendly = Hero(CardFaction::Army1, {0, 0, 8});
        Group g;
        g.parameters = "40";
        g.rule = SkillTargets::RailForwardEnemy;
        g.maxRange = 30;
        g.radius = 2;
        g.maxTargets = limit;
        auto eff = Fly(caster, foes.back()->gameObject, Skill(g), {0, 0, 0});
        UntilEnded(*eff);
        int total = 0;
        for (const HeroRef& f : foes) {
            // At most one hit per enemy makes the total a count of different enemies: 3 with the
            // limit of 3, all 5 with 0.
            EXPECT_LE(Hits(f), 1);
            total += Hits(f);
        }
        EXPECT_EQ(total, limit == 0 ? 5 : 3);
        EXPECT_EQ(Hits(friendly), 0) << "only the caster's enemies";
    }
}

TEST_F(AttackDeliveryTest, AStraightSingleArrivesAtTheTargetsDistanceAndAWaitShowsTheEffectTwiceWithOneStatusRequest) {
    HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
    HeroRef target = Hero(CardFaction::Army2, {0, 0, 20});
    Group g;
    g.parameters = "50";
    g.sufferWait = 0.3f;
    auto eff = Fly(caster, target->gameObject, Skill(g), {0, 0, 0});
    ASSERT_EQ(eff->_skAttackMode, AttackMode::Single);
    // The flight counts as ended at arrival, before the statuses are due, so the delayed hit must
    // not depend on the object still flying.
    UntilEnded(*eff);
    ASSERT_TRUE(eff->_isReached);
    // 50 a second: 20 away after 0.4 s, landed at the first tick from then.
    EXPECT_GE(eff->_timeEslaped, 0.4f - 1e-4f);
    // One tick of a 25-a-second list is 0.04 s, so the arrival can be noticed that much late.
    EXPECT_LT(eff->_timeEslaped, 0.4f + 0.04f + 1e-3f);
    EXPECT_EQ(SufferEffects(target), 1) << "the suffer effect at arrival";
    EXPECT_EQ(Hits(target), 0) << "the statuses wait";
    // 0.25 s is short of the 0.3 s wait, and the 0.1 s added below takes the sum to 0.35 s. The
    // first effect is then still on the unit, so the count goes to 2.
    FramesFor(0.25f);
    EXPECT_EQ(Hits(target), 0);
    FramesFor(0.1f);
    EXPECT_EQ(SufferEffects(target), 2) << "shown again with the statuses";
    EXPECT_EQ(Hits(target), 1);
    FramesFor(1);
    EXPECT_EQ(Hits(target), 1);
}

TEST_F(AttackDeliveryTest, AParabolaLandsOnTheNearestEnemyWithinRadiusOrSinksAndGoesBackTwoSecondsLater) {
    for (bool enemyThere : {true, false}) {
        SCOPED_TRACE(enemyThere);
        Fresh();
        HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
        // The landing point is at x 0, z 40. This hero is 2 to the side of it, the next one about
        // 1.1 away on the ground (0.5 across, 1 along). Both are inside the radius of 5, so
        // distance decides. At x 30 both are outside.
        HeroRef far = Hero(CardFaction::Army2, {enemyThere ? 2.f : 30.f, 0, 40});
        HeroRef near = Hero(CardFaction::Army2, {enemyThere ? 0.5f : 30.f, 0, 41});
        auto ground = eng::SceneObject::create("ground");
        // The raised ground leaves room to see the object sink: it starts and lands at y 2 and has
        // to fall to 0.5 or lower.
        ground->transform().set_position({0, 2, 40});
        Group g;
        g.ballistic = AttackBallistic::Parabola;
        g.parameters = "20,10";
        g.radius = 5;
        auto eff = Fly(caster, ground, Skill(g), {0, 2, 0});
        // (40 / 20) x 10 x 0.5: back at the start height after 2 s.
        EXPECT_FLOAT_EQ(eff->_v0, 10);
        // The height gained is 10 x t - 5 x t x t, which is 0 again at t = 2.
        EXPECT_FLOAT_EQ(eff->_halfAccelerate, 5);
        // The ground object is no unit, so the flight has no target until it looks for one on
        // landing.
        EXPECT_EQ(eff->_target, nullptr);
        for (int i = 0; i < 500 && !eff->_hasCheckedParabla; ++i) Frames(1);
        ASSERT_TRUE(eff->_hasCheckedParabla);
        EXPECT_GE(eff->_timeEslaped, 2.f);
        if (enemyThere) {
            EXPECT_EQ(eff->_target, near) << "the nearer of the two";
            EXPECT_TRUE(eff->_hasDestroy && Idle(eff));
            EXPECT_EQ(Hits(near), 1);
            EXPECT_EQ(Hits(far), 0);
            continue;
        }
        // With nobody to hit, the object goes on down. _isWillDestroy marks the start of the wait,
        // during which _hasDestroy is still false.
        for (int i = 0; i < 500 && !eff->_isWillDestroy; ++i) Frames(1);
        ASSERT_TRUE(eff->_isWillDestroy);
        EXPECT_LE(eff->gameObject->transform().position().y, 0.5f);
        EXPECT_FALSE(eff->_hasDestroy);
        // First 1.9 s and then 2.1 s in all, on both sides of the 2 s wait.
        FramesFor(1.9f);
        EXPECT_FALSE(Idle(eff)) << "it waits 2 s";
        FramesFor(0.2f);
        EXPECT_TRUE(Idle(eff));
        EXPECT_EQ(Hits(near) + Hits(far), 0) << "no hit";
    }
}

TEST_F(AttackDeliveryTest, AParabolaWithoutHorizontalSpeedEndsAtOnceWithAnError) {
    HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
    HeroRef target = Hero(CardFaction::Army2, {0, 0, 10});
    Group g;
    g.ballistic = AttackBallistic::Parabola;
    g.parameters = "0,10";
    // The radius of 50 covers the target 10 away, so a landing would show as a hit at the end of
    // the test.
    g.radius = 50;
    auto eff = Fly(caster, target->gameObject, Skill(g), {0, 0, 0});
    // No frame has run yet: the flight ended inside Init, since 10 divided by a speed of 0 gives
    // no usable flight time.
    EXPECT_TRUE(eff->_hasDestroy && Idle(eff));
    EXPECT_FALSE(log->texts(eng::LogLevel::Error).empty());
    FramesFor(3);
    EXPECT_EQ(Hits(target), 0);
}

TEST_F(AttackDeliveryTest, AStraightFlightWithoutSpeedEndsAtItsFirstTickLandingOnlyWhereItStarted) {
    struct Case {
        const char* name;
        eng::Vec3 origin;  // the caster stands at the centre, the target 10 ahead
        int hits;
    };
    // Neither flight moves. The first starts 10 short and ends without a hit. The second starts at
    // the target's own distance from the caster, which counts as arrival.
    for (const Case& c : {Case{"short of the target: it ends unanswered", {0, 0, 0}, 0},
                          Case{"already as far as the target: it lands", {0, 0, 10}, 1}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
        HeroRef target = Hero(CardFaction::Army2, {0, 0, 10});
        Group g;
        g.parameters = "0";
        g.radius = 3;
        auto eff = Fly(caster, target->gameObject, Skill(g), c.origin);
        // Longer than two ticks of 0.04 s, so the first one falls inside it.
        FramesFor(0.1f);
        EXPECT_TRUE(eff->_hasDestroy && Idle(eff)) << "off the update list, back in the pool";
        FramesFor(3);
        EXPECT_EQ(Hits(target), c.hits);
    }
}

TEST_F(AttackDeliveryTest, ALaunchEndsAtTheFirstTickWhoseTimeSumReachesTwoSeconds) {
    HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
    caster->model()->InitAttribute(AttributeType::AttackRange, 1000);
    HeroRef target = Hero(CardFaction::Army2, {0, 0, 300});
    Group g;
    g.ballistic = AttackBallistic::Launch;
    // A speed of 10 losing 5 a second is spent after 10 / 5 = 2 s. The target 300 away is far
    // beyond what 10 a second covers in that time, so the distance cannot be what ends the flight.
    g.parameters = "10,5";
    auto eff = Fly(caster, target->gameObject, Skill(g), {0, 0, 0});
    float before = 0;
    for (int i = 0; i < 500 && !eff->_hasDestroy; ++i) {
        // Taken before the frame runs, so after the loop it holds the time sum from just before
        // the ending tick.
        before = eff->_timeEslaped;
        Frames(1);
    }
    ASSERT_TRUE(eff->_hasDestroy);
    EXPECT_GE(eff->_timeEslaped, 2.f);
    EXPECT_LT(before, 2.f) << "the tick before had not spent the speed";
    EXPECT_EQ(Hits(target), 1) << "arrived where the speed ran out: the target is hit";
}

TEST_F(AttackDeliveryTest, AMeleeBlowMovesToTheTargetAndEndsInItsFirstTickAndWithoutAUnitItEndsUnanswered) {
    HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
    HeroRef target = Hero(CardFaction::Army2, {3, 0, 4});
    Group g;
    g.ballistic = AttackBallistic::Melee;
    auto eff = Fly(caster, target->gameObject, Skill(g), {0, 1, 0});
    Frames(1);
    // A frame need not contain a tick of the 25-a-second list, so a few more are allowed. The time
    // check below still shows that a single tick did it, since two would make 0.08 s.
    for (int i = 0; i < 5 && !eff->_hasDestroy; ++i) Frames(1);
    ASSERT_TRUE(eff->_hasDestroy);
    EXPECT_LE(eff->_timeEslaped, 0.05f) << "its first tick";
    EXPECT_TRUE(eff->_isReached);
    EXPECT_EQ(Hits(target), 1);

    // The ground object lies exactly where the target stands, so a search by position would have
    // found the hero. The count has to stay at the 1 of the first blow.
    auto ground = eng::SceneObject::create("ground");
    ground->transform().set_position({3, 0, 4});
    auto empty = Fly(caster, ground, Skill(g), {0, 1, 0});
    UntilEnded(*empty, 1);
    EXPECT_TRUE(empty->_hasDestroy);
    EXPECT_FALSE(empty->_isReached);
    EXPECT_EQ(Hits(target), 1);
}

TEST_F(AttackDeliveryTest, ACompletedBattleHandsEveryFlightBackAtItsNextTickWithoutAHit) {
    HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
    HeroRef target = Hero(CardFaction::Army2, {0, 0, 20});
    Group g;
    // At 10 a second the shot needs 2 s for the 20 to the target, so it is still in the air after
    // 0.2 s.
    g.parameters = "10";
    Group p = g;
    p.rule = SkillTargets::RailForwardEnemy;
    p.maxRange = 100;
    p.radius = 3;
    auto single = Fly(caster, target->gameObject, Skill(g), {0, 0, 0});
    auto puncture = Fly(caster, target->gameObject, Skill(p), {0, 0, 0});
    FramesFor(0.2f);
    ASSERT_FALSE(single->_hasDestroy || puncture->_hasDestroy);
    // The comparison includes the order: the live list keeps the order of launch.
    EXPECT_EQ(AttackEffectBase::LiveFlights(), (std::vector<std::shared_ptr<AttackEffectBase>>{single, puncture}));
    EXPECT_TRUE(single->isLive() && puncture->isLive());
    field->IsBattleCompleted = true;
    // Long enough for one tick of 0.04 s, which is where the flights notice the flag.
    FramesFor(0.05f);
    EXPECT_TRUE(single->_hasDestroy && Idle(single));
    EXPECT_TRUE(puncture->_hasDestroy && Idle(puncture));
    EXPECT_TRUE(AttackEffectBase::LiveFlights().empty()) << "parked, off the update list";
    EXPECT_FALSE(single->isLive() || puncture->isLive());
    EXPECT_FALSE(single->_isReached);
    // Well past the 2 s at which the shot would have landed.
    FramesFor(3);
    EXPECT_EQ(Hits(target), 0);
}

TEST_F(AttackDeliveryTest, AnAttackMarksItsCasterRecordWithTheAnimationParameterBeforeTheStatuses) {
    HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
    HeroRef target = Hero(CardFaction::Army2, {0, 0, 3});
    for (SkType type : {SkType::Attack, SkType::Active}) {
        SCOPED_TRACE(static_cast<int>(type));
        Group g;
        g.ballistic = AttackBallistic::Melee;
        g.type = type;
        // A kept status stays in the target's Items, where its caster record can be read
        // afterwards.
        g.kept = true;
        // Counted afresh in each round, because the 5 s status of the first round may still be
        // there in the second.
        const size_t before = target->model()->StatusManager()->Items().size();
        auto eff = Fly(caster, target->gameObject, Skill(g), {0, 0, 0}, "0;2;3");
        UntilEnded(*eff, 1);
        const auto& items = target->model()->StatusManager()->Items();
        ASSERT_EQ(items.size(), before + 1);
        const NetCasterData& record = *items.back()->status->casterData;
        EXPECT_EQ(record.bid, caster->model()->Bid);
        // Slot 0 carries the animation parameter given to Fly, unchanged, when the skill is an
        // Attack. For the Active skill the slot is absent and the pointer null.
        const std::string* marker = record.GetCustomData(0);
        if (type == SkType::Attack) {
            ASSERT_TRUE(marker);
            EXPECT_EQ(*marker, "0;2;3");
        } else {
            EXPECT_EQ(marker, nullptr);
        }
    }
}

TEST_F(AttackDeliveryTest, APooledObjectKeepsNothingOfItsEarlierFlight) {
    HeroRef blue = Hero(CardFaction::Army1, {0, 0, 0});
    HeroRef red = Hero(CardFaction::Army2, {0, 0, 30});
    blue->model()->InitAttribute(AttributeType::AttackRange, 55);
    Group parabola;
    parabola.ballistic = AttackBallistic::Parabola;
    // Five values fill all five parameter slots, so a slot left over would show in the later
    // flight, which gives one value.
    parabola.parameters = "20,10,7,6,5";
    auto eff = Fly(blue, red->gameObject, Skill(parabola), {0, 0, 0});
    EXPECT_EQ(eff->_enemyTag, "RedCamp");
    EXPECT_FLOAT_EQ(eff->_attackRange, 55);
    eff->destroyThis();
    ASSERT_TRUE(Idle(eff));

    // The same object for a puncture of the red hero, who is then dead.
    red->model()->IsDead = true;
    // The local HeroRef keeps the hero alive through this. Fly below still reads its bid and its
    // object.
    ArmyManager::Inst().ProcessArmySuicide(red);
    Group puncture;
    puncture.parameters = "5";
    puncture.rule = SkillTargets::RailForwardEnemy;
    auto again = Fly(red, blue->gameObject, Skill(puncture), {0, 0, 30});
    // With another object from the pool, the checks below would say nothing about reuse.
    ASSERT_EQ(again, eff);
    EXPECT_FLOAT_EQ(again->_ballisticParameters[0], 5);
    for (int k = 1; k < 5; ++k) EXPECT_FLOAT_EQ(again->_ballisticParameters[k], 0) << k;
    // The earlier flight left 55 here, so the dead caster's flight has to set the default itself.
    EXPECT_FLOAT_EQ(again->_attackRange, AttackEffectBase::kDefaultAttackRange);
    EXPECT_EQ(again->_enemyTag, "BlueCamp") << "a dead caster's side is still its corps'";
    EXPECT_EQ(again->_ballisticType, AttackBallistic::StraightLine);
    EXPECT_FALSE(again->_hasCheckedParabla || again->_isReached || again->_hasDestroy);
}

TEST_F(AttackDeliveryTest, ADestroyedCasterObjectLeavesItsLastKnownPosition) {
    HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
    HeroRef target = Hero(CardFaction::Army2, {0, 0, 10});
    // A separate object takes the caster's place for the position, so it can be destroyed while
    // the hero with that bid lives on.
    auto stand = eng::SceneObject::create("stand");
    Group g;
    g.parameters = "50";
    auto eff = BattleEffectWithCtrlPool::GetInstance().GetEffect("");
    eff->Init(caster->model()->Bid, &stand->transform(), target->gameObject, {0, 0, 0}, Skill(g), "", 0);
    // At 50 a second, 0.05 s covers at most 2.5 of the 10, so the object goes while the flight is
    // under way.
    FramesFor(0.05f);
    eng::destroy_now(*stand);
    UntilEnded(*eff);
    EXPECT_TRUE(eff->_isReached);
    EXPECT_EQ(Hits(target), 1);
}

TEST_F(AttackDeliveryTest, AClearedBattleEndsItsFlightsAndTheNextBattlesFlightsTickAfterItsUnitsAsInTheFirst) {
    using Hub = ZRHotUpdateManager<AttackEffectBase>;
    eng::rt::register_class<AttackDeliveryProbe>();
    HeroRef caster = Hero(CardFaction::Army1, {0, 0, 0});
    HeroRef target = Hero(CardFaction::Army2, {0, 0, 20});
    // The first battle: a slow shot still under way when its battle is cleared.
    Group slow;
    slow.parameters = "10";
    auto shot = Fly(caster, target->gameObject, Skill(slow), {0, 0, 0});
    FramesFor(0.5f);
    ASSERT_FALSE(shot->_hasDestroy);
    // This reference turns false once the object is destroyed, which is checked after one more
    // frame below.
    eng::Ref<eng::SceneObject> shotGo = shot->gameObject;
    BattleEffectWithCtrlPool::Clear();
    EXPECT_TRUE(shot->_hasDestroy);
    EXPECT_FALSE(shot->_isReached);
    EXPECT_EQ(Hub::existingDispatcher(), nullptr) << "the list starts afresh";
    EXPECT_EQ(Hub::updateTick().PopDelta(), 0) << "no time carried to the next battle";
    Frames(1);
    EXPECT_FALSE(shotGo) << "destroyed with its pool";
    // Longer than the 1.5 s the shot had left of its 2 s.
    FramesFor(3);
    EXPECT_EQ(Hits(target), 0) << "it never lands, not even in the next battle";

    // The next battle: its units are made before its first flight, and read
    // the hits in their update as they did in the first battle of the process,
    // where the list was made after them: a blow lands after their update.
    auto probeGo = eng::SceneObject::create("unit");
    auto probe = HotGameObjectExt::AddHotComponent<AttackDeliveryProbe>(*probeGo);
    probe->read = [this, target] { return Hits(target); };
    Frames(2);
    Group melee;
    melee.ballistic = AttackBallistic::Melee;
    auto blow = Fly(caster, target->gameObject, Skill(melee), {0, 0, 0});
    // Stops in the very frame of the hit, so the probe's last entry belongs to that frame. It is 0
    // if the unit updated before the blow and would be 1 the other way round.
    for (int i = 0; i < 10 && Hits(target) == 0; ++i) Frames(1);
    ASSERT_EQ(Hits(target), 1);
    ASSERT_FALSE(probe->seen.empty());
    EXPECT_EQ(probe->seen.back(), 0) << "in the frame of the hit the unit updated first";
    Frames(1);
    EXPECT_EQ(probe->seen.back(), 1);
}

}  // namespace
