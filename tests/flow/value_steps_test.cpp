// The value, mission and unlock steps run against the real game server: the
// variable's batch part and its answer, the operators and their wrapping, the
// mission's analytics and the progress stored under the answer's key, the
// unlock paths (with the miracle buildings' refresh) and the stored forms.
#include "flow/steps/ValueSteps.h"
#include "framework/ReflectFactory.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "sdk/OutsideServices.h"
#include "tests/flow/flow_steps_fixture.h"
#include "tests/support/open_notices.h"
#include "tilemap/overlays/MapItemUIs.h"

namespace flow_testing {
namespace {

// Adds three helpers to the flow fixture, which supplies the fake server `peer`, the captured
// `log` and the mission store that the tests read. A step is checked either inside a flow through
// View and StartWith, or on its own through RunAlone.
class ValueStepsTest : public FlowStepsTest {
protected:
    // The count covers the whole test so far, so callers compare it with a number taken earlier or
    // with a running total.
    size_t Count(const std::string& command) { return peer.requests_for(command).size(); }
    // Starts `node` on its own and waits until an answer moves it out of RUNNING.
    void RunAlone(Node& node) {
        node.Start(nullptr);
        // The result of the wait is dropped: a step stuck in RUNNING does not fail here, so
        // callers must check `status` themselves.
        pump_until_frozen([&] { return node.status != Node::EStatus::RUNNING; });
    }
    template <class T>
    static std::shared_ptr<T> Make(const eng::Json& fields) {
        auto node = std::make_shared<T>();
        // Fields go in through Read, the same way as stored flow data, so keys left out of
        // `fields` are handled by the step's own reading.
        node->Read(fields);
        return node;
    }
};

// The variable steps send no request of their own; their parts travel in the one batch that
// reports the flow as completed. The test then feeds answer parts to CallBack by hand to check
// what each one does to the variable.
TEST_F(ValueStepsTest, TwoVariableStepsPutTheirPartsUnderTheirPositionsAndTheAnswerSetsTheVariable) {
    auto first = Make<ChangeValueNode>({{"index", 0}, {"value", 3}});
    auto second = Make<ChangeValueNode>({{"index", 1}, {"value", 4}});
    // Counting from 0, the two variable steps sit at positions 2 and 5 among the probes, and these
    // numbers become the suffixes of their batch keys.
    auto view = View({MakeFlow({Probe("a"), Probe("b"), first, Probe("c"), Probe("d"), second, Probe("e", 0)})});
    FlowItem* runner = RunnerOf(*view);
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Later));
    StartWith(*view);
    const int start = Frame() + 1;
    // Seven nodes at one frame each: the first starts in frame `start` and the last in `start` +
    // 6, so seven steps are just enough to see "start e".
    step(7);
    std::vector<std::string> starts;
    for (const auto& line : Trace())
        if (line.rfind("start ", 0) == 0) starts.push_back(line);
    // Each variable step takes its own frame only: the probes after them start one frame later.
    EXPECT_EQ(starts, (std::vector<std::string>{"start a @" + std::to_string(start), "start b @" + std::to_string(start + 1),
                                                "start c @" + std::to_string(start + 3), "start d @" + std::to_string(start + 4),
                                                "start e @" + std::to_string(start + 6)}));
    ASSERT_TRUE(pump_until_frozen([&] { return Count(cmd::adv_flow_completed::kCommand) == 1; }));
    const eng::Json batch = peer.requests_for(cmd::adv_flow_completed::kCommand)[0]["data"];
    // Both parts share one request with "complete". Without the position suffix the second
    // variable step would overwrite the first one's part.
    EXPECT_EQ(Keys(batch), (std::vector<std::string>{"changeValue2", "changeValue5", "complete"}));
    EXPECT_EQ(batch["changeValue2"], (eng::Json{{"index", 0}, {"value", 3}}));
    EXPECT_EQ(batch["changeValue5"], (eng::Json{{"index", 1}, {"value", 4}}));
    (void)runner;

    // The answer part: its "value" wins; a part without one leaves the variable.
    first->CallBack({{"value", 9}}, nullptr);
    // The step itself holds 3, so a 9 can only have come from the answer.
    EXPECT_EQ(FlowManager::GetValue(0)->value, 9);
    int done = 0;
    // An empty part still has to run the callback, or whatever waits for it would hang. The gap is
    // reported as an error in the log.
    first->CallBack(eng::Json::object(), [&] { ++done; });
    EXPECT_EQ(FlowManager::GetValue(0)->value, 9);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no \"value\""));
}

// Each row sets the variable, runs one step and compares the number sent to the server with the
// one stored afterwards. A second part makes the server answer with a different number, to show
// which of the two is kept.
TEST_F(ValueStepsTest, TheOperatorsWrapOn32BitsAndTheServersValueWins) {
    struct Case {
        int symbol, operand, before, sent;
    };
    // Symbol 2 inverts the bits and ignores its operand (~5 is -6), 3 is exclusive or (5 ^ 1 is
    // 4), 0 adds and 1 subtracts. Adding 1 to 2147483647 wraps to the lowest int, and subtracting
    // 1 from the lowest wraps back. The unknown symbol 9 sends the old value 10 unchanged.
    const Case cases[] = {{2, 123, 5, -6},
                          {3, 1, 5, 4},
                          {0, 1, 2147483647, -2147483648},
                          {1, 1, -2147483647 - 1, 2147483647},
                          {1, 7, 10, 3},
                          {9, 7, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        // The variable outlives the row before, so it must be set again each time.
        FlowManager::GetValue(0)->Set(c.before);
        auto node = Make<ExpandChangeValueNode>({{"index", 0}, {"symbol", c.symbol}, {"OperationValue", c.operand}});
        const size_t before = Count(cmd::flow_change_variable_node::kCommand);
        RunAlone(*node);
        EXPECT_EQ(node->status, Node::EStatus::SUCCESS);
        ASSERT_EQ(Count(cmd::flow_change_variable_node::kCommand), before + 1);
        EXPECT_EQ(peer.requests_for(cmd::flow_change_variable_node::kCommand).back()["data"],
                  (eng::Json{{"index", 0}, {"value", c.sent}}));
        EXPECT_EQ(FlowManager::GetValue(0)->value, c.sent) << "the echoed value";
    }
    EXPECT_EQ(Make<ExpandChangeValueNode>({{"symbol", 9}})->log(), "对象[],符:未知(9),值:0");

    // From here on the server answers 7 whatever it is sent. The step works out 5 + 1 = 6 and
    // sends that, but the variable ends up as 7.
    peer.reply(cmd::flow_change_variable_node::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"value", 7}}));
    FlowManager::GetValue(0)->Set(5);
    auto plus = Make<ExpandChangeValueNode>({{"index", 0}, {"symbol", 0}, {"OperationValue", 1}});
    RunAlone(*plus);
    EXPECT_EQ(peer.requests_for(cmd::flow_change_variable_node::kCommand).back()["data"]["value"], 6);
    EXPECT_EQ(FlowManager::GetValue(0)->value, 7);

    // An error fails the step, so the flow does not wait for ever.
    peer.reply(cmd::flow_change_variable_node::kCommand, Rule(Rule::Kind::Now, "变量不存在"));
    // This step runs inside a flow, because the failure has to reach the server as a flow_fail
    // request and not merely change the step's status.
    auto view = View({MakeFlow({Make<ExpandChangeValueNode>({{"index", 0}}), Probe("after")})});
    StartWith(*view);
    ASSERT_TRUE(pump_until_frozen([&] { return Count(cmd::flow_fail::kCommand) == 1; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "变量不存在"));
    // The 7 left by the previous step shows that a refused change does not touch the variable.
    EXPECT_EQ(FlowManager::GetValue(0)->value, 7);
}

// Analytics and the request use the step's own id and progress, while the stored progress uses the
// key and number of the answer. The two ids differ on purpose, so that a mix-up would show.
TEST_F(ValueStepsTest, TheMissionStepReportsAnalyticsAndStoresTheProgressTheAnswerNames) {
    auto node = Make<MissionProgressNode>({{"id", "main_1"}, {"progress", 40}});
    // Calls tracked before the step runs are counted first, so that only the step's own call is
    // checked.
    const size_t tracked = outside::Outside().analytics.callsOf("Track").size();
    // The answer carries its progress as the text "40", which must still be stored as the number
    // 40.
    peer.reply(cmd::flow_mission_node::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"key", "main_9"}, {"progress", "40"}}));
    RunAlone(*node);
    EXPECT_EQ(node->status, Node::EStatus::SUCCESS);
    const auto calls = outside::Outside().analytics.callsOf("Track");
    ASSERT_EQ(calls.size(), tracked + 1);
    EXPECT_EQ(calls.back().args["event"], "mission");
    EXPECT_EQ(calls.back().args["properties"], (eng::Json{{"mission_progress", 40}, {"mission_name", "main_1"}}));
    EXPECT_EQ(peer.requests_for(cmd::flow_mission_node::kCommand).at(0)["data"],
              (eng::Json{{"key", "main_1"}, {"progress", 40}}));
    EXPECT_EQ(missions->GetProgress("main_9"), 40) << "the answer's key";
    EXPECT_EQ(missions->GetProgress("main_1"), 0);

    // Discoveries: main missions 1, others 2, none without progress.
    EXPECT_EQ(node->discovery_type(), 1);
    // The "main_" prefix is matched by letter case, so "Main_3" counts as another kind of mission.
    EXPECT_EQ(Make<MissionProgressNode>({{"id", "Main_3"}, {"progress", 1}})->discovery_type(), 2);
    EXPECT_EQ(Make<MissionProgressNode>({{"id", "main_3"}})->discovery_type(), 0);

    // An error: the server's text as a toast, and the step fails.
    peer.reply(cmd::flow_mission_node::kCommand, Rule(Rule::Kind::Now, "任务已完成"));
    auto failing = Make<MissionProgressNode>({{"id", "main_2"}, {"progress", 1}});
    RunAlone(*failing);
    EXPECT_EQ(failing->status, Node::EStatus::FAIL);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "任务已完成"));
}

// One UnlockFunctionNode can end in several ways: at once, after the server's report is answered,
// or after a dialog closes. The `miracle` node is started again for each of its cases, so every
// case depends on the manager and building state set just before it.
TEST_F(ValueStepsTest, TheUnlockStepMarksItsUnitAndOpensItsFunctionByEachPath) {
    FunctionUnlockManager& unlocks = FunctionUnlockManager::Instance();
    unlocks.InitFunctionUnlockConfigData(unlock_rows::Pending({"3"}));
    // A row shows its title over the unit; an id without one shows nothing.
    auto tipped = Make<UnlockFunctionNode>({{"functionId", "3"}});
    auto view = View({MakeFlow({tipped})});
    auto tips = view->GetUI<MapItemUI_UnlockTips>();
    ASSERT_TRUE(tips);
    ASSERT_EQ(tips->data.size(), 1u);
    EXPECT_EQ(tips->data[0].get<std::string>(), "title 3");
    auto plain = View({MakeFlow({Make<UnlockFunctionNode>({{"functionId", "77"}})})}, 46, "u-0003");
    EXPECT_FALSE(plain->GetUI<MapItemUI_UnlockTips>());

    // Unknown to the manager: called back at once.
    auto unknown = Make<UnlockFunctionNode>({{"functionId", "77"}});
    // No frame is pumped between the start and the check, so the step has to finish inside Start.
    unknown->Start(nullptr);
    EXPECT_EQ(unknown->status, Node::EStatus::SUCCESS);
    // Pending: done once the report is answered.
    RunAlone(*tipped);
    EXPECT_EQ(tipped->status, Node::EStatus::SUCCESS);
    // A single report after two steps: the id unknown to the manager sent none.
    EXPECT_EQ(Count(FunctionUnlockManager::kShowedCmd), 1u);

    // "49" without its record: done in the frame it starts, no dialog.
    auto miracle = Make<UnlockFunctionNode>({{"functionId", "49"}});
    // The list is read anew at each call, because dialogs open and close between the checks.
    auto notices = [] { return testing_support::OpenNotices(); };
    miracle->Start(nullptr);
    EXPECT_EQ(miracle->status, Node::EStatus::SUCCESS);
    EXPECT_TRUE(notices().empty());

    // With it: the building data is refreshed, then the dialog opens, and its close ends the step.
    unlocks.InitFunctionUnlockConfigData(unlock_rows::Pending({"49"}));
    auto buildings = Modules::Get<BuildingModule>();
    peer.reply(BuildingModule::kUpdateMiracleData, Rule(Rule::Kind::Now, "", eng::Json{{"data", {{"state", 2}}}}));
    miracle->Start(nullptr);
    ASSERT_TRUE(pump_until_frozen([&] { return !notices().empty(); }));
    EXPECT_EQ(peer.requests_for(BuildingModule::kUpdateMiracleData).at(0)["data"], (eng::Json{{"buildingId", "1"}}));
    ASSERT_TRUE(buildings->data);
    EXPECT_EQ(buildings->data->state, 2);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices().back().dialog, "SingleFunctionUnlockDialogCtrl");
    EXPECT_EQ(notices().back().ids, std::vector<std::string>{"49"});
    auto single = std::dynamic_pointer_cast<SingleFunctionUnlockDialogCtrl>(notices().back().ctrl);
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->UnlockTipsBgImg->owner().active_self()) << "no preview";
    // The open dialog holds the step. It must not succeed until the dialog reports that it is
    // done.
    EXPECT_EQ(miracle->status, Node::EStatus::RUNNING);
    single->HideDialog();
    ASSERT_TRUE(pump_until([&] { return miracle->status == Node::EStatus::SUCCESS; }));
    EXPECT_TRUE(notices().empty());

    // In the no-refresh state the dialog opens at once; a failed refresh ends the step.
    buildings->data->state = BuildingModule::kStateNoRefresh;
    miracle->Start(nullptr);
    ASSERT_EQ(notices().size(), 1u);
    // The total is still the 1 from the refresh above, so no new request went out in this state.
    EXPECT_EQ(Count(BuildingModule::kUpdateMiracleData), 1u);
    // The callback is called directly and the dialog stays open. That leftover is the one notice
    // still counted after the failed refresh below.
    notices().back().ctrl->onComplete(false);
    EXPECT_EQ(miracle->status, Node::EStatus::SUCCESS) << "whatever the flag says";
    buildings->data->state = 0;
    peer.reply(BuildingModule::kUpdateMiracleData, Rule(Rule::Kind::Now, "建筑数据错误"));
    RunAlone(*miracle);
    EXPECT_EQ(miracle->status, Node::EStatus::SUCCESS);
    EXPECT_EQ(notices().size(), 1u) << "no new dialog";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "建筑数据错误"));
}

TEST_F(ValueStepsTest, TheFourKindsAreStoredUnderTheirKeysAndReadBack) {
    struct Case {
        std::shared_ptr<Node> node;
        std::string json;
        const char* log;
    };
    // Built ahead of the table because its generated uuid has to be spliced into the expected
    // text.
    auto mission = Make<MissionProgressNode>({{"id", "main_1"}, {"progress", 2}, {"level", 1}});
    // The dumped text is compared character by character, so the order of the keys matters as well
    // as their values. The second row needs the R"x( delimiter, since its key contains a bracket
    // followed by a quote, which would end a plain raw string.
    const Case cases[] = {
        {Make<ChangeValueNode>({{"index", 0}, {"value", 3}}), R"({"key":"变量操作","level":0,"index":0,"value":3})",
         "修改全局变量[]为:3"},
        {Make<ExpandChangeValueNode>({{"index", 0}, {"symbol", 3}, {"OperationValue", 1}}),
         R"x({"key":"变量操作(扩展)","level":0,"index":0,"symbol":3,"OperationValue":1})x", "对象[],符:异或(^),值:1"},
        {mission,
         std::string(R"({"key":"任务进度","level":1,"uuid":")") + mission->uuid + R"(","id":"main_1","progress":2})",
         "任务进度：id:main_1 progress:2"},
        {Make<UnlockFunctionNode>({{"functionId", "3"}}), R"({"key":"解锁功能","level":0,"functionId":"3"})", "解锁功能:3"},
    };
    EXPECT_FALSE(mission->uuid.empty()) << "a fresh uuid kept when the file has none";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        EXPECT_TRUE(c.node->enable());
        EXPECT_EQ(c.node->log(), c.log);
        const eng::Json written = c.node->Write();
        EXPECT_EQ(eng::json::dump(written), c.json);
        // The stored "key" alone picks the class to create, so renaming a key would leave saved
        // flows unreadable.
        auto made = std::dynamic_pointer_cast<Node>(ReflectFactory::Create(written["key"].get<std::string>()));
        ASSERT_TRUE(made);
        made->Read(written);
        EXPECT_EQ(made->Write(), written);
    }
}

}  // namespace
}  // namespace flow_testing
