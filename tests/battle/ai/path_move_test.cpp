// A unit's path movement: moves to points and followed objects, speed before
// and during the fight, the reach test, freezing and death, the re-plan
// cadence on both grids, the push forward and the occupancy it keeps.
#include <cmath>
#include <memory>

#include "battle/ai/CorpBaseAI.h"
#include "battle/ai/ZRBattlePathFind.h"
#include "battle/ai/ZRPathFindMoveCtrl.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "framework/HotGameObjectExt.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;
using eng::Vec3;

class PathMoveTest : public testing_support::BattleClockFixture {
protected:
    static constexpr float kDt = 0.1f;

    void SetUp() override {
        BattleClockFixture::SetUp();
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*eng::SceneObject::create("BattleField"));
    }

    struct Unit {
        std::shared_ptr<ArmyServiceLocator> locator;
        std::shared_ptr<ArmyBaseModel> model;
        std::shared_ptr<ZRPathFindMoveCtrl> move;
        eng::Ref<eng::SceneObject> go;
        ZRPathFindMoveCtrl* operator->() const { return move.get(); }
    };
    static Unit Make(CardType type, Vec3 at, float moveSpeed = 1, int bid = 101) {
        Unit u;
        u.go = eng::SceneObject::create("unit");
        u.go->transform().set_position(at);
        u.locator = type == CardType::Pawn ? std::shared_ptr<ArmyServiceLocator>(
                                                 HotGameObjectExt::AddHotComponent<PawnServiceLocator>(*u.go))
                                           : HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*u.go);
        u.model = type == CardType::Pawn ? std::make_shared<BattlePawnModel>() : std::make_shared<ArmyBaseModel>();
        u.model->CardType = type;
        u.model->Bid = bid;
        u.model->MoveSpeed = moveSpeed;
        u.move = std::make_shared<ZRPathFindMoveCtrl>();
        u.locator->SetModel(u.model);
        u.locator->SetMovement(u.move);
        u.model->OnArmyLoadFinish(u.locator);
        u.move->OnArmyLoadFinish(u.locator);
        return u;
    }
    void Fight() { field->IsBattleStarted = true; }
    ZRBattlePathFind& Soldiers() const { return *field->PathFindManager; }
    ZRBattlePathFind& Heroes() const { return *field->HeroPathFindManager; }
    static void Block(ZRBattlePathFind& grid, int x, int z) { grid.AddUnitFieldAfterPathFind(UnitField{x, z, x, z}); }
    static int Total(const ZRBattlePathFind& grid) {
        int sum = 0;
        for (int id = 0; id < grid.gridCount; ++id) sum += grid.gridHadArmyCount(id);
        return sum;
    }

    std::shared_ptr<BattleFieldController> field;
    // The centre of soldier cell (5,5); the goal lies up its column.
    const Vec3 kCell55{-67, 0, -162};
    const Vec3 kGoal{-66.5f, 0, -50};
};

TEST_F(PathMoveTest, LoadTakesTheUnit) {
    auto hero = Make(CardType::Hero, {3, 0, 4}, 12, 205);
    EXPECT_EQ(hero->position, (Vec3{3, 0, 4}));
    EXPECT_EQ(hero->maxSpeed, 12);
    EXPECT_EQ(hero->speed, 12);
    EXPECT_EQ(hero->smoothSpeed, 12);
    EXPECT_TRUE(hero->isHero);
    EXPECT_EQ(hero->bid, 205);
    EXPECT_EQ(hero->checkDistance, 1);
    EXPECT_EQ(hero->checkDistanceForHero, 2);
    EXPECT_TRUE(hero->isReachTarget);
    EXPECT_EQ(hero->indexArr, UnitField{});
    EXPECT_FALSE(Make(CardType::Pawn, {})->isHero);
    EXPECT_FLOAT_EQ(ZRPathFindMoveCtrl().maxSpeedReachingDuration, 0.2f);
}

TEST_F(PathMoveTest, AUnitNeverMovedStays) {
    auto u = Make(CardType::Pawn, kCell55);
    for (float dt : {0.f, kDt, 1.f, 100.f}) u->UpdateMove(dt);
    EXPECT_EQ(u->position, kCell55);
    EXPECT_TRUE(u->isReachTarget);
}

TEST_F(PathMoveTest, SpeedBeforeAndDuringTheFight) {
    auto u = Make(CardType::Pawn, kCell55, 10);
    EXPECT_EQ(u->GetSpeed(), 80);
    u->MoveToTarget(kCell55 + Vec3{0, 0, 100});
    u->UpdateMove(kDt);
    EXPECT_FLOAT_EQ(u->position.z, kCell55.z + 8);
    // The fight has begun but is not under way: straight on at `speed`.
    field->IsBattleStarted = true;
    EXPECT_EQ(u->GetSpeed(), 10);
    u->UpdateMove(kDt);
    EXPECT_FLOAT_EQ(u->position.z, kCell55.z + 9);
    // A slower top speed leaves the step as it was.
    u->maxSpeed = u->speed / 2;
    u->UpdateMove(kDt);
    EXPECT_FLOAT_EQ(u->position.z, kCell55.z + 10);
    EXPECT_EQ(u->position.x, kCell55.x);
}

// Steps of 8 (80 per second before the fight, 0.1 s).
TEST_F(PathMoveTest, ReachTest) {
    struct Case {
        float distance;
        bool reachedAtOnce;
    };
    for (const Case c : {Case{8, true}, Case{std::sqrt(65.f), true}, Case{std::sqrt(65.9f), true},
                         Case{std::sqrt(67.f), false}, Case{20, false}}) {
        auto u = Make(CardType::Pawn, kCell55);
        int done = 0;
        u->MoveToTarget(kCell55 + Vec3{0, 0, c.distance}, [&] { ++done; });
        u->UpdateMove(kDt);
        EXPECT_EQ(done == 1, c.reachedAtOnce) << c.distance;
        EXPECT_EQ(u->position, c.reachedAtOnce ? kCell55 : (kCell55 + Vec3{0, 0, 8})) << c.distance;
    }
    // An overshooting step completes the move short of the point.
    auto u = Make(CardType::Pawn, kCell55);
    u->MoveToTarget(kCell55 + Vec3{0, 0, 20});
    for (int i = 0; i < 3; ++i) u->UpdateMove(kDt);
    EXPECT_TRUE(u->isReachTarget);
    EXPECT_EQ(u->position, (kCell55 + Vec3{0, 0, 16}));
    EXPECT_EQ(u->moveTargetPos, ZRPathFindMoveCtrl::kNoTarget);
    EXPECT_EQ(u->realMoveTargetPos, Vec3{});
}

TEST_F(PathMoveTest, TheSamePointTwiceAndTheCallbacks) {
    auto u = Make(CardType::Pawn, kCell55);
    const Vec3 point = kCell55 + Vec3{0, 0, 12};
    int first = 0, second = 0, third = 0;
    u->MoveToTarget(point, [&] { ++first; });
    u->MoveToTarget(point + Vec3{0, 0, 1e-6f}, [&] { ++second; });
    for (int i = 0; i < 4; ++i) u->UpdateMove(kDt);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Completed: the same point starts a new move.
    const Vec3 stoppedAt = u->position;
    u->MoveToTarget(point, [&] { ++third; });
    EXPECT_FALSE(u->isReachTarget);
    // A new point replaces a stored callback without calling it.
    u->MoveToTarget(point + Vec3{0, 0, 30}, [&] { ++second; });
    u->UpdateMove(kDt);
    EXPECT_NE(u->position, stoppedAt);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(first, 1);
}

TEST_F(PathMoveTest, FreezingCompletesTheMoveOnce) {
    auto u = Make(CardType::Pawn, kCell55);
    int done = 0;
    u->MoveToTarget(kGoal, [&] { ++done; });
    u->UpdateMove(kDt);
    u->isFreeze = true;
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(u->isFreeze);
    EXPECT_TRUE(u->isReachTarget);
    const Vec3 at = u->position;
    u->isFreeze = true;
    for (int i = 0; i < 5; ++i) u->UpdateMove(kDt);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(u->position, at);
    // The next move thaws it.
    u->MoveToTarget(kGoal);
    EXPECT_FALSE(u->isFreeze);
    u->UpdateMove(kDt);
    EXPECT_NE(u->position, at);
}

TEST_F(PathMoveTest, TurnsAtOnceTowardsTheGoal) {
    auto u = Make(CardType::Hero, {0, 0, 0});
    u->MoveToTarget({30, 5, 40});
    u->UpdateMove(kDt);
    EXPECT_NEAR(u->position.x, 4.8f, 1e-4);
    EXPECT_NEAR(u->position.z, 6.4f, 1e-4);
    EXPECT_EQ(u->position.y, 0);
    EXPECT_NEAR(u->heading.x, 0.6f, 1e-5);
    EXPECT_EQ(u->heading.y, 0);
    EXPECT_NEAR(u->heading.z, 0.8f, 1e-5);
    EXPECT_EQ(&u->direction, &u->heading);
    EXPECT_FALSE(u->isManualRotating);
    // The unit's object stands and faces where the movement has it.
    const eng::Transform& t = u.go->transform();
    EXPECT_EQ(t.position(), u->position);
    const Vec3 forward = t.rotation().rotate({0, 0, 1});
    EXPECT_NEAR(forward.x, 0.6f, 1e-5);
    EXPECT_NEAR(forward.z, 0.8f, 1e-5);
    u->ManualRotateToDirectionImmediately({0, 3, -2});
    EXPECT_EQ(u->heading, (Vec3{0, 0, -1}));
    EXPECT_NEAR(t.rotation().rotate({0, 0, 1}).z, -1, 1e-5);
}

// Soldiers re-plan on every 4th update, counted across moves; heroes on every
// update. Cells of the soldier grid are 7 wide, of the hero grid 18.
TEST_F(PathMoveTest, RePlanCadence) {
    Fight();
    auto pawn = Make(CardType::Pawn, kCell55, 1, 102);
    pawn->MoveToTarget(kGoal);
    pawn->UpdateMove(kDt);
    pawn->UpdateMove(kDt);
    EXPECT_EQ(pawn->realMoveTargetPos, kGoal);
    EXPECT_EQ(pawn->indexArr, UnitField{});
    const Vec3 goal2 = kGoal + Vec3{1, 0, 0};
    pawn->MoveToTarget(goal2);
    pawn->UpdateMove(kDt);
    EXPECT_EQ(pawn->realMoveTargetPos, goal2);
    pawn->UpdateMove(kDt);  // the 4th
    EXPECT_EQ(pawn->realMoveTargetPos, (Vec3{-67, 0, -155})) << "the centre of (5,6)";
    EXPECT_EQ(pawn->indexArr, (UnitField{5, 5, 5, 5}));
    EXPECT_EQ(Soldiers().gridHadArmyCount(Soldiers().GridId(5, 5)), 1);
    EXPECT_EQ(Total(Heroes()), 0);
    pawn->MoveToTarget(kGoal);
    for (int i = 5; i <= 7; ++i) {
        pawn->UpdateMove(kDt);
        EXPECT_EQ(pawn->realMoveTargetPos, kGoal) << i;
    }
    pawn->UpdateMove(kDt);  // the 8th
    EXPECT_EQ(pawn->realMoveTargetPos, (Vec3{-67, 0, -155}));

    auto hero = Make(CardType::Hero, kCell55 + Vec3{14, 0, 0}, 1, 201);
    hero->MoveToTarget(kGoal);
    hero->UpdateMove(kDt);
    // Hero cell (2,2) up its column to (2,8): the first waypoint is dropped.
    EXPECT_EQ(hero->realMoveTargetPos, (Vec3{-60, 0, -47}));
    EXPECT_EQ(hero->indexForHeroArr, (UnitField{2, 2, 3, 2}));
    EXPECT_EQ(Total(Heroes()), 2);
    EXPECT_EQ(hero->indexArr, (UnitField{7, 5, 7, 5}));
    hero->realMoveTargetPos = kGoal;
    hero->UpdateMove(kDt);
    EXPECT_EQ(hero->realMoveTargetPos, (Vec3{-60, 0, -47})) << "planned again on the next update";
}

// In the fight a unit heads for the path finder's waypoint round occupied
// cells; pushing forward, before the fight or dead, it walks straight.
TEST_F(PathMoveTest, PushForwardWalksThroughOccupiedCells) {
    Fight();
    for (int x = 2; x <= 8; ++x) Block(Soldiers(), x, 7);
    auto u = Make(CardType::Pawn, kCell55, 10);
    // The base AI's steps are empty: its state alone says it marches forward.
    auto ai = std::make_shared<CorpBaseAI>();
    const auto corps = std::make_shared<CorpsServiceLocator>();
    u.locator->corps = corps;
    corps->AI = ai;
    ai->InitComponent(corps.get());
    ai->ChangeState(CorpBaseAI::StPush);
    u->MoveToTarget(kGoal);
    for (int i = 0; i < 30; ++i) {
        u->UpdateMove(kDt);
        EXPECT_EQ(u->realMoveTargetPos, kGoal);
    }
    EXPECT_GT(u->position.z, -140.f) << "past the occupied row";
    // Not pushing: round the wall (slowly, so no waypoint is reached).
    ai->ChangeState(CorpBaseAI::StIdle);
    u->position = kCell55;
    u->speed = 0.2f;
    u->MoveToTarget(kGoal + Vec3{0, 0, 1});
    for (int i = 0; i < 4; ++i) u->UpdateMove(kDt);
    UnitField own = u->indexArr;
    Soldiers().ClearUnitFieldBeforePathFind(own);
    const Vec3 expected = Soldiers().GetPath(kCell55, kGoal + Vec3{0, 0, 1});
    Soldiers().AddUnitFieldAfterPathFind(own);
    EXPECT_NE(expected, (kGoal + Vec3{0, 0, 1}));
    EXPECT_EQ(u->realMoveTargetPos, expected);
    // Dead: straight again.
    u.model->IsDead = true;
    for (int i = 0; i < 4; ++i) u->UpdateMove(kDt);
    EXPECT_EQ(u->realMoveTargetPos, (kGoal + Vec3{0, 0, 1}));
}

TEST_F(PathMoveTest, DeathCompletesTheMoveAndReleasesTheCells) {
    Fight();
    auto hero = Make(CardType::Hero, kCell55);
    int done = 0;
    hero->MoveToTarget(kGoal, [&] { ++done; });
    hero->UpdateMove(kDt);
    EXPECT_EQ(Total(Soldiers()), 1);
    EXPECT_EQ(Total(Heroes()), 1);
    hero->OnDead();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(hero->isDead);
    EXPECT_TRUE(hero->isReachTarget);
    EXPECT_EQ(Total(Soldiers()), 0);
    EXPECT_EQ(Total(Heroes()), 0);
    EXPECT_EQ(hero->indexArr, UnitField{});
    EXPECT_EQ(hero->indexForHeroArr, UnitField{});
    // Dead and not fighting: it moves but takes no cells.
    field->IsBattleStarted = false;
    hero->MoveToTarget(kGoal);
    hero->UpdateMove(kDt);
    EXPECT_FALSE(hero->isReachTarget);
    EXPECT_EQ(Total(Soldiers()), 0);
}

// Kept as designed: placing a unit leaves its cells where they were until the
// next refresh.
TEST_F(PathMoveTest, PlacingAUnitLeavesItsCellsUntilTheNextRefresh) {
    auto u = Make(CardType::Pawn, kCell55);
    u->UpdateUnitField();
    EXPECT_EQ(Soldiers().gridHadArmyCount(Soldiers().GridId(5, 5)), 1);
    u->position = {0, 0, 0};
    EXPECT_EQ(Soldiers().gridHadArmyCount(Soldiers().GridId(5, 5)), 1);
    u->UpdateUnitField();
    EXPECT_EQ(Soldiers().gridHadArmyCount(Soldiers().GridId(5, 5)), 0);
    EXPECT_EQ(Total(Soldiers()), 2) << "the origin's square spans two columns";
    u->ClearUnitField();
    EXPECT_EQ(Total(Soldiers()), 0);
}

TEST_F(PathMoveTest, FollowsAnObjectUntilItIsGone) {
    auto hero = Make(CardType::Hero, kCell55);
    auto target = eng::SceneObject::create("target");
    target->transform().set_position({-67, 0, -100});
    int done = 0;
    hero->MoveToTarget({0, 0, 0}, [&] { ++done; });
    hero->MoveToTarget(&target->transform());
    EXPECT_FALSE(hero->useVectorTarget);
    EXPECT_EQ(hero->realMoveTargetPos, (Vec3{-67, 0, -100}));
    hero->UpdateMove(kDt);
    target->transform().set_position({-60, 0, -100});
    hero->UpdateMove(kDt);
    EXPECT_EQ(hero->realMoveTargetPos, (Vec3{-60, 0, -100}));
    // The same object again changes nothing; none starts nothing.
    hero->MoveToTarget(&target->transform());
    hero->MoveToTarget(static_cast<eng::Transform*>(nullptr));
    EXPECT_FALSE(hero->isReachTarget);
    EXPECT_EQ(done, 0);
    eng::destroy_now(*target);
    hero->UpdateMove(kDt);
    EXPECT_TRUE(hero->isReachTarget);
    EXPECT_EQ(done, 1) << "the callback of the earlier point move";
}

TEST_F(PathMoveTest, TheFieldControllerMakesBothGrids) {
    EXPECT_FALSE(field->PathFindManager->isHero);
    EXPECT_EQ(field->PathFindManager->gridCount, 1798);
    EXPECT_TRUE(field->HeroPathFindManager->isHero);
    EXPECT_EQ(field->HeroPathFindManager->gridCount, 276);
    EXPECT_FALSE(field->IsBattleStarted);
    EXPECT_FALSE(field->IsFighting());
}

}  // namespace
