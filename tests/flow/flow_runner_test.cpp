// The flow runner on a built map against the real game server: a whole run
// from the start request to the close-down, the step loop frame by frame,
// resumption from the server's step records, failure, the completion batch
// and its answer, the retries on virtual time, navigation flows, admission,
// the unit's content and overlays, and the tutorial hooks.
#include "tests/flow/flow_runner_fixture.h"

#include "flow/steps/TeleportNode.h"
#include "framework/CallRecord.h"
#include "framework/EventDispatcher.h"
#include "services/SessionManagers.h"
#include "tests/support/announced_points.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/widgets/UIImage.h"

namespace flow_testing {
namespace {

// Builds the server's answer to the completion batch: the caller's step parts, plus a "complete"
// part and the map state. The argument is taken by value, so the caller's object is left alone,
// and a part named "complete" or "map" would be overwritten. Tests with no step parts pass an
// empty object.
eng::Json Completion(eng::Json parts) {
    parts["complete"] = {{"prestige", 12}};
    // The first test leans on these values: the two tiles in "45,46" become the two entries it
    // expects in founds, and id 1001 with prestige 12 becomes the event text "1001/12".
    parts["map"] = {{"id", "1001"}, {"toggles", eng::Json::array()}, {"tiles", "45,46"},
                    {"records", eng::Json::array()}, {"player", eng::Json::object()}, {"awardRecords", ""},
                    {"findCatNum", 0}, {"findMuseumNum", 0}};
    return parts;
}

TEST_F(FlowRunnerTest, ARunGoesFromStartThroughItsStepsToTheCompletionAndTheCloseDown) {
    testing_support::AnnouncedPoints points;
    auto change = Probe("change");
    change->part = ProbeStep::Part::ChangeValue;
    auto reward = Probe("reward");
    reward->part = ProbeStep::Part::Reward;
    // Holds back the reward handler's completion until the test calls release, which lets the test
    // see the time between the answer being applied and the close-down.
    reward->holdDone = true;
    auto toggle = Probe("switch");
    toggle->part = ProbeStep::Part::Switch;
    auto flow = MakeFlow({change, reward, toggle, Probe("last")});
    auto view = View({flow});
    FlowItem* runner = RunnerOf(*view);
    ASSERT_EQ(view->current(), runner);
    EXPECT_EQ(runner->map, "1001");
    std::vector<std::string> prestige;
    EventDispatcher::Inst()->AddEventListener(
        EventID::Prestige_Update_Evt,
        EventDispatcher::Callback([&](IParam* p) {
            auto* e = static_cast<EventParam::PrestigeUpdateEvtParam*>(p);
            prestige.push_back(std::to_string(e->currentMapID) + "/" + std::to_string(e->currentPrestige));
        }),
        this);
    int refreshed = 0;
    FlowManager::onCompleted().AddListener([&] { ++refreshed; });

    // The answer is set up before the run starts, since the batch may be sent and answered while
    // the frames below are still running. Its part names match those the steps put in the request.
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "",
                    Completion({{"changeValue0", {{"value", 3}}},
                                {"reward", {{"gainRes", eng::Json::object()}}},
                                {"Switch", {{"value", 1}}}})));
    StartWith(*view);
    // Read after the start, so that it names the next frame, the one in which step 0 runs. Step k
    // is then expected in frame first + k.
    const int first = Frame() + 1;
    step(4);
    // The completion's answer may already be in: its lines come after.
    auto lines = [](bool applied) {
        // Splits the trace by the "apply " prefix, keeping the order within each half. Without the
        // split, the step lines could not be compared exactly, because the moment the answer
        // arrives is not fixed.
        std::vector<std::string> out;
        for (const auto& line : Trace())
            if ((line.rfind("apply ", 0) == 0) == applied) out.push_back(line);
        return out;
    };
    EXPECT_EQ(lines(false), (std::vector<std::string>{
                           "start change @" + std::to_string(first), "end change @" + std::to_string(first),
                           "start reward @" + std::to_string(first + 1), "end reward @" + std::to_string(first + 1),
                           "start switch @" + std::to_string(first + 2), "end switch @" + std::to_string(first + 2),
                           "start last @" + std::to_string(first + 3), "end last @" + std::to_string(first + 3)}));
    // The steps are over but the run is not: no step is being done, yet a new flow is still
    // refused until the close-down further down.
    EXPECT_FALSE(runner->doing);
    EXPECT_FALSE(FlowManager::canBegin());

    // The batch: the step parts in the order the steps added them, then "complete".
    ASSERT_TRUE(pump_until_frozen([&] { return runner->flagDic.at("completeFlag"); }));
    EXPECT_FALSE(runner->flagDic.at("awardFlag")) << "while its handler has not completed";
    const auto sent = Sent();
    // An assertion that stops the test, because the two elements are indexed right after it.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0]["rpcCmd"], cmd::flow_start::kCommand);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"uid", "u-0002"}, {"flow", 0}}));
    EXPECT_EQ(sent[1]["rpcCmd"], cmd::adv_flow_completed::kCommand);
    const eng::Json& batch = sent[1]["data"];
    EXPECT_EQ(Keys(batch), (std::vector<std::string>{"changeValue0", "reward", "Switch", "complete"}));
    // The index of 1 equals the reward step's position in the list given to MakeFlow.
    EXPECT_EQ(batch["reward"], (eng::Json{{"0", {{"rewards", "1,2,100"}, {"index", 1}}}}));
    EXPECT_EQ(batch["complete"], (eng::Json{{"uid", "u-0002"}, {"flow", 0}, {"id", "npc_oldman"}, {"map", "1001"}}));
    ExpectNoCallbackKeys();

    // Applied in order: reward, variable changes, switch, then the completion.
    EXPECT_EQ(lines(true), (std::vector<std::string>{"apply reward reward {\"gainRes\":{}}",
                                                 "apply changeValue0 {\"value\":3}", "apply Switch {\"value\":1}"}));
    EXPECT_EQ(prestige, std::vector<std::string>{"1001/12"});
    EXPECT_EQ(module->data()->records.Find("u-0002")->size(), 1u) << "the flow counts as discovered";
    EXPECT_EQ(module->data()->founds.size(), 2u) << "the answer's map state was read";

    // The close-down waits for the reward handler, and comes in the first
    // frame after it completed.
    step(3);
    // Three frames pass with the answer already applied, and the runner is still the current one,
    // because the reward handler has not reported back.
    EXPECT_EQ(FlowManager::current(), runner);
    ASSERT_TRUE(reward->release);
    reward->release();
    // Calling release does not close the run by itself; the runner stays current until the next
    // frame looks at it.
    EXPECT_EQ(FlowManager::current(), runner);
    step();
    EXPECT_EQ(FlowManager::current(), nullptr);
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(FlowManager::canBegin());
    EXPECT_TRUE(FlowManager::idle());
    EXPECT_TRUE(runner->reqDic.empty());
    EXPECT_FALSE(runner->flagDic.at("completeFlag"));
    EXPECT_EQ(points.size(), 1);
    EXPECT_EQ(points.last(), "FlowItemComplete");
}

TEST_F(FlowRunnerTest, StepsRunOnePerFrameAndARunningStepIsUpdatedInItsStartFrame) {
    auto slow = Probe("slow");
    // Two updates keep the step for two frames. It starts and gets its first update in frame first
    // + 1, gets the second in first + 2 and ends there, so "b" starts in first + 3 and four frames
    // cover the whole flow.
    slow->updates = 2;
    auto view = View({MakeFlow({Probe("a"), slow, Probe("b")})});
    StartWith(*view);
    const int first = Frame() + 1;
    step(4);
    auto at = [&](int k) { return " @" + std::to_string(first + k); };
    EXPECT_EQ(Trace(), (std::vector<std::string>{"start a" + at(0), "end a" + at(0), "start slow" + at(1),
                                                 "update slow" + at(1), "update slow" + at(2), "end slow" + at(2),
                                                 "start b" + at(3), "end b" + at(3)}));
}

TEST_F(FlowRunnerTest, AStatusSetBetweenFramesIsActedOnBeforeTheStepIsUpdatedAgain) {
    auto waiting = Probe("waiting");
    // Far more updates than the test runs frames, so the step cannot end by its own count and only
    // the status set from outside can end it.
    waiting->updates = 1000;
    auto view = View({MakeFlow({waiting, Probe("next")})});
    StartWith(*view);
    step(2);
    Trace().clear();
    // A dialog closing between frames, say.
    waiting->status = Node::EStatus::SUCCESS;
    step();
    const std::string now = " @" + std::to_string(Frame());
    // Exactly one line is expected: no further update comes before the end, and "next" does not
    // start in this same frame, although the runner's index has already moved to it.
    EXPECT_EQ(Trace(), std::vector<std::string>{"end waiting" + now});
    EXPECT_EQ(RunnerOf(*view)->current(), 1);
}

TEST_F(FlowRunnerTest, ABranchSkippedByPopToNextResumesAfterItsDeeperSteps) {
    // Levels [0, 0, 0, 1, 2, 0]: at step 2, PopToNext(0) skips 3 and 4.
    std::vector<std::shared_ptr<Node>> steps;
    const int levels[] = {0, 0, 0, 1, 2, 0};
    for (int i = 0; i < 6; ++i) steps.push_back(Probe(std::to_string(i), levels[i]));
    // The list holds base pointers, so the cast is needed to reach popTo; it is valid because each
    // element was made by Probe.
    std::static_pointer_cast<ProbeStep>(steps[2])->popTo = 0;
    auto view = View({MakeFlow(steps)});
    StartWith(*view);
    const int first = Frame() + 1;
    // Four frames are enough for six steps, as only 0, 1, 2 and 5 run. The pop leaves the current
    // index at 4, the last skipped step, and the ordinary advance at the end of step 2 then gives
    // 5.
    step(4);
    auto at = [&](int k) { return " @" + std::to_string(first + k); };
    EXPECT_EQ(Trace(), (std::vector<std::string>{"start 0" + at(0), "end 0" + at(0), "start 1" + at(1), "end 1" + at(1),
                                                 "start 2" + at(2), "current 4", "end 2" + at(2), "start 5" + at(3),
                                                 "end 5" + at(3)}));
}

TEST_F(FlowRunnerTest, ACodeStepTakesOnlyTheAnswerOfItsOwnRun) {
    std::vector<Flow::Callback> answers;
    auto custom = std::make_shared<CustomNode>();
    // Keeps each run's callback instead of answering, so the test decides when an answer comes and
    // can give an old one again. Entry 0 belongs to the first run and entry 1 to the second.
    custom->action = [&answers](const Flow::Callback& done) { answers.push_back(done); };
    auto flow = MakeFlow({custom, Probe("after")});
    auto view = View({flow});
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", Completion(eng::Json::object())));
    StartWith(*view);
    step();
    ASSERT_EQ(answers.size(), 1u);
    answers[0](true);
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));

    // The second run waits for its own answer; the first run's, given again, is dropped.
    StartWith(*view);
    step();
    ASSERT_EQ(answers.size(), 2u);
    // The stale answer is a failure on purpose: had it been taken, the step would have left
    // RUNNING and a fail request might have gone out. Both are checked after two more frames.
    answers[0](false);
    step(2);
    EXPECT_EQ(custom->status, Node::EStatus::RUNNING);
    EXPECT_TRUE(RunnerOf(*view)->doing);
    EXPECT_TRUE(peer.requests_for(cmd::flow_fail::kCommand).empty());

    // An answer once the step is gone writes nowhere.
    eng::destroy_now(*view->gameObject);
    view.reset();
    // The test's own references to the flow and the step are dropped too, since either would keep
    // the step alive and the late answer below would then prove nothing.
    flow.reset();
    custom.reset();
    answers[1](true);
}

TEST_F(FlowRunnerTest, ResumptionTakesTheRecordedCodesAndSkipsRecordsOutsideTheFlow) {
    struct Case {
        const char* name;
        eng::Json records;
        int resumeAt;
        // A code of -1 is what a step without a record keeps.
        std::vector<int> codes;  // of steps 0..3 after the answer
        int warnings;
    };
    // The run resumes one past the highest valid index, whatever the order of the records: indexes
    // 2 and 0 give step 3, and step 1 keeps -1 although it is passed over. In the last case 99 and
    // -1 are dropped with one warning each, leaving index 1 and so step 2.
    const Case cases[] = {
        {"two records", eng::Json::parse(R"([{"index":2,"code":1},{"index":0,"code":0}])"), 3, {0, -1, 1, -1}, 0},
        {"no records", eng::Json::array(), 0, {-1, -1, -1, -1}, 0},
        {"outside the flow", eng::Json::parse(R"([{"index":99,"code":1},{"index":-1,"code":1},{"index":1,"code":4}])"),
         2, {-1, 4, -1, -1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto flow = MakeFlow({Probe("0"), Probe("1"), Probe("2"), Probe("3")});
        auto view = View({flow});
        FlowItem* runner = RunnerOf(*view);
        // Cleared after the view is built, so that the count below holds only warnings logged from
        // the start onwards.
        log->clear();
        StartWith(*view, c.records);
        // Checked before any frame is run, so the index is the one set by the resumption and not
        // by a step that finished.
        EXPECT_EQ(runner->current(), c.resumeAt);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(flow->nodes()[i]->code, c.codes[i]) << "step " << i;
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "outside the flow"), c.warnings);
        // Released for the next case.
        FlowManager::Remove(runner);
        // The run is cut short and never reaches the close-down, which is where the first test
        // sees this flag become true again, so it is set by hand.
        FlowManager::set_canBegin(true);
        eng::destroy_now(*view->gameObject);
        (void)runner;
    }
}

}  // namespace
}  // namespace flow_testing
