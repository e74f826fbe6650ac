// The hero, pawn and mount controllers and the ridden horse: formation points,
// the walk into formation, the gait, the horse's Issue lock, the dismount and
// the horse's death view (also with the horse or its rider gone first).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/units/MountController.h"
#include "battle/units/PawnController.h"
#include "battle/units/Phalanx.h"
#include "cards/CardMountModel.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/units/unit_controller_fixture.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/battle/recording_corps_controller.h"

namespace {

using namespace unit_testing;
using AA = AnimAction;

// Adds pawn and formation helpers to the shared controller fixture. The tests build units with
// Make or MakePawn, seat them with Mount, then either call a controller directly or dispatch
// battle events and run frames. Results are read back from the movement, the model and the plays
// that the recording animator stored.
class UnitSubclassTest : public UnitControllerFixture {
protected:
    // An animator that has played nothing yields {None, 0}, so a failed expectation reports a
    // mismatch instead of calling back() on an empty list.
    static std::pair<AA, int> Last(const ArmyAnimator& a) {
        const auto& plays = testing_support::Rec(a).plays;
        return plays.empty() ? std::pair{AA::None, 0} : plays.back();
    }
    // The object is moved to its place before CreatePhalanx runs, so the n points are built on a
    // phalanx that already stands at the requested position.
    std::shared_ptr<Phalanx> Shape(int n, eng::Vec3 at) {
        auto go = eng::SceneObject::create("Phalanx");
        go->transform().set_position(at);
        auto p = HotGameObjectExt::AddHotComponent<Phalanx>(*go);
        p->CreatePhalanx(n, PhalanxType::Rear, CardFaction::Army1);
        return p;
    }
    // The place is given to Make and also written to the transform, because the tests look at
    // both: some compare movement->position, while the EnterBattle test compares the world
    // position of the object.
    Unit MakePawn(int bid, eng::Vec3 at = {}) {
        Unit u = Make(bid, CardFaction::Army1, CardType::Pawn, at, std::make_shared<PawnController>());
        u.go->transform().set_position(at);
        return u;
    }
    // The cast is unchecked, so it holds only for units built with a PawnController, as MakePawn
    // does.
    static PawnController& Pawn(const Unit& u) { return static_cast<PawnController&>(*u.ctrl); }
};

TEST_F(UnitSubclassTest, APawnCountsAsArrivedWithinAStepOrWithin2) {
    // The step length below comes from HotBehaviour::deltaTime, so a frame has to run first; the
    // ASSERT_GT stops the test if the step is still zero.
    Frames(1);
    Unit u = MakePawn(10000102);
    auto shape = Shape(1, {});
    Pawn(u).SetPhalanx(shape, shape->GetPhalanxPoint(0));
    const eng::Vec3 point = shape->GetPhalanxPoint(0)->Transform->position();
    const float s = HotBehaviour::deltaTime * u.movement->GetSpeed();
    ASSERT_GT(s, 0);
    struct Row {
        float d;
        bool arrived;
    };
    // The rows bracket the limit between one step plus 1.9 and one step plus 2.1, so the two
    // allowances add up. With a step of 0.2, a pawn 2.1 away has arrived and one 2.3 away has not.
    for (const Row& row : std::vector<Row>{{0, true}, {s, true}, {s + 1.9f, true}, {s + 2.1f, false}, {40, false}}) {
        SCOPED_TRACE(row.d);
        // The distance is made by writing movement->position alone, which ties the arrival check
        // to the movement's position and not to the object's transform.
        u.movement->position = point + eng::Vec3{row.d, 0, 0};
        EXPECT_EQ(Pawn(u).CheckIsMoveToDest(), row.arrived);
    }
}

// A pawn and its point refer to each other: the point holds the pawn's model weakly, the pawn
// holds the point and its transform. The test follows both sides through taking, swapping and
// clearing, since a side left behind would keep a place occupied that nobody stands on.
TEST_F(UnitSubclassTest, SetPhalanxFreesTheOldPointAndATeleportNeedsOne) {
    Unit u = MakePawn(10000102, {7, 0, 7});
    Pawn(u).TeleportToPhalanxPoint();
    EXPECT_EQ(u.movement->position, (eng::Vec3{7, 0, 7})) << "no point: no teleport";
    auto shape = Shape(3, {10, 0, 0});
    PhalanxPoint* first = shape->GetPhalanxPoint(0);
    PhalanxPoint* second = shape->GetPhalanxPoint(1);
    Pawn(u).SetPhalanx(shape, first);
    EXPECT_EQ(first->Model.lock(), u.model);
    // There is no ClearPhalanx in between: SetPhalanx itself has to release the first point before
    // it takes the second.
    Pawn(u).SetPhalanx(shape, second);
    EXPECT_EQ(first->Model.lock(), nullptr) << "the old point is freed";
    EXPECT_EQ(second->Model.lock(), u.model);
    EXPECT_EQ(Pawn(u).PhalanxTransform, second->Transform);
    Pawn(u).TeleportToPhalanxPoint();
    EXPECT_EQ(u.movement->position, second->Transform->position());
    // Clearing empties both directions, the model on the point as well as the point and transform
    // on the pawn.
    Pawn(u).ClearPhalanx();
    EXPECT_EQ(second->Model.lock(), nullptr);
    EXPECT_EQ(Pawn(u).PhalanxPoint, nullptr);
    EXPECT_FALSE(Pawn(u).PhalanxTransform);
}

TEST_F(UnitSubclassTest, AMountedPawnWalksIntoFormationThenIdles) {
    // The pawn starts 40 units behind a formation at the origin, far outside the arrival
    // allowance, so it has to walk.
    Unit u = MakePawn(10000102, {0, 0, -40});
    auto horse = Mount(u);
    auto shape = Shape(1, {});
    Pawn(u).SetPhalanx(shape, shape->GetPhalanxPoint(0));
    u.army->LoadArmyFinish();
    BGame::EventSystem().DispatchEvent(BEventID::EnterBattle, BEventParam::EnterBattleParam());
    // The high top speed keeps the test short: at 80 units a second, 40 units take about half a
    // second once the pawn is up to speed.
    u.movement->maxSpeed = 80;
    Frames(2);
    EXPECT_FALSE(u.movement->isReachTarget) << "heading for its point";
    EXPECT_EQ(Last(*u.animator), (std::pair{AA::Move, 12})) << "Chongfeng1Up";
    // Rider and horse share the Move action but use different clip numbers, 12 for the mounted
    // pawn and 5 for the horse's slowest moving gait.
    EXPECT_EQ(Last(*horse->animator), (std::pair{AA::Move, 5}));
    Frames(60);
    EXPECT_TRUE(Pawn(u).CheckIsMoveToDest());
    EXPECT_EQ(u.ctrl->GetAction(), AA::Idle);
    EXPECT_EQ(Last(*horse->animator), (std::pair{AA::Idle, 3}));
}

// EnterBattle hangs the unit under the pawns' container without moving it in the world, and
// StartBattle then puts it on its formation point at once. The last part checks that OnDestroy
// ends the subscription.
TEST_F(UnitSubclassTest, EnterBattleKeepsTheWorldPlaceUnderTheAnchorAndStartBattleTeleports) {
    auto anchor = eng::SceneObject::create("PawnsAnchor");
    anchor->transform().set_position({5, 0, 5});
    field->PawnsContainer = anchor;
    Unit u = MakePawn(10000102, {3, 0, 4});
    auto shape = Shape(2, {20, 0, 0});
    Pawn(u).SetPhalanx(shape, shape->GetPhalanxPoint(1));
    BGame::EventSystem().DispatchEvent(BEventID::EnterBattle, BEventParam::EnterBattleParam());
    EXPECT_EQ(u.go->transform().parent(), &anchor->transform());
    // The anchor stands at (5, 0, 5), so keeping the world place means a local position of (-2, 0,
    // -1). Reparenting that kept the local values would shift the unit to (8, 0, 9).
    EXPECT_EQ(u.go->transform().position(), (eng::Vec3{3, 0, 4}));
    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    EXPECT_EQ(u.movement->position, shape->GetPhalanxPoint(1)->Transform->position());
    // The destroy hook leaves the bus: a later start moves nothing.
    u.ctrl->OnDestroy();
    // The position is reset away from the formation point, so a handler still on the bus would
    // show itself by moving the unit back there.
    u.movement->position = {};
    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    EXPECT_EQ(u.movement->position, (eng::Vec3{}));
}

TEST_F(UnitSubclassTest, TheGaitOfTheHorseAndOfAMountUnit) {
    struct Row {
        const char* name;
        bool turning;
        float speed;
        std::pair<AA, int> gait;
    };
    // The rows sit on both sides of each threshold: below 1 is Idle 3, from 1 clip 5, from 15 clip
    // 6, from 30 clip 7. A lower bound belongs to the faster gait, so 14.9 gives 5 and 15 gives 6.
    // Turning by hand gives clip 5 even at speed 0.
    const std::vector<Row> rows = {
        {"turning on the spot", true, 0, {AA::Move, 5}}, {"standing", false, 0.9f, {AA::Idle, 3}},
        {"1", false, 1, {AA::Move, 5}},                  {"14.9", false, 14.9f, {AA::Move, 5}},
        {"15", false, 15, {AA::Move, 6}},                {"29.9", false, 29.9f, {AA::Move, 6}},
        {"30", false, 30, {AA::Move, 7}},
    };
    Fighting();
    Unit rider = Make(10000101, CardFaction::Army1);
    auto horse = Mount(rider);
    ASSERT_EQ(horse->MasterMovement, rider.movement) << "the rider's model hands its movement over";
    Unit mountUnit = Make(10000105, CardFaction::Army1, CardType::Mount, {}, std::make_shared<MountController>());
    auto& mountCtrl = static_cast<MountController&>(*mountUnit.ctrl);
    // The mount unit is pointed at the same movement as the horse, so one change to the rider
    // drives both controllers in the loop below.
    mountCtrl.MasterMovement = rider.movement;
    mountCtrl.ProcessUpdate(dt());
    EXPECT_TRUE(mountUnit.animator->plays.empty()) << "nothing until the master has loaded";
    mountUnit.model->IsMasterLoadFinish = true;
    // Neighbouring rows may share a gait, such as 1 and 14.9. They pass whether or not the clip is
    // started again, because Last looks at the newest play alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rider.movement->isManualRotating = row.turning;
        rider.movement->speed = row.speed;
        EXPECT_EQ(MountCtrl::Gait(*rider.movement), row.gait);
        horse->ProcessUpdate();
        EXPECT_EQ(Last(*horse->animator), row.gait);
        mountCtrl.ProcessUpdate(dt());
        EXPECT_EQ(Last(*mountUnit.animator), row.gait);
    }
}

// Issue locks the horse's action, and a timer of zero seconds opens the lock again. Until that
// timer runs, SetAction is refused; Dead is different, as its lock cannot be opened through
// SetActionLockState.
TEST_F(UnitSubclassTest, AHorseOnIssueRefusesMovesUntilItsZeroLockFires) {
    Unit rider = Make(10000101, CardFaction::Army1);
    auto horse = Mount(rider);
    horse->SetAction(AA::Issue, 1);
    EXPECT_EQ(Last(*horse->animator), (std::pair{AA::Issue, 1}));
    horse->SetAction(AA::Move, 5);
    EXPECT_EQ(horse->GetAction(), AA::Issue);
    // The count is still one, so the refused Move did not reach the animator at all, not even to
    // be replaced afterwards.
    EXPECT_EQ(testing_support::Rec(*horse->animator).plays.size(), 1u);
    Frames(2);  // the timer manager joins the frame's scripts one pass after it is made
    EXPECT_EQ(horse->GetAction(), AA::Idle) << "the lock of zero seconds fired";
    horse->SetAction(AA::Move, 5);
    EXPECT_EQ(Last(*horse->animator), (std::pair{AA::Move, 5}));
    horse->ForceSetAction(AA::Dead, 1);
    horse->SetActionLockState(false);
    EXPECT_TRUE(horse->hasLockAction()) << "a dead horse stays locked";
}

// One call to OnMountDead has to split the pair: the rider's model, skills, movement and corps are
// switched to fighting on foot, while the horse moves to the pawns' container and plays its death
// there. The second half follows the horse's body through time.
TEST_F(UnitSubclassTest, OnMountDeadPutsTheRiderOnFootAndTheHorseDown) {
    auto anchor = eng::SceneObject::create("PawnsAnchor");
    field->PawnsContainer = anchor;
    Fighting();
    Unit rider = Make(10000101, CardFaction::Army1, CardType::Hero, {}, std::make_shared<HeroController>());
    rider.go->transform().set_position({4, 0, 6});
    auto horse = Mount(rider);
    // The Dead clip is given a length of 0.5 s, which is what the pause check at 0.6 s further
    // down depends on.
    testing_support::Rec(*horse->animator).AddActionClip(AA::Dead, 1, 0.5f, "dead");
    auto corps = std::make_shared<CorpsServiceLocator>();
    auto corpsCtrl = testing_support::RecordingCorpsController::Install(corps);
    rider.ctrl->OnCorpsLoadFinish(corps);
    // The charge flag is raised beforehand so that the later check sees it being cleared, not
    // merely unset.
    rider.model->IsCharge = true;
    hero_db::Config config;
    // This row supplies the passive skill 201, which must turn up in removedSkills once the mount
    // is lost.
    config.mounts = {card_rows::Mount("3", "4", "", "201")};
    config.Open(device_root / "config.sqlite");
    rider.model->Mount = {std::make_shared<CardMountModel>(3)};
    rider.ctrl->OnMountDead();
    EXPECT_TRUE(rider.model->isMountDead);
    EXPECT_FALSE(rider.model->HasMount());
    EXPECT_EQ(rider.skills->mountDeadCount, 1);
    EXPECT_EQ(Last(*horse->animator), (std::pair{AA::Dead, 1}));
    EXPECT_TRUE(horse->hasLockAction());
    EXPECT_EQ(horse->gameObject->transform().parent(), &anchor->transform());
    EXPECT_EQ(horse->gameObject->transform().position(), (eng::Vec3{4, 0, 6})) << "it stays where it fell";
    EXPECT_EQ(Last(*rider.animator), (std::pair{AA::Idle, 3})) << "on foot now";
    EXPECT_FALSE(rider.ctrl->hasLockAction());
    EXPECT_GE(rider.ai->resumeCount, 1);
    EXPECT_FALSE(rider.model->IsCharge);
    EXPECT_EQ(corpsCtrl->Count("ResetPhalanx"), 1);
    EXPECT_FLOAT_EQ(rider.movement->maxSpeedReachingDuration, 0.1f);
    EXPECT_EQ(rider.skills->removedSkills, std::vector<std::string>{"201"}) << "the mount's passive skill goes";
    // A move on foot uses clip 1, and the horse must stay on its Dead clip. If the rider still
    // passed its actions on, the horse's last play would change here.
    rider.ctrl->SetAction(AA::Move, 1);
    EXPECT_EQ(Last(*rider.animator), (std::pair{AA::Move, 1}));
    EXPECT_EQ(Last(*horse->animator), (std::pair{AA::Dead, 1})) << "the rider no longer drives it";

    // The horse pauses after its Dead clip, sinks after 2 s over 1 s, then goes.
    eng::Transform& t = horse->gameObject->transform();
    // The checks fall at 0.6, 1.9, 2.5 and 3.2 s after the death: clip ended and paused, still at
    // the starting height, part of the way down, then at -5 and inactive.
    const float y0 = t.local_position().y;
    FramesFor(0.6f);
    EXPECT_TRUE(horse->animator->isPause());
    FramesFor(1.3f);
    EXPECT_FLOAT_EQ(t.local_position().y, y0);
    FramesFor(0.6f);
    EXPECT_LT(t.local_position().y, y0);
    EXPECT_GT(t.local_position().y, -5.0f);
    EXPECT_TRUE(horse->gameObject->active_self());
    FramesFor(0.7f);
    EXPECT_FLOAT_EQ(t.local_position().y, -5.0f);
    EXPECT_FALSE(horse->gameObject->active_self());
}

// The horse's death steps run from a timer that can outlive either object. Both scopes run past
// the 3 s at which the sinking would have ended, and check that nothing more happens to the horse.
TEST_F(UnitSubclassTest, AHorseGoneBeforeItsDeathTimerGetsNothing) {
    Fighting();
    {
        SCOPED_TRACE("the horse destroyed");
        Unit rider = Make(10000101, CardFaction::Army1);
        auto horse = Mount(rider);
        rider.ctrl->OnMountDead();
        eng::destroy(*horse->gameObject);
        FramesFor(0.5f);
        EXPECT_FALSE(horse->gameObject);
        FramesFor(3.0f);
        // The test's own pointer keeps the controller readable after its object is gone, and its
        // last play is still the Dead clip from OnMountDead.
        EXPECT_EQ(Last(*horse->animator), (std::pair{AA::Dead, 1}));
    }
    {
        SCOPED_TRACE("the rider destroyed: its locator owned the timer");
        Unit rider = Make(10000201, CardFaction::Army1);
        auto horse = Mount(rider);
        eng::Ref<eng::SceneObject> horseObject = horse->gameObject;
        // This test sets no PawnsContainer, so the horse is detached by hand, keeping its world
        // place. It can then outlive the rider's object, and the checks below can tell a horse
        // left alone from one destroyed along with its rider.
        horseObject->transform().set_parent(nullptr, true);
        rider.ctrl->OnMountDead();
        eng::destroy(*rider.go);
        FramesFor(3.5f);
        ASSERT_TRUE(horseObject);
        EXPECT_TRUE(horseObject->active_self());
        EXPECT_FLOAT_EQ(horseObject->transform().local_position().y, 0);
    }
}

}  // namespace
