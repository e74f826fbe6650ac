// The corps AI: its lifecycle, the standard state steps on a two-corps test
// bed (Idle, Push, Move, Attack, Defeat), and the checks and selectors the
// schemes are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/CorpAI_Standard.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/ArmyStatusHandlerBase.h"
#include "battle/units/Phalanx.h"
#include "framework/HotBehaviour.h"
#include "tests/support/battle/recording_corps_controller.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle_testbed.h"
#include "tools/dev/switches/BattleTestDialog.h"

namespace {

using namespace BattleLogic;
using A = AttributeType;
using eng::Vec3;

// The standard AI noting the steps that ran.
class NotingCorpAI : public CorpAI_Standard {
public:
    // Filled in call order by the step overrides below; CorpsAITest::Taken empties it, so each
    // comparison covers just the steps since the last take.
    std::vector<std::string> steps;

// Pastes the state name into two overrides and into their notes, so Idle gives IdleBegin and
// IdleEnd. The note is pushed before the base step runs, so if a base step changed state itself,
// the nested steps would still follow in true order.
#define ZR_NOTE(Name)                          \
    void Name##Begin() override {              \
        steps.push_back(#Name "Begin");        \
        CorpAI_Standard::Name##Begin();        \
    }                                          \
    void Name##End() override {                \
        steps.push_back(#Name "End");          \
        CorpAI_Standard::Name##End();          \
    }
    // A state missing from this list would still run its base steps but leave no note, and the
    // step comparisons would pass over it.
    ZR_NOTE(Idle)
    ZR_NOTE(Move)
    ZR_NOTE(Attack)
    ZR_NOTE(Push)
    ZR_NOTE(Defeat)
    ZR_NOTE(Retreat)
#undef ZR_NOTE
};

// Test bed for corps that stand where a test puts them. A test builds them with At, shifts them
// with Place, advances the AI with Tick, then reads three records: the AI's own steps, the orders
// its controller got and the statuses that reached its manager.
class CorpsAITest : public testing_support::BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        Fighting();
    }
    void TearDown() override {
        // The switch is static and outlives the fixture. A test that turned it off and stopped
        // early on a failed assertion would otherwise leave the AIs of later tests without ticks.
        BattleTestDialog::EnableCorpAI = true;
        BattleTestbed::TearDown();
    }

    // A corps at `at` (hero there, the corps' centre and defence centre too)
    // with the given sight and attack radius, its AI a noting standard one,
    // made as the factory makes it (initialised, then stopped). Corps of one
    // side need distinct cells (`cell` is also the deck position, which makes the bid).
    MiniCorps At(CardFaction faction, Vec3 at, float sight = 100, float reach = 20, int soldiers = 0,
                 int cell = 1, int cardId = 1001) {
        // The one cell number goes in twice, as grid cell and as deck position, so two corps of
        // one side with the same cell would also share a bid.
        MiniCorps c = Corps(faction, soldiers, cell, at, cardId, cell);
        CorpsModel& m = c.model();
        m.SetCorpsCenter(at);
        // This start position stays put when Place moves the corps later, so distances from the
        // start, such as the 60 of the entice checks or the 50 of the defence area, are measured
        // against the `at` given here.
        m.FormStarPos = at;
        m.SetDynamic(A::SightRange, sight);
        m.SetDynamic(A::CorpsAttackAreaRadius, reach);
        // Installed before the AI is initialised, so a status asked for during InitComponent or
        // Stop would be on record too.
        recorders_[c.corps.get()] =
            testing_support::RecordingStatusHandler<ArmyStatusHandlerForCorps>::Install(m);
        // By the time At returns, this AI has noted one IdleBegin from its set-up. Tests that
        // compare later steps drop it first with Taken.
        auto ai = std::make_shared<NotingCorpAI>();
        ai->InitComponent(c.corps.get());
        ai->Stop();
        c.corps->AI = ai;
        // Installed after the AI's set-up, so the order list starts empty and holds just what the
        // test itself brings about.
        controllers_[c.corps.get()] = testing_support::RecordingCorpsController::Install(c.corps);
        return c;
    }
    // The unchecked cast holds for corps made by At. A corps taken straight from Corps carries the
    // factory's AI, and casting that here would be undefined behaviour.
    static NotingCorpAI& AI(const MiniCorps& c) { return static_cast<NotingCorpAI&>(*c.corps->AI); }
    // Calls the AI directly, past the locator's frame timing, so one Tick is one AI update. It
    // still does nothing while the AI is suspended.
    static void Tick(const MiniCorps& c) { c.corps->AI->OnUpdate(0); }
    // Moves a corps (and its hero) to `at`.
    static void Place(const MiniCorps& c, Vec3 at) {
        // Centre and hero move together because the corps searches compare centres while the unit
        // query meets the hero's body; moving one alone would make the two kinds of search
        // disagree about where the corps is.
        c.model().SetCorpsCenter(at);
        c.hero->movement()->position = at;
    }
    static std::vector<std::string> Taken(NotingCorpAI& ai) {
        // A moved-from vector is valid but its content is unspecified, so the clear after it is
        // what guarantees that the next take starts from nothing.
        auto steps = std::move(ai.steps);
        ai.steps.clear();
        return steps;
    }
    // The push and march orders the corps' controller got.
    std::vector<std::string> Controller(const MiniCorps& c) { return controllers_.at(c.corps.get())->Take(); }
    // Keyed by the locator's address, and At assigns the entry, so a new corps at a reused address
    // replaces the old recorder. Looking up a corps that At did not make throws.
    std::map<const void*, std::shared_ptr<testing_support::RecordingCorpsController>> controllers_;
    // The Set statuses the corps asked of itself, as (attribute, value).
    std::vector<std::pair<A, float>> Sets(const MiniCorps& c) {
        std::vector<std::pair<A, float>> sets;
        // Statuses without an attribute are skipped. The value travels as text, so it is parsed
        // back to a float; whole numbers such as 10000 come through exactly and can be compared
        // with ==.
        for (const auto& s : Applied(c))
            if (s->HasAttribute()) sets.emplace_back(s->attriType, std::stof(s->dynamicParam));
        return sets;
    }
    // Every status that reached the corps through its manager.
    const std::vector<std::shared_ptr<ArmyStatus>>& Applied(const MiniCorps& c) {
        // Reading does not empty this list, unlike Taken and Controller. A test that wants just
        // the new statuses has to remember the old count and cut the front off.
        return recorders_.at(c.corps.get())->applied;
    }
    // Same keying as controllers_: At fills it, and the recorders live as long as the fixture
    // holds them.
    std::map<const void*, std::shared_ptr<testing_support::RecordingStatusHandler<ArmyStatusHandlerForCorps>>>
        recorders_;
    // The corps bids carried by bus 206.
    std::shared_ptr<std::vector<int>> AttackEntries() {
        // The listener captures its own shared copy, so the vector stays valid for late events.
        // Entries from every corps land in it, and a test with several attackers must count by
        // bid.
        auto seen = std::make_shared<std::vector<int>>();
        BGame::EventSystem().AddEventListener(BEventID::CorpEnterAttack,
                                              eng::Delegate<void(IParam*)>([seen](IParam* p) {
                                                  // The event carries a bare IParam, so the cast
                                                  // relies on this bus being sent with a
                                                  // CorpEnterAttackEvtParam.
                                                  seen->push_back(static_cast<CorpEnterAttackEvtParam*>(p)->corpBID);
                                              }),
                                              seen);
        return seen;
    }
};

using Steps = std::vector<std::string>;

// ------------------------------------------------------------------ lifecycle

TEST_F(CorpsAITest, TheFactoryMakesTheStandardAIIdleAndSuspended) {
    // Made with Corps rather than At, which would replace the factory's AI with the noting one.
    auto c = Corps(CardFaction::Army1, 1);
    auto* ai = dynamic_cast<CorpAI_Standard*>(c.corps->AI.get());
    ASSERT_TRUE(ai);
    EXPECT_TRUE(ai->isOnIdle());
    EXPECT_TRUE(ai->IsSuspend());
    EXPECT_EQ(c.corps->controller->pushMoveSfx, "BuildOut/Sounds/SFX_Battle/" + c.model().PushMoveSfx + ".asset");
    // Suspended: the locator's ticks leave it in Idle.
    Frames(12);
    // Twelve frames is twice the six in which the started AI leaves Idle below, so staying put
    // here is not a matter of too short a wait.
    EXPECT_TRUE(ai->isOnIdle());
    ai->StartAI();
    Frames(6);
    EXPECT_TRUE(ai->isOnPushForward()) << "alone on the field, it marches";
}

TEST_F(CorpsAITest, StartStopAndSuspendFollowTheirStateRules) {
    auto blue = At(CardFaction::Army1, {0, 0, -150});
    NotingCorpAI& ai = AI(blue);
    // Two set-up calls but a single entry: being sent to Idle while already there does not run
    // IdleBegin again.
    EXPECT_EQ(Taken(ai), (Steps{"IdleBegin"})) << "InitComponent + Stop enter Idle";
    ai.StartAI();
    EXPECT_TRUE(Taken(ai).empty()) << "already in Idle: no entry";
    EXPECT_FALSE(ai.IsSuspend());
    Tick(blue);
    EXPECT_TRUE(ai.isOnPushForward());
    EXPECT_EQ(Taken(ai), (Steps{"IdleEnd", "PushBegin"}));
    // Suspend freezes the AI in its current state, whereas Stop further down also takes it back to
    // Idle.
    ai.Suspend();
    Tick(blue);
    EXPECT_TRUE(ai.isOnPushForward());
    EXPECT_TRUE(Taken(ai).empty()) << "suspended: no tick, no step";
    ai.Resume();
    ai.Stop();
    // Resume adds no step of its own; both notes come from Stop.
    EXPECT_EQ(Taken(ai), (Steps{"PushEnd", "IdleBegin"}));
    EXPECT_TRUE(ai.isOnIdle());
    EXPECT_TRUE(ai.IsSuspend());
    // Nothing was taken from the controller before, so this covers the whole test: the order to
    // march came from PushBegin and the order to end it from PushEnd, here caused by Stop.
    EXPECT_EQ(Controller(blue), (Steps{"StartPushForward", "EndPushForward"}));
}

TEST_F(CorpsAITest, WithTheDeveloperSwitchOffTicksDoNothingButStartAndStopStillChangeTheState) {
    auto blue = At(CardFaction::Army1, {0, 0, -150});
    NotingCorpAI& ai = AI(blue);
    ai.StartAI();
    Tick(blue);
    ASSERT_TRUE(ai.isOnPushForward());
    Taken(ai);
    BattleTestDialog::EnableCorpAI = false;
    // The death is set while ticks are switched off. It leaves no trace until the switch is back
    // on, when the very next tick finds the hero dead and goes to Defeat.
    blue.hero->model()->IsDead = true;
    Tick(blue);
    EXPECT_TRUE(ai.isOnPushForward()) << "no tick ran";
    ai.Stop();
    EXPECT_TRUE(ai.isOnIdle());
    ai.StartAI();
    // Both notes belong to Stop; StartAI found the AI already in Idle and entered nothing.
    EXPECT_EQ(Taken(ai), (Steps{"PushEnd", "IdleBegin"}));
    BattleTestDialog::EnableCorpAI = true;
    Tick(blue);
    EXPECT_TRUE(ai.isOnDefeat());
}

TEST_F(CorpsAITest, ANewAIStartsWithTheCentreLineLatchClear) {
    auto blue = At(CardFaction::Army1, {0, 0, -150});
    NotingCorpAI& ai = AI(blue);
    // Written by hand because entering Push, which normally sets this point, does not happen in
    // this test.
    blue.model().CenterLinePosition = {0, 0, 0};
    // Exactly 50 from the centre-line point, which still counts as crossing and sets the latch.
    Place(blue, {0, 0, -50});
    EXPECT_TRUE(ai.HasCrossCenter());
    Place(blue, {0, 0, -150});
    EXPECT_TRUE(ai.HasCrossCenter()) << "latched";
    // A second AI on the same corps and model. Its latch is clear while the first one's is set, so
    // the latch lives in the AI object and not in the model.
    CorpAI_Standard replaced;
    replaced.InitComponent(blue.corps.get());
    EXPECT_FALSE(replaced.HasCrossCenter()) << "a new object starts unlatched";
    Place(blue, {0, 0, -50.01f});
    EXPECT_FALSE(replaced.HasCrossCenter()) << "farther than 50";
}

TEST_F(CorpsAITest, AnAIWithoutItsCorpsIsInert) {
    CorpAI_Standard ai;
    // State -1 stands for no state entered yet. Without InitComponent neither StartAI nor an
    // update moves it on to Idle.
    EXPECT_EQ(ai.State(), -1);
    ai.StartAI();
    ai.OnUpdate(0.1f);
    EXPECT_EQ(ai.State(), -1);
    EXPECT_FALSE(ai.HasEnemyCorpInSight());
    EXPECT_FALSE(ai.SearchRndEnemyCorp());
    // With no corps to ask, the defeat check answers true while the searches above answer false,
    // so a caller must not read true as proof of a dead hero.
    EXPECT_TRUE(ai.IsCoprsDefeat());
}

// ------------------------------------------------------------------ standard transitions

TEST_F(CorpsAITest, PushEntryAimsAtTheEnemysHalfOfTheField) {
    struct Row {
        CardFaction faction;
        Vec3 at;
        float z;
    };
    // The registry is not cleared between the rows, but the two places are about 290.7 apart, far
    // beyond the sight of 100, so the second corps still finds no target.
    for (const Row& row : {Row{CardFaction::Army1, {12, 3, -150}, 100}, Row{CardFaction::Army2, {-8, 0, 140}, -100}}) {
        SCOPED_TRACE(static_cast<int>(row.faction));
        auto c = At(row.faction, row.at, 100, 20, 0, row.faction == CardFaction::Army1 ? 1 : 2);
        NotingCorpAI& ai = AI(c);
        ai.StartAI();
        Tick(c);
        ASSERT_TRUE(ai.isOnPushForward()) << "no target: Idle marches forward";
        // The centre-line point keeps the corps' x and y and sets z to 0, while the destination
        // keeps x alone. For the first row, (12, 3, -150) gives the point (12, 3, 0) and the
        // destination (12, 0, 100).
        EXPECT_EQ(c.model().CenterLinePosition, (Vec3{row.at.x, row.at.y, 0}));
        EXPECT_EQ(ai.DestPos(), (Vec3{row.at.x, 0, row.z}));
        EXPECT_EQ(c.model().TargetPosition(), ai.DestPos());
        EXPECT_EQ(Controller(c), (Steps{"StartPushForward"}));
        // Nobody in sight yet: the march goes on.
        Tick(c);
        EXPECT_TRUE(ai.isOnPushForward());
    }
}

TEST_F(CorpsAITest, CrossingTheCentreLineExpandsTheSightOnce) {
    auto blue = At(CardFaction::Army1, {0, 0, -150});
    NotingCorpAI& ai = AI(blue);
    ai.StartAI();
    Tick(blue);
    ASSERT_TRUE(ai.isOnPushForward());
    // Push entry put the centre-line point at the origin, so this is 51 away, one too far.
    Place(blue, {0, 0, -51});
    Tick(blue);
    EXPECT_TRUE(Sets(blue).empty()) << "51 from the centre-line point";
    // The distance runs over both axes: 30 squared plus 40 squared is 2500, and its root is 50.
    Place(blue, {30, 0, -40});
    Tick(blue);
    EXPECT_EQ(Sets(blue), (std::vector<std::pair<A, float>>{{A::SightRange, 10000}})) << "exactly 50 counts";
    EXPECT_EQ(blue.model().SightRange(), 10000);
    Place(blue, {0, 0, -150});
    Tick(blue);
    Tick(blue);
    // The corps is 150 away again and ticks twice more, yet no second request follows, so the
    // request hangs on the first crossing and not on the current distance.
    EXPECT_EQ(Sets(blue).size(), 1u) << "requested once";
}

TEST_F(CorpsAITest, AStandardCorpsRunsFromIdleToAttackAndToDefeatOnItsHerosDeath) {
    auto attacks = AttackEntries();
    auto blue = At(CardFaction::Army1, {0, 0, -150}, 100, 20, 2);
    auto red = At(CardFaction::Army2, {0, 0, 150}, 100, 20, 0, 2);
    NotingCorpAI& ai = AI(blue);
    // Drops the IdleBegin from set-up so that the next comparison starts with IdleEnd.
    Taken(ai);
    ai.StartAI();
    Tick(blue);
    ASSERT_TRUE(ai.isOnPushForward());
    // The enemy comes into sight (strictly nearer than 100): Push -> Move.
    Place(red, {0, 0, -50.5f});
    // From -150 to -50.5 is 99.5, just inside the sight of 100 but far beyond the reach of 20, so
    // the corps closes in instead of attacking.
    Tick(blue);
    ASSERT_TRUE(ai.isOnMove());
    EXPECT_EQ(blue.model().TargetCorps(), red.corps);
    EXPECT_FALSE(blue.model().LockCorps);
    EXPECT_EQ(Taken(ai), (Steps{"IdleEnd", "PushBegin", "PushEnd", "MoveBegin"}));
    // Blue still stands 150 from the centre line, so the flag is not the result of crossing it.
    EXPECT_TRUE(blue.model().HasExpandSight);
    EXPECT_TRUE(blue.model().IsPhalanxExist);
    EXPECT_EQ(Controller(blue), (Steps{"StartPushForward", "EndPushForward", "PlayMoveSfx"}));
    // Not yet within the corps attack radius: it keeps closing in.
    Tick(blue);
    EXPECT_TRUE(ai.isOnMove());
    // Its hero within reach: Move -> Attack, 206 once with the corps' bid.
    Place(red, {0, 0, -135});
    // The enemy is now 15 away, inside the reach of 20.
    Tick(blue);
    ASSERT_TRUE(ai.isOnAttack());
    EXPECT_EQ(Taken(ai), (Steps{"MoveEnd", "AttackBegin"}));
    EXPECT_EQ(Controller(blue), (Steps{"StopMoveSfx"}));
    EXPECT_FALSE(blue.model().IsPhalanxExist);
    EXPECT_EQ(*attacks, (std::vector<int>{blue.model().Bid}));
    // Red has no soldiers, so its hero is the one unit the query can hand on, and pawns and hero
    // get the same list.
    ASSERT_EQ(blue.model().TargetsForPawn().size(), 1u);
    EXPECT_EQ(blue.model().TargetsForPawn()[0], red.hero);
    EXPECT_EQ(blue.model().TargetsForHero(), blue.model().TargetsForPawn());
    Tick(blue);
    EXPECT_TRUE(ai.isOnAttack());
    EXPECT_EQ(attacks->size(), 1u) << "staying in Attack sends nothing";
    // Out of reach again: the army selector fails, Attack -> Idle.
    Place(red, {0, 0, -100});
    // At 50 away the enemy is beyond the reach but inside the sight. That is why the corps falls
    // back to Idle first and the next tick sends it into Move again.
    Tick(blue);
    EXPECT_TRUE(ai.isOnIdle());
    EXPECT_EQ(Taken(ai), (Steps{"AttackEnd", "IdleBegin"}));
    Tick(blue);
    ASSERT_TRUE(ai.isOnMove()) << "the target is still in sight";
    Taken(ai);
    // The hero dies: Defeat after Move's exit, its three Sets, and it stays.
    blue.hero->model()->IsDead = true;
    // Counts the statuses of the earlier states, so the check below sees just the ones Defeat
    // asked for.
    const size_t before = Sets(blue).size();
    Tick(blue);
    ASSERT_TRUE(ai.isOnDefeat());
    EXPECT_EQ(Taken(ai), (Steps{"MoveEnd", "DefeatBegin"}));
    EXPECT_FALSE(blue.model().IsPhalanxExist);
    auto sets = Sets(blue);
    // The order is part of the check: the move radius first, then the corps' and the pawns' attack
    // radius.
    sets.erase(sets.begin(), sets.begin() + static_cast<long>(before));
    EXPECT_EQ(sets, (std::vector<std::pair<A, float>>{
                        {A::MoveAreaRadius, 1000}, {A::CorpsAttackAreaRadius, 1000}, {A::PawnAttackAreaRadius, 1000}}));
    for (const auto& s : Applied(blue))
        EXPECT_EQ(s->casterData->bid, blue.model().Bid) << "the corps is the caster";
    // In Defeat the soldiers' targets come from the enlarged radius each tick.
    Place(red, {0, 0, 500});
    // Red is 650 away, out of the old reach of 20 but within the 1000 that Defeat set, so its hero
    // is still handed on as a target.
    Tick(blue);
    EXPECT_TRUE(ai.isOnDefeat());
    ASSERT_EQ(blue.model().TargetsForPawn().size(), 1u);
    EXPECT_EQ(blue.model().TargetsForPawn()[0], red.hero);
}

TEST_F(CorpsAITest, TheHerosDeathWinsInEveryStateAndDefeatIsFinal) {
    struct Row {
        const char* name;
        int state;
        Steps steps;
    };
    // The expected steps show that each state runs its own exit before DefeatBegin, with no detour
    // through Idle.
    for (const Row& row : {Row{"Idle", CorpBaseAI::StIdle, {"IdleEnd", "DefeatBegin"}},
                           Row{"Push", CorpBaseAI::StPush, {"PushEnd", "DefeatBegin"}},
                           Row{"Move", CorpBaseAI::StMove, {"MoveEnd", "DefeatBegin"}},
                           Row{"Attack", CorpBaseAI::StAttack, {"AttackEnd", "DefeatBegin"}}}) {
        SCOPED_TRACE(row.name);
        // Every round builds a corps with the same side and cell, and so the same bid; the
        // registry must be empty before the next one is made.
        BattleLogic::ArmyManager::Clear();
        auto blue = At(CardFaction::Army1, {0, 0, -150});
        NotingCorpAI& ai = AI(blue);
        // Lifts the suspension left by At. Without it the tick below would not run and the hero's
        // death would go unnoticed.
        ai.StartAI();
        ai.ChangeState(row.state);
        Taken(ai);
        blue.hero->model()->IsDead = true;
        Tick(blue);
        EXPECT_TRUE(ai.isOnDefeat());
        EXPECT_EQ(Taken(ai), row.steps);
        // The hero is still dead on this tick, yet Defeat is not entered a second time.
        Tick(blue);
        EXPECT_TRUE(ai.isOnDefeat());
        EXPECT_TRUE(Taken(ai).empty());
    }
}

TEST_F(CorpsAITest, TheLocatorDrivesTheStandardAIFromIdleToAttackAndToDefeatOnItsHerosDeath) {
    auto attacks = AttackEntries();
    auto blue = At(CardFaction::Army1, {0, 0, -150}, 100, 20, 2);
    // A second corps on each side, far off, so one hero's death ends no battle.
    auto blue2 = At(CardFaction::Army1, {90, 0, -190}, 10, 5, 0, 2);
    auto red = At(CardFaction::Army2, {0, 0, 150}, 100, 20, 0, 2);
    auto red2 = At(CardFaction::Army2, {-90, 0, 190}, 10, 5, 0, 3);
    Registry().StartAllAI();
    Frames(6);
    EXPECT_TRUE(blue.corps->AI->isOnPushForward());
    EXPECT_TRUE(red.corps->AI->isOnPushForward());
    Place(red, {0, 0, -60});
    // Here the locator decides on which frames the AI ticks, so the test waits several frames and
    // checks the state reached instead of single steps.
    Frames(5);
    EXPECT_TRUE(blue.corps->AI->isOnMove());
    EXPECT_EQ(blue.model().TargetCorps(), red.corps);
    Place(red, {0, 0, -140});
    Frames(5);
    EXPECT_TRUE(blue.corps->AI->isOnAttack());
    // Counted by bid because red has blue within its own reach of 20 as well and may add its own
    // entry to the list.
    EXPECT_EQ(std::count(attacks->begin(), attacks->end(), blue.model().Bid), 1);
    // The registry's death chain; the next slow frame finds the hero dead.
    Registry().ProcessArmyDead(blue.hero);
    ASSERT_TRUE(blue.hero->model()->IsDead);
    // Blue's second corps still has a living hero, which keeps the battle open so that the AI goes
    // on ticking into Defeat.
    EXPECT_FALSE(field->IsBattleCompleted);
    Frames(5);
    EXPECT_TRUE(blue.corps->AI->isOnDefeat());
    EXPECT_EQ(blue.model().CorpsAttackAreaRedius(), 1000);
    EXPECT_EQ(blue.model().PawnAttackAreaRedius(), 1000);
    EXPECT_EQ(blue.model().MoveAreaRedius(), 1000);
    Frames(10);
    EXPECT_TRUE(blue.corps->AI->isOnDefeat());
    // The end of the battle stops every corps AI back into Idle.
    Registry().StopAllAI();
    // Defeat is final for ticks but not for Stop, which leads back to Idle from there too.
    EXPECT_TRUE(blue.corps->AI->isOnIdle());
    EXPECT_TRUE(blue.corps->AI->IsSuspend());
}

// ------------------------------------------------------------------ selectors and checks

TEST_F(CorpsAITest, OfEquallyNearCorpsTheEarlierInTheOpponentOrderIsTaken) {
    auto blue = At(CardFaction::Army1, {0, 0, 0});
    auto red1 = At(CardFaction::Army2, {30, 0, 0}, 100, 20, 0, 2);
    auto red2 = At(CardFaction::Army2, {-30, 0, 0}, 100, 20, 0, 3);
    // Read from the model instead of assumed, since both enemies are exactly 30 away and this
    // order alone decides the choice.
    const auto order = blue.model().GetOpponentCorp();
    ASSERT_EQ(order.size(), 2u);
    NotingCorpAI& ai = AI(blue);
    ASSERT_TRUE(ai.Selector_SearchEnemyCorp());
    EXPECT_EQ(blue.model().TargetCorps(), order[0]);
    EXPECT_EQ(blue.model().TargetPosition(), order[0]->model->CorpsCenter());
    EXPECT_TRUE(ai.CorpBuffer().empty()) << "cleared after the choice";
    // A nearer one is taken on the next selection while unlocked.
    Place(order[1] == red1.corps ? red1 : red2, {0, 0, 29.9f});
    ASSERT_TRUE(ai.Selector_SearchEnemyCorp());
    EXPECT_EQ(blue.model().TargetCorps(), order[1]);
    // Locked, it stays even when another is nearer.
    blue.model().SetCorpTarget(order[0], true);
    // The other corps is still at 29.9 against 30, so the lock and not the distance keeps the
    // target.
    ASSERT_TRUE(ai.Selector_SearchEnemyCorp());
    EXPECT_EQ(blue.model().TargetCorps(), order[0]);
    // The selector emptied the buffer after its choice. Locking the nearest needs a search that
    // has just filled it.
    EXPECT_TRUE(ai.LockNearestEnemyCorp() == false) << "empty buffer";
}

TEST_F(CorpsAITest, AStealthyCorpsIsSeenOnlyByIntercept) {
    auto blue = At(CardFaction::Army1, {0, 0, 0}, 100, 40);
    auto red = At(CardFaction::Army2, {20, 0, 0}, 100, 20, 0, 2);
    // The stealth is set on the hero, and it hides the whole corps from the sight search.
    red.hero->controller()->DoStealthAct();
    NotingCorpAI& ai = AI(blue);
    EXPECT_FALSE(ai.HasEnemyCorpInSight());
    // Red is 20 away with a reach of 40, so without stealth the unit query would have found it.
    EXPECT_FALSE(ai.SearchRndEnemyCorp()) << "the fallback ignores it too";
    EXPECT_FALSE(blue.model().TargetCorps());
    // The defence-area search ignores stealth.
    EXPECT_TRUE(ai.HasEnemyCorpInDefenseArea());
    // The same AI object changes its answer at once, so the check reads the scheme from the model
    // on each call.
    blue.model().Scheme = AISchemeType::Intercept;
    EXPECT_TRUE(ai.HasEnemyCorpInSight());
    EXPECT_TRUE(ai.SearchRndEnemyCorp());
    EXPECT_EQ(blue.model().TargetCorps(), red.corps);
    EXPECT_FALSE(blue.model().LockCorps);
}

TEST_F(CorpsAITest, TheSightTestIsStrictAndTheFallbackTakesTheFirstEnemyUnitsCorps) {
    auto blue = At(CardFaction::Army1, {0, 0, 0}, 50, 45);
    auto red = At(CardFaction::Army2, {50, 0, 0}, 100, 20, 0, 2);
    NotingCorpAI& ai = AI(blue);
    EXPECT_FALSE(ai.HasEnemyCorpInSight()) << "exactly at the sight range";
    Place(red, {49.9f, 0, 0});
    EXPECT_TRUE(ai.HasEnemyCorpInSight());
    // Out of sight, the fallback's unit query reaches the hero's body (radius
    // 1) at 46 within the attack radius 45.
    Place(red, {46, 0, 0});
    // With the sight cut to 10 the first search must fail and the fallback has to answer. 46 minus
    // the body radius of 1 is exactly 45, so the edge of the reach counts, unlike the edge of the
    // sight.
    blue.model().SetDynamic(A::SightRange, 10);
    ASSERT_TRUE(ai.Selector_SearchEnemyCorp());
    EXPECT_EQ(blue.model().TargetCorps(), red.corps);
    EXPECT_EQ(blue.model().TargetPosition(), red.model().CorpsCenter());
    // A corps that cannot be a target is not taken.
    blue.model().SetCorpTarget(nullptr, false);
    // Still at the same distance as before, so the dead hero is the one thing that rules the corps
    // out.
    red.hero->model()->IsDead = true;
    EXPECT_FALSE(ai.SearchRndEnemyCorp());
    EXPECT_FALSE(blue.model().TargetCorps());
}

TEST_F(CorpsAITest, TheArcherRuleDecidesWhetherTheCorpsFollowsItsHero) {
    struct Row {
        int cardId;      // 1002 leads archers
        int soldiers;
        bool inReach;
        bool moveByHero;
    };
    // The corps stops following its hero just when archers, living soldiers and an enemy in reach
    // come together. Each other row breaks at least one of the three and gives true.
    for (const Row& row : {Row{1002, 2, true, false}, Row{1002, 2, false, true}, Row{1002, 0, true, true},
                           Row{1001, 2, true, true}, Row{1001, 2, false, true}}) {
        SCOPED_TRACE(std::to_string(row.cardId) + "/" + std::to_string(row.soldiers) + "/" +
                     std::to_string(row.inReach));
        BattleLogic::ArmyManager::Clear();
        auto blue = At(CardFaction::Army1, {0, 0, -100}, 100, 20, row.soldiers, 1, row.cardId);
        // Blue stands at -100, so -85 is 15 away and inside the reach of 20, while -50 is 50 away
        // and outside.
        auto red = At(CardFaction::Army2, {0, 0, row.inReach ? -85.f : -50.f}, 100, 20, 0, 2);
        blue.model().SetCorpTarget(red.corps, false);
        // Starts from the opposite of the expected value, so a check that forgot to write the flag
        // would fail the row.
        blue.model().IsMoveByHero = !row.moveByHero;
        NotingCorpAI& ai = AI(blue);
        EXPECT_EQ(ai.HasEnemyArmyInRange(), row.inReach);
        EXPECT_EQ(blue.model().IsMoveByHero, row.moveByHero);
        // The lock search runs the same query and leaves the flag.
        blue.model().IsMoveByHero = !row.moveByHero;
        EXPECT_EQ(ai.HasEnemyArmyInLock(), row.inReach);
        EXPECT_EQ(blue.model().IsMoveByHero, !row.moveByHero);
    }
}

TEST_F(CorpsAITest, TheArmySelectorKeepsTheSideEffectsOfTheChecksThatRan) {
    auto blue = At(CardFaction::Army1, {0, 0, -100}, 100, 20, 2, 1, 1002);
    auto red = At(CardFaction::Army2, {0, 0, -85}, 100, 20, 0, 2);
    NotingCorpAI& ai = AI(blue);
    // Locked: only the lock search runs; it found the hero, and the hand-on
    // applied the archer rule.
    blue.model().SetCorpTarget(red.corps, true);
    // Set to true so that the false below must come from this selection.
    blue.model().IsMoveByHero = true;
    ASSERT_TRUE(ai.Selector_SearchEnemyArmy());
    EXPECT_FALSE(blue.model().IsMoveByHero);
    EXPECT_TRUE(ai.ArmyBuffer().empty()) << "handed on";
    // Locked and out of reach: the second term is not tried (no archer rule).
    Place(red, {0, 0, -40});
    // Red is 60 away now. Had the range search run as well, it would have put the flag back to
    // true, as the unlocked case further down shows.
    EXPECT_FALSE(ai.Selector_SearchEnemyArmy());
    EXPECT_FALSE(blue.model().IsMoveByHero);
    // Unlocked and out of reach: the range search failed and still set the flag.
    blue.model().SetCorpTarget(red.corps, false);
    EXPECT_FALSE(ai.Selector_SearchEnemyArmy());
    EXPECT_TRUE(blue.model().IsMoveByHero);
    // The failed selections did not empty the list, so pawns keep the hero from the first success
    // until a later search hands on something new.
    ASSERT_EQ(blue.model().TargetsForPawn().size(), 1u) << "the earlier hand-on stands";
}

TEST_F(CorpsAITest, SupportAndDefenceSearches) {
    auto blue = At(CardFaction::Army1, {0, 0, 0});
    auto doctor = At(CardFaction::Army2, {399, 0, 0}, 100, 20, 0, 2);
    auto plain = At(CardFaction::Army2, {0, 0, 49}, 100, 20, 0, 3);
    // The job is what lets this corps into the support search; the plain one at 49 is much nearer
    // and still left out.
    doctor.model().Job = CorpBaseAI::kJobDoctor;
    doctor.hero->controller()->DoStealthAct();
    NotingCorpAI& ai = AI(blue);
    ASSERT_TRUE(ai.HasAssistCorpInRange()) << "stealth is no matter to the support search";
    ASSERT_EQ(ai.CorpBuffer().size(), 1u);
    EXPECT_EQ(ai.CorpBuffer()[0], doctor.corps);
    // Works on the buffer that the support search has just filled, so the two calls must stay in
    // this order.
    ASSERT_TRUE(ai.LockNearestEnemyCorp());
    EXPECT_EQ(blue.model().TargetCorps(), doctor.corps);
    EXPECT_TRUE(blue.model().LockCorps);
    doctor.model().Job = CorpBaseAI::kJobLogistics;
    Place(doctor, {400, 0, 0});
    EXPECT_FALSE(ai.HasAssistCorpInRange()) << "400 is not within";
    // The defence area: corps centres strictly within 50 of the start position.
    ASSERT_TRUE(ai.HasEnemyCorpInDefenseArea());
    // The doctor is still blue's locked target but does not show up, so the search starts from a
    // fresh buffer and takes no account of the lock.
    EXPECT_EQ(ai.CorpBuffer(), (std::vector<CorpsRef>{plain.corps}));
    Place(plain, {0, 0, 50});
    EXPECT_FALSE(ai.HasEnemyCorpInDefenseArea());
    // Leaving the defence centre: farther than 10.
    EXPECT_FALSE(ai.IsLeaveDefenseCenter());
    // Moves the centre without the hero, which shows that the check goes by the centre. Exactly 10
    // still counts as being there.
    blue.model().SetCorpsCenter({10, 0, 0});
    EXPECT_FALSE(ai.IsLeaveDefenseCenter());
    blue.model().SetCorpsCenter({10.01f, 0, 0});
    EXPECT_TRUE(ai.IsLeaveDefenseCenter());
}

TEST_F(CorpsAITest, TauntAndDefenceCentreWriteTheOtherCorpsGoals) {
    auto blue = At(CardFaction::Army1, {0, 0, -100});
    auto red = At(CardFaction::Army2, {0, 0, -40}, 100, 20, 0, 2);
    NotingCorpAI& ai = AI(blue);
    blue.model().SetCorpTarget(red.corps, false);
    // Writes into the target's model, not its own: red now has blue as a locked target and stores
    // the place where blue stood.
    ai.RidiculeEnemyCorp();
    EXPECT_EQ(red.model().TargetCorps(), blue.corps);
    EXPECT_TRUE(red.model().LockCorps);
    // A target locked on some corps is not taunted again.
    Place(blue, {5, 0, -100});
    ai.RidiculeEnemyCorp();
    // While a target is set, TargetPosition gives that corps' centre. Clearing the target uncovers
    // the stored point, which would read (5, 0, -100) had the second taunt gone through.
    red.model().SetCorpTarget(nullptr, false);
    EXPECT_EQ(red.model().TargetPosition(), (Vec3{0, 0, -100})) << "its stored point is the first taunt's";
    blue.model().SetCorpTarget(red.corps, false);
    red.model().SetCorpTarget(blue.corps, false);
    ai.RidiculeEnemyCorp();
    EXPECT_EQ(red.model().TargetCorps(), blue.corps);
    EXPECT_TRUE(red.model().LockCorps) << "an unlocked target is taunted";
    red.model().SetCorpTarget(nullptr, false);
    EXPECT_EQ(red.model().TargetPosition(), (Vec3{5, 0, -100}));
    // The defence centre is the stored point only while a target is present.
    blue.model().SetCorpTarget(red.corps, false);
    ai.MoveToDefenseCenter();
    // The new goal is stored already but hidden behind the present target, whose centre is what
    // gets read.
    EXPECT_EQ(blue.model().TargetPosition(), red.model().CorpsCenter());
    blue.model().SetCorpTarget(nullptr, false);
    // This is blue's start position, not the (5, 0, -100) where it stands now.
    EXPECT_EQ(blue.model().TargetPosition(), (Vec3{0, 0, -100}));
}

TEST_F(CorpsAITest, TheEnticeRetreatChecks) {
    auto blue = At(CardFaction::Army1, {0, 0, -100});
    auto red = At(CardFaction::Army2, {0, 0, -30}, 100, 20, 0, 2);
    NotingCorpAI& ai = AI(blue);
    ai.StartAI();
    blue.model().SetCorpTarget(red.corps, false);
    red.model().SetCorpTarget(blue.corps, true);
    // Exactly 60 from the start, with a short-ranged chaser locked on blue, so the wrong state is
    // the one condition left unmet.
    Place(blue, {0, 0, -40});
    EXPECT_FALSE(ai.IsEnticeChangeRetreat()) << "only from Attack";
    ai.ChangeState(CorpBaseAI::StAttack);
    Place(blue, {0, 0, -40.01f});
    EXPECT_FALSE(ai.IsEnticeChangeRetreat()) << "less than 60 from its start";
    red.model().SetDynamic(A::CorpsAttackAreaRadius, 80);
    Place(blue, {0, 0, -40});
    EXPECT_FALSE(ai.IsEnticeChangeRetreat()) << "a ranged chaser";
    // One below the 80 that just counted as ranged, so every condition now holds.
    red.model().SetDynamic(A::CorpsAttackAreaRadius, 79);
    // Cleared beforehand so that the check below proves the call turned it on.
    blue.model().IsMoveByHero = false;
    ASSERT_TRUE(ai.IsEnticeChangeRetreat());
    EXPECT_TRUE(blue.model().IsBackFormation);
    EXPECT_TRUE(blue.model().IsMoveByHero);
    // The check is not a plain question: its success set IsBackFormation, and that flag makes the
    // next call answer false.
    EXPECT_FALSE(ai.IsEnticeChangeRetreat()) << "already going back";
    // Cancel: still chased and not home yet.
    EXPECT_FALSE(ai.IsEnticeCancelRetreat());
    Place(blue, {0, 0, -90});
    Place(red, {0, 0, -40});
    EXPECT_TRUE(ai.IsEnticeCancelRetreat()) << "home within 10, the chaser within 60";
    EXPECT_FALSE(blue.model().IsBackFormation);
    // The successful cancel cleared the flag, so it is set again by hand for the second case.
    blue.model().IsBackFormation = true;
    red.model().SetCorpTarget(nullptr, false);
    // 100 from the start, so the distance rule cannot be met and the lost chaser alone ends the
    // retreat.
    Place(blue, {0, 0, 0});
    EXPECT_TRUE(ai.IsEnticeCancelRetreat()) << "no longer chased";
}

TEST_F(CorpsAITest, RetreatTakesTheFormationToTheGate) {
    // Registered before the corps is built, because the model must come out of At with a phalanx
    // for the checks below.
    Prefab(Phalanx::kTemplate, "Phalanx");
    auto blue = At(CardFaction::Army1, {7, 0, -100});
    NotingCorpAI& ai = AI(blue);
    ASSERT_TRUE(blue.model().Phalanx);
    // Switched off first, so that finding it on afterwards shows that entering Retreat did it.
    blue.model().SetPhalanxState(false);
    ai.ChangeState(CorpBaseAI::StRetreat);
    EXPECT_TRUE(blue.model().IsPhalanxExist);
    const Vec3 gate = blue.hero->model()->GetLocalGatePos();
    EXPECT_EQ(blue.model().Phalanx->gameObject->transform().local_position(), gate);
    // At left the AI suspended, and ChangeState works regardless of that. Without Resume the tick
    // would be skipped and prove nothing.
    ai.Resume();
    Tick(blue);
    EXPECT_TRUE(ai.isOnRetreat()) << "no step leaves Retreat";
}

TEST_F(CorpsAITest, EachSchemeNamesItsClassAndOnlySixHaveOne) {
    struct Row {
        AISchemeType scheme;
        const char* name;
        bool made;
    };
    // Six rows have a class and five do not. A scheme that gains a class needs its flag changed
    // here, and its removal from the classless cases of the next test if it is listed there.
    for (const Row& row : {Row{AISchemeType::DeadBattle, "BattleLogic.CorpAI_DeadBattle", true},
                           Row{AISchemeType::HoldFast, "BattleLogic.CorpAI_HoldFast", true},
                           Row{AISchemeType::Intercept, "BattleLogic.CorpAI_Intercept", true},
                           Row{AISchemeType::Entice, "BattleLogic.CorpAI_Entice", true},
                           Row{AISchemeType::Mixed, "BattleLogic.CorpAI_Mixed", false},
                           Row{AISchemeType::Outflank, "BattleLogic.CorpAI_Outflank", true},
                           Row{AISchemeType::BrokenSupport, "BattleLogic.CorpAI_BrokenSupport", true},
                           Row{AISchemeType::FixedHit, "BattleLogic.CorpAI_FixedHit", false},
                           Row{AISchemeType::BackDefense, "BattleLogic.CorpAI_BackDefense", false},
                           Row{AISchemeType::ClearField, "BattleLogic.CorpAI_ClearField", false},
                           Row{AISchemeType::Storm, "BattleLogic.CorpAI_Storm", false}}) {
        SCOPED_TRACE(row.name);
        // The name is given for every scheme in the table, even where no class exists, so a name
        // is no sign that CreateCorpAI will return an object.
        EXPECT_EQ(ArmyFactory::CorpAIClassName(row.scheme), row.name);
        auto ai = ArmyFactory::CreateCorpAI(row.scheme);
        ASSERT_EQ(ai != nullptr, row.made);
        if (ai) {
            // The class reports the same full name that the scheme maps to, so renaming one side
            // without the other fails here.
            EXPECT_EQ(ai->GetClass().full_name, row.name);
        }
    }
}

TEST_F(CorpsAITest, ACorpsBuiltWithASchemeWithoutAClassGetsDeadBattleWithAnError) {
    // Two schemes without a class and HoldFast as the counter-case, which must keep its own AI and
    // log no error.
    for (AISchemeType scheme : {AISchemeType::Mixed, AISchemeType::Storm, AISchemeType::HoldFast}) {
        SCOPED_TRACE(static_cast<int>(scheme));
        ArmyManager::Clear();
        // An error left from an earlier round could otherwise satisfy or spoil the log check of
        // this one.
        log->clear();
        auto data = CorpsData("p1", CardFaction::Army1, 0);
        data->Scheme = scheme;
        auto result = ArmyFactory::AssemblyCorpComps(*data);
        ASSERT_TRUE(result && result->locator->AI);
        const bool classless = scheme != AISchemeType::HoldFast;
        EXPECT_EQ(result->locator->AI->GetClass().full_name,
                  classless ? "BattleLogic.CorpAI_DeadBattle" : "BattleLogic.CorpAI_HoldFast");
        // The error names the class that was asked for, not the DeadBattle used in its place, so
        // the log tells which scheme was at fault.
        EXPECT_EQ(log->has(eng::LogLevel::Error, ArmyFactory::CorpAIClassName(scheme)), classless);
        EXPECT_TRUE(result->locator->AI->isOnIdle());
        EXPECT_TRUE(result->locator->AI->IsSuspend());
        // The corps was assembled directly through the factory, so the test removes its entity
        // itself at the end of each round.
        eng::destroy_now(*result->corpEntity);
    }
}

}  // namespace
