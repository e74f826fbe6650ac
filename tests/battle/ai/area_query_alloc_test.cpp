// The area query the AIs run every tick allocates its one result list and
// nothing else: a list of the found units at its size, no heap at all when
// nothing is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/units/ArmyManager.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/battle/bare_unit.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace BattleLogic;

class AreaQueryAllocTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ArmyManager::Clear();
        // 310 units: 155 a side on a line along x, 1 apart, blue at z 0 and red at z 50.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 155; ++i) {
                auto unit = testing_support::BareUnitWithBody((side == 0 ? 10000000 : 30000000) + 101 + i,
                                                              side == 0 ? CardFaction::Army1 : CardFaction::Army2,
                                                              i % 31 == 0 ? CardType::Hero : CardType::Pawn, 1);
                unit->model()->QueryTag = side == 0 ? "BlueCamp" : "RedCamp";
                unit->movement()->position = {static_cast<float>(i), 0, side == 0 ? 0.f : 50.f};
                units.push_back(unit);
            }
    }
    void TearDown() override {
        units.clear();
        ArmyManager::Clear();
        EngineTest::TearDown();
    }
    std::vector<ArmyRef> units;
};

TEST_F(AreaQueryAllocTest, OneListPerQueryAtItsSize) {
    const ArmyManager& registry = ArmyManager::Inst();
    ASSERT_EQ(registry.aliveArmyBidLst().size(), 310u);
    struct Case {
        eng::Vec3 centre;
        float radius;
        std::string tags;
        CardType type;
        size_t found;
    };
    const float body = units.front()->model()->BodyRadius();
    const std::vector<Case> cases{
        {{77, 0, -10}, 10.01f - body, "BlueCamp", CardType::All, 1},
        {{77, 0, 0}, 200, "BlueCamp", CardType::All, 155},
        {{77, 0, 0}, 200, "BlueCamp,RedCamp", CardType::All, 310},
        {{77, 0, 0}, 200, "BlueCamp,RedCamp", CardType::Hero, 10},
        {{77, 0, 0}, 10 - body, "RedCamp", CardType::All, 0},
        {{77, 0, 25}, 24.9f - body, "BlueCamp,RedCamp", CardType::All, 0},
    };
    // The first call may make the query's own scratch; after it, each call
    // allocates the result list only.
    (void)registry.GetTargetInRange({77, 0, 0}, 200, "BlueCamp,RedCamp", CardType::All, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags + " r=" + std::to_string(c.radius));
        for (int repeat = 0; repeat < 3; ++repeat) {
            std::vector<ArmyRef> got;
            size_t allocations = 0;
            {
                const testing_support::AllocationCounter counter;
                got = registry.GetTargetInRange(c.centre, c.radius, c.tags, c.type, -1);
                allocations = counter.count();
            }
            EXPECT_EQ(got.size(), c.found);
            EXPECT_EQ(got.capacity(), c.found) << "the list is made at its size";
            EXPECT_EQ(allocations, c.found ? 1u : 0u);
        }
    }
}

}  // namespace
