// Battle arithmetic: the tolerance, field bounds, the chance test on the seeded
// source, position cells and the camera's segment clipping.
#include <cmath>
#include <limits>
#include <vector>

#include "battle/core/BFUtils.h"
#include "battle/units/ArmyManager.h"
#include "engine/error.h"
#include "ui/core/UIRoot.h"
#include "battle/units/ArmyServiceLocator.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/skill_rows.h"
#include "engine/random.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;
using eng::Vec2;
using eng::Vec3;

// Checks BFUtils against values worked out by hand, mostly on either side of a limit. The clock
// fixture supplies what the functions read from outside: the random seed, the frame time and the
// log. The range and formation tests assemble bare units from a movement controller and, where a
// radius matters, a capsule, without loading any army. The last test goes further and looks at the
// army manager and the view stack after a guarded step fails.
class BFUtilsTest : public testing_support::BattleClockFixture {};

TEST_F(BFUtilsTest, ComparisonsUseOneOpenTolerance) {
    // The tolerance itself is outside: 0.0001 is already non-zero, 0.00009 is still zero.
    EXPECT_FALSE(BFUtils::IsZero(0.0001f));
    EXPECT_TRUE(BFUtils::NonZero(0.0001f));
    EXPECT_TRUE(BFUtils::IsZero(-0.00009f));
    EXPECT_TRUE(BFUtils::FEqual(1, 1.00005f));
    EXPECT_FALSE(BFUtils::FEqual(1, 1.0002f));
    // Offsets 3 and 4 give a distance of exactly 5, which does not pass; with 4.01 it is about
    // 5.008 and does.
    EXPECT_FALSE(BFUtils::CheckDistanceCond({0, 0, 0}, {3, 0, 4}, 5)) << "strictly farther";
    EXPECT_TRUE(BFUtils::CheckDistanceCond({0, 0, 0}, {3, 0, 4.01f}, 5));
    EXPECT_EQ(BFUtils::DistanceSq(1, 2, 3, 4, 6, 3), 25);
    EXPECT_EQ(BFUtils::Distance({1, 2, 3}, {4, 6, 3}), 5);
}

TEST_F(BFUtilsTest, ValidPositionsLieInsideOpenBounds) {
    struct Row {
        Vec3 p;
        bool valid;
    };
    // The limits are 102 in x and 198 in z, and a point on a limit is already invalid.
    for (const Row& r : std::vector<Row>{{{101.9f, 50, 197.9f}, true},
                                         {{102, 0, 0}, false},
                                         {{-102, 0, 0}, false},
                                         {{0, 0, -198}, false},
                                         {{0, 0, 198}, false},
                                         {{-101.9f, 0, -197.9f}, true}}) {
        EXPECT_EQ(BFUtils::IsValidPosition(r.p), r.valid) << r.p.x << "," << r.p.z;
    }
}

TEST_F(BFUtilsTest, TheChanceTestComparesADrawFrom0To99) {
    std::vector<int> draws;
    // Records the sequence the chance test will see. This relies on the fixture having seeded the
    // source with clock().seed and on nothing having drawn from it since.
    for (int i = 0; i < 200; ++i) draws.push_back(eng::Random::range_int(0, 100));
    for (float rate : {0.0f, 50.5f, 100.0f}) {
        // Rewinds the source for each rate. CheckRndRate must take exactly one draw per call, or
        // the 50.5 results would no longer line up with draws[i].
        eng::Random::set_seed(clock().seed);
        for (size_t i = 0; i < draws.size(); ++i) {
            bool hit = BFUtils::CheckRndRate(rate);
            // 50.5 passes exactly the draws 0 to 50.
            bool expected = rate == 0 ? false : rate == 100 ? true : draws[i] <= 50;
            EXPECT_EQ(hit, expected) << "rate " << rate << " draw " << draws[i];
        }
    }
}

TEST_F(BFUtilsTest, NearestAnchorPrefersTheEarlierOnATie) {
    auto target = eng::SceneObject::create("target");
    auto a = eng::SceneObject::create("a"), b = eng::SceneObject::create("b"), c = eng::SceneObject::create("c");
    a->transform().set_position({3, 0, 0});
    b->transform().set_position({-3, 0, 0});
    c->transform().set_position({0, 0, 5});
    EXPECT_EQ(BFUtils::MinDistanceAnchor({}, target->transform()), nullptr);
    // c is 5 away and is replaced by a at 3; b, also at 3, does not replace a, since only a
    // strictly nearer anchor wins. The swapped order below gives b.
    EXPECT_EQ(BFUtils::MinDistanceAnchor({&c->transform(), &a->transform(), &b->transform()}, target->transform()),
              &a->transform());
    EXPECT_EQ(BFUtils::MinDistanceAnchor({&b->transform(), &a->transform()}, target->transform()), &b->transform());
}

TEST_F(BFUtilsTest, PositionCellsRoundHalfToEvenAndMirrorForArmy2) {
    // The results fit cells of 8 units: 12 / 8 = 1.5 rounds to 2, -20 / 8 = -2.5 to -2, and below
    // 28 / 8 = 3.5 to 4. Army2 gets both ground axes negated.
    EXPECT_EQ(BFUtils::NormalizePosition({12, 0, -20}, CardFaction::Army1), (Vec3{2, 0, -2}));
    EXPECT_EQ(BFUtils::NormalizePosition({12, 0, -20}, CardFaction::Army2), (Vec3{-2, 0, 2}));
    EXPECT_EQ(BFUtils::NormalizePosition({20, 4, 28}, CardFaction::Count), (Vec3{2, 0, 4}));
    // The same cell counts as reached at any speed; otherwise one frame's travel decides.
    EXPECT_TRUE(BFUtils::CheckReachedPosition({1, 0, 1}, {2, 0, 2}, 0));
    // x = 10 lies in cell 1 and the start in cell 0, and speed 0 covers no distance.
    EXPECT_FALSE(BFUtils::CheckReachedPosition({0, 0, 0}, {10, 0, 0}, 0));
    Frames(1);  // the frame time is 1/45 s
    // One frame at 460 covers 460 / 45 = 10.2, enough for the 10 units; 440 covers only 9.8.
    EXPECT_TRUE(BFUtils::CheckReachedPosition({0, 0, 0}, {10, 0, 0}, 460));
    EXPECT_FALSE(BFUtils::CheckReachedPosition({0, 0, 0}, {10, 0, 0}, 440));
}

TEST_F(BFUtilsTest, SegmentClippingGivesAtMostOneEdgePoint) {
    const Vec2 lo{0, 0}, hi{10, 10};
    struct Row {
        const char* name;
        Vec2 p1, p2;
        std::vector<Vec2> out;
    };
    // The edge points follow from the slope. From (5, 5) to (15, 8) it is 0.3, so at x = 10 y is 5
    // + 5 * 0.3 = 6.5; from (4, 2) to (6, -2) it is -2, so y reaches 0 at x = 5.
    const std::vector<Row> rows = {
        {"both ends inside, bounds included", {0, 0}, {10, 5}, {}},
        {"leaves through the right edge", {5, 5}, {15, 8}, {{10, 6.5f}}},
        {"leaves through the left edge", {5, 5}, {-5, 2}, {{0, 3.5f}}},
        {"leaves through the bottom edge", {4, 2}, {6, -2}, {{5, 0}}},
        {"leaves through the top edge", {4, 8}, {6, 12}, {{5, 10}}},
        {"misses the rectangle", {20, 20}, {30, 25}, {}},
        {"vertical: the infinite slope is defined and fails every edge test", {5, 5}, {5, 15}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto got = BFUtils::BoundInValidRange(lo, hi, r.p1, r.p2);
        // Stops the test on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(got.size(), r.out.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].x, r.out[i].x);
            EXPECT_FLOAT_EQ(got[i].y, r.out[i].y);
        }
    }
}

// Starts from the passive skill's row and replaces only the three cells the tests vary; the
// default ballistic of 1 is not melee.
std::shared_ptr<SkillInfo> Skill(const std::string& minRange, const std::string& maxRange,
                                 const std::string& ballistic = "1") {
    auto skill = std::make_shared<SkillInfo>();
    skill->skBase = std::make_shared<const SkillBase>(
        testing_support::MakeRow(hero_db::WithCells(
            skill_rows::Passive(), {{"min_range", minRange}, {"max_range", maxRange}, {"ballistic", ballistic}})),
        SkType::Attack);
    return skill;
}

// A unit at a point with an upright body of the radius.
std::shared_ptr<ArmyServiceLocator> Body(Vec3 at, float radius) {
    auto unit = std::make_shared<ArmyServiceLocator>();
    auto model = std::make_shared<ArmyBaseModel>();
    unit->SetModel(model);
    auto movement = std::make_shared<ZRPathFindMoveCtrl>();
    movement->position = at;
    unit->SetMovement(movement);
    // The capsule belongs to the scene object and the unit is handed only its address, so that
    // object has to stay alive while the unit is used.
    auto& capsule = eng::SceneObject::create("body")->add<eng::CapsuleCollider>();
    capsule.radius = radius;
    unit->set_collider(&capsule);
    // Comes last so that the model receives a unit that already has its movement and collider.
    model->OnArmyLoadFinish(unit);
    return unit;
}

TEST_F(BFUtilsTest, SkillRangeIsARingOnTheGroundWidenedByTheBodies) {
    auto ring = Skill("5", "10"), open = Skill("0", "10");
    auto caster = Body({1, 0, 1}, 1);
    // The caster stands at (1, 0, 1) with radius 1, so the 5 to 10 ring runs from 6, excluded, to
    // 11, included. A MinRange of 0 is not widened: a point 0.01 away is in, though it lies within
    // the caster's radius.
    struct Case {
        const SkillInfo* skill;
        Vec3 point;
        bool in;
    } cases[] = {
        {ring.get(), {7, 0, 1}, false},      // exactly MinRange + radius
        {ring.get(), {7.01f, 0, 1}, true},   // just past it
        {ring.get(), {1, 50, 12}, true},     // exactly MaxRange + radius, height ignored
        {ring.get(), {1, 0, 12.01f}, false},
        {open.get(), {1, 0, 1}, false},      // MinRange 0: the caster's own spot is out
        {open.get(), {1, 0, 1.01f}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BFUtils::CheckSkillRangeLimit(c.skill, caster.get(), c.point), c.in)
            << c.point.x << "," << c.point.z;

    // Between units both radii count: 5 + 1 + 2 = 8 to 10 + 1 + 2 = 13.
    EXPECT_FALSE(BFUtils::CheckSkillRangeLimit(ring.get(), caster.get(), Body({9, 0, 1}, 2).get()));
    // The distance is 9.01 - 1 = 8.01, just past the inner edge of 8; at x = 14 it is 13, and the
    // outer edge is included.
    EXPECT_TRUE(BFUtils::CheckSkillRangeLimit(ring.get(), caster.get(), Body({9.01f, 0, 1}, 2).get()));
    EXPECT_TRUE(BFUtils::CheckSkillRangeLimit(ring.get(), caster.get(), Body({14, 0, 1}, 2).get()));
    EXPECT_FALSE(BFUtils::CheckSkillRangeLimit(ring.get(), caster.get(), Body({14.01f, 0, 1}, 2).get()));
    // A typed null selects the overload that takes a unit. A missing target or skill gives false.
    const ArmyServiceLocator* none = nullptr;
    EXPECT_FALSE(BFUtils::CheckSkillRangeLimit(ring.get(), caster.get(), none));
    EXPECT_FALSE(BFUtils::CheckSkillRangeLimit(nullptr, caster.get(), caster.get()));

    EXPECT_TRUE(BFUtils::CheckMeleeAtkType(*Skill("0", "1", "0")));
    EXPECT_FALSE(BFUtils::CheckMeleeAtkType(*Skill("0", "1", "1")));
}

TEST_F(BFUtilsTest, HeroOffsetFromTheCentreOfItsCorpsGroundBox) {
    CorpsServiceLocator corps;
    auto hero = std::make_shared<HeroServiceLocator>();
    auto move = std::make_shared<ZRPathFindMoveCtrl>();
    move->position = {2, 3, 0};
    hero->SetMovement(move);
    corps.model->SetHero(hero);
    // The hero is part of the box. Without pawns the box is his own point, its centre (2, 0, 0)
    // lies on the ground, and only his height of 3 remains.
    EXPECT_EQ(BFUtils::CalcHeroToPhalanxCenterVec(corps), (Vec3{0, 3, 0}));
    std::vector<std::shared_ptr<PawnServiceLocator>> pawns;
    // The pawn's height of 9 must not show in the result, because the box is flat. The hero's x =
    // 2 forms its right side.
    for (Vec3 at : {Vec3{-4, 9, 6}, Vec3{0, 0, -2}}) {
        auto pawn = std::make_shared<PawnServiceLocator>();
        auto m = std::make_shared<ZRPathFindMoveCtrl>();
        m->position = at;
        pawn->SetMovement(m);
        pawns.push_back(pawn);
    }
    corps.model->SetPawns(pawns);
    // Box x -4..2, z -2..6: centre (-1, 0, 2).
    EXPECT_EQ(BFUtils::CalcHeroToPhalanxCenterVec(corps), (Vec3{3, 3, -2}));
}

}  // namespace

namespace {

TEST_F(BFUtilsTest, AGuardedStepThatThrowsLeavesTheBattleForTheMainCity) {
    using namespace BattleLogic;
    auto unit = std::make_shared<ArmyServiceLocator>();
    auto model = std::make_shared<ArmyBaseModel>();
    // The id under which GetArmy finds the unit below.
    model->Bid = 101;
    unit->SetModel(model);
    ArmyManager::Inst().AddArmy(unit);

    bool ran = false;
    // The code is used only on failure; a step that returns leaves the views and the armies alone.
    BFUtils::TryProcess([&] { ran = true; }, 1003);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(UIRoot::stack().empty()) << "a step that returns changes nothing";
    EXPECT_EQ(ArmyManager::Inst().GetArmy(101), unit);

    // TryProcess swallows the exception, so the checks below still run. The message appears twice:
    // as an error with the stack trace, and as an info text with the step's code.
    BFUtils::TryProcess([] { throw eng::InvalidOperationError("no row"); }, 1003);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "no row\nstackTrace:"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Info, "Error Code：1003:Message:no row"), 1);
    EXPECT_EQ(ArmyManager::Inst().AllArmies().Count(), 0) << "the battle's managers are cleaned up";
    // back() on an empty stack is undefined, so the test stops here if no view was opened.
    ASSERT_FALSE(UIRoot::stack().empty());
    EXPECT_EQ(UIRoot::stack().back()->cmd, "MainCity");
}

}  // namespace
