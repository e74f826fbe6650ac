// The corps AI schemes, one fixture each on the two-side test bed: where each
// departs from the standard tactic.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/CorpAI_Schemes.h"
#include "battle/status/ArmyStatusHandlerBase.h"
#include "battle/units/ArmyFactory.h"
#include "tests/support/battle/recording_corps_controller.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle_testbed.h"

namespace {

using namespace BattleLogic;
using A = AttributeType;
using eng::Vec3;

// Puts corps on a field and drives their AI by hand: At builds and starts a corps, Place moves it,
// Tick runs one AI update, and the tests then read the AI state, the target and its lock from the
// model. At also swaps in a recording controller, kept in a map under the corps' address, from
// which Orders reads what the AI asked for. Since nothing moves between ticks unless a test places
// it, every distance a scheme sees is the one written in the test.
class CorpsSchemesTest : public testing_support::BattleTestbed {
protected:
    void SetUp() override {
        BattleTestbed::SetUp();
        Fighting();
    }

    // A corps at `at` (its centre and defence centre too) with the scheme's
    // AI made by name as the factory makes it, then started. Corps of one
    // side need distinct cells.
    MiniCorps At(CardFaction faction, Vec3 at, AISchemeType scheme = AISchemeType::DeadBattle, int cell = 1,
                 float sight = 100, float reach = 20, int soldiers = 0) {
        MiniCorps c = Corps(faction, soldiers, cell, at, 1001, cell);
        CorpsModel& m = c.model();
        m.SetCorpsCenter(at);
        // The cell that schemes measure from and return to. Place leaves it alone, which is how a
        // test draws a corps away from its cell.
        m.FormStarPos = at;
        m.Scheme = scheme;
        m.SetDynamic(A::SightRange, sight);
        m.SetDynamic(A::CorpsAttackAreaRadius, reach);
        testing_support::RecordingStatusHandler<ArmyStatusHandlerForCorps>::Install(m);
        auto ai = ArmyFactory::CreateCorpAI(scheme);
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(ai) << ArmyFactory::CorpAIClassName(scheme);
        ai->InitComponent(c.corps.get());
        ai->Stop();
        c.corps->AI = ai;
        // Installed before StartAI, so orders given at the start would be recorded too.
        controllers[c.corps.get()] = testing_support::RecordingCorpsController::Install(c.corps);
        ai->StartAI();
        return c;
    }
    static CorpBaseAI& AI(const MiniCorps& c) { return *c.corps->AI; }
    // Passes zero elapsed time: tests count updates, not seconds.
    static void Tick(const MiniCorps& c) { c.corps->AI->OnUpdate(0); }
    // Moves the corps centre and the hero together, so that checks on either agree. Pawns stay
    // where they were.
    static void Place(const MiniCorps& c, Vec3 at) {
        c.model().SetCorpsCenter(at);
        c.hero->movement()->position = at;
    }
    // Only for corps made by At: map::at throws for an unknown key.
    std::vector<std::string> Orders(const MiniCorps& c) { return controllers.at(c.corps.get())->Take(); }

    // The key serves as identity only. Entries stay after ArmyManager::Clear(), and At overwrites
    // one if a later corps gets the same address.
    std::map<const void*, std::shared_ptr<testing_support::RecordingCorpsController>> controllers;
};

// ------------------------------------------------------------------ BrokenSupport

TEST_F(CorpsSchemesTest, BrokenSupportLocksASupportCorpsEvenStealthyAndKeepsIt) {
    for (int job : {CorpBaseAI::kJobDoctor, CorpBaseAI::kJobLogistics}) {
        SCOPED_TRACE(job);
        // Each pass uses cells 1 to 3 again, so the corps of the pass before must be gone.
        ArmyManager::Clear();
        auto blue = At(CardFaction::Army1, {0, 0, 0}, AISchemeType::BrokenSupport);
        // At 399 it is far beyond the sight of 100, while the plain corps at 30 is well inside.
        // Distance and stealth both speak against the support corps, so only its job can win it
        // the choice.
        auto support = At(CardFaction::Army2, {0, 0, 399}, AISchemeType::DeadBattle, 2);
        auto plain = At(CardFaction::Army2, {0, 0, 30}, AISchemeType::DeadBattle, 3);
        support.model().Job = job;
        support.hero->controller()->DoStealthAct();
        Tick(blue);
        EXPECT_TRUE(AI(blue).isOnMove());
        EXPECT_EQ(blue.model().TargetCorps(), support.corps) << "preferred to the nearer one in sight";
        EXPECT_TRUE(blue.model().LockCorps);
        Place(plain, {0, 0, 5});
        Tick(blue);
        EXPECT_EQ(blue.model().TargetCorps(), support.corps) << "kept while another comes nearer";
    }
    // Without a support corps it chooses as the standard one does, unlocked.
    ArmyManager::Clear();
    auto blue = At(CardFaction::Army1, {0, 0, 0}, AISchemeType::BrokenSupport);
    auto plain = At(CardFaction::Army2, {0, 0, 30}, AISchemeType::DeadBattle, 2);
    // Calls the search directly, without a tick; the cast relies on the scheme given to At.
    ASSERT_TRUE(static_cast<CorpAI_BrokenSupport&>(AI(blue)).Selector_SearchEnemyCorp());
    EXPECT_EQ(blue.model().TargetCorps(), plain.corps);
    EXPECT_FALSE(blue.model().LockCorps);
}

// ------------------------------------------------------------------ Intercept

TEST_F(CorpsSchemesTest, InterceptSeesLocksAndTauntsAStealthyCorpsThatDeadBattleIgnores) {
    auto intercept = At(CardFaction::Army1, {0, 0, 0}, AISchemeType::Intercept);
    // About 36 from red (20 across, 30 along), well within its sight of 100, so stealth alone
    // explains why it finds nothing.
    auto dead = At(CardFaction::Army1, {20, 0, 0}, AISchemeType::DeadBattle, 2);
    auto red = At(CardFaction::Army2, {0, 0, 30}, AISchemeType::DeadBattle, 3);
    red.hero->controller()->DoStealthAct();
    EXPECT_FALSE(static_cast<CorpAI_DeadBattle&>(AI(dead)).Selector_SearchEnemyCorp());
    EXPECT_FALSE(dead.model().TargetCorps());
    ASSERT_TRUE(static_cast<CorpAI_Intercept&>(AI(intercept)).Selector_SearchEnemyCorp());
    EXPECT_EQ(intercept.model().TargetCorps(), red.corps);
    EXPECT_TRUE(intercept.model().LockCorps);
    EXPECT_EQ(red.model().TargetCorps(), intercept.corps) << "taunted";
    EXPECT_TRUE(red.model().LockCorps);
    // Held while a nearer one comes into sight.
    auto nearer = At(CardFaction::Army2, {0, 0, 10}, AISchemeType::DeadBattle, 4);
    Tick(intercept);
    EXPECT_EQ(intercept.model().TargetCorps(), red.corps);
}

// ------------------------------------------------------------------ Entice

TEST_F(CorpsSchemesTest, EnticeTauntsWhatItTargetsAndFallsBackFromAMeleeChaser) {
    auto blue = At(CardFaction::Army1, {0, 0, -100}, AISchemeType::Entice);
    auto red = At(CardFaction::Army2, {0, 0, -50}, AISchemeType::DeadBattle, 2);
    Tick(blue);
    ASSERT_TRUE(AI(blue).isOnMove());
    EXPECT_EQ(blue.model().TargetCorps(), red.corps);
    EXPECT_FALSE(blue.model().LockCorps) << "chosen unlocked";
    EXPECT_EQ(red.model().TargetCorps(), blue.corps) << "and taunted";
    EXPECT_TRUE(red.model().LockCorps);
    // Drawn 60 from its cell while fighting: back to the cell, still in Move.
    Place(blue, {0, 0, -40});
    Place(red, {0, 0, -25});
    Tick(blue);
    ASSERT_TRUE(AI(blue).isOnAttack());
    Tick(blue);
    EXPECT_TRUE(AI(blue).isOnMove());
    EXPECT_TRUE(blue.model().IsBackFormation);
    // The target is taken away only for this reading, so that TargetPosition() gives the stored
    // point, then put back unlocked.
    blue.model().SetCorpTarget(nullptr, false);
    EXPECT_EQ(blue.model().TargetPosition(), blue.model().FormStarPos) << "the cell is the stored point";
    blue.model().SetCorpTarget(red.corps, false);
    Tick(blue);
    EXPECT_TRUE(AI(blue).isOnMove()) << "still on the way back";
    // Home within 10, the chaser within 60 of the cell: the retreat ends.
    Place(blue, {0, 0, -91});
    Place(red, {0, 0, -41});
    Tick(blue);
    EXPECT_TRUE(AI(blue).isOnIdle());
    EXPECT_FALSE(blue.model().IsBackFormation);
}

TEST_F(CorpsSchemesTest, EnticeNeverFallsBackFromARangedTarget) {
    auto blue = At(CardFaction::Army1, {0, 0, -100}, AISchemeType::Entice);
    auto red = At(CardFaction::Army2, {0, 0, -25}, AISchemeType::DeadBattle, 2, 100, 80);
    // The same places as in the melee case, 60 from the cell and 15 from red; what differs is
    // red's reach of 80 instead of 20.
    Place(blue, {0, 0, -40});
    Tick(blue);
    ASSERT_EQ(red.model().TargetCorps(), blue.corps);
    // More updates than the melee case needed to turn back.
    for (int i = 0; i < 4; ++i) Tick(blue);
    EXPECT_TRUE(AI(blue).isOnAttack());
    EXPECT_FALSE(blue.model().IsBackFormation);
}

// ------------------------------------------------------------------ HoldFast

TEST_F(CorpsSchemesTest, HoldFastTakesOnlyCorpsNearItsCellAndNeverMarches) {
    auto blue = At(CardFaction::Army1, {0, 0, -100}, AISchemeType::HoldFast);
    auto red = At(CardFaction::Army2, {0, 0, -50}, AISchemeType::DeadBattle, 2);
    for (int i = 0; i < 5; ++i) Tick(blue);
    EXPECT_TRUE(AI(blue).isOnIdle()) << "50 from its cell is outside";
    EXPECT_TRUE(Orders(blue).empty()) << "no push";
    // 49.9 from the cell at -100. The limit is strict: exactly 50 was refused above.
    Place(red, {0, 0, -50.1f});
    Tick(blue);
    ASSERT_TRUE(AI(blue).isOnMove());
    EXPECT_EQ(blue.model().TargetCorps(), red.corps);
    EXPECT_EQ(Orders(blue), (std::vector<std::string>{"PlayMoveSfx"}));
    // Its units within 50 of the cell: Attack.
    Place(red, {0, 0, -85});
    Tick(blue);
    EXPECT_TRUE(AI(blue).isOnAttack());
}

TEST_F(CorpsSchemesTest, HoldFastAwayFromItsCellWithNoTargetGoesBack) {
    auto blue = At(CardFaction::Army1, {0, 0, -100}, AISchemeType::HoldFast);
    // 250 from blue's cell, so there is nothing to target.
    auto red = At(CardFaction::Army2, {0, 0, 150}, AISchemeType::DeadBattle, 2);
    Place(blue, {0, 0, -80});
    // A different stored point first, so the check below shows that the AI itself wrote the cell.
    blue.model().SetTargetPosition({0, 0, 0});
    Tick(blue);
    EXPECT_TRUE(AI(blue).isOnMove());
    EXPECT_EQ(blue.model().TargetPosition(), blue.model().FormStarPos);
    Place(blue, {0, 0, -95});
    Tick(blue);
    EXPECT_TRUE(AI(blue).isOnIdle()) << "back within 10";
    // A further update must not send it off again.
    Tick(blue);
    EXPECT_TRUE(AI(blue).isOnIdle());
}

// ------------------------------------------------------------------ Outflank

TEST_F(CorpsSchemesTest, OutflankMarchesUnseenAlongItsFlankAndTurnsOnATaunt) {
    // Two soldiers, so that stealth can be checked on pawns as well as on the hero.
    auto blue = At(CardFaction::Army1, {0, 0, -150}, AISchemeType::Outflank, 1, 100, 20, 2);
    auto red = At(CardFaction::Army2, {0, 0, 150}, AISchemeType::DeadBattle, 2);
    Tick(blue);
    ASSERT_TRUE(AI(blue).isOnPushForward());
    EXPECT_EQ(blue.model().TargetPosition(), (Vec3{-70, 0, -60})) << "x 0 takes the top side, own half first";
    EXPECT_TRUE(Orders(blue).empty()) << "no push effect or sound";
    EXPECT_TRUE(blue.hero->model()->IsStealth);
    for (const auto& pawn : blue.pawns) EXPECT_TRUE(pawn->model()->IsStealth);
    // 9.5 short of the waypoint at z -60 counts as arrived, and the next one is given.
    Place(blue, {-70, 0, -50.5f});
    Tick(blue);
    EXPECT_EQ(blue.model().TargetPosition(), (Vec3{-70, 0, 60}));
    EXPECT_TRUE(AI(blue).isOnPushForward());
    // A taunt: Move on the next tick, stealth off.
    red.model().SetCorpTarget(nullptr, false);
    // A locked target is what a taunt leaves on its victim, as the Intercept test shows.
    blue.model().SetCorpTarget(red.corps, true);
    Tick(blue);
    EXPECT_TRUE(AI(blue).isOnMove());
    EXPECT_FALSE(blue.hero->model()->IsStealth);
    for (const auto& pawn : blue.pawns) EXPECT_FALSE(pawn->model()->IsStealth);
    EXPECT_TRUE(Orders(blue).empty()) << "no march sound either";
}

TEST_F(CorpsSchemesTest, OutflankOfTheOtherSideTakesTheBottomFlankEnemyHalfFirst) {
    // The mirror of the march above: from z 150 it takes z 60 first and then -60, along x 70
    // instead of -70.
    auto red = At(CardFaction::Army2, {5, 0, 150}, AISchemeType::Outflank);
    Tick(red);
    ASSERT_TRUE(AI(red).isOnPushForward());
    EXPECT_EQ(red.model().TargetPosition(), (Vec3{70, 0, 60}));
    // 9 from the waypoint at z 60, near enough to move on to the next.
    Place(red, {70, 0, 51});
    Tick(red);
    EXPECT_EQ(red.model().TargetPosition(), (Vec3{70, 0, -60}));
}

}  // namespace
