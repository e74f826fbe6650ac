// Flows of the side chains end to end on a shown map against the real game
// server: the giver's Auto flow of map 191 starting once per successful run
// and again after a failed completion, and the first use of the passage from
// map 104, which reports its value and travels only after the completion.
#include "tests/flow/table/builtin_table_fixture.h"

#include "tests/support/dialogue_templates.h"

namespace flow_table_testing {
namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace cmd = flow_commands;
using Strings = std::vector<std::string>;

class BuiltinTableChainFlowsTest : public BuiltinTableFixture {
protected:
    std::vector<std::string> TableKeys() const override { return {"1191001", "4104004"}; }
};

TEST_F(BuiltinTableChainFlowsTest, TheAutoFlowOfTheGiverStartsOnceAndAgainOnlyAfterAFailedCompletion) {
    FlowManager::GetValue("taohua1_1")->Set(15);
    FlowManager::GetValue("taohua1_2")->Set(30);
    // The first completion is refused: nothing is applied and the flow stays live.
    peer.reply_once(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "busy"));
    RefreshUnits();
    ASSERT_EQ(LiveIndex("1191001"), 12);
    for (size_t run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(pump_until([&] { return Sent(cmd::flow_start::kCommand).size() == run; })) << "started by itself";
        EXPECT_EQ(ReadLines(), Strings{"line 51911901"});
        ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == run; }));
        EXPECT_EQ(Sent(cmd::flow_mission_node::kCommand).size(), run);
        if (run == 1) {
            EXPECT_EQ(FlowManager::GetValue("taohua1_2")->value, 30) << "nothing applied";
        }
    }
    ASSERT_TRUE(Released());
    step(3);
    EXPECT_EQ(FlowManager::GetValue("taohua1_2")->value, 35);
    EXPECT_EQ(LiveIndex("1191001"), 13);
    step(10);
    EXPECT_EQ(Sent(cmd::flow_start::kCommand).size(), 2u) << "a successful run starts once";
    EXPECT_EQ(Sent(cmd::adv_flow_completed::kCommand).size(), 2u);
}

TEST_F(BuiltinTableChainFlowsTest, TheFirstUseOfThePassageFromMap104ReportsItsValueThenTravels) {
    ASSERT_EQ(LiveIndex("4104004"), 1);
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Later));
    Start("4104004");
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == 1; }));
    EXPECT_EQ(Sent(cmd::flow_start::kCommand).size(), 1u) << "a teleport that is not the first step reports";
    const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand)[0]["data"];
    EXPECT_EQ(flow_testing::Keys(batch), (Strings{"changeValue0", "complete"})) << batch.dump();
    EXPECT_EQ(batch["changeValue0"], (eng::Json{{"index", FlowManager::GetValue("taohua1_102")->index}, {"value", 5}}));
    EXPECT_TRUE(host->shown()) << "no travel before the completion";
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "传送"));
    peer.release_later(1);
    ASSERT_TRUE(Released());
    EXPECT_EQ(FlowManager::GetValue("taohua1_102")->value, 5);
    // Map 191 is another map: the map goes, for the adventure view to show the target.
    EXPECT_FALSE(host->shown());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "传送: the current view is not the adventure map"));
}

}  // namespace
}  // namespace flow_table_testing
