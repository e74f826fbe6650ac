// Chapter flows of the table end to end on a shown map against the real game
// server: a choice item of map 206 through each of its options, and after a
// refused mission report; the first item of map 105 lost, then won; the
// automatic flow that starts the story value on map 111 by itself, once, and
// again only after a failed completion.
#include "tests/flow/table/builtin_table_fixture.h"

#include "battle/BaseBattleDialog.h"
#include "tests/support/dialogue_templates.h"

namespace flow_table_testing {
namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace cmd = flow_commands;
using Strings = std::vector<std::string>;

class BuiltinTableChapterFlowsTest : public BuiltinTableFixture {
protected:
    std::vector<std::string> TableKeys() const override { return {"1206005", "1206006"}; }
    // Wins the battle the flow has opened, not one an earlier run opened.
    bool WinChapterBattle(const std::string& battle, const std::shared_ptr<BaseBattleDialog>& earlier) {
        if (!pump_until([&] { return BaseBattleDialog::Shown() && BaseBattleDialog::Shown() != earlier; })) return false;
        BaseBattleDialog::Shown()->behaviour("Enter");
        step(2);
        battles->current = battle;
        battles->OnBattleExit(true);
        return true;
    }
    // Runs 1206005 up to its battle won through the option at `row`.
    void ThroughTheBattle(int row, const std::string& line) {
        const std::shared_ptr<BaseBattleDialog> earlier = BaseBattleDialog::Shown();
        Start("1206005");
        EXPECT_EQ(ReadLines(), Strings{"line 2060501"});
        ASSERT_TRUE(Choose(row));
        EXPECT_EQ(offered, (Strings{"672", "671", "670"}));
        EXPECT_EQ(ReadLines(), Strings{"line " + line});
        ASSERT_TRUE(WinChapterBattle("20605", earlier));
    }
};

TEST_F(BuiltinTableChapterFlowsTest, EachOptionOfTheChoiceOnMap206ReportsItsGroupsValueThenTheMissionStep) {
    FlowManager::GetValue("main2_6")->Set(20);
    RefreshUnits();
    ASSERT_EQ(LiveIndex("1206005"), 1);
    const int index = FlowManager::GetValue("main2_6")->index;

    // A refused mission report fails the flow: the value is dropped and the item stays.
    peer.reply_once(cmd::flow_mission_node::kCommand, Rule(Rule::Kind::Now, "busy"));
    ThroughTheBattle(0, "2060506");
    ASSERT_TRUE(Released());
    EXPECT_EQ(Sent(cmd::flow_mission_node::kCommand).size(), 1u);
    EXPECT_EQ(Sent(cmd::flow_fail::kCommand).size(), 1u);
    EXPECT_TRUE(Sent(cmd::adv_flow_completed::kCommand).empty());
    step(2);
    EXPECT_EQ(FlowManager::GetValue("main2_6")->value, 20);
    EXPECT_EQ(LiveIndex("1206005"), 1);

    struct Case {
        int row;            // in the shown order
        std::string line;   // the chosen group's line
        std::string value;  // the group's SetValue, by its step's position
    };
    const std::vector<Case> cases = {{0, "2060506", "changeValue13"}, {1, "2060505", "changeValue9"}, {2, "2060504", "changeValue5"}};
    size_t runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.row));
        FlowManager::GetValue("main2_6")->Set(20);
        RefreshUnits();
        ASSERT_EQ(LiveIndex("1206005"), 1);
        ++runs;
        ThroughTheBattle(c.row, c.line);
        ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == runs; }));
        const auto missions = Sent(cmd::flow_mission_node::kCommand);
        ASSERT_EQ(missions.size(), runs + 1);
        EXPECT_EQ(missions.back()["data"]["key"], "main");
        const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand).back()["data"];
        EXPECT_EQ(flow_testing::Keys(batch), (Strings{c.value, "complete"})) << batch.dump();
        EXPECT_EQ(batch[c.value], (eng::Json{{"index", index}, {"value", 25}}));
        ASSERT_TRUE(Released());
        step(2);
        EXPECT_EQ(FlowManager::GetValue("main2_6")->value, 25);
        EXPECT_EQ(LiveIndex("1206005"), 0);
        EXPECT_EQ(LiveIndex("1206006"), 1);
    }
}

class BuiltinTableFirstChapterTest : public BuiltinTableChapterFlowsTest {
protected:
    std::vector<std::string> TableKeys() const override { return {"1105001", "1105002"}; }
    // Touches 1105001 and runs it through its battle, won or lost.
    void ThroughTheBattle(bool won) {
        const std::shared_ptr<BaseBattleDialog> earlier = BaseBattleDialog::Shown();
        Start("1105001");
        EXPECT_EQ(ReadLines(), Strings{"line 1050101"}) << "after the emotion";
        if (won) {
            ASSERT_TRUE(WinChapterBattle("10501", earlier));
            return;
        }
        ASSERT_TRUE(pump_until([&] { return BaseBattleDialog::Shown() && BaseBattleDialog::Shown() != earlier; }));
        BaseBattleDialog::Shown()->behaviour("Enter");
        step(2);
        battles->current = "10501";
        battles->OnBattleExit(false);
    }
};

TEST_F(BuiltinTableFirstChapterTest, TheFirstItemOfMap105RunsItsSceneAndOpensTheNextOnlyWhenWon) {
    auto unit = UnitOf("1105001");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->data()->type, "Npc");
    EXPECT_EQ(LiveIndex("1105001"), 1);
    EXPECT_EQ(LiveIndex("1105002"), 0);
    const int index = FlowManager::GetValue("main1_6")->index;
    ASSERT_GE(index, 0);

    // A lost battle fails the flow: no mission step, no completion, the value stays.
    ThroughTheBattle(false);
    ASSERT_TRUE(Released());
    EXPECT_EQ(Sent(cmd::flow_fail::kCommand).size(), 1u);
    EXPECT_TRUE(Sent(cmd::flow_mission_node::kCommand).empty());
    EXPECT_TRUE(Sent(cmd::adv_flow_completed::kCommand).empty());
    step(2);
    EXPECT_EQ(FlowManager::GetValue("main1_6")->value, 0);
    EXPECT_EQ(LiveIndex("1105001"), 1) << "the item can run again";

    ThroughTheBattle(true);
    EXPECT_EQ(ReadLines(), Strings{"line 1050103"});
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == 1; }));
    const auto missions = Sent(cmd::flow_mission_node::kCommand);
    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0]["data"]["key"], "main");
    const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand)[0]["data"];
    EXPECT_EQ(flow_testing::Keys(batch), (Strings{"changeValue5", "complete"})) << batch.dump();
    EXPECT_EQ(batch["changeValue5"], (eng::Json{{"index", index}, {"value", 5}}));
    ASSERT_TRUE(Released());
    step(2);
    EXPECT_EQ(FlowManager::GetValue("main1_6")->value, 5);
    EXPECT_EQ(LiveIndex("1105001"), 0);
    EXPECT_EQ(LiveIndex("1105002"), 1);
}

class BuiltinTableStoryStartTest : public BuiltinTableFixture {
protected:
    std::vector<std::string> TableKeys() const override { return {"1111020", "1111021", "1111001"}; }
};

TEST_F(BuiltinTableStoryStartTest, TheAutomaticFlowOfMap111StartsOnceAndAgainOnlyAfterAFailedCompletion) {
    EXPECT_EQ(LiveIndex("1111021"), 1) << "the marker shows beside it";
    // The first completion is refused: nothing is applied and the flow stays live.
    peer.reply_once(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "busy"));
    for (size_t run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(pump_until([&] { return Sent(cmd::flow_start::kCommand).size() == run; })) << "started by itself";
        EXPECT_EQ(ReadLines(), Strings{"line 3010001"});
        ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == run; }));
        const auto missions = Sent(cmd::flow_mission_node::kCommand);
        ASSERT_EQ(missions.size(), run);
        EXPECT_EQ(missions.back()["data"]["key"], "main");
        const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand).back()["data"];
        EXPECT_EQ(flow_testing::Keys(batch), (Strings{"changeValue1", "complete"})) << batch.dump();
        EXPECT_EQ(batch["changeValue1"], (eng::Json{{"index", FlowManager::GetValue("main")->index}, {"value", 301001}}));
        if (run == 1) {
            EXPECT_EQ(FlowManager::GetValue("main")->value, 0) << "nothing applied";
        }
    }
    ASSERT_TRUE(Released());
    step(3);
    EXPECT_EQ(FlowManager::GetValue("main")->value, 301001);
    EXPECT_EQ(LiveIndex("1111020"), 0);
    EXPECT_EQ(LiveIndex("1111021"), 0);
    EXPECT_EQ(LiveIndex("1111001"), 1);
    step(10);
    EXPECT_EQ(Sent(cmd::flow_start::kCommand).size(), 2u) << "a successful run starts once";
    EXPECT_EQ(Sent(cmd::adv_flow_completed::kCommand).size(), 2u);
}

}  // namespace
}  // namespace flow_table_testing
