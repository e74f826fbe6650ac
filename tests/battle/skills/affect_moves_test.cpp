// The forced moves: float32 motion at a steady 1/30 s, the field's bounds, and
// the timed moves through the unit's controller (their delay, clean-up and
// end reports).
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BFUtils.h"
#include "battle/skills/AffectMoves.h"
#include "engine/log.h"
#include "tests/battle/units/unit_controller_fixture.h"

namespace {

using namespace unit_testing;

// Drives forced moves in two ways. The first tests call a move's begin and update themselves at
// this fixed step and count how often it reports its end, which pins landing positions and update
// numbers. The later ones add a status to a unit and let frames pass, so the controller creates,
// replaces and ends the move, with results read from the controller, the AI, the animator and the
// recorded move ends. Statuses name their caster by Bid.
constexpr float kStep = 1.0f / 30;

class AffectMovesTest : public UnitControllerFixture {
protected:
    void SetUp() override {
        UnitControllerFixture::SetUp();
        RegisterAffectKinds();
    }
    // The parameter is text, such as the distance "10" of a knock. A duration of 0 suits the moves
    // that end by their own motion; the timed ones pass a length in seconds.
    static std::shared_ptr<ArmyStatus> Status(int casterBid, AffectMoveType type, std::string param = "",
                                              float duration = 0) {
        auto s = std::make_shared<ArmyStatus>();
        s->casterData = std::make_shared<NetCasterData>(casterBid);
        s->moveType = type;
        s->staticParam = std::move(param);
        s->duration = duration;
        return s;
    }
    // Drives `move` on `u` at `dt` until it reports its end; the update of the
    // end (1-based), or 0 when none came within `limit`.
    static int Run(AffectMove& move, Unit& u, const std::shared_ptr<ArmyStatus>& s, float dt, int limit = 200) {
        int ends = 0;
        AffectMove::FinishCallback finish = [&ends](const std::string&) { ++ends; };
        // The begin gets the callback as well, because a move without a usable caster ends there;
        // -1 keeps that apart from 0, which means the limit ran out.
        move.OnSyncBegin(*u.army, s, finish);
        if (ends) return -1;  // ended at its begin
        for (int i = 1; i <= limit; ++i) {
            // The callback is handed over again at each update, and the loop stops at the first
            // end, so a move is not updated after it has finished.
            move.OnLocalUpdateMove(*u.army, s, dt, finish);
            if (ends) return i;
        }
        return 0;
    }
};

TEST_F(AffectMovesTest, BlowFlyLandsOnUpdate23AtHeightZeroAwayFromTheCaster) {
    Unit caster = Make(20000101, CardFaction::Army2, CardType::Hero, {0, 0, 10});
    Unit u = Make(10000101, CardFaction::Army1, CardType::Hero, {0, 0, 0});
    auto move = std::make_shared<AM_BlowFly>();
    // The caster stands at z = 10 and the unit at 0, so the throw runs toward negative z: 25 a
    // second for 23 steps of 1/30 s gives about -19.17.
    EXPECT_EQ(Run(*move, u, Status(caster.bid(), AffectMoveType::BlowFly), kStep), 23);
    EXPECT_EQ(u.movement->position.y, 0.0f) << "placed exactly on the ground";
    EXPECT_EQ(u.movement->position.x, 0.0f);
    EXPECT_NEAR(u.movement->position.z, -25.0f * 23 / 30, 1e-3f) << "thrown away from the caster";
    // Run stops at the reported end and does no clean-up, so the action lock is still on.
    EXPECT_TRUE(u.ctrl->hasLockAction());
}

TEST_F(AffectMovesTest, BlowFlyFromTheSameSpotGoesStraightUpAndDown) {
    // With both units on one spot there is no direction away from the caster. The move has to cope
    // with a zero vector and leave x and z exactly as they were.
    Unit caster = Make(20000101, CardFaction::Army2, CardType::Hero, {5, 0, 7});
    Unit u = Make(10000101, CardFaction::Army1, CardType::Hero, {5, 0, 7});
    auto move = std::make_shared<AM_BlowFly>();
    const auto s = Status(caster.bid(), AffectMoveType::BlowFly);
    int ends = 0;
    move->OnSyncBegin(*u.army, s, [&](const std::string&) { ++ends; });
    float top = 0;
    // Thirty updates leave room beyond the 23 that a normal landing takes, so an unfinished flight
    // shows up in the end count.
    for (int i = 0; i < 30 && !ends; ++i) {
        move->OnLocalUpdateMove(*u.army, s, kStep, [&](const std::string&) { ++ends; });
        top = std::max(top, u.movement->position.y);
        EXPECT_EQ(u.movement->position.x, 5.0f);
        EXPECT_EQ(u.movement->position.z, 7.0f);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_GT(top, 10.0f);
    EXPECT_EQ(u.movement->position, (eng::Vec3{5, 0, 7}));
}

TEST_F(AffectMovesTest, KnockedReachesItsDestinationExactlyOnUpdate11ForAnyDistance) {
    // The update count stays at 11 for 1 as for 100, so the speed grows with the distance instead
    // of the time.
    for (float d : {1.0f, 5.0f, 15.0f, 37.5f, 100.0f}) {
        SCOPED_TRACE(d);
        // The units are made again with the same Bids, so the previous round's have to be gone
        // first.
        ArmyManager::Clear();
        Unit caster = Make(20000101, CardFaction::Army2, CardType::Hero, {0, 0, 50});
        Unit u = Make(10000101, CardFaction::Army1, CardType::Hero, {0, 0, 20});
        auto move = std::make_shared<AM_Knocked>();
        char text[16];
        // The distance travels as text, and the short format keeps fractions: 37.5 stays "37.5"
        // and ends at 20 - 37.5 = -17.5.
        std::snprintf(text, sizeof text, "%g", d);
        EXPECT_EQ(Run(*move, u, Status(caster.bid(), AffectMoveType::Knocked, text), kStep), 11);
        EXPECT_EQ(u.movement->position, (eng::Vec3{0, 0, 20 - d}));
    }
}

TEST_F(AffectMovesTest, JumpAheadLandsOnUpdate24AtItsDestination) {
    Unit u = Make(10000101, CardFaction::Army1, CardType::Hero, {3, 0, 4});
    // The heading has length 2 on purpose. The jump still covers 30, from z = 4 to 34, so just its
    // direction counts.
    u.movement->heading = {0, 0, 2};
    auto move = std::make_shared<AM_JumpAhead>();
    EXPECT_EQ(Run(*move, u, Status(u.bid(), AffectMoveType::JumpAhead, "30"), kStep), 24);
    EXPECT_EQ(u.movement->position, (eng::Vec3{3, 0, 34}));
    EXPECT_EQ(testing_support::Rec(*u.animator).plays.back(), (std::pair{AnimAction::Special, 1}));
}

// A steady push never runs out of speed short of its goal; a unit put back
// on its way (here by hand) does: Knocked stays there, JumpAhead lands.
TEST_F(AffectMovesTest, SpentSpeedStopsAKnockWhereItIsButLandsAJump) {
    Unit caster = Make(20000101, CardFaction::Army2, CardType::Hero, {0, 0, 50});
    Unit u = Make(10000101, CardFaction::Army1, CardType::Hero, {0, 0, 0});
    // The jump follows the heading and the knock moves away from the caster; both point toward
    // negative z here and share the goal at -10.
    u.movement->heading = {0, 0, -1};
    // A first short step, then the unit is put back 40 from its goal and the
    // next step is long: shorter than the way left, longer than the speed lasts.
    auto run = [&](AffectMove& move, AffectMoveType type, float longStep) {
        u.movement->position = {0, 0, 0};
        const auto s = Status(caster.bid(), type, "10");
        // The end has to be reported exactly once over the begin and both updates.
        int ends = 0;
        move.OnSyncBegin(*u.army, s, [&](const std::string&) { ++ends; });
        move.OnLocalUpdateMove(*u.army, s, 0.1f, [&](const std::string&) { ++ends; });
        // Back at 30, the unit is 40 from its goal, more than the remaining speed can cover.
        u.movement->position = {0, 0, 30};
        move.OnLocalUpdateMove(*u.army, s, longStep, [&](const std::string&) { ++ends; });
        EXPECT_EQ(ends, 1);
    };
    AM_Knocked knock;
    run(knock, AffectMoveType::Knocked, 0.6f);
    // The knock gets 32 * 0.6 = 19.2 further, from 30 to 10.8, well short of -10.
    EXPECT_NEAR(u.movement->position.z, 30 - 32 * 0.6f, 1e-4f) << "stopped where it is";
    AM_JumpAhead jump;
    // The same setup with the jump: its speed runs out too, but it is set down at the goal.
    run(jump, AffectMoveType::JumpAhead, 1.0f);
    EXPECT_EQ(u.movement->position, (eng::Vec3{0, 0, -10})) << "placed at its destination";
}

TEST_F(AffectMovesTest, AKnockOffTheFieldStopsAtTheLastValidPosition) {
    struct Case {
        eng::Vec3 caster, unit;
    };
    // The casters stand on the inner side, so the units are pushed out over the four edges in
    // turn. The first would end at z = -210 and the third at x = -115.
    for (const Case& c : {Case{{0, 0, -150}, {0, 0, -190}}, Case{{0, 0, 150}, {0, 0, 190}},
                          Case{{-60, 0, 0}, {-95, 0, 0}}, Case{{60, 0, 0}, {95, 0, 0}}}) {
        ArmyManager::Clear();
        Unit caster = Make(20000101, CardFaction::Army2, CardType::Hero, c.caster);
        Unit u = Make(10000101, CardFaction::Army1, CardType::Hero, c.unit);
        AM_Knocked knock;
        const auto s = Status(caster.bid(), AffectMoveType::Knocked, "20");
        std::vector<eng::Vec3> seen;
        int ends = 0;
        knock.OnSyncBegin(*u.army, s, [&](const std::string&) { ++ends; });
        for (int i = 0; i < 20 && !ends; ++i) {
            // Stored before the step, so once the move has ended the last entry is where its final
            // step began.
            seen.push_back(u.movement->position);
            knock.OnLocalUpdateMove(*u.army, s, kStep, [&](const std::string&) { ++ends; });
        }
        ASSERT_EQ(ends, 1);
        EXPECT_TRUE(BFUtils::IsValidPosition(u.movement->position));
        EXPECT_EQ(u.movement->position, seen.back()) << "back where the last step began";
        // More than one entry means that the knock moved before it met the edge and was not
        // refused at the start.
        EXPECT_GT(seen.size(), 1u);
    }
}

TEST_F(AffectMovesTest, WithoutACasterUnitBlowFlyAndKnockedEndAtBeginWithAWarning) {
    Unit u = Make(10000101, CardFaction::Army1, CardType::Hero, {0, 0, 0});
    AM_BlowFly fly;
    // No unit has the Bid -1000, so there is no direction to be thrown in. Both moves report their
    // end from the begin, leave the unit in place and log one warning apiece.
    EXPECT_EQ(Run(fly, u, Status(-1000, AffectMoveType::BlowFly), kStep), -1);
    AM_Knocked knock;
    EXPECT_EQ(Run(knock, u, Status(-1000, AffectMoveType::Knocked, "10"), kStep), -1);
    EXPECT_EQ(u.movement->position, (eng::Vec3{}));
    EXPECT_EQ(log->count(eng::LogLevel::Warning), 2);
}

TEST_F(AffectMovesTest, FlashIsInertAndEndsOnItsFirstUpdate) {
    Unit u = Make(10000101, CardFaction::Army1, CardType::Hero, {1, 0, 2});
    AM_Flash flash;
    // The end comes on update 1 and not at the begin, where Run would have returned -1.
    EXPECT_EQ(Run(flash, u, Status(u.bid(), AffectMoveType::Flash), kStep), 1);
    EXPECT_EQ(u.movement->position, (eng::Vec3{1, 0, 2}));
}

// ------------------------------------------------------------ through the controller

class TimedMovesTest : public AffectMovesTest {
protected:
    // Moves driven by hand work on a unit straight from Make. Here the status and controller take
    // part, so the unit is also loaded and formed first.
    Unit Fighter(int bid, CardFaction faction, eng::Vec3 at = {}) {
        Unit u = Make(bid, faction, CardType::Hero, at);
        u.army->LoadArmyFinish();
        u.ctrl->InitFormUnit();
        return u;
    }
};

TEST_F(TimedMovesTest, ADizzinessReplacedByAKnockIsCleanedUpFirstAndItsDelayNeverFires) {
    Fighting();
    Unit caster = Fighter(20000101, CardFaction::Army2, {0, 0, 40});
    Unit u = Fighter(10000101, CardFaction::Army1, {0, 0, 0});
    // The stun lasts 2 s and is replaced after 1, so its own end would fall due while the test
    // still runs.
    auto dizzy = Status(caster.bid(), AffectMoveType::Dizziness, "", 2);
    u.status().RequestAddStatus(dizzy);
    EXPECT_TRUE(u.ctrl->IsInEffectMove());
    EXPECT_EQ(u.ai->suspendCount, 1);
    FramesFor(1);
    // Remembered before the knock, since the check is on the resume that the replacement adds.
    const int resumes = u.ai->resumeCount;
    auto knock = Status(caster.bid(), AffectMoveType::Knocked, "5");
    u.status().RequestAddStatus(knock);
    EXPECT_GT(u.ai->resumeCount, resumes) << "the stun's clean-up resumed the AI";
    EXPECT_TRUE(u.ctrl->IsInEffectMove()) << "the knock runs";
    // The total is now 3 s, past the stun's 2. An end left over from the stun would appear next to
    // the knock's 301.
    FramesFor(2);
    EXPECT_FALSE(u.ctrl->IsInEffectMove());
    EXPECT_EQ(u.movement->position, (eng::Vec3{0, 0, -5}));
    EXPECT_EQ(u.skills->affectMoveEnds, std::vector<int>{301}) << "the stun's delay never ended anything";
}

TEST_F(TimedMovesTest, DreamingEndsOnDamageToItsOwnUnitOnly) {
    Fighting();
    Unit other = Fighter(20000101, CardFaction::Army2);
    Unit u = Fighter(10000101, CardFaction::Army1);
    u.status().RequestAddStatus(Status(other.bid(), AffectMoveType::Dreaming, "", 10));
    // The damage event reaches its listeners whoever was hit, so the sleeping unit has to compare
    // the victim's Bid with its own.
    auto hit = [](int victim) {
        auto p = std::make_shared<AfterArmyDmgEvtParam>();
        p->victimBID = victim;
        p->damage = 5;
        BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, p);
    };
    hit(other.bid());
    EXPECT_TRUE(u.ctrl->IsInEffectMove()) << "another unit's damage";
    hit(u.bid());
    EXPECT_FALSE(u.ctrl->IsInEffectMove());
    EXPECT_EQ(u.skills->affectMoveEnds, std::vector<int>{102});
    // A second hit and then 11 s, past the full duration of 10, cover both ways a further end
    // could be reported.
    hit(u.bid());
    FramesFor(11);
    EXPECT_EQ(u.skills->affectMoveEnds.size(), 1u) << "it ends once";
}

TEST_F(TimedMovesTest, FreezeResumesTheAnimatorWhenItsTimeIsUp) {
    Fighting();
    Unit u = Fighter(10000101, CardFaction::Army1);
    u.status().RequestAddStatus(Status(u.bid(), AffectMoveType::Freeze, "", 1));
    EXPECT_TRUE(u.animator->isPause());
    // Checks fall at 0.5 s and 1.1 s, on both sides of the 1 s duration.
    FramesFor(0.5f);
    EXPECT_TRUE(u.animator->isPause());
    FramesFor(0.6f);
    EXPECT_FALSE(u.animator->isPause());
    EXPECT_FALSE(u.ctrl->IsInEffectMove());
    EXPECT_EQ(u.skills->affectMoveEnds, std::vector<int>{100});
}

TEST_F(TimedMovesTest, PullHasNoClassAndAMoveEndedByRemovalReportsNoEnd) {
    Fighting();
    Unit u = Fighter(10000101, CardFaction::Army1);
    // Handed straight to the controller. With no class to create, it logs the error once and the
    // unit is left without a running move.
    u.ctrl->OnSyncEffectMove(Status(u.bid(), AffectMoveType::Pull));
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Error:反射获取AffectMove失败！脚本名：BattleLogic.AM_Pull"), 1);
    EXPECT_FALSE(u.ctrl->IsInEffectMove());
    auto prison = Status(u.bid(), AffectMoveType::Imprisoned, "", 5);
    u.status().RequestAddStatus(prison);
    EXPECT_TRUE(u.model->UnableMove());
    // Removal goes by the status's global id and ends the move at once, long before its 5 s are
    // over.
    u.status().RequestRemoveStatus({ArmyStatusItemForRemove(prison->globalId, "")});
    EXPECT_FALSE(u.ctrl->IsInEffectMove());
    // Six seconds pass the planned end at 5, so a timer that outlived the removal would have
    // reported by now.
    FramesFor(6);
    EXPECT_TRUE(u.skills->affectMoveEnds.empty());
}

}  // namespace
