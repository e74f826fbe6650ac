// Acceptance test B: the old man's flow of map "1001" with the real step kinds
// (variable, reward, switch, judgement, branch markers, toast) read from its
// map-file JSON and run against the real game server: one step per frame,
// the completion batch and its answer, the discovery report, the close-down,
// the fog report, resumption from the server's records, and the failure
// variants of the reward, the completion and the start request, and a flow
// that leaves by its "跳出" step.
#include "tests/support/oldman_flows.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/ValueSteps.h"
#include "framework/EventDispatcher.h"
#include "tests/flow/flow_steps_fixture.h"
#include "tilemap/TilemapDialog.h"

namespace flow_testing {
namespace {

// Takes one map unit from tap to close-down. The fixture loads a map with a single discovery,
// builds the unit's view over two flows, and scripts the peer's answers, which have to be
// registered before the frame that sends the request. A test then taps the view, steps frames and
// waits for traffic. Results are read back from the requests the peer recorded, from the log,
// where toasts and errors land, and from the flow manager and map module. This id ties them
// together: the discovery, the view, the switch and the server's records name the unit by it.
constexpr const char* kUid = "u-0002";

constexpr const char* kOldManFlow = testing_support::oldman_flows::kTalk;
// The unit shows this flow while its toggle is B. The view's object name then ends in "done",
// which is how a test tells the two flows apart.
constexpr const char* kDoneFlow = testing_support::oldman_flows::kDone;

// Serves both as the state the map is loaded from and as the "map" part of a completion answer.
// Found tiles are one comma-separated text, so "45,44" before and "45,44,46" after mean that tile
// 46 is new.
eng::Json MapState(const char* tiles, eng::Json toggles, eng::Json records) {
    return {{"id", "1001"}, {"toggles", std::move(toggles)}, {"tiles", tiles}, {"explored", false},
            {"records", std::move(records)}, {"player", {{"playerId", "p1"}, {"locationTileId", "-1"}}},
            {"awardRecords", "0"}, {"findCatNum", 1}, {"findMuseumNum", 0}};
}

class FlowAcceptanceBTest : public FlowStepsTest {
protected:
    // The discovery carries kUid and index 0, the same pair as the record the server returns
    // later. As it is the map's sole discovery, finding it moves the progress straight from 0 to
    // 1, hence the report of 100 percent.
    std::string MapFileText() const override {
        eng::Json discovery = eng::json::parse(kOldManFlow)["nodes"][1];
        eng::Json file = {{"map", {{"path", ""}, {"id", "1001"}, {"row", 8}, {"col", 10}, {"mapName", "map1001"},
                                   {"mapFolder", "test"}, {"cameraDefaultViewHeight", 6}, {"fow", false}, {"candela", false}}},
                          {"terrains", "23;24;25"},
                          {"units", eng::Json::array()},
                          {"discoveries", {{{"type", 3}, {"uuid", kUid}, {"index", 0}, {"json", discovery}}}}};
        return eng::json::dump(file);
    }
    void SetUp() override {
        FlowStepsTest::SetUp();
        const auto store = device_root / "Resources";
        const std::string config = TilemapModule::ROOT_PATH;
        tpl::WriteFile(store / (config + "globalValueConfig.json"), R"({"values":[{"name":"story","value":0}]})");
        // Comes after the config file is written, so the file is in the store whenever the module
        // reads it.
        module->OnEnter();
        state = std::make_shared<TilemapData>();
        state->Read(MapState("45,44", eng::Json::array(), eng::Json::array()));
        module->LoadMap(state);
        // Variable 0 starts at 1 here although the config says 0. The tests rely on the three
        // distinct values: 1 means nothing was applied, 3 means the completion's answer was.
        FlowManager::Instance()->Startup(eng::Json::array({{{"index", 0}, {"value", 1}}}));
        // Level 5 satisfies the flow's judgement, so an ordinary run takes the "是" branch.
        SetLevel(5);
        testing_support::oldman_flows::RecordPrestigeAndProgress(this, *module, prestige, progressSteps);
        // These two answers let the discovery report run through: the records are fetched first,
        // then the percentage computed from them is sent.
        peer.reply(cmd::get_player_all_map_records::kCommand,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"allGroupRecord", {{{"group", "g1"}, {"uid", kUid}, {"index", 0}}}}}));
        peer.reply(cmd::update_player_total_discovery_progress::kCommand,
                   Rule(Rule::Kind::Now, "", eng::Json{{"newPlayerData", eng::Json::object()}}));
        old = eng::json::parse(kOldManFlow);
        view = OldMan();
        // Drops the lines logged while setting up, so a test's toast and error checks see its own
        // run.
        log->clear();
    }
    void TearDown() override {
        // The event recorder was registered on this object and writes into its vectors, so it has
        // to go before the fixture does.
        EventDispatcher::Inst()->RemoveEventListenerOfObj(this);
        FlowStepsTest::TearDown();
    }
    // The order of the flows matters: index 0 belongs to toggle A and index 1 to toggle B. Index 0
    // is also the "flow" number sent with the start and failure requests.
    std::shared_ptr<TileUnitItem> OldMan() {
        auto f0 = std::make_shared<Flow>();
        f0->Read(eng::json::parse(kOldManFlow));
        auto f1 = std::make_shared<Flow>();
        f1->Read(eng::json::parse(kDoneFlow));
        return View({f0, f1}, 45, kUid);
    }
    // The caller picks the reward part, a gain or an "err", while the rest stays the same. That
    // lets a failed reward be checked against parts that must still apply: variable 3, toggle
    // value 1 (B) and prestige 12.
    eng::Json CompletionAnswer(eng::Json reward) const {
        return {{"changeValue0", {{"value", 3}}},
                {"reward", std::move(reward)},
                {"Switch", {{"id", kUid}, {"value", 1}}},
                {"complete", {{"prestige", 12}}},
                {"map", MapState("45,44,46", {{{"id", kUid}, {"value", 1}}}, {{{"uid", kUid}, {"index", 0}}})}};
    }
    std::vector<eng::Json> Sent(const std::string& command) { return peer.requests_for(command); }
    // Whether a toast showed `text`.
    bool Toasted(const std::string& text) { return log->has(eng::LogLevel::Info, text); }

    std::shared_ptr<TilemapData> state;
    std::shared_ptr<TileUnitItem> view;
    eng::Json old;
    std::vector<std::string> prestige;
    std::vector<std::string> progressSteps;
};

TEST_F(FlowAcceptanceBTest, TheOldMansFlowRunsReportsAppliesClosesDownAndResumes) {
    FlowItem* runner = RunnerOf(*view);
    ASSERT_EQ(view->current(), runner);
    EXPECT_EQ(view->gameObject->name(), "45-老人");
    // Later holds the answer back until release_later, which leaves room to check that nothing has
    // changed while the request is under way.
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Later, "", CompletionAnswer({{"gainRes", eng::Json::object()}})));

    // 2. The tap: admitted, then begun, with the start request.
    StartWith(*view);
    EXPECT_EQ(Sent(cmd::flow_start::kCommand).at(0)["data"], (eng::Json{{"uid", kUid}, {"flow", 0}}));

    // 3. One step per frame: the batch parts in frames 1-3, the judgement's
    // code in frame 4, the "是" branch's toast in frame 6, "否" skipped.
    step();
    EXPECT_EQ(Keys(runner->reqDic), std::vector<std::string>{"changeValue0"});
    step();
    EXPECT_EQ(Keys(runner->reqDic), (std::vector<std::string>{"changeValue0", "reward"}));
    step();
    EXPECT_EQ(Keys(runner->reqDic), (std::vector<std::string>{"changeValue0", "reward", "Switch"}));
    step();
    EXPECT_EQ(runner->flow()->nodes()[3]->code, 0) << "level 5 holds 等级1";
    // One frame goes to the "是" marker, whose check equals the judgement's code 0, and one to the
    // toast inside its branch.
    step(2);
    EXPECT_TRUE(Toasted("老人"));
    EXPECT_EQ(FlowManager::GetValue(0)->value, 1) << "the variable changes only with the answer";
    step();
    EXPECT_FALSE(Toasted("no"));
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == 1; }));
    const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand)[0]["data"];
    ExpectOldManCompletionBatch(batch, kUid);
    ExpectNoCallbackKeys();

    // 4. The answer: the variable, the toggle, the prestige, the discovery
    // progress and its report; the close-down on the next frame.
    const size_t playedBefore = Played().size();
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::GetValue(0)->value == 3; }));
    EXPECT_EQ(module->GetToggle(kUid)->value, ToggleValue::B);
    EXPECT_EQ(prestige, std::vector<std::string>{"1001/12"});
    // Built with to_string on floats because that is how the recorder formats them: the text is
    // "0.000000->1.000000".
    EXPECT_EQ(progressSteps, std::vector<std::string>{std::to_string(0.0f) + "->" + std::to_string(1.0f)});
    EXPECT_EQ(FlowManager::current(), runner) << "the close-down comes with the next frame";
    step();
    EXPECT_EQ(FlowManager::current(), nullptr);
    ASSERT_TRUE(pump_until_frozen([&] { return !Sent(cmd::update_player_total_discovery_progress::kCommand).empty(); }));
    EXPECT_EQ(Sent(cmd::get_player_all_map_records::kCommand).at(0)["data"], eng::Json::object());
    EXPECT_EQ(Sent(cmd::update_player_total_discovery_progress::kCommand).at(0)["data"],
              (eng::Json{{"allGroupTotalDiscoverProgressPercent", 100}}));
    step(2);
    ASSERT_EQ(Played().size(), playedBefore + 1) << "the pickup's sound, loaded on the way";
    EXPECT_EQ(Played().back(), "ui_pickup");
    EXPECT_TRUE(FlowManager::canBegin());
    EXPECT_TRUE(FlowManager::idle());
    // The test never refreshes the view here; the switch in the answer has already moved it to the
    // other flow.
    EXPECT_EQ(view->gameObject->name(), "45-done") << "toggle B shows the second flow";

    // 5. The fog report names every found tile.
    auto host = UIDialog::CreateDialog<TilemapDialog>();
    ASSERT_TRUE(host);
    host->LoadFow(false, module->data()->founds);
    // One tile is passed, yet the report lists the whole found set in its stored order, 45,44,46,
    // and not just tile 46.
    host->UpdateFOW({grid.tiles.at(46)});
    ASSERT_TRUE(pump_until_frozen([&] { return !Sent(cmd::update_fow_info::kCommand).empty(); }));
    EXPECT_EQ(Sent(cmd::update_fow_info::kCommand)[0]["data"], (eng::Json{{"mapId", "1001"}, {"tiles", "45,44,46"}}));

    // 6. Resumption: with the toggle back to A, the server's record resumes
    // after the judgement with its code, so "是" skips its branch and "否" runs.
    module->SetToggle(kUid, ToggleValue::A);
    view->Refresh();
    ASSERT_EQ(view->current(), runner);
    // The first run already toasted "老人", so without this the check that the branch was skipped
    // would fail.
    log->clear();
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"complete", {{"prestige", 12}}},
                                                                                  {"map", MapState("45,44,46", {}, {})}}));
    // The player is still at level 5, where a fresh judgement would give 0. The toast "no"
    // therefore proves that the recorded code 1 was used and the judgement did not run again.
    StartWith(*view, {{{"playerId", "p1"}, {"uid", kUid}, {"flow", 0}, {"index", 3}, {"code", 1}}});
    step(5);
    EXPECT_TRUE(Toasted("no"));
    EXPECT_FALSE(Toasted("老人"));
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == 2; }));
    // The variable, reward and switch steps stand before index 3, so the resumed run adds no parts
    // for them.
    EXPECT_EQ(Keys(Sent(cmd::adv_flow_completed::kCommand)[1]["data"]), std::vector<std::string>{"complete"});
}

TEST_F(FlowAcceptanceBTest, AFailedRewardIsRetriedUntilTakenAlreadyWhileTheFlowClosesDown) {
    // The completion as a whole succeeds; the error sits inside the reward part alone.
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", CompletionAnswer({{"err", "X"}})));
    peer.reply(cmd::get_flow_award::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"err", "Receive_Repeat"}}));
    FlowItem* runner = RunnerOf(*view);
    StartWith(*view);
    step(8);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    EXPECT_EQ(FlowManager::GetValue(0)->value, 3) << "the other parts are applied";
    const eng::Json batch = Sent(cmd::adv_flow_completed::kCommand).at(0)["data"];
    // The retry is not immediate: the flow has closed down and no award request has gone out yet.
    EXPECT_TRUE(Sent(cmd::get_flow_award::kCommand).empty());
    step(95);
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Error, "重复领取"); }));
    const auto retries = Sent(cmd::get_flow_award::kCommand);
    ASSERT_EQ(retries.size(), 1u);
    EXPECT_EQ(retries[0]["data"], batch) << "the batch as sent";
    EXPECT_TRUE(Played().empty()) << "nothing was presented";
    // More than twice the wait that produced the first retry. A retry loop that was still alive
    // would have sent a second request by now.
    step(200);
    EXPECT_EQ(Sent(cmd::get_flow_award::kCommand).size(), 1u);
    (void)runner;
}

TEST_F(FlowAcceptanceBTest, ADroppedCompletionTimesOutAndReleasesTheFlowWithNothingApplied) {
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Never));
    StartWith(*view);
    step(8);
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::adv_flow_completed::kCommand).size() == 1; }));
    // The client's own time-out, on virtual time.
    advance(8.0, 1.0f / 45);
    EXPECT_NE(FlowManager::current(), nullptr);
    advance(2.0, 1.0f / 45);
    EXPECT_EQ(FlowManager::current(), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Client Time Out !"));
    EXPECT_EQ(FlowManager::GetValue(0)->value, 1);
    EXPECT_EQ(module->GetToggle(kUid)->value, ToggleValue::A);
    EXPECT_TRUE(FlowManager::canBegin());
}

TEST_F(FlowAcceptanceBTest, AFailedStartReleasesTheRunnerAndTheNextTapWorks) {
    peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "busy"));
    view->DoHandler();
    // Both conditions are needed: the manager has no current flow before the tap is handled
    // either, so the request count shows that the failure really came after a start.
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::flow_start::kCommand).size() == 1 && FlowManager::current() == nullptr; }));
    EXPECT_TRUE(FlowManager::idle());
    step(3);
    EXPECT_FALSE(Toasted("老人"));
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", CompletionAnswer({{"gainRes", eng::Json::object()}})));
    StartWith(*view);
    step(8);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    EXPECT_TRUE(Toasted("老人"));
    EXPECT_EQ(FlowManager::GetValue(0)->value, 3);
}

TEST_F(FlowAcceptanceBTest, AFlowThatLeavesByItsBreakStepReportsTheFailureAndReleasesTheRunner) {
    // The old man's flow with a "跳出" step after the variable step.
    eng::Json text = old;
    // Inserted at index 1, so the variable step still runs before the flow is left.
    text["nodes"].insert(text["nodes"].begin() + 1, eng::json::parse(R"({"key":"其他","level":0,"_operator":"跳出"})"));
    auto flow = std::make_shared<Flow>();
    flow->Read(text);
    // Confirms that the JSON key was turned into the intended step kind at the intended place;
    // otherwise the run below would test something else.
    ASSERT_TRUE(std::dynamic_pointer_cast<OtherNode>(flow->nodes().at(1)));
    // The view from SetUp stands for the same unit on the same tile, so it is removed before its
    // replacement is built.
    eng::destroy_now(*view->gameObject);
    view = View({flow}, 45, kUid);
    peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
    StartWith(*view);
    step(3);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    const auto fails = Sent(cmd::flow_fail::kCommand);
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0]["data"], (eng::Json{{"uid", kUid}, {"flow", 0}}));
    EXPECT_TRUE(Sent(cmd::adv_flow_completed::kCommand).empty()) << "a left flow completes nothing";
    // The variable step did run, but its change travels with the completion batch, which a left
    // flow does not send.
    EXPECT_EQ(FlowManager::GetValue(0)->value, 1);
    EXPECT_TRUE(FlowManager::canBegin());
    EXPECT_TRUE(FlowManager::idle());
    // Released: the next tap runs the flow again from its start.
    StartWith(*view);
    step(3);
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(cmd::flow_fail::kCommand).size() == 2; }));
    EXPECT_EQ(Sent(cmd::flow_start::kCommand).size(), 2u);
}

}  // namespace
}  // namespace flow_testing
