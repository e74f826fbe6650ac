// The built-in flows a unit takes from its tag: the flow table's shared
// flows first, then a pickup item's new flows, never for a tag without
// map-item rows; a non-numeric tag reaching the terrain source names itself;
// the player flow.
#include <memory>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "engine/error.h"
#include "flow/FlowConditions.h"
#include "flow/core/FlowManager.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/RewardSteps.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "player/AdvPlayerData.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TilemapUtils.h"

namespace {

class BuiltInFlowsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        ReflectFactory::Clear();
        ReflectFactory::Init();
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {testing_support::ConfigTable{"t_map_item_info",
                                          {"id", "sortId", "mark", "path"},
                                          {{"880", "1", "老人", "npc/880"},
                                           {"881", "1", "宝箱", "box/closed"},
                                           {"882", "1", "粮袋", "bag/full"},
                                           {"882", "2", "空袋", "bag/empty"},
                                           {"abc", "1", "怪", "x"}}},
             testing_support::ConfigTable{"t_map_pickup_item", {"itemId", "award"},
                                          {{"880", "1,2,3"}, {"881", "1,2,100"}, {"882", "1,3,5"}, {"883", "1,1,1"}}}});
        FlowManager::register_creators("880", {[] { return std::make_shared<Flow>(); }});
        FlowManager::register_creators("883", {[] { return std::make_shared<Flow>(); }});
    }
    static std::shared_ptr<TileUnit> Tagged(const std::string& tag) {
        auto unit = TileUnit::Create(1);
        unit->tag(tag);
        return unit;
    }
};

TEST_F(BuiltInFlowsTest, TheTableWinsThenPickupsAndNoRowsMeansNoFlows) {
    // Scripted: the table's flows, shared by every unit of the tag.
    auto a = Tagged("880");
    auto b = Tagged("880");
    ASSERT_EQ(a->flows.size(), 1u);
    EXPECT_EQ(a->flows, b->flows);
    EXPECT_TRUE(a->custom);
    EXPECT_EQ(a->type, "Npc");

    // A pickup with one row: one flow, offered while toggle A; reward then switch.
    auto one = Tagged("881");
    ASSERT_EQ(one->flows.size(), 1u);
    EXPECT_TRUE(one->custom);
    EXPECT_EQ(one->type, "Npc");
    const auto& pick = *one->flows[0];
    EXPECT_EQ(pick.name, "宝箱");
    EXPECT_EQ(pick.image, "box/closed");
    EXPECT_EQ(pick.trigger, FlowTrigger::Target);
    ASSERT_EQ(pick.conditions.size(), 1u);
    auto* wantA = dynamic_cast<ToggleCondition*>(pick.conditions[0].get());
    ASSERT_TRUE(wantA);
    EXPECT_EQ(wantA->toggle, ToggleValue::A);
    ASSERT_EQ(pick.nodes().size(), 2u);
    auto* reward = dynamic_cast<RewardNode*>(pick.nodes()[0].get());
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->rewards, "1,2,100");
    EXPECT_EQ(reward->type, RewardType::Pickup);
    auto* toB = dynamic_cast<SwitchNode*>(pick.nodes()[1].get());
    ASSERT_TRUE(toB);
    EXPECT_EQ(toB->toggle, ToggleValue::B);
    // Pickups get new flows per unit.
    EXPECT_NE(Tagged("881")->flows[0], one->flows[0]);

    // Two rows: the picked-up look wants toggle B and has no steps.
    auto two = Tagged("882");
    ASSERT_EQ(two->flows.size(), 2u);
    const auto& taken = *two->flows[1];
    EXPECT_EQ(taken.name, "空袋");
    EXPECT_EQ(taken.image, "bag/empty");
    EXPECT_EQ(taken.trigger, FlowTrigger::None);
    EXPECT_TRUE(taken.nodes().empty());
    ASSERT_EQ(taken.conditions.size(), 1u);
    auto* wantB = dynamic_cast<ToggleCondition*>(taken.conditions[0].get());
    ASSERT_TRUE(wantB);
    EXPECT_EQ(wantB->toggle, ToggleValue::B);

    // Known to the table and the pickups, but without map-item rows: nothing.
    auto none = Tagged("883");
    EXPECT_TRUE(none->flows.empty());
    EXPECT_FALSE(none->custom);
    EXPECT_EQ(none->type, "Terrain");
}

TEST_F(BuiltInFlowsTest, ANonNumericTagThatReachesTheTerrainSourceIsNamed) {
    try {
        Tagged("abc");
        ADD_FAILURE() << "the tag was taken";
    } catch (const eng::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("\"abc\""), std::string::npos) << e.what();
    }
}

TEST_F(BuiltInFlowsTest, ThePlayerFlowShowsTheNicknameWithTheOldMansImage) {
    AdvPlayerData data;
    data.Nickname = "阿青";
    auto flow = TilemapUtils::CreatePlayerFlow(data);
    EXPECT_EQ(flow->name, "阿青");
    EXPECT_EQ(flow->image, "BuildOut/Maps/Sprites/Monster/Map_Laoren.png");
    EXPECT_EQ(flow->trigger, FlowTrigger::None);
    EXPECT_TRUE(flow->conditions.empty());
    EXPECT_TRUE(flow->nodes().empty());
}

}  // namespace
