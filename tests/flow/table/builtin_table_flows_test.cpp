// Flows of the built-in table end to end on a shown map against the real game
// server: flows whose first step jumps (a teleport, the shop, the endless
// cave) report nothing; the lottery draws one reward; the payment of map 102
// left, completed, or answered without a value; the naming flow of map 195
// cancelled; and the visit below the payment gate that advances its mission
// at every run.
#include "tests/flow/table/builtin_table_fixture.h"

#include "engine/random.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/ValueSteps.h"
#include "modes/ModeViews.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "player/PlayerNameDialog.h"
#include "tests/support/dialogue_templates.h"
#include "ui/core/UIRoot.h"

namespace flow_table_testing {
namespace {

using Rule = testing_support::GameServerPeer::Rule;
namespace cmd = flow_commands;
using flow_testing::FlowChoiceTest;
using Strings = std::vector<std::string>;

// Takes units of the shown map from variable values to the flow they offer, runs that flow, and
// compares the requests recorded by the game server peer with what the variables and the UI stack
// hold afterwards. A test first sets FlowManager values, then refreshes the units so that they
// pick their live flow against the new values, and then calls Start. Choose, ReadLines and
// Submission answer the views that the steps open, in the order the flow opens them. Released
// marks the end of a run and is awaited before the next flow starts. The helpers here read the
// live flow, its steps and the top view.
class BuiltinTableFlowsTest : public BuiltinTableFixture {
protected:
    // Null when the unit is not on the map or offers no flow at the moment, so callers assert the
    // result before using it. The flow stays owned by its unit.
    Flow* LiveFlow(const std::string& key) const {
        auto unit = UnitOf(key);
        return unit && unit->current() ? unit->current()->flow() : nullptr;
    }
    // Picks the first node in the flow's order whose dynamic type is T, or null when there is
    // none; a second step of the same kind cannot be reached this way. The pointer lives no longer
    // than the flow.
    template <class T>
    static T* StepOf(Flow& flow) {
        for (const auto& n : flow.nodes())
            if (auto* typed = dynamic_cast<T*>(n.get())) return typed;
        return nullptr;
    }
    // Feeds the resource module a t_player_resource row in the shape of a server answer. It takes
    // the resource type as well as the id, which Hold does not.
    void HoldItem(int type, int id, int64_t count) {
        resources->ProcessDefaultRespond({{"t_player_resource",
                                           {{{"player_id", "p-1"}, {"r_type", type}, {"r_id", id}, {"r_num", count},
                                             {"r_num_max", 0}, {"s_param", ""}}}}});
    }
    // The command of the view opened last, the back of the stack; an empty stack reads as an empty
    // string, so a comparison fails instead of reading past the end.
    static std::string TopView() { return UIRoot::stack().empty() ? "" : UIRoot::stack().back()->cmd; }
    static eng::Json TopParam() {
        // The parameter is an untyped holder, so its type is tested before get. An empty stack or
        // a parameter of another type gives JSON null, which equals no object a test expects.
        if (UIRoot::stack().empty() || !UIRoot::stack().back()->objParam.holds<eng::Json>()) return nullptr;
        return UIRoot::stack().back()->objParam.get<eng::Json>();
    }
    // A completion names its variables by index and not by name, so expected batches are built
    // through this. The name must be one that FlowManager knows, as the result is dereferenced
    // directly.
    static int IndexOf(const std::string& name) { return FlowManager::GetValue(name)->index; }
    // The map 102 chain at its payment gate.
    void AtThePaymentGate() {
        // Together these four values make flow 3 of 1102017, the payment, the live one. Lowering
        // other194_11 from 11070 to 11069 falls back to flow 2, and raising other102_12 from 11010
        // to 11020 moves on to flow 4 and opens 1102015.
        for (const auto& [name, value] : std::vector<std::pair<std::string, int>>{
                 {"other195_13", 11020}, {"other102_11", 11010}, {"other102_12", 11010}, {"other194_11", 11070}})
            FlowManager::GetValue(name)->Set(value);
        // Refreshing after all four are set lets the units judge the complete combination and not
        // a half-set one.
        RefreshUnits();
    }
};

TEST_F(BuiltinTableFlowsTest, TheFixtureHoldsWhatTheKeysRead) {
    // The variable list is built from TableVariables in the same form as the fixture's
    // globalValueConfig.json, so the check sees the names the running flows see.
    GlobalValueConfig values;
    std::string json = R"({"values":[)";
    for (size_t i = 0; i < TableVariables().size(); ++i)
        json += std::string(i ? "," : "") + R"({"name":")" + TableVariables()[i] + "\"}";
    values.Read(eng::json::parse(json + "]}"));
    // The check returns one text per gap, so an empty list means the fixture's rows cover what the
    // keys under test refer to. When another test here fails after a table change, look at this
    // one first.
    EXPECT_EQ(testing_support::BuiltinFlowTableCheck(ZRSqlite::inst(), values, RowsUnderTest()), Strings{});
    EXPECT_EQ(HotBehaviour::LANG(505), "胜利");
    EXPECT_EQ(HotBehaviour::LANG(506), "失败");
    // Every unit took its key's flows; with every variable at 0 these are live.
    const std::vector<std::pair<std::string, int>> live = {
        {"4195001", 3}, {"1102014", 1}, {"4104003", 1}, {"1102015", 0}, {"1102017", 0}};
    // Index 0 stands for a unit that took its flows but has none live: 1102015 and 1102017 wait
    // for variables that are still 0.
    for (const auto& [key, index] : live) {
        SCOPED_TRACE(key);
        auto unit = UnitOf(key);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->items().size(), FlowManager::CreateFlows(key).size());
        EXPECT_EQ(LiveIndex(key), index);
    }
}

TEST_F(BuiltinTableFlowsTest, AFlowWhoseFirstStepJumpsReportsNeitherStartNorCompletion) {
    auto army = host->LocalPlayerCtrl;
    ASSERT_TRUE(army);
    // Pinned before the jump, so that the tile compared afterwards proves a move and not a
    // starting position.
    ASSERT_EQ(army->sprite()->locationTile(), kSpawnerTile);

    // 4195001 at 55 moves the army to row 10, column 2 of map 101 at once.
    FlowManager::GetValue("main1_1")->Set(55);
    RefreshUnits();
    ASSERT_EQ(LiveIndex("4195001"), 2);
    Start("4195001");
    ASSERT_TRUE(Released());
    // Tiles count along the columns first, so row 10 and column 2 give 10 x 12 + 2 = 122.
    EXPECT_EQ(army->sprite()->locationTile(), 10 * kSize + 2);

    // The shop of map 102, with its shop id as a text.
    EXPECT_STREQ(FlowForwardCommand("ShopView"), ShopView::Command);
    // The table names a view by its class, while the UI stack records the view's command; both
    // mappings are checked before the flows that depend on them run.
    EXPECT_STREQ(FlowForwardCommand("EndlessCaveSceneCtrl"), EndlessCaveSceneCtrl::Command);
    Start("1102014");
    ASSERT_TRUE(Released());
    EXPECT_EQ(TopView(), "Shop");
    EXPECT_EQ(TopParam(), (eng::Json{{"shopId", "1"}}));

    // The endless cave from map 104, once the chain reaches 11030.
    FlowManager::GetValue("other104_11")->Set(11020);
    RefreshUnits();
    // One stage short of the cave the unit still offers flow 2, which shows that 11030 and not
    // merely a nonzero value opens flow 3.
    EXPECT_EQ(LiveIndex("4104003"), 2);
    FlowManager::GetValue("other104_11")->Set(11030);
    RefreshUnits();
    ASSERT_EQ(LiveIndex("4104003"), 3);
    Start("4104003");
    ASSERT_TRUE(Released());
    EXPECT_EQ(TopView(), "EndlessCave");
    EXPECT_EQ(TopParam(), (eng::Json{{"showPlayerAnim", true}}));

    // Requests add up over the whole test, so these three checks cover the teleport, the shop and
    // the cave together.
    EXPECT_TRUE(Sent(cmd::flow_start::kCommand).empty());
    EXPECT_TRUE(Sent(cmd::adv_flow_completed::kCommand).empty());
    EXPECT_TRUE(Sent(cmd::flow_fail::kCommand).empty());
}

TEST_F(BuiltinTableFlowsTest, TheLotteryDrawsOneRewardAndSetsNoVariable) {
    FlowManager::GetValue("other102_12")->Set(11020);
    RefreshUnits();
    ASSERT_EQ(LiveIndex("1102015"), 1);
    // The two stocks match the cost sent further down, "5,14,100,5,15,100": 100 of id 14 and 100
    // of id 15.
    Hold(14, 100);
    Hold(15, 100);
    Flow* flow = LiveFlow("1102015");
    ASSERT_TRUE(flow);
    auto* submit = StepOf<SubmitNode>(*flow);
    auto* draw = StepOf<RandomNode>(*flow);
    ASSERT_TRUE(submit && draw);
    int seed = 0;
    // Searches for a seed whose first draw is 8, so the expected reward does not depend on how the
    // generator turns seeds into numbers.
    for (;; ++seed) {
        eng::Random::set_seed(seed);
        if (eng::Random::range_int(0, 17) == 8) break;
    }
    Start("1102015");
    ASSERT_TRUE(Choose(3));
    EXPECT_EQ(offered, (Strings{"633", "632", "631", "630"}));
    ASSERT_TRUE(pump_until([&] { return Submission()->shown(); }));
    Submission()->Submit();
    ASSERT_TRUE(pump_until([&] { return submit->status == Node::EStatus::SUCCESS; }));
    // The accepted hand-in enters the group labelled with the payment's title plus "_是"; the
    // fixture gives text 636 that value.
    EXPECT_EQ(flow->group, "635_是");
    // Seeded again here because frames that ran since the search may have used random numbers. The
    // hand-in has just succeeded and the draw is still to come, so the draw takes the first
    // number, 8.
    eng::Random::set_seed(seed);
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == 1; }));
    EXPECT_EQ(draw->code, 8);
    const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand)[0]["data"];
    // Besides the completion itself the batch carries a reward and no changeValue entry, which is
    // how the test sees that no variable is set.
    EXPECT_EQ(flow_testing::Keys(batch), (Strings{"reward", "complete"})) << batch.dump();
    ASSERT_EQ(batch["reward"].size(), 1u);
    EXPECT_EQ(batch["reward"]["0"]["rewards"], "10,75,10");
    EXPECT_EQ(Sent(cmd::flow_submit_node::kCommand).at(0)["data"]["subres"], "5,14,100,5,15,100");
    EXPECT_TRUE(Sent(cmd::flow_mission_node::kCommand).empty());
}

TEST_F(BuiltinTableFlowsTest, LeavingThePaymentOfMap102EndsAtItsBreakWithNoMissionStep) {
    AtThePaymentGate();
    ASSERT_EQ(LiveIndex("1102017"), 3);
    Start("1102017");
    ASSERT_TRUE(Choose(0));
    EXPECT_EQ(offered, (Strings{"619", "618"}));
    ASSERT_TRUE(Released());
    // The chosen option's text is also the label of the group entered: row 0 reads "619" and the
    // flow ends up in group "619".
    EXPECT_EQ(LiveFlow("1102017")->group, "619");
    // Ending at the break counts as a failure towards the server: one fail request and no
    // completion.
    EXPECT_EQ(Sent(cmd::flow_fail::kCommand).size(), 1u);
    EXPECT_TRUE(Sent(cmd::flow_mission_node::kCommand).empty());
    EXPECT_TRUE(Sent(cmd::adv_flow_completed::kCommand).empty());
    EXPECT_TRUE(Sent(cmd::flow_submit_node::kCommand).empty());
    EXPECT_EQ(FlowManager::GetValue("other102_12")->value, 11010);
    // Two more frames give a late refresh or answer time to show before the unit is read again.
    step(2);
    EXPECT_EQ(LiveIndex("1102017"), 3) << "the same flow stays open";
}

TEST_F(BuiltinTableFlowsTest, ACompletedPaymentOfMap102ShowsItsLineAdvancesTheMissionAndSetsTheChain) {
    struct Case {
        const char* name;
        bool valueAnswered;
    };
    for (const Case& c : {Case{"the answer carries the value", true}, Case{"an answer without the value", false}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves other102_12 at 11020, so the gate is set up afresh for the second.
        AtThePaymentGate();
        ASSERT_EQ(LiveIndex("1102017"), 3);
        Hold(2, 2000);
        Hold(3, 100);
        HoldItem(11, 24, 1);
        // The peer keeps the requests of both cases, so the counts before the run serve as the
        // baseline.
        const size_t completions = Sent(cmd::adv_flow_completed::kCommand).size();
        const size_t missions = Sent(cmd::flow_mission_node::kCommand).size();
        // By default the peer echoes the completion's values. This one-time answer keeps the
        // changeValue5 entry but leaves it empty.
        if (!c.valueAnswered)
            peer.reply_once(cmd::adv_flow_completed::kCommand,
                            Rule(Rule::Kind::Now, "",
                                 eng::Json{{"changeValue5", eng::Json::object()}, {"complete", eng::Json::object()}}));
        Start("1102017");
        ASSERT_TRUE(Choose(1));
        ASSERT_TRUE(pump_until([&] { return Submission()->shown(); }));
        Submission()->Submit();
        EXPECT_EQ(ReadLines(), Strings{"line 1021021"});
        ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == completions + 1; }));
        const auto sentMissions = Sent(cmd::flow_mission_node::kCommand);
        ASSERT_EQ(sentMissions.size(), missions + 1);
        EXPECT_EQ(sentMissions.back()["data"]["key"], "other102_1");
        const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand).back()["data"];
        EXPECT_EQ(flow_testing::Keys(batch), (Strings{"changeValue5", "complete"})) << batch.dump();
        // Both cases send the same request for 11020; only the answer differs.
        EXPECT_EQ(batch["changeValue5"], (eng::Json{{"index", IndexOf("other102_12")}, {"value", 11020}}));
        ASSERT_TRUE(Released());
        step(2);
        // The local variable follows the server's answer and not the request. With the value
        // echoed it becomes 11020 and the chain moves on; with an empty entry it stays at 11010
        // and the payment is offered again.
        if (c.valueAnswered) {
            EXPECT_EQ(FlowManager::GetValue("other102_12")->value, 11020);
            EXPECT_EQ(LiveIndex("1102017"), 4);
            EXPECT_EQ(LiveIndex("1102015"), 1);
        } else {
            EXPECT_EQ(FlowManager::GetValue("other102_12")->value, 11010) << "the variable stays";
            EXPECT_EQ(LiveIndex("1102017"), 3) << "and the chain does not move";
            EXPECT_EQ(LiveIndex("1102015"), 0);
        }
    }
}

TEST_F(BuiltinTableFlowsTest, BelowThePaymentGateEveryVisitAdvancesTheMissionAgainAndSetsNothing) {
    AtThePaymentGate();
    // One below the 11070 of the gate, the nearest value that still misses it.
    FlowManager::GetValue("other194_11")->Set(11069);
    RefreshUnits();
    // This test starts with no requests recorded, so the totals must equal the visit number. The
    // second pass proves that the flow stays live after a completed run.
    for (size_t visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        ASSERT_EQ(LiveIndex("1102017"), 2);
        Start("1102017");
        EXPECT_EQ(ReadLines(), Strings{"line 1021020"});
        ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == visit; }));
        EXPECT_EQ(Sent(cmd::flow_mission_node::kCommand).size(), visit);
        EXPECT_EQ(Sent(cmd::flow_mission_node::kCommand).back()["data"]["key"], "other102_1");
        EXPECT_EQ(flow_testing::Keys(Sent(cmd::adv_flow_completed::kCommand).back()["data"]), Strings{"complete"});
        ASSERT_TRUE(Released());
        step(2);
        EXPECT_EQ(FlowManager::GetValue("other102_12")->value, 11010);
    }
}

TEST_F(BuiltinTableFlowsTest, TheNamingFlowOfMap195CancelledFailsAndKeepsItsValue) {
    FlowManager::GetValue("main1_1")->Set(50);
    RefreshUnits();
    // At 50 the unit offers flow 1, the naming; at 55 it would offer flow 2, the teleport.
    ASSERT_EQ(LiveIndex("4195001"), 1);
    auto army = host->LocalPlayerCtrl;
    ASSERT_TRUE(army);
    Start("4195001");
    EXPECT_EQ(ReadLines(), Strings{"line 1950803"});
    std::shared_ptr<PlayerNameDialog> naming;
    // The dialog opens some frames after the last line is read, so the UI tree is searched again
    // on each pump until it appears.
    ASSERT_TRUE(pump_until([&] {
        auto dialogs = HotGameObjectExt::GetHotComponentsInChildren<PlayerNameDialog>(*UIRoot::Instance()->gameObject, true);
        naming = dialogs.empty() ? nullptr : dialogs[0];
        return naming != nullptr;
    }));
    // Hiding the dialog without entering a name is the cancellation. The step fails, which sends
    // one fail request and stops the flow before its later steps.
    naming->Hide();
    ASSERT_TRUE(Released());
    EXPECT_EQ(Sent(cmd::flow_fail::kCommand).size(), 1u);
    EXPECT_TRUE(Sent(cmd::adv_flow_completed::kCommand).empty());
    EXPECT_TRUE(Sent(cmd::flow_mission_node::kCommand).empty()) << "the mission step comes after the naming";
    EXPECT_EQ(FlowManager::GetValue("main1_1")->value, 50);
    EXPECT_EQ(army->sprite()->locationTile(), kSpawnerTile) << "no teleport";
    EXPECT_EQ(LiveIndex("4195001"), 1);
}

}  // namespace
}  // namespace flow_table_testing
