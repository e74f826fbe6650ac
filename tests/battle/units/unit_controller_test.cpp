// The unit controller's core: the action gate and the Issue lock, mounted and
// blocking clips, move clips by speed, the charge watch, the attack cooldown,
// AI switching, the phase hooks and the three deaths.
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/PawnBaseAI.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "framework/ObjectPoolManager.h"
#include "presentation/audio/AudioManager.h"
#include "tests/battle/units/unit_controller_fixture.h"
#include "tests/support/battle/recording_corps_controller.h"

namespace {

using namespace unit_testing;
using AA = AnimAction;
using A = AttributeType;

class UnitControllerTest : public UnitControllerFixture {
protected:
    // Takes the base animator type, so it serves a unit's animator and a mount's alike. With
    // nothing played it returns {None, 0} instead of reading the back of an empty list.
    static std::pair<AA, int> Last(const ArmyAnimator& a) {
        const auto& plays = testing_support::Rec(a).plays;
        return plays.empty() ? std::pair{AA::None, 0} : plays.back();
    }
    // Bus events of an id as (victim, caster).
    std::shared_ptr<std::vector<std::pair<int, int>>> Deaths(int id) {
        // The returned list doubles as the listener's owner, so passing it to
        // RemoveEventListenerOfObj ends the subscription. The lambda holds a share of it too,
        // which keeps the list alive for late events. The cast below requires an event that
        // carries an ArmyDeadEvtParam, as ArmyDead and ArmySuicide do here.
        auto seen = std::make_shared<std::vector<std::pair<int, int>>>();
        BGame::EventSystem().AddEventListener(id, eng::Delegate<void(IParam*)>([seen](IParam* p) {
                                                  auto* r = static_cast<ArmyDeadEvtParam*>(p);
                                                  seen->push_back({r->victimBID, r->casterBID});
                                              }),
                                              seen);
        return seen;
    }
};

TEST_F(UnitControllerTest, TheActionGate) {
    struct Row {
        const char* name;
        AA current;
        bool locked;
        AA next;
        bool ignoreLock;
        bool played;
    };
    // With a battle field the Issue and Repel locks suspend the AI, which
    // locks the actions: skills issue with the lock ignored.
    const std::vector<Row> rows = {
        {"issue refuses a move", AA::Issue, false, AA::Move, true, false},
        {"issue refuses another issue", AA::Issue, false, AA::Issue, true, false},
        {"repel lets an issue through", AA::Repel, false, AA::Issue, true, true},
        {"repel refuses an attack", AA::Repel, false, AA::Attack, true, false},
        {"locked refuses", AA::Idle, true, AA::Move, false, false},
        {"locked, ignored", AA::Idle, true, AA::Move, true, true},
        {"free", AA::Move, false, AA::Attack, false, true},
    };
    Fighting();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ArmyManager::Clear();
        Unit u = Make(10000101, CardFaction::Army1);
        u.ctrl->ForceSetAction(row.current, 1);
        // Set after the forced action, which may itself have changed the lock. In the first rows
        // the lock is both cleared and ignored, so a refusal there comes from the current action
        // alone.
        u.ctrl->SetActionLockState(row.locked);
        // Counted after the forced clip, so the difference below shows just what SetAction added.
        const size_t before = u.animator->plays.size();
        u.ctrl->SetAction(row.next, 1, row.ignoreLock);
        EXPECT_EQ(u.animator->plays.size(), before + (row.played ? 1 : 0));
        EXPECT_EQ(u.ctrl->GetAction(), row.played ? row.next : row.current);
        // In the first two rows the unit is still in Issue at this point, so this also shows that
        // a forced action gets past the gate that refused the others.
        u.ctrl->ForceSetAction(AA::Dead, 1);
        EXPECT_EQ(Last(*u.animator), (std::pair{AA::Dead, 1})) << "a forced action always plays";
    }
}

// The clip lasts 0.5 s. The first issue starts the lock at 0; the second, 13 frames or 0.29 s
// later, plays nothing but starts the time again, so the lock ends near 0.79 s. It therefore still
// holds at 0.58 s and is gone at 0.84 s.
TEST_F(UnitControllerTest, ARefusedIssueStillRearmsItsLock) {
    Fighting();
    Unit u = Make(10000101, CardFaction::Army1);
    // Added after Make, whose own load found no Issue clip, hence the second load on the next
    // line.
    u.animator->AddActionClip(AA::Issue, 1, 0.5f, "issue");
    u.ctrl->OnArmyLoadFinish(u.army);  // measures the lock times again
    Frames(1);
    u.ctrl->SetAction(AA::Issue, 1, true);
    EXPECT_EQ(u.ai->suspendCount, 1);
    Frames(13);  // 0.29 s
    u.ctrl->SetAction(AA::Issue, 1, true);
    EXPECT_EQ(u.animator->plays.size(), 1u) << "refused while issuing";
    Frames(13);  // 0.58 s: the first lock would have ended
    EXPECT_EQ(u.ctrl->GetAction(), AA::Issue);
    // Checked together with the action: the AI must stay suspended for the prolonged lock as well,
    // and be resumed once, not once per request.
    EXPECT_EQ(u.ai->resumeCount, 0);
    Frames(12);  // 0.84 s
    EXPECT_EQ(u.ctrl->GetAction(), AA::Idle) << "the lock's end sets Idle and plays nothing";
    EXPECT_EQ(u.animator->plays.size(), 1u);
    EXPECT_EQ(u.ai->resumeCount, 1);
    EXPECT_FALSE(u.ctrl->hasLockAction());
}

TEST_F(UnitControllerTest, AnUnloadedIssueClipLocksForNoTime) {
    Fighting();
    Unit u = Make(10000101, CardFaction::Army1);
    // Checked before any action is set, so the error comes from loading the unit, where the clip
    // lengths are read, and not from issuing.
    EXPECT_GE(log->count(eng::LogLevel::Error, "clip not loaded, state:Issue, index:1"), 1);
    u.ctrl->SetAction(AA::Issue, 1, true);
    // Two frames are enough for a lock of zero length to run out, and the unit falls back to Idle
    // by the same path as after a real clip.
    Frames(2);
    EXPECT_EQ(u.ctrl->GetAction(), AA::Idle);
}

TEST_F(UnitControllerTest, AMountedRiderPlaysTheUpClipsAndItsMountTheOnFootOnes) {
    Unit u = Make(10000101, CardFaction::Army1);
    auto mount = Mount(u);
    struct Row {
        AA action;
        int index, rider;
    };
    // In these rows the rider's index lies above the requested one by 7 for Move, 3 for Idle, 6
    // for Attack and 1 for Win, while the mount gets the requested index unchanged. Attack 2 thus
    // plays 8 on the rider and 2 on the horse.
    for (const Row& row : std::vector<Row>{{AA::Move, 1, 8}, {AA::Idle, 1, 4}, {AA::Attack, 2, 8}, {AA::Win, 1, 2}}) {
        SCOPED_TRACE(static_cast<int>(row.action));
        u.ctrl->SetAction(row.action, row.index);
        EXPECT_EQ(Last(*u.animator), (std::pair{row.action, row.rider}));
        EXPECT_EQ(Last(*mount->animator), (std::pair{row.action, row.index}));
        // The mount is already locked when the second row starts and still plays its clip, so the
        // rider's orders reach it in spite of that lock.
        EXPECT_TRUE(mount->hasLockAction()) << "the rider drives its mount";
    }
}

TEST_F(UnitControllerTest, ABlockingUnitSubstitutesItsClipsOnlyInAFight) {
    struct Row {
        AA action;
        int index, fighting, outside;
    };
    Unit u = Make(10000101, CardFaction::Army1);
    // Set once for the whole test while the fight flag flips between calls, which shows that the
    // clip is chosen at each SetAction and not when blocking begins.
    u.model->IsBlock = true;
    // In a fight Attack 2 becomes 6, Idle 1 becomes 2 and Move 1 becomes 3. Win has no blocking
    // clip and keeps its index in both cases.
    for (const Row& row : std::vector<Row>{{AA::Attack, 2, 6, 2}, {AA::Idle, 1, 2, 1}, {AA::Move, 1, 3, 1},
                                           {AA::Win, 1, 1, 1}}) {
        SCOPED_TRACE(static_cast<int>(row.action));
        Fighting(true);
        u.ctrl->SetAction(row.action, row.index, true);
        EXPECT_EQ(u.ctrl->GetAnimIndex(), row.fighting);
        Fighting(false);
        u.ctrl->SetAction(row.action, row.index, true);
        EXPECT_EQ(u.ctrl->GetAnimIndex(), row.outside);
    }
}

// Two separate signs of death are tried. The first unit is merely put into the Dead action, the
// second merely has its model flag set; either one is enough to make an unlock request end in a
// locked unit.
TEST_F(UnitControllerTest, ADeadUnitKeepsItsActionsLocked) {
    Unit u = Make(10000101, CardFaction::Army1);
    u.ctrl->SetActionLockState(false);
    EXPECT_FALSE(u.ctrl->hasLockAction());
    u.ctrl->ForceSetAction(AA::Dead, 1);
    u.ctrl->SetActionLockState(false);
    EXPECT_TRUE(u.ctrl->hasLockAction());
    Unit v = Make(10000201, CardFaction::Army1);
    v.model->IsDead = true;
    v.ctrl->SetActionLockState(false);
    EXPECT_TRUE(v.ctrl->hasLockAction());
}

TEST_F(UnitControllerTest, MoveClipsBySmoothedSpeed) {
    struct Row {
        const char* name;
        float speed;
        bool mounted;
        std::pair<AA, int> rider;
    };
    // The rows sit on the borders. On foot 0.5 still stands, 14.9 walks with clip 2 and 15 runs
    // with clip 1. Mounted, the speeds 5, 15 and 30 give the rider clips 12, 13 and 14.
    const std::vector<Row> rows = {
        {"standing", 0.5f, false, {AA::Idle, 3}},       {"walking", 14.9f, false, {AA::Move, 2}},
        {"15 runs", 15, false, {AA::Move, 1}},          {"mounted slow", 5, true, {AA::Move, 12}},
        {"mounted 15", 15, true, {AA::Move, 13}},       {"mounted 30", 30, true, {AA::Move, 14}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ArmyManager::Clear();
        Unit u = Make(10000101, CardFaction::Army1);
        std::shared_ptr<MountCtrl> mount;
        if (row.mounted) mount = Mount(u);
        // Written straight into the movement part and read by the direct call below, with no frame
        // in between that could change it.
        u.movement->speed = row.speed;
        u.ctrl->UpdateMoveAnimBySpeed();
        EXPECT_EQ(Last(*u.animator), row.rider);
        if (row.mounted) {
            // The horse's clip is the rider's minus 7, so 12, 13 and 14 become 5, 6 and 7. This is
            // the same distance as for a Move set through SetAction.
            EXPECT_EQ(Last(*mount->animator), (std::pair{AA::Move, row.rider.second - 7}));
        }
        if (row.rider.first == AA::Move) {
            // The playback speed is matched to the movement once, for the clip index the rider
            // really plays. Standing clips are left out of this check.
            EXPECT_EQ(u.animator->moveSpeedSyncs, std::vector<int>{row.rider.second});
        }
    }
    Unit stunned = Make(10000201, CardFaction::Army1);
    // At speed 20 an unmounted unit would run. The attribute outweighs the speed and leaves it in
    // the standing clip.
    stunned.model->InitAttribute(A::IsDizziness, 1);
    stunned.movement->speed = 20;
    stunned.ctrl->UpdateMoveAnimBySpeed();
    EXPECT_EQ(Last(*stunned.animator), (std::pair{AA::Idle, 3}));
}

// A charge has two stages: it must first be armed by a speed above the upper threshold, and only
// then can a speed below half the maximum end it. With a maximum of 100, 60 arms it, 50 keeps it
// and 49.9 ends it.
TEST_F(UnitControllerTest, TheChargeArmsAboveSixtyPercentAndEndsBelowHalf) {
    Fighting();
    Unit u = Make(10000101, CardFaction::Army1);
    auto corps = std::make_shared<CorpsServiceLocator>();
    auto corpsCtrl = testing_support::RecordingCorpsController::Install(corps);
    // The controller needs its corps before the charge ends, because ending it resets the phalanx
    // there, which the last check counts.
    u.ctrl->OnCorpsLoadFinish(corps);
    u.movement->OnBattleStart();
    // Set after OnBattleStart, so that this value is the one in force and the speeds below read as
    // percentages.
    u.movement->maxSpeed = 100;
    u.model->IsCharge = true;
    // Calls the controller's update directly instead of running a frame, so the movement part gets
    // no chance to overwrite the speed just given.
    auto at = [&](float v) {
        u.movement->speed = v;
        u.ctrl->ProcessUpdate(dt());
    };
    at(10);
    EXPECT_TRUE(u.model->IsCharge) << "a charge that never went fast cannot end";
    EXPECT_FALSE(u.view->chongfengShown);
    // One float step below 0.6f, which makes about 59.999996. The 20 that follows is under half
    // and would end an armed charge, so the charge still running proves that this speed did not
    // arm it.
    at(0.59999996f * 100);
    at(20);
    EXPECT_TRUE(u.model->IsCharge) << "not above the threshold yet";
    at(60);
    EXPECT_TRUE(u.view->chongfengShown) << "above half the top speed the effect shows";
    at(50);
    EXPECT_TRUE(u.model->IsCharge);
    at(49.9f);
    EXPECT_FALSE(u.model->IsCharge);
    EXPECT_EQ(u.view->chongfengHideCount, 1);
    EXPECT_EQ(corpsCtrl->Count("ResetPhalanx"), 1);
}

// The controller gathers frame times and hands them to the timer on every second frame. At 45
// frames a second the timer thus stands still on odd frames and grows by about 0.044 s on even
// ones.
TEST_F(UnitControllerTest, TheCooldownTimerRunsOnEvenFramesWithTheSummedTime) {
    Unit u = Make(10000101, CardFaction::Army1);
    u.ctrl->InitFormUnit();
    u.army->LoadArmyFinish();
    Frames(1);
    Frames(2);  // the first even frame may hold a single frame's time
    std::vector<std::pair<bool, float>> seen;  // even frame, timer
    // Six frames hold three even and three odd ones whichever parity comes first, so both branches
    // of the check below are exercised.
    for (int i = 0; i < 6; ++i) {
        const float before = u.model->AttackTimer;
        Frames(1);
        seen.push_back({HotBehaviour::frameCount % 2 == 0, u.model->AttackTimer - before});
    }
    for (const auto& [even, grew] : seen) {
        if (even) {
            EXPECT_NEAR(grew, 2 * dt(), 1e-5);
        } else {
            EXPECT_EQ(grew, 0);
        }
    }
    // Nine frames have passed, about 0.2 s of the one second needed. The 45 frames that follow
    // bring the total to 1.2 s, which leaves room for time not yet handed to the timer.
    EXPECT_FALSE(u.model->IsAttackReady);
    Frames(45);
    EXPECT_TRUE(u.model->IsAttackReady) << "one second at Agile 1";

    Unit slow = Make(10000201, CardFaction::Army1);
    slow.model->InitAttribute(A::Agile, 0);
    slow.ctrl->InitFormUnit();
    slow.army->LoadArmyFinish();
    // Emptied so that the count below covers these 90 frames alone. They span two seconds, long
    // enough for a unit with Agile 1 to become ready, so a timer still at 0 is due to the missing
    // agility.
    log->clear();
    Frames(90);
    EXPECT_EQ(slow.model->AttackTimer, 0);
    EXPECT_FALSE(slow.model->IsAttackReady);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "Error , agile <= 0"), 1) << "logged once per unit";
}

TEST_F(UnitControllerTest, TheAIIsSuspendedAndResumedOnlyInAFight) {
    Unit u = Make(10000101, CardFaction::Army1);
    // Asking for the AI to run before the fight has the opposite effect: the unit is suspended and
    // its movement frozen.
    u.ctrl->SetAIState(true);
    EXPECT_TRUE(u.movement->isFreeze) << "outside a fight nothing resumes";
    EXPECT_EQ(u.ai->suspendCount, 1);
    Fighting();
    u.ctrl->SetAIState(true);
    EXPECT_FALSE(u.movement->isFreeze);
    EXPECT_EQ(u.ai->resumeCount, 1);
    EXPECT_FALSE(u.ctrl->hasLockAction());
    // The started flag stays on as well, so it is completion that makes the next request do
    // nothing.
    field->IsBattleCompleted = true;
    u.ctrl->SetAIState(false);
    EXPECT_EQ(u.ai->suspendCount, 1) << "a completed battle is left as it is";
    // The battle is still marked completed here, yet the AI is stopped. Death is therefore handled
    // even where a living unit would be left alone, and it turns a request to resume into a stop.
    u.model->IsDead = true;
    u.ctrl->SetAIState(true);
    EXPECT_EQ(u.ai->stopCount, 1);
}

// The class name is put together from the card type and the AI kind, as in PawnAI_Irregularly or
// HeroAI_Irregularly. If no such class exists, the unit must not be left without an AI.
TEST_F(UnitControllerTest, ChangeAITypeMakesTheNamedClassOrKeepsTheRunningAI) {
    Fighting();
    Unit pawn = Make(10000102, CardFaction::Army1, CardType::Pawn);
    pawn.model->AIType = ::ArmyAIType::Archer;
    pawn.ctrl->ChangeAIType(::ArmyAIType::Irregularly);
    EXPECT_EQ(pawn.ai->stopCount, 1);
    // The fixture still holds the old AI, so its address cannot have been reused and a different
    // pointer really means a new object.
    ASSERT_NE(pawn.army->AI(), pawn.ai.get());
    EXPECT_EQ(pawn.army->AI()->GetClass().full_name, "BattleLogic.PawnAI_Irregularly");
    // The replacement is bound to the unit and started: in Idle and ticking.
    auto* irregular = dynamic_cast<PawnBaseAI*>(pawn.army->AI());
    ASSERT_NE(irregular, nullptr);
    EXPECT_EQ(irregular->pawn(), pawn.army);
    EXPECT_EQ(irregular->State(), PawnBaseAI::StIdle);
    EXPECT_FALSE(irregular->isSuspend());
    EXPECT_EQ(pawn.model->AIType, ::ArmyAIType::Irregularly);

    // No hero AI of that kind: the unit keeps the AI it runs.
    Unit hero = Make(10000101, CardFaction::Army1);
    hero.model->AIType = ::ArmyAIType::Archer;
    hero.ctrl->ChangeAIType(::ArmyAIType::Irregularly);
    EXPECT_EQ(hero.army->AI(), hero.ai.get());
    // The running AI was not even stopped, so the new class is looked up before the old one is
    // touched. The model's type likewise stays Archer, in step with the AI that runs.
    EXPECT_EQ(hero.ai->stopCount, 0);
    EXPECT_EQ(hero.model->AIType, ::ArmyAIType::Archer);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "BattleLogic.HeroAI_Irregularly"), 1);

    Fighting(false);
    // Asks for a kind other than the current one, so keeping the old AI is not just a case of
    // nothing to change.
    hero.ctrl->ChangeAIType(::ArmyAIType::Infantry);
    EXPECT_EQ(hero.army->AI(), hero.ai.get()) << "only during a fight";
}

TEST_F(UnitControllerTest, PhaseHooks) {
    // Placed off the centre line, so that turning toward the gate differs from turning toward the
    // middle. From (10, -100) to (10, 250) the direction has no x part and a positive z.
    Unit hero = Make(10000101, CardFaction::Army1, CardType::Hero, {10, 0, -100});
    Unit pawn = Make(10000102, CardFaction::Army1, CardType::Pawn);
    auto fx = eng::SceneObject::create("ef_atk_jians_LOD0", &pawn.go->transform());
    fx->set_active(false);
    // Starts out facing sideways, which makes the turn visible in the check of x.
    hero.movement->heading = {1, 0, 0};
    BGame::EventSystem().DispatchEvent(BEventID::EnterBattle, BEventParam::EnterBattleParam());
    // Turned at once toward the opponent gate straight ahead (x kept, z 250).
    EXPECT_NEAR(hero.movement->direction.x, 0, 1e-4);
    EXPECT_GT(hero.movement->direction.z, 0);
    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    EXPECT_EQ(hero.skills->battleStartCount, 1);
    EXPECT_EQ(hero.view->indicatorCount, 1);
    EXPECT_EQ(pawn.view->indicatorCount, 0);
    EXPECT_TRUE(fx->active_self());
    // Destroyed: no longer listening.
    hero.ctrl->OnDestroy();
    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    EXPECT_EQ(hero.skills->battleStartCount, 1);
    // The pawn counts the second event, which proves that it was sent and that the hero's
    // unchanged count comes from the ended subscription.
    EXPECT_EQ(pawn.skills->battleStartCount, 2);
}

TEST_F(UnitControllerTest, SummonedAndFormationUnitsEnterTheField) {
    Fighting();
    field->PawnsContainer = eng::SceneObject::create("PawnsContainer");
    Unit hero = Make(10000101, CardFaction::Army1);
    Unit pawn = Make(10000102, CardFaction::Army1, CardType::Pawn, {3, 0, 4});
    // Make gave the position to the movement part alone. The scene object needs it too, since its
    // world position is what must survive the change of parent.
    pawn.go->transform().set_position({3, 0, 4});
    hero.ctrl->InitSummonUnit();
    EXPECT_FLOAT_EQ(hero.movement->maxSpeedReachingDuration, 0.1f);
    EXPECT_EQ(hero.view->indicatorCount, 1);
    EXPECT_EQ(hero.skills->summonCount, 1);
    // A summoned unit joins a running fight and starts its AI at once, while the formation unit
    // below enters without starting one.
    EXPECT_EQ(hero.ai->startCount, 1);
    pawn.ctrl->InitFormUnit();
    EXPECT_EQ(pawn.go->transform().parent(), field->PawnsAnchor());
    EXPECT_EQ(pawn.go->transform().position(), (eng::Vec3{3, 0, 4})) << "keeping its world position";
    EXPECT_EQ(pawn.ai->startCount, 0);
}

TEST_F(UnitControllerTest, DoDeathActInOrder) {
    Fighting();
    Unit killer = Make(10000101, CardFaction::Army1);
    Unit hero = Make(30000101, CardFaction::Army2);
    hero.model->DeathSfx = "die_01";
    hero.animator->AddActionClip(AA::Dead, 1, 1.0f, "dead");
    auto corps = std::make_shared<CorpsServiceLocator>();
    auto corpsCtrl = testing_support::RecordingCorpsController::Install(corps);
    hero.model->OnCorpsLoadFinish(corps);
    // Set inside the listener and tested after the call. Without it the test would pass with none
    // of the listener's checks run if the event were not raised.
    bool checked = false;
    auto owner = std::make_shared<int>(0);
    BGame::EventSystem().AddEventListener(
        BEventID::ArmyDead, eng::Delegate<void(IParam*)>([&](IParam* p) {
            auto* r = static_cast<ArmyDeadEvtParam*>(p);
            EXPECT_EQ(r->victimBID, 30000101);
            EXPECT_EQ(r->casterBID, 10000101);
            // Raised last: everything else has happened.
            EXPECT_EQ(hero.model->Killer, killer.army);
            EXPECT_EQ(hero.animator->plays.back(), (std::pair{AA::Dead, 1}));
            EXPECT_EQ(hero.view->deathViewCount, 1);
            EXPECT_TRUE(hero.model->IsDead);
            EXPECT_EQ(field->BResult(), BattleResult::VICTORY) << "the last opponent hero fell";
            checked = true;
        }),
        owner);
    // A status kept until the corps attacks: only the death's removal takes it.
    auto lasting = ArmyStatus::CreateSetAttriStatus(NetCasterData(1), AttributeType::Weight, 1);
    // The duration field holds a float, so the enum value is stored there as a marker for the
    // condition that ends the status.
    lasting->duration = static_cast<float>(SkDurationType::UntilCorpsEnterAttack);
    lasting->globalId = 50;
    hero.status().OnSyncAddStatus(lasting);
    // Paused beforehand so that the death has something to undo; a paused animator would not show
    // the clip.
    hero.animator->set_isPause(true);
    FieldSound();
    // The file's name matches the DeathSfx set above, and the sound component is already in place,
    // so the asset can be found when the unit dies.
    Sound("BuildOut/Sounds/SFX_Battle/die_01.asset", "die_01");
    hero.ctrl->DoDeathAct(NetCasterData(10000101));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(hero.animator->isPause()) << "resumed to play the death";
    EXPECT_EQ(corpsCtrl->Count("ProcessHeroDead"), 1);
    EXPECT_EQ(killer.model->killHeroCount, 1);
    // The dead unit leaves the map of the living but can still be looked up by its bid, so code
    // that holds just the id of a fallen unit still finds it.
    EXPECT_EQ(ArmyManager::Inst().GetAliveArmy(30000101), nullptr);
    EXPECT_EQ(ArmyManager::Inst().GetArmy(30000101), hero.army) << "the all-units map keeps it";
    EXPECT_FALSE(hero.army->collider()->enabled);
    EXPECT_EQ(hero.ai->stopCount, 1);
    EXPECT_EQ(hero.statuses->restored, std::vector<std::shared_ptr<ArmyStatus>>{lasting});
    EXPECT_TRUE(hero.status().Items().empty());
    // The death clip lasts 1.0 s. After 44 frames, 0.98 s, it is still running; two more make 1.02
    // s and the animator is paused again.
    Frames(44);
    EXPECT_FALSE(hero.animator->isPause());
    EXPECT_EQ(Plays("die_01"), 1) << "through the battle's sound";
    Frames(2);
    EXPECT_TRUE(hero.animator->isPause()) << "the body stays in its last pose";
}

TEST_F(UnitControllerTest, DeathSoundsOfManyUnitsAtOnceAreLimitedByTheBattlesSound) {
    Fighting();
    FieldSound();
    Sound("BuildOut/Sounds/SFX_Battle/die_01.asset", "die_01");
    Unit killer = Make(10000101, CardFaction::Army1);
    std::vector<Unit> fallen;
    for (int i = 0; i < 3; ++i) {
        fallen.push_back(Make(30000101 + i, CardFaction::Army2, CardType::Pawn));
        fallen.back().model->DeathSfx = "die_01";
    }
    // The three deaths happen with no frame between them, so their sounds are asked for at
    // practically the same time.
    for (Unit& u : fallen) u.ctrl->DoDeathAct(NetCasterData(10000101));
    // Five frames are about 0.11 s, well inside the 500 ms window, so the count shows the limit
    // and not sounds that came after it.
    Frames(5);
    EXPECT_EQ(Plays("die_01"), 2) << "the third start within 500 ms is dropped";
}

TEST_F(UnitControllerTest, TheHeroDeathCheckLeavesTheDuelModesAlone) {
    struct Row {
        BattleMode mode;
        CardFaction dying;
        BattleResult result;
    };
    for (const Row& row : std::vector<Row>{{BattleMode::Adventure, CardFaction::Army1, BattleResult::LOSE},
                                           {BattleMode::Arena, CardFaction::Army2, BattleResult::VICTORY},
                                           {BattleMode::PK, CardFaction::Army1, BattleResult::NONE},
                                           {BattleMode::BO5, CardFaction::Army2, BattleResult::NONE}}) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        // Units of the previous row go first, so they cannot count as living heroes for either
        // side in this one.
        ArmyManager::Clear();
        // The field keeps its result, so each row gets a new one. The frame in between lets the
        // old object go before its successor is created.
        eng::destroy(*host);
        Frames(1);
        host = eng::SceneObject::create("BattleField");
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        field->SetBattleMode(row.mode);
        Fighting();
        // One hero a side, so a single death leaves that side without any. The caster id -1
        // belongs to neither unit, so the outcome rests on who died and not on who killed.
        Unit local = Make(10000101, CardFaction::Army1);
        Unit other = Make(30000101, CardFaction::Army2);
        (row.dying == CardFaction::Army1 ? local : other).ctrl->DoDeathAct(NetCasterData(-1));
        // Losing the Army1 hero loses the battle and losing the Army2 hero wins it, while in PK
        // and BO5 the result stays NONE after the same death.
        EXPECT_EQ(field->BResult(), row.result);
    }
}

TEST_F(UnitControllerTest, SuicideLightningReturnsAfterTwoSeconds) {
    // The template has to be in the store before the suicide, which puts an instance of it at the
    // unit's foot anchor.
    Prefab("BuildOut/Art/Effect_q41/A_001_Jinlei", "A_001_Jinlei");
    Fighting();
    Unit u = Make(10000101, CardFaction::Army1, CardType::Hero, {5, 0, 7});
    Unit other = Make(30000101, CardFaction::Army2);
    auto suicides = Deaths(BEventID::ArmySuicide);
    auto deaths = Deaths(BEventID::ArmyDead);
    u.ctrl->DoSuicideAct();
    eng::Transform* foot = u.model->BuffFootAnchor();
    // Asserted, not just expected, because the next line takes the first child and would have
    // nothing to refer to.
    ASSERT_EQ(foot->child_count(), 1);
    eng::SceneObject& fx = foot->child(0).owner();
    // A search anchored at position 0 tests for a prefix, so the instance may carry a suffix after
    // the template's name.
    EXPECT_EQ(fx.name().rfind("A_001_Jinlei", 0), 0u);
    EXPECT_TRUE(fx.active_self());
    EXPECT_EQ(fx.transform().position(), (eng::Vec3{5, 0, 7}));
    // In a suicide the unit is victim and caster at once. It raises this event in place of
    // ArmyDead, whose list stays empty.
    EXPECT_EQ(*suicides, (std::vector<std::pair<int, int>>{{10000101, 10000101}}));
    EXPECT_TRUE(deaths->empty());
    EXPECT_TRUE(u.model->IsDead);
    EXPECT_EQ(field->BResult(), BattleResult::NONE) << "no hero-death check";
    EXPECT_EQ(u.view->deathViewCount, 1);
    // Two seconds are 90 frames. The effect is still shown after 88 and hidden after 91; its
    // object goes back to a pool and is not destroyed, which is why the reference taken above can
    // still be read.
    Frames(88);
    EXPECT_TRUE(fx.active_self());
    Frames(3);
    EXPECT_FALSE(fx.active_self()) << "back in its pool";
    u.ctrl->DoSuicideAct();
    EXPECT_EQ(suicides->size(), 1u) << "a dead unit does not die again";

    // This variant marks the unit dead and takes it out of the living like the other, but it uses
    // the immediate death view and leaves out the lightning and the event.
    other.ctrl->DoSuicideWithoutEffectAndEventAct();
    EXPECT_TRUE(other.model->IsDead);
    EXPECT_EQ(other.view->immediateDeathViewCount, 1);
    EXPECT_EQ(other.view->deathViewCount, 0);
    EXPECT_EQ(suicides->size(), 1u) << "no event";
    EXPECT_EQ(other.model->BuffFootAnchor()->child_count(), 0) << "no effect";
    EXPECT_EQ(ArmyManager::Inst().GetAliveArmy(other.bid()), nullptr);
}

TEST_F(UnitControllerTest, TimeOutKillsEveryUnitExceptInAWorldBossBattle) {
    // The sparing mode comes first, so its units are still alive when the second pass begins and
    // have to be detached with care at the end of the loop.
    for (BattleMode mode : {BattleMode::WorldBoss, BattleMode::Adventure}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ArmyManager::Clear();
        field->SetBattleMode(mode);
        Fighting();
        Unit a = Make(10000101, CardFaction::Army1);
        Unit b = Make(30000101, CardFaction::Army2);
        auto suicides = Deaths(BEventID::ArmySuicide);
        BGame::EventSystem().DispatchEvent(BEventID::TimeOut);
        const bool kills = mode != BattleMode::WorldBoss;
        EXPECT_EQ(suicides->size(), kills ? 2u : 0u);
        EXPECT_EQ(a.model->IsDead, kills);
        EXPECT_EQ(b.model->IsDead, kills);
        // Ends this pass's listener by its owner, the list itself, so the next pass records into
        // its own list alone.
        BGame::EventSystem().RemoveEventListenerOfObj(suicides);
        // Detaches both controllers from the events. A unit spared in the first pass that still
        // heard the second TimeOut could add its own suicide to the expected two.
        a.ctrl->OnDestroy();
        b.ctrl->OnDestroy();
    }
}

TEST_F(UnitControllerTest, DestroyDisposesTheAnimatorAndTheObject) {
    Unit u = Make(10000101, CardFaction::Army1);
    eng::Ref<eng::SceneObject> go = u.go;
    u.ctrl->DoDestroy();
    // Gives the destruction of the scene object a frame to take effect before the Ref is tested.
    // The animator can be read afterwards because the fixture's Unit still holds it.
    Frames(1);
    EXPECT_TRUE(u.animator->disposed);
    EXPECT_FALSE(go);
}

}  // namespace
