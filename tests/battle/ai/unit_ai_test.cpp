// The hero and soldier AIs on the test bed, following a scripted corps AI:
// lifecycle and gates, hero transitions and rejoin, the infantry hero's
// target choice, the archers' aims (scripted draws), the soldiers' step-up,
// formation, counter-attack and attack range, and the defeat switch.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/CorpBaseAI.h"
#include "battle/ai/HeroBaseAI.h"
#include "battle/ai/PawnBaseAI.h"
#include "battle/core/BFUtils.h"
#include "battle/units/Phalanx.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "engine/random.h"
#include "tests/support/battle_testbed.h"
#include "tests/support/skill_rows.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace {

using namespace BattleLogic;
using A = AttributeType;
using eng::Vec3;

// The corps AI's state as the unit AIs read it, set by the test.
class ScriptedCorpsAI : public CorpBaseAI {
public:
    // These are plain flags with no state machine behind them. Nothing makes them exclusive, so a
    // test can leave them all off or combine them freely.
    bool isOnPushForward() const override { return push; }
    bool isOnIdle() const override { return idle; }
    bool isOnMove() const override { return move; }
    bool isOnAttack() const override { return attack; }
    bool isOnDefeat() const override { return defeat; }
    void Set(bool i, bool m, bool p, bool a, bool d) {
        idle = i, move = m, push = p, attack = a, defeat = d;
    }
    bool idle = false, move = false, push = false, attack = false, defeat = false;
};

// Each test builds one or two corps with Make, places the units by hand and ticks a single unit
// AI. The corps AI is a script the test holds on to, so a transition can be traced to one changed
// flag, position or model value.
class UnitAITest : public testing_support::BattleTestbed {
protected:
    struct Side {
        MiniCorps c;
        std::shared_ptr<ScriptedCorpsAI> ai;
        // The current AI is looked up on each call, and the reference cast throws if it has
        // another type. A reference kept across an AI replacement does not follow it, so fetch it
        // again or hold the shared pointer.
        HeroBaseAI& hero() const { return dynamic_cast<HeroBaseAI&>(*c.hero->AI()); }
        PawnBaseAI& pawn(size_t k) const { return dynamic_cast<PawnBaseAI&>(*c.pawns.at(k)->AI()); }
    };

    void SetUp() override {
        BattleTestbed::SetUp();
        Prefab(Phalanx::kTemplate, "Phalanx");
        Fighting();
    }
    void TearDown() override {
        // This switch is static and one test turns it off. Restoring it here also covers a test
        // that an assertion ended early.
        BattleTestDialog::EnableHeroAI = true;
        BattleTestbed::TearDown();
    }

    // cardId 1001 leads infantry, 1002 archers.
    Side Make(CardFaction faction, int soldiers, Vec3 at, int cardId = 1001, int cell = 1) {
        Side s;
        s.c = Corps(faction, soldiers, cell, at, cardId);
        // The side and the corps share this object, so flags the test sets later through ai are
        // seen by the unit AIs on their next tick.
        s.ai = std::make_shared<ScriptedCorpsAI>();
        s.c.corps->AI = s.ai;
        // The formation stands where the hero does.
        if (s.c.model().Phalanx) s.c.model().Phalanx->transform->set_position(at);
        for (auto* u : Units(s.c)) {
            // The distances in the tests build on this 5: with a body radius of 1 added, the
            // attack reach is 6.
            u->model()->InitAttribute(A::AttackRange, 5);
            // The aim methods do nothing for a unit that is not attack-ready, so every unit starts
            // out ready.
            u->model()->IsAttackReady = true;
        }
        return s;
    }
    static std::vector<ArmyServiceLocator*> Units(const MiniCorps& c) {
        // The hero comes first, then the soldiers. The pointers do not own the units, so the list
        // must not outlive the corps.
        std::vector<ArmyServiceLocator*> units{c.hero.get()};
        for (const auto& p : c.pawns) units.push_back(p.get());
        return units;
    }
    static void Place(ArmyServiceLocator& u, Vec3 at) {
        // The movement keeps a position of its own beside the transform's. Both are set, or code
        // reading one would disagree with code reading the other.
        u.movement()->position = at;
        u.transform->set_position(at);
    }
    // Sets the flag and nothing else: the unit stays in the target lists a test has filled, which
    // the tests on dead targets rely on.
    static void Kill(ArmyServiceLocator& u) { u.model()->IsDead = true; }
    void Tick(ArmyBaseAI& ai) { ai.OnUpdate(dt()); }
};

// ------------------------------------------------------------------ lifecycle

TEST_F(UnitAITest, MadeStoppedStartedInIdleAndGated) {
    auto s = Make(CardFaction::Army1, 2, {0, 0, -100});
    EXPECT_EQ(s.c.hero->AI()->GetClass().full_name, "BattleLogic.HeroAI_Infantry");
    EXPECT_EQ(s.c.pawns[0]->AI()->GetClass().full_name, "BattleLogic.PawnAI_Infantry");
    HeroBaseAI& hero = s.hero();
    // A new AI has entered no state and is suspended, so it does nothing until StartAI.
    EXPECT_EQ(hero.State(), -1);
    EXPECT_TRUE(hero.isSuspend());
    // Cleared beforehand, so that the true value checked below can only come from the start.
    s.c.hero->movement()->isFreeze = false;
    hero.StartAI();
    EXPECT_EQ(hero.State(), HeroBaseAI::StIdle);
    EXPECT_FALSE(hero.isSuspend());
    EXPECT_TRUE(s.c.hero->movement()->isFreeze) << "Idle's entry froze the movement";
    EXPECT_EQ(s.c.hero->controller()->GetAction(), AnimAction::Idle);

    // Suspended, stopped or with the hero switch off: no tick.
    s.ai->push = true;
    // The push flag would take Idle to Move in one tick, so staying in Idle proves that the gate
    // held. Each round begins with StartAI, which lifts the suspension or stop left by the round
    // before.
    for (int gate = 0; gate < 3; ++gate) {
        hero.StartAI();
        if (gate == 0) hero.Suspend();
        if (gate == 1) hero.Stop();
        if (gate == 2) BattleTestDialog::EnableHeroAI = false;
        Tick(hero);
        EXPECT_EQ(hero.State(), HeroBaseAI::StIdle) << gate;
        BattleTestDialog::EnableHeroAI = true;
    }
    hero.Resume();
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StMove);
    // Stop keeps the state; a start from a state other than Idle re-enters Idle.
    hero.Stop();
    EXPECT_EQ(hero.State(), HeroBaseAI::StMove);
    hero.StartAI();
    EXPECT_EQ(hero.State(), HeroBaseAI::StIdle);
    EXPECT_EQ(hero.sm().PreviousState(), HeroBaseAI::StMove);
    // From Idle a start changes nothing.
    hero.StartAI();
    // A re-entry of Idle would have made the previous state Idle; it is still Move, so the second
    // start ran no transition.
    EXPECT_EQ(hero.sm().PreviousState(), HeroBaseAI::StMove);
}

// ------------------------------------------------------------------ hero

TEST_F(UnitAITest, HeroInIdleFollowsAPushAndTargetsInSight) {
    auto s = Make(CardFaction::Army1, 2, {0, 0, -100});
    auto enemy = Make(CardFaction::Army2, 2, {20, 0, 100});
    HeroBaseAI& hero = s.hero();
    ArmyBaseModel& m = *s.c.hero->model();
    hero.StartAI();
    // Push: the corps' goal becomes the lock and the move target.
    s.ai->push = true;
    s.c.model().SetTargetPosition({5, 0, 50});
    // This tick stores the goal and changes state. The order to walk is given by Move's own tick,
    // which first runs on the next call.
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StMove);
    EXPECT_EQ(m.LockTargetPosition, (Vec3{5, 0, 50}));
    EXPECT_EQ(m.MoveTarget, (Vec3{5, 0, 50}));
    EXPECT_TRUE(m.IsLockTarget);
    // On the next tick the hero walks there.
    Tick(hero);
    EXPECT_EQ(s.c.hero->movement()->moveTargetPos, (Vec3{5, 0, 50}));

    // Idle corps with a target in sight: the first target's position.
    hero.StartAI();
    s.ai->push = false;
    s.c.model().SetCorpTarget(enemy.c.corps, false);
    // The second soldier is listed first, so the expected {7, 0, 70} identifies the first entry of
    // the target list and not the first soldier of the corps.
    s.c.model().SetTargetsForHero({enemy.c.pawns[1], enemy.c.pawns[0]});
    Place(*enemy.c.pawns[1], {7, 0, 70});
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StMove);
    EXPECT_EQ(m.MoveTarget, (Vec3{7, 0, 70}));
    // Neither: the hero stays in Idle.
    hero.StartAI();
    s.c.model().SetTargetsForHero({});
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StIdle);
}

TEST_F(UnitAITest, HeroRejoinsAboveTenWhileTheFormationHolds) {
    auto s = Make(CardFaction::Army1, 2, {0, 0, -100});
    HeroBaseAI& hero = s.hero();
    CorpsModel& cm = s.c.model();
    ASSERT_NE(cm.Phalanx, nullptr);
    cm.Phalanx->transform->set_position({0, 0, -100});
    struct Case {
        float distance;
        bool phalanx;
        int alive;
        int state;
    };
    // The hero is offset on x from a formation at {0, 0, -100}, so the offset is the distance. At
    // exactly 10 it stays in Move and at 10.01 it rejoins. At 30 it still stays in Move if the
    // formation is gone or no soldier is alive.
    for (const Case c : {Case{10, true, 2, HeroBaseAI::StMove}, Case{10.01f, true, 2, HeroBaseAI::StRejoin},
                         Case{30, false, 2, HeroBaseAI::StMove}, Case{30, true, 0, HeroBaseAI::StMove}}) {
        cm.IsPhalanxExist = c.phalanx;
        cm.AlivePawnCount = c.alive;
        Place(*s.c.hero, {c.distance, 0, -100});
        hero.StartAI();
        s.ai->move = true;
        Tick(hero);  // Idle -> Move
        // The flag is needed just to get from Idle to Move. With all flags off, the second tick is
        // left with the rejoin rule.
        s.ai->move = false;
        Tick(hero);
        EXPECT_EQ(hero.State(), c.state) << c.distance << c.phalanx << c.alive;
    }
    // The wait tick never fires: Rejoin lasts while the hero is far, walking to the formation.
    cm.IsPhalanxExist = true;
    cm.AlivePawnCount = 2;
    // The last case left the hero in Move at distance 30, so restoring the formation and the
    // soldier count is enough to trigger the rejoin.
    Tick(hero);
    ASSERT_EQ(hero.State(), HeroBaseAI::StRejoin);
    for (int i = 0; i < 100; ++i) Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StRejoin);
    // The order is to follow the formation's transform, not a copied point, so the hero keeps
    // heading for it if the formation moves.
    EXPECT_EQ(s.c.hero->movement()->moveTarget.get(), cm.Phalanx->transform.get());
    // Only the AI is ticked here, so the hero gets closer just when the test places it. At 9 it is
    // within the limit of 10 and the rejoin ends.
    Place(*s.c.hero, {9, 0, -100});
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StIdle);
}

TEST_F(UnitAITest, AHeroThatCannotMovePlaysIdleAndGetsNoMoveOrder) {
    auto s = Make(CardFaction::Army1, 2, {0, 0, -100});
    HeroBaseAI& hero = s.hero();
    ArmyBaseModel& m = *s.c.hero->model();
    hero.StartAI();
    s.ai->move = true;
    s.c.model().SetTargetPosition({0, 0, 50});
    Tick(hero);
    ASSERT_EQ(hero.State(), HeroBaseAI::StMove);
    // A non-zero value of this attribute is what keeps the hero from moving; setting it back to 0
    // below lets the same state give the order.
    m.InitAttribute(A::IsDizziness, 1);
    // Move is played first, so that the Idle action checked below must have been set by the tick.
    s.c.hero->controller()->SetAction(AnimAction::Move, 1, true);
    Tick(hero);
    // The tick that entered Move gave no order yet, so the target still holds its "none" value
    // unless this tick wrote one.
    EXPECT_EQ(s.c.hero->movement()->moveTargetPos, ZRPathFindMoveCtrl::kNoTarget) << "no move order";
    EXPECT_EQ(s.c.hero->controller()->GetAction(), AnimAction::Idle);
    EXPECT_EQ(hero.State(), HeroBaseAI::StMove) << "the other tests still run";
    m.InitAttribute(A::IsDizziness, 0);
    Tick(hero);
    EXPECT_EQ(s.c.hero->movement()->moveTargetPos, (Vec3{0, 0, 50}));
}

TEST_F(UnitAITest, InfantryHeroTargetChoice) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0});
    // Four soldiers are needed: three serve as ordinary targets at chosen distances, and the
    // fourth plays the extra hero.
    auto enemy = Make(CardFaction::Army2, 4, {0, 0, 100});
    // A hero among the targets that is not the target corps' own (the bed
    // gives one corps per side its ids, so a unit stands in as one).
    const auto& otherHero = enemy.c.pawns[3];
    otherHero->model()->CardType = CardType::Hero;
    HeroBaseAI& hero = s.hero();
    ArmyBaseModel& m = *s.c.hero->model();
    s.c.model().SetCorpTarget(enemy.c.corps, false);
    // A living enemy hero is taken, whatever is nearer; the move target stays.
    m.MoveTarget = {1, 2, 3};
    Place(*enemy.c.pawns[0], {0, 0, 5});
    s.c.model().SetTargetsForHero({enemy.c.pawns[0]});
    hero.SearchTargetOnChangeTargetCorp();
    EXPECT_EQ(m.AttackTarget, enemy.c.hero);
    EXPECT_EQ(m.MoveTarget, (Vec3{1, 2, 3}));

    // Enemy hero dead: a living hero after the first entry wins even when a soldier is nearer.
    Kill(*enemy.c.hero);
    Place(*enemy.c.pawns[0], {0, 0, 40});
    Place(*enemy.c.pawns[1], {0, 0, 10});
    Place(*otherHero, {0, 0, 60});
    s.c.model().SetTargetsForHero({enemy.c.pawns[0], enemy.c.pawns[1], otherHero, enemy.c.pawns[2]});
    hero.SearchTargetOnChangeTargetCorp();
    EXPECT_EQ(m.AttackTarget, otherHero);
    EXPECT_EQ(m.MoveTarget, (Vec3{0, 0, 60}));

    // Equal distances: the earlier entry.
    Place(*enemy.c.pawns[1], {20, 0, 0});
    Place(*enemy.c.pawns[2], {-20, 0, 0});
    // The first entry is at 40 and the other two are both at 20. The second replaces the first,
    // but the third is not strictly nearer, so the second stays.
    s.c.model().SetTargetsForHero({enemy.c.pawns[0], enemy.c.pawns[1], enemy.c.pawns[2]});
    hero.SearchTargetOnChangeTargetCorp();
    EXPECT_EQ(m.AttackTarget, enemy.c.pawns[1]);

    // The first entry needs no life: a dead first entry nearer than the rest stays the candidate.
    Kill(*enemy.c.pawns[0]);
    Place(*enemy.c.pawns[0], {0, 0, 1});
    // The search takes the first entry as its starting candidate without looking at its life, and
    // neither living soldier at 20 beats its distance of 1. The list was set before the kill and
    // still contains it.
    hero.SearchTargetOnChangeTargetCorp();
    EXPECT_EQ(m.MoveTarget, (Vec3{0, 0, 1}));
}

TEST_F(UnitAITest, InfantryHeroClosesInAttacksAndFallsBackToMove) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0});
    auto enemy = Make(CardFaction::Army2, 1, {0, 0, 100});
    HeroBaseAI& hero = s.hero();
    s.c.model().SetCorpTarget(enemy.c.corps, false);
    s.c.model().SetTargetsForHero({enemy.c.hero});
    hero.StartAI();
    s.ai->attack = true;
    Tick(hero);  // in sight: Idle -> Move
    ASSERT_EQ(hero.State(), HeroBaseAI::StMove);
    // Choosing a target and testing the reach happen in the same tick of Move. At a distance of
    // 100 the target is stored, but the state stays.
    Tick(hero);  // targets the hero, too far to attack
    EXPECT_EQ(s.c.hero->model()->AttackTarget, enemy.c.hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StMove);
    // Reach = AttackRange 5 + body radius 1, strictly nearer.
    Place(*enemy.c.hero, {0, 0, 6});
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StMove);
    // The reach is 5 + 1 = 6 and the test is strict: at 6 the hero keeps moving, at 5.9 it
    // attacks.
    Place(*enemy.c.hero, {0, 0, 5.9f});
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StAttack);
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StAttack);
    // At 6.5 the target is out of reach, so Attack hands back to Move and not to Idle, the target
    // list still being filled. The empty list below is what sends Move on to Idle.
    Place(*enemy.c.hero, {0, 0, 6.5f});
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StMove);
    // No targets while the corps attacks: Move -> Idle.
    s.c.model().SetTargetsForHero({});
    Tick(hero);
    EXPECT_EQ(hero.State(), HeroBaseAI::StIdle);
}

TEST_F(UnitAITest, ArcherHeroAim) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0}, 1002);
    auto enemy = Make(CardFaction::Army2, 2, {0, 0, 100});
    ASSERT_EQ(s.c.hero->AI()->GetClass().full_name, "BattleLogic.HeroAI_Archer");
    HeroBaseAI& hero = s.hero();
    ArmyBaseModel& m = *s.c.hero->model();
    s.c.model().SetCorpTarget(enemy.c.corps, false);
    // Enemy hero alive: aimed at within 5 or 6 on x and z, y 0; both ends reachable.
    struct Case {
        Vec3 at;
        float r;
    };
    // The spread depends on the squared distance. From the origin, {10, 0, 30} gives 100 + 900 =
    // 1000 and a spread of 5, while a z of 30.1 gives about 1006 and a spread of 6.
    for (const Case c : {Case{{10, 0, 30}, 5}, Case{{10, 0, 30.1f}, 6}}) {
        Place(*enemy.c.hero, c.at);
        const float d2 = BFUtils::DistanceSq(enemy.c.hero->position(), s.c.hero->position());
        // Scripted draws far outside the range come out as its ends, so these two values yield -r
        // on x and +r on z. The first case aims at {5, 0, 35}.
        eng::Random::script_floats({-1000, 1000});
        hero.SearchRndCoordNearTarget();
        EXPECT_EQ(m.AttackTarget, enemy.c.hero);
        EXPECT_EQ(m.TargetCoordinate, (Vec3{c.at.x - c.r, 0, c.at.z + c.r})) << d2;
    }
    // Enemy hero dead: k in [0, count-2], so with two soldiers always the first.
    Kill(*enemy.c.hero);
    Place(*enemy.c.pawns[0], {10, 0, 10});
    // The scripted 1 lies above the largest index for two soldiers, 0, and is drawn as 0. A draw
    // over both soldiers would have picked the second one.
    eng::Random::script_ints({1});
    eng::Random::script_floats({0, 0});
    hero.SearchRndCoordNearTarget();
    EXPECT_EQ(m.AttackTarget, enemy.c.pawns[0]);
    EXPECT_EQ(m.TargetCoordinate.y, 0);
    // Nothing is left over, so the aim made exactly one integer draw and two float draws.
    EXPECT_EQ(eng::Random::scripted_left(), 0);
    // Not attack-ready: nothing.
    m.IsAttackReady = false;
    // The earlier aim is kept for comparison, because each of the three refusals below must leave
    // it as it was.
    const Vec3 before = m.TargetCoordinate;
    hero.SearchRndCoordNearTarget();
    EXPECT_EQ(m.TargetCoordinate, before);
    // No soldiers left: the warning, nothing changed.
    m.IsAttackReady = true;
    // The enemy hero is still dead, so the search goes to the soldiers and finds an empty list
    // there.
    enemy.c.model().pawns.clear();
    hero.SearchRndCoordNearTarget();
    EXPECT_EQ(m.TargetCoordinate, before);
    EXPECT_EQ(m.AttackTarget, enemy.c.pawns[0]);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "WARNING，没有小兵"), 1);
    // No target corps: no aim (and nothing dereferenced).
    s.c.model().SetCorpTarget(nullptr, false);
    hero.SearchRndCoordNearTarget();
    EXPECT_EQ(m.TargetCoordinate, before);
}

// ------------------------------------------------------------------ soldiers

TEST_F(UnitAITest, SoldierAimPicksAnyUnitOfTheEnemyCorpsDeadHeroIncluded) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0}, 1002);
    auto enemy = Make(CardFaction::Army2, 2, {0, 0, 100});
    ASSERT_EQ(s.c.pawns[0]->AI()->GetClass().full_name, "BattleLogic.PawnAI_Archer");
    PawnBaseAI& pawn = s.pawn(0);
    ArmyBaseModel& m = *s.c.pawns[0]->model();
    s.c.model().SetCorpTarget(enemy.c.corps, false);
    // The hero stays in the draw although dead, unlike in the hero archer's aim, which turns to
    // the soldiers once the enemy hero has died.
    Kill(*enemy.c.hero);
    Place(*s.c.pawns[0], {0, 0, 0});
    Place(*enemy.c.hero, {0, 0, 20});
    Place(*enemy.c.pawns[0], {30, 0, 0});
    Place(*enemy.c.pawns[1], {-40, 0, 0});
    struct Case {
        int k;
        Vec3 low;
    };
    // Index 0 is the enemy hero and 1 and 2 are its soldiers; 9 is brought down to the last index,
    // 2. Squared distances of 400 and 900 give a spread of 5, and 1600 gives 6. With both draws at
    // the low end, the soldier at x -40 is aimed at as {-46, 0, -6}.
    for (const Case c : {Case{0, {-5, 0, 15}}, Case{1, {25, 0, -5}}, Case{2, {-46, 0, -6}}, Case{9, {-46, 0, -6}}}) {
        eng::Random::script_ints({c.k});
        eng::Random::script_floats({-1000, -1000});
        pawn.SearchRndCoordNearTarget();
        EXPECT_EQ(m.TargetCoordinate, c.low) << c.k;
    }
    EXPECT_EQ(m.AttackTarget, nullptr) << "the aim leaves the attack target";
}

TEST_F(UnitAITest, ArcherSoldierCounterAttacksWithinItsSkillsRing) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0}, 1002);
    auto enemy = Make(CardFaction::Army2, 1, {0, 0, 100});
    ArmyBaseModel& m = *s.c.pawns[0]->model();
    // Builds an attack skill from a stock row with just the two range cells replaced, so a test
    // can choose the inner and outer limits.
    auto ring = [](float minRange, float maxRange) {
        auto info = std::make_shared<SkillInfo>();
        info->skBase = std::make_shared<const SkillBase>(
            testing_support::MakeRow(hero_db::WithCells(
                skill_rows::Passive(),
                {{"min_range", std::to_string(minRange)}, {"max_range", std::to_string(maxRange)}})),
            SkType::Attack);
        return info;
    };
    PawnBaseAI& pawn = s.pawn(0);
    const Vec3 point = s.c.pawns[0]->controller()->PhalanxTransform->position();
    // The soldier stands on its formation point, so it counts as being in formation, and an offset
    // from the point is also the distance between the two units.
    Place(*s.c.pawns[0], point);
    EXPECT_FALSE(pawn.IsNeedCounterAttack()) << "no attacker";
    m.CounterAttackTarget = enemy.c.pawns[0];
    EXPECT_FALSE(pawn.IsNeedCounterAttack()) << "no counter-attack skill";
    // M^2 < D <= R^2 on the ground, both body radii (1 each) added; MinRange 0 makes M 0.
    struct Case {
        float minRange, maxRange, distance;
        bool in;
    };
    // With 5 and 10 the ring runs from 5 + 2 = 7, excluded, to 10 + 2 = 12, included. With a
    // minimum of 0 the inner limit is 0 and not 2, so an attacker at 0.01 counts and one at
    // exactly 0 does not.
    for (const Case c : {Case{5, 10, 7, false}, Case{5, 10, 7.01f, true}, Case{5, 10, 12, true},
                         Case{5, 10, 12.01f, false}, Case{0, 10, 0, false}, Case{0, 10, 0.01f, true}}) {
        m.CounterAttackSkill = ring(c.minRange, c.maxRange);
        Place(*enemy.c.pawns[0], point + Vec3{c.distance, 0, 0});
        EXPECT_EQ(pawn.IsNeedCounterAttack(), c.in) << c.minRange << " " << c.distance;
    }
    // Idle -> CounterAttack: the attacker becomes the target; out of attack reach, back to Idle,
    // whose entry forgets the attacker.
    m.CounterAttackSkill = ring(0, 10);
    // A distance of 8 lies inside the ring, which ends at 12, but beyond the attack reach of 6.
    // The soldier therefore reacts to the attacker and then drops it.
    Place(*enemy.c.pawns[0], point + Vec3{8, 0, 0});
    s.c.model().IsPhalanxExist = true;
    pawn.StartAI();
    // Set after StartAI, because entering Idle clears the attacker.
    m.CounterAttackTarget = enemy.c.pawns[0];
    Tick(pawn);
    EXPECT_EQ(pawn.State(), PawnBaseAI::StCounterAttack);
    Tick(pawn);
    EXPECT_EQ(m.AttackTarget, enemy.c.pawns[0]);
    EXPECT_EQ(pawn.State(), PawnBaseAI::StIdle);
    EXPECT_EQ(m.CounterAttackTarget, nullptr);
    // Within attack reach (5 + 1): CounterAttack -> Attack.
    m.CounterAttackTarget = enemy.c.pawns[0];
    Place(*enemy.c.pawns[0], point + Vec3{5.5f, 0, 0});
    // The first tick goes from Idle to CounterAttack. The second takes the attacker as target,
    // finds 5.5 within the reach of 6 and goes on to Attack.
    Tick(pawn);
    Tick(pawn);
    EXPECT_EQ(pawn.State(), PawnBaseAI::StAttack);
}

TEST_F(UnitAITest, StepUpTakesOneFreePointAheadPerCall) {
    auto s = Make(CardFaction::Army1, 3, {0, 0, 0});
    auto ctrl = [&](size_t k) { return s.c.pawns[k]->controller(); };
    // The points are remembered up front, because stepping up changes the controllers' own
    // pointers. LastPhalanxPoint links each point to the one ahead, here p2 to p1 to p0.
    PhalanxPoint* p0 = ctrl(0)->PhalanxPoint;
    PhalanxPoint* p1 = ctrl(1)->PhalanxPoint;
    PhalanxPoint* p2 = ctrl(2)->PhalanxPoint;
    ASSERT_NE(p0, nullptr);
    ASSERT_EQ(ctrl(2)->PhalanxPoint->LastPhalanxPoint, p1);
    ASSERT_EQ(p1->LastPhalanxPoint, p0);
    // Held by living comrades: nothing.
    s.pawn(2).IsOutPhalanx();
    EXPECT_EQ(ctrl(2)->PhalanxPoint, p2);
    EXPECT_EQ(p1->Model.lock(), s.c.pawns[1]->modelRef());
    Kill(*s.c.pawns[0]);
    Kill(*s.c.pawns[1]);
    // Both points ahead are now free, yet one call advances by one point, to p1; reaching p0 takes
    // a second call.
    s.pawn(2).IsOutPhalanx();
    EXPECT_EQ(ctrl(2)->PhalanxPoint, p1);
    // A step-up has to change three things together: the controller's point, its transform and the
    // point's own holder. Otherwise the soldier would walk to one place while occupying another.
    EXPECT_EQ(ctrl(2)->PhalanxTransform, p1->Transform);
    EXPECT_EQ(p1->Model.lock(), s.c.pawns[2]->modelRef());
    s.pawn(2).IsOutPhalanx();
    EXPECT_EQ(ctrl(2)->PhalanxPoint, p0);
    EXPECT_TRUE(p1->Model.expired()) << "its old point is free for the one behind";
}

TEST_F(UnitAITest, OutOfFormationAboveOne) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0});
    // A reference to the live transform, so moving it moves the place the soldier is measured
    // against.
    auto& point = *s.c.pawns[0]->controller()->PhalanxTransform;
    point.set_position({3, 0, 3});
    // Distances are taken from the point at x 3: exactly 1 still counts as in formation, 1.01 does
    // not.
    for (const auto& [dx, out] : std::vector<std::pair<float, bool>>{{0, false}, {1, false}, {1.01f, true}}) {
        Place(*s.c.pawns[0], {3 + dx, 0, 3});
        EXPECT_EQ(s.pawn(0).IsOutPhalanx(), out) << dx;
    }
    // Rejoin turns to the point and follows it; back within 1, Idle.
    s.c.model().IsPhalanxExist = true;
    PawnBaseAI& pawn = s.pawn(0);
    pawn.StartAI();
    Place(*s.c.pawns[0], {8, 0, 3});
    Tick(pawn);
    EXPECT_EQ(pawn.State(), PawnBaseAI::StRejoin);
    Tick(pawn);
    EXPECT_EQ(s.c.pawns[0]->movement()->moveTarget.get(), &point);
    // The soldier is at x 8 and its point at x 3, so facing the point means a heading of -1 on x.
    EXPECT_NEAR(s.c.pawns[0]->movement()->heading.x, -1, 1e-5);
    // Half a unit from the point is within the limit of 1, so the rejoin ends.
    Place(*s.c.pawns[0], {3.5f, 0, 3});
    Tick(pawn);
    EXPECT_EQ(pawn.State(), PawnBaseAI::StIdle);
}

TEST_F(UnitAITest, ArcherSoldierNeverMoves) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0}, 1002);
    auto enemy = Make(CardFaction::Army2, 1, {0, 0, 100});
    s.c.model().SetCorpTarget(enemy.c.corps, false);
    s.c.model().SetTargetsForPawn({enemy.c.pawns[0]});
    s.c.model().IsPhalanxExist = true;
    PawnBaseAI& pawn = s.pawn(0);
    pawn.StartAI();
    std::vector<int> seen;
    // The sixteen masks cover each combination of the four flags. Defeat stays off, because it
    // would replace the AI under test.
    for (int mask = 0; mask < 16; ++mask) {
        s.ai->Set(mask & 1, mask & 2, mask & 4, mask & 8, false);
        // For masks 0, 3, 6, 9, 12 and 15 the soldier is put well away from its point to provoke a
        // rejoin; for the others it stands on the point.
        Place(*s.c.pawns[0], mask % 3 == 0 ? Vec3{20, 0, 0} : s.c.pawns[0]->controller()->PhalanxTransform->position());
        // A tick makes at most one change of state, so three ticks let a chain of transitions show
        // up in the record.
        for (int i = 0; i < 3; ++i) {
            Tick(pawn);
            seen.push_back(pawn.State());
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), PawnBaseAI::StMove), 0);
    // These two counts show that the soldier did change state during the run; one stuck in Idle
    // would pass the Move check for nothing.
    EXPECT_GT(std::count(seen.begin(), seen.end(), PawnBaseAI::StAttack), 0);
    EXPECT_GT(std::count(seen.begin(), seen.end(), PawnBaseAI::StRejoin), 0);
}

TEST_F(UnitAITest, InfantrySoldierLeavesAttackWhenItsTargetLeavesTheStrictRange) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0});
    auto enemy = Make(CardFaction::Army2, 1, {0, 0, 100});
    PawnBaseAI& pawn = s.pawn(0);
    // Without a formation the soldier is not pulled back to its point, so the corps' attack lets
    // it go after targets itself.
    s.c.model().IsPhalanxExist = false;
    s.c.model().SetTargetsForPawn({enemy.c.pawns[0]});
    Place(*s.c.pawns[0], {0, 0, 0});
    // The reach is 5 + 1 = 6, so 5.9 is just inside and the soldier can attack on its first tick
    // in Move.
    Place(*enemy.c.pawns[0], {0, 0, 5.9f});
    pawn.StartAI();
    s.ai->attack = true;
    Tick(pawn);  // no formation and targets in sight: Idle -> Move
    ASSERT_EQ(pawn.State(), PawnBaseAI::StMove);
    Tick(pawn);  // the nearest target, within reach
    EXPECT_EQ(s.c.pawns[0]->model()->AttackTarget, enemy.c.pawns[0]);
    EXPECT_EQ(pawn.State(), PawnBaseAI::StAttack);
    Place(*enemy.c.pawns[0], {0, 0, 6});  // exactly the reach: out
    Tick(pawn);
    EXPECT_EQ(pawn.State(), PawnBaseAI::StMove);
}

TEST_F(UnitAITest, TheDefeatSwitch) {
    auto s = Make(CardFaction::Army1, 2, {0, 0, 0});
    auto enemy = Make(CardFaction::Army2, 1, {0, 0, 100});
    // Read by the roaming checks at the end, where 0.7 of this radius bounds the points drawn.
    s.c.model().InitAttribute(A::MoveAreaRadius, 1000);
    s.c.model().IsPhalanxExist = false;
    // From Idle: the replacement starts in Idle; the old machine runs nothing more.
    auto first = std::dynamic_pointer_cast<PawnBaseAI>(s.c.pawns[0]->AIRef());
    first->StartAI();
    s.ai->defeat = true;
    Tick(*first);
    auto* irregular = dynamic_cast<PawnBaseAI*>(s.c.pawns[0]->AI());
    ASSERT_NE(irregular, first.get());
    EXPECT_EQ(s.c.pawns[0]->AI()->GetClass().full_name, "BattleLogic.PawnAI_Irregularly");
    EXPECT_EQ(irregular->State(), PawnBaseAI::StIdle);
    EXPECT_FALSE(irregular->isSuspend());
    EXPECT_TRUE(first->isSuspend());
    EXPECT_EQ(first->State(), PawnBaseAI::StIdle);
    // No state preceded its one entry of Idle and none has followed, so the switch made no
    // transition on the old machine.
    EXPECT_EQ(first->sm().PreviousState(), -1);
    EXPECT_EQ(s.c.pawns[0]->model()->AIType, ArmyAIType::Irregularly);

    // From Move: after the new AI has started, the old machine's exit and Idle entry run once more.
    s.ai->defeat = false;
    s.ai->move = true;
    // The second soldier is taken through Move first, since the old machine behaves differently
    // when the switch does not start from Idle.
    auto second = std::dynamic_pointer_cast<PawnBaseAI>(s.c.pawns[1]->AIRef());
    second->StartAI();
    Tick(*second);
    ASSERT_EQ(second->State(), PawnBaseAI::StMove);
    // Turned to +x so that the soldier's heading, checked below, can be recognised as taken from
    // its hero.
    s.c.hero->movement()->ManualRotateToDirectionImmediately({1, 0, 0});
    s.ai->move = false;
    s.ai->defeat = true;
    // The freeze flag and the attacker are set to the opposite of what is expected, so the checks
    // below cannot pass on values left from before the tick.
    s.c.pawns[1]->movement()->isFreeze = false;
    s.c.pawns[1]->model()->CounterAttackTarget = enemy.c.pawns[0];
    Tick(*second);
    EXPECT_EQ(s.c.pawns[1]->AI()->GetClass().full_name, "BattleLogic.PawnAI_Irregularly");
    EXPECT_EQ(second->State(), PawnBaseAI::StIdle);
    EXPECT_EQ(second->sm().PreviousState(), PawnBaseAI::StMove);
    EXPECT_TRUE(s.c.pawns[1]->movement()->isFreeze) << "Move's exit";
    EXPECT_EQ(s.c.pawns[1]->model()->CounterAttackTarget, nullptr);
    EXPECT_NEAR(s.c.pawns[1]->movement()->heading.x, 1, 1e-5) << "the hero's facing";

    // Roaming points lie within 0.7 x 1000 of the corps centre on x and z.
    const Vec3 c = s.c.model().CorpsCenter();
    // The draws are limited to 0.7 x 1000 = 700 either way, so -5000 and 5000 become -700 on x and
    // +700 on z. The centre is read first, as the expected point is relative to it.
    eng::Random::script_floats({-5000, 5000});
    // Asking whether to move also picks a roaming point and stores it as the move target. The raw
    // pointer is still good here, because just the other soldier's AI was replaced since.
    EXPECT_TRUE(irregular->IsNeedToMove());
    EXPECT_EQ(s.c.pawns[0]->movement()->moveTargetPos, (Vec3{c.x - 700, 0, c.z + 700}));
    // The scripted values are used up by now, so these draws are ordinary random ones, and just
    // their bounds and the height of 0 can be checked.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(irregular->IsNeedToMove());
        const Vec3 p = s.c.pawns[0]->movement()->moveTargetPos;
        EXPECT_LE(std::abs(p.x - c.x), 700.f);
        EXPECT_LE(std::abs(p.z - c.z), 700.f);
        EXPECT_EQ(p.y, 0);
    }
}

TEST_F(UnitAITest, ASoldierReplacedWithinItsOwnTickFinishesIt) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0});
    s.c.model().IsPhalanxExist = false;
    s.c.pawns[0]->AI()->StartAI();
    s.ai->defeat = true;
    // Only the unit holds the AI it ticks, and the tick replaces it.
    s.c.pawns[0]->AI()->OnUpdate(dt());
    EXPECT_EQ(s.c.pawns[0]->AI()->GetClass().full_name, "BattleLogic.PawnAI_Irregularly");
    // The lookup goes through the unit again and so reaches the replacement, which has already
    // started in Idle.
    EXPECT_EQ(s.pawn(0).State(), PawnBaseAI::StIdle);
}

TEST_F(UnitAITest, AnIrregularSoldierOfAnUndefeatedCorpsChoosesNoTarget) {
    auto s = Make(CardFaction::Army1, 1, {0, 0, 0});
    auto enemy = Make(CardFaction::Army2, 1, {0, 0, 10});
    // The type is changed directly, with no defeat flag set. StartAI is not called afterwards, as
    // the new AI is already running when the ticks begin.
    s.c.pawns[0]->controller()->ChangeAIType(ArmyAIType::Irregularly);
    PawnBaseAI& pawn = s.pawn(0);
    ASSERT_EQ(s.c.pawns[0]->AI()->GetClass().full_name, "BattleLogic.PawnAI_Irregularly");
    s.c.model().IsPhalanxExist = false;
    s.c.model().SetTargetsForPawn({enemy.c.pawns[0]});
    s.ai->attack = true;
    // An attacking corps and a filled target list take the soldier as far as Move. Five ticks
    // would leave time for a choice and an attack, but the attack target stays null and Move is
    // kept.
    for (int i = 0; i < 5; ++i) Tick(pawn);
    EXPECT_EQ(pawn.State(), PawnBaseAI::StMove);
    EXPECT_EQ(s.c.pawns[0]->model()->AttackTarget, nullptr);
}

}  // namespace
