// Phalanx shapes: the exact points of each generator, the ring sizes, the
// names and chain of the point markers, and the shape by army type.
#include <cmath>
#include <memory>
#include <vector>

#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/units/Phalanx.h"
#include "cards/CardHeroModel.h"
#include "cards/CardPawnModel.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/units/unit_controller_fixture.h"
#include "tests/cards/hero_fixture.h"

namespace {

using namespace unit_testing;
using V = eng::Vec3;

// Builds phalanxes through the real component and compares the points they hold with values worked
// out by hand. Tests on this fixture call CreatePhalanx directly, so count, type and faction are
// the inputs that vary. The later PhalanxCreateTest goes through Phalanx::Create instead, with a
// corps record as input, and checks its result against a directly built shape. Point order matters
// throughout, because positions are compared index by index.
class PhalanxShapeTest : public UnitControllerFixture {
protected:
    std::shared_ptr<Phalanx> Make(int n, PhalanxType type, CardFaction faction) {
        auto go = eng::SceneObject::create("Phalanx");
        auto p = HotGameObjectExt::AddHotComponent<Phalanx>(*go);
        p->CreatePhalanx(n, type, faction);
        return p;
    }
    // Copies the positions in index order, which is the order ExpectPoints compares them in.
    static std::vector<V> Points(const Phalanx& p) {
        std::vector<V> out;
        for (int i = 0; i < p.Count(); ++i) out.push_back(p.GetPhalanxPoint(i)->Position);
        return out;
    }
    // Has to return void for the ASSERT to compile. A size mismatch leaves this helper before the
    // loop can index past the shorter list, but the calling test carries on.
    static void ExpectPoints(const std::vector<V>& got, const std::vector<V>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[i].x, want[i].x, 1e-4);
            EXPECT_NEAR(got[i].y, want[i].y, 1e-4);
            EXPECT_NEAR(got[i].z, want[i].z, 1e-4);
        }
    }
    static float Len(V v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
};

TEST_F(PhalanxShapeTest, ExactPointsOfEachGenerator) {
    // Rows hold three points spaced 1 apart, and successive rows sit at z 1, 2 and 3. The second
    // row is shifted by 0.5 in x, from -1.25 to -0.75, and the third is back at -1.25. Seven
    // soldiers therefore fill two rows and leave one at the start of the third.
    const std::vector<V> front7 = {{-1.25f, 0, 1}, {-0.25f, 0, 1}, {0.75f, 0, 1}, {-0.75f, 0, 2},
                                   {0.25f, 0, 2},  {1.25f, 0, 2},  {-1.25f, 0, 3}};
    // Nine soldiers fill rows of 2, 3 and 4 at z -1.5, -2.7 and -5.1. The last row uses x 0.65 and
    // 1.3 on both sides and leaves the middle empty.
    const std::vector<V> wedge1 = {{-0.65f, 0, -1.5f}, {0.65f, 0, -1.5f}, {0, 0, -2.7f},
                                   {-1.3f, 0, -2.7f},  {1.3f, 0, -2.7f},  {-0.65f, 0, -5.1f},
                                   {0.65f, 0, -5.1f},  {-1.3f, 0, -5.1f}, {1.3f, 0, -5.1f}};
    // The other side's wedge has z negated. The left and right order is swapped in the first and
    // last rows but not in the middle one, so this list is not a plain negation of wedge1.
    const std::vector<V> wedge2 = {{0.65f, 0, 1.5f}, {-0.65f, 0, 1.5f}, {0, 0, 2.7f},
                                   {-1.3f, 0, 2.7f}, {1.3f, 0, 2.7f},   {0.65f, 0, 5.1f},
                                   {-0.65f, 0, 5.1f}, {1.3f, 0, 5.1f},  {-1.3f, 0, 5.1f}};
    // Two rows of two: the first has x -0.75 and 0.25, the second is the same moved by 0.5. Both
    // lie on z 0, so the four points interleave on one line.
    std::vector<V> center4 = {{-0.75f, 0, 0}, {0.25f, 0, 0}, {-0.25f, 0, 0}, {0.75f, 0, 0}};
    struct Row {
        const char* name;
        int n;
        PhalanxType type;
        CardFaction faction;
        std::vector<V> points;
    };
    const std::vector<Row> rows = {
        {"front, Army1", 7, PhalanxType::Front, CardFaction::Army1, front7},
        {"rear of the other side is front of Army1", 7, PhalanxType::Rear, CardFaction::Army2, front7},
        {"wedge, Army1", 9, PhalanxType::Wedge, CardFaction::Army1, wedge1},
        {"wedge, other side", 9, PhalanxType::Wedge, CardFaction::Teammate, wedge2},
        {"center rows coincide on z 0", 4, PhalanxType::Center, CardFaction::Army1, center4},
        {"no soldiers", 0, PhalanxType::Front, CardFaction::Army1, {}},
        {"negative count", -3, PhalanxType::Surround, CardFaction::Army1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto p = Make(row.n, row.type, row.faction);
        // Compared with the expected points rather than with row.n, because a count of -3 has to
        // give 0 points.
        EXPECT_EQ(p->Count(), static_cast<int>(row.points.size()));
        ExpectPoints(Points(*p), row.points);
    }
}

TEST_F(PhalanxShapeTest, SurroundRingsTake10_20_35_65) {
    // Twelve soldiers fill the first ring of 10 and put 2 on the second, so the step between rings
    // is covered.
    auto twelve = Make(12, PhalanxType::Surround, CardFaction::Army1);
    const std::vector<V> p = Points(*twelve);
    ASSERT_EQ(p.size(), 12u);
    // The first point (-1, 0, -1) lies sqrt(2) from the center, so ring k has the radius k *
    // sqrt(2).
    ExpectPoints({p[0]}, {{-1, 0, -1}});
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(Len(p[i]), std::sqrt(2.0f), 1e-4) << i;
    for (size_t i = 10; i < 12; ++i) EXPECT_NEAR(Len(p[i]), 2 * std::sqrt(2.0f), 1e-4) << i;
    // The first pentagon turns +z toward +x by 72 degrees a point.
    const float c = std::cos(72 * 3.14159265f / 180), s = std::sin(72 * 3.14159265f / 180);
    // Turning (-1, 0, -1) gives x = -c - s and z = -c + s. With c about 0.309 and s about 0.951
    // that is roughly (-1.26, 0, 0.64).
    ExpectPoints({p[1]}, {{-c - s, 0, -c + s}});

    // 130 is 10 + 20 + 35 + 65, so four rings are exactly full.
    auto big = Make(130, PhalanxType::Surround, CardFaction::Army1);
    std::vector<int> rings(4, 0);
    for (const V& v : Points(*big)) {
        // Dividing the distance by sqrt(2) gives the ring number, and rounding absorbs float
        // error. The two asserts below keep the index into the four counters in range.
        const int ring = static_cast<int>(std::lround(Len(v) / std::sqrt(2.0f)));
        ASSERT_GE(ring, 1);
        ASSERT_LE(ring, 4);
        ++rings[static_cast<size_t>(ring - 1)];
    }
    EXPECT_EQ(rings, (std::vector<int>{10, 20, 35, 65}));
}

TEST_F(PhalanxShapeTest, PointMarkersAreNamedChainedAndPlaced) {
    auto p = Make(5, PhalanxType::Rear, CardFaction::Army1);
    ASSERT_EQ(p->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        PhalanxPoint* point = p->GetPhalanxPoint(i);
        // The chain runs backwards: a point refers to the one before it, and point 0 ends it with
        // null.
        EXPECT_EQ(point->LastPhalanxPoint, i == 0 ? nullptr : p->GetPhalanxPoint(i - 1));
        ASSERT_TRUE(point->Transform);
        EXPECT_EQ(point->Transform->owner().name(), "Phalanx " + std::to_string(i));
        EXPECT_EQ(point->Transform->parent(), p->transform.get());
        EXPECT_EQ(point->Transform->local_position(), point->Position);
        EXPECT_EQ(point->Model.lock(), nullptr);
    }
    // An index just past the end or below zero gives null rather than a neighbouring point.
    EXPECT_EQ(p->GetPhalanxPoint(5), nullptr);
    EXPECT_EQ(p->GetPhalanxPoint(-1), nullptr);
}

TEST_F(PhalanxShapeTest, TheShapeByArmyType) {
    EXPECT_EQ(Phalanx::TypeOf(::ArmyType::Cavalry), PhalanxType::Wedge);
    EXPECT_EQ(Phalanx::TypeOf(::ArmyType::Infantry), PhalanxType::Rear);
    EXPECT_EQ(Phalanx::TypeOf(::ArmyType::Pike), PhalanxType::Front);
    EXPECT_EQ(Phalanx::TypeOf(::ArmyType::Bow), PhalanxType::Surround);
    EXPECT_EQ(Phalanx::TypeOf(::ArmyType::None), PhalanxType::Rear);
    // The value 9 has no case of its own and falls back to Rear, as None does.
    EXPECT_EQ(Phalanx::TypeOf(static_cast<::ArmyType>(9)), PhalanxType::Rear);
}

}  // namespace

namespace {

using namespace unit_testing;

// A corps record from a configured hero card leading troop 1.
class PhalanxCreateTest : public UnitControllerFixture {
protected:
    // The base fixture is set up first, then the card config is opened from the device folder.
    // Clearing the card manager here and again in TearDown keeps records from passing between
    // tests.
    void SetUp() override {
        UnitControllerFixture::SetUp();
        hero_db::Config().Open(device_root / "config.sqlite");
        BattleCardManager::Clear();
    }
    void TearDown() override {
        BattleCardManager::Clear();
        UnitControllerFixture::TearDown();
    }
};

TEST_F(PhalanxCreateTest, CreateHangsANamedShapeUnderTheCorpsByItsArmyType) {
    // The template has a name of its own, so finding "Phalanx_qiang" below shows that Create
    // renames the object.
    Prefab("BuildOut/BattlePrefabs/Phalanx", "PhalanxTemplate");
    auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(hero_db::Record("1001")), std::nullopt);
    ASSERT_TRUE(hero->cardPawn);
    auto corpsObject = eng::SceneObject::create("corps");
    struct Row {
        ::ArmyType type;
        PhalanxType shape;
    };
    for (const Row& row : std::vector<Row>{{::ArmyType::None, PhalanxType::Rear}, {::ArmyType::Bow, PhalanxType::Surround}}) {
        SCOPED_TRACE(static_cast<int>(row.type));
        // A fresh record for each row, so the army type and count set below do not carry over.
        BattleCorpsData data(CardFaction::Army2, "p2", hero);
        data.pawnModel->pawn_name = "qiang";
        data.pawnModel->army_type = row.type;
        data.set_PawnCount(6);
        auto made = Phalanx::Create(corpsObject->transform(), data);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->gameObject->name(), "Phalanx_qiang");
        EXPECT_EQ(made->transform->parent(), &corpsObject->transform());
        // The reference shape is built directly with the same count, type and faction. Both sides
        // run the same arithmetic, so positions are compared exactly, without a tolerance.
        auto go = eng::SceneObject::create("expected");
        auto expected = HotGameObjectExt::AddHotComponent<Phalanx>(*go);
        expected->CreatePhalanx(6, row.shape, CardFaction::Army2);
        ASSERT_EQ(made->Count(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(made->GetPhalanxPoint(i)->Position, expected->GetPhalanxPoint(i)->Position);
    }
}

}  // namespace
