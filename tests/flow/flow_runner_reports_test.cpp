// The runner's server reports beyond the plain run: failure, the start and
// completion errors, answers that leave parts out or are no map, the 2 s
// retries of failed reward and variable parts on virtual time, navigation
// flows, admission, content and overlays, teardown and the tutorial hooks.
#include "flow/steps/TeleportNode.h"
#include "framework/CallRecord.h"
#include "player/PlayerModule.h"
#include "services/SessionManagers.h"
#include "tests/support/announced_points.h"
#include "tests/flow/flow_runner_fixture.h"
#include "flow/core/keys.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIImage.h"

namespace flow_testing {
namespace {

// The `map` part of the scripted completion answers. It carries the id of the map that the fixture
// loads, so the answer refers to the map that is shown, and its empty lists record no progress.
const eng::Json kMapState = {{"id", "1001"}, {"toggles", eng::Json::array()}, {"records", eng::Json::array()},
                             {"player", eng::Json::object()}, {"awardRecords", ""}, {"findCatNum", 0},
                             {"findMuseumNum", 0}};

// Helpers for following one flow from its start request to its completion answer. The tests script
// the peer's answer for a command first, then drive the runner by frames, then wait on frozen time
// for the answers.
class FlowReportsTest : public FlowRunnerTest {
protected:
    // Requests pile up over a whole test, so in a test that loops over cases this counts the
    // earlier passes too.
    size_t Count(const std::string& command) { return peer.requests_for(command).size(); }
    // Matches the start of a trace line that a ProbeStep handler wrote. A reward handler is named
    // "reward " plus the step's tag, so the prefix "reward" finds "apply reward reward {...}".
    bool Applied(const std::string& prefix) {
        for (const auto& line : Trace())
            if (line.rfind("apply " + prefix, 0) == 0) return true;
        return false;
    }
    // The flow has ended and every answer it asked for is taken, with the
    // clock standing still: the flow ends as its completion goes out, and the
    // retries' 2 s count from that answer (which asks for the map records too).
    bool CompletionTaken() {
        return pump_until_frozen([&] { return FlowManager::current() == nullptr && rpc->PendingCount() == 0; });
    }
    // Runs the steps of a started flow to its completion request.
    void RunToCompletion(FlowItem& runner) {
        // The cap of 20 frames keeps a runner that never finishes from hanging the test. Reaching
        // it is silent, so callers assert afterwards that the completion was taken.
        for (int i = 0; i < 20 && runner.doing; ++i) step();
    }
};

// A reward step succeeds before the failing one, so the runner already holds a batch part when the
// flow breaks. That makes the empty batch at the end a real check that the part was dropped.
TEST_F(FlowReportsTest, AFailingStepReportsTheFailureAndItsAnswerOrErrorReleasesTheRunner) {
    for (const bool answerFails : {false, true}) {
        SCOPED_TRACE(answerFails ? "failure request fails" : "failure answered");
        // The second pass gives the rule an error text, which makes the failure request itself
        // fail. The runner has to be let go either way.
        peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, answerFails ? "boom" : ""));
        auto broken = Probe("broken");
        // ProbeStep sets FAIL in its OnStart, so this step fails without ever being updated.
        broken->fails = true;
        auto reward = Probe("reward");
        reward->part = ProbeStep::Part::Reward;
        auto view = View({MakeFlow({reward, broken, Probe("never")})});
        FlowItem* runner = RunnerOf(*view);
        Trace().clear();
        StartWith(*view);
        // The reward step succeeds as it starts and the next step fails as it starts, so two
        // frames are enough to reach the failure.
        step(2);
        EXPECT_FALSE(runner->doing);
        EXPECT_EQ(runner->current(), 0);
        ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
        // The last request is read because the peer still holds the first pass's failure request
        // during the second.
        EXPECT_EQ(peer.requests_for(cmd::flow_fail::kCommand).back()["data"], (eng::Json{{"uid", "u-0002"}, {"flow", 0}}));
        EXPECT_TRUE(runner->reqDic.empty()) << "the batch is never sent";
        EXPECT_EQ(Count(cmd::adv_flow_completed::kCommand), 0u);
        EXPECT_TRUE(FlowManager::canBegin()) << "untouched by a failure";
        // The trace was cleared just before the start, so a line naming the third step could only
        // come from this run going on after the failure.
        for (const auto& line : Trace()) EXPECT_EQ(line.find("never"), std::string::npos) << line;
        eng::destroy_now(*view->gameObject);
    }
    // Checked after the loop, as only the second pass scripts this text.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "boom"));
}

TEST_F(FlowReportsTest, AFailedStartRequestIsLoggedAndReleasesTheRunner) {
    peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "no such flow"));
    auto view = View({MakeFlow({Probe("a")})});
    // StartWith would not do here: it scripts a successful start in place of the error above and
    // then waits for `doing`, which a refused start does not set.
    view->DoHandler();
    ASSERT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no such flow"));
    EXPECT_FALSE(RunnerOf(*view)->doing);
    EXPECT_TRUE(FlowManager::idle());
    // Gives a step that was wrongly started two frames in which to leave a line in the trace.
    step(2);
    EXPECT_TRUE(Trace().empty());
}

// Two ways for a completion to go wrong: the request fails, or it succeeds with a value in which
// no part can be looked up. In both, the parts that the two steps put in the batch must stay
// unapplied and the manager must be free for the next flow.
TEST_F(FlowReportsTest, ACompletionErrorOrAnAnswerThatIsNoMapReleasesWithoutApplyingAnything) {
    struct Case {
        const char* name;
        Rule rule;
        const char* logged;
    };
    // The second case answers without an error but with the bare number 5, so it gets past the
    // error path and has to be caught by the check on the answer's type.
    const Case cases[] = {{"error", Rule(Rule::Kind::Now, "Client Time Out !"), "Client Time Out !"},
                          {"no map", Rule(Rule::Kind::Now, "", eng::Json(5)), "is not a map"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.reply(cmd::adv_flow_completed::kCommand, c.rule);
        auto change = Probe("change");
        change->part = ProbeStep::Part::ChangeValue;
        auto reward = Probe("reward");
        reward->part = ProbeStep::Part::Reward;
        auto view = View({MakeFlow({change, reward})});
        FlowItem* runner = RunnerOf(*view);
        Trace().clear();
        // Each case looks for its own message, so lines logged by the pass before are dropped
        // first.
        log->clear();
        StartWith(*view);
        RunToCompletion(*runner);
        ASSERT_TRUE(CompletionTaken());
        EXPECT_TRUE(log->has(eng::LogLevel::Error, c.logged));
        EXPECT_FALSE(Applied("")) << "no part reaches a handler";
        EXPECT_TRUE(FlowManager::canBegin());
        eng::destroy_now(*view->gameObject);
    }
}

TEST_F(FlowReportsTest, ARewardPartMissingFromTheAnswerGivesTheToastAndKeepsItsFlag) {
    // The batch sends a `reward` part, but this answer holds just `complete` and `map`. Such a gap
    // is treated differently from a reward answered with "err", which the next test covers.
    eng::Json answer = {{"complete", {{"prestige", 1}}}, {"map", kMapState}};
    peer.reply(cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", answer));
    auto reward = Probe("reward");
    reward->part = ProbeStep::Part::Reward;
    auto view = View({MakeFlow({reward})});
    FlowItem* runner = RunnerOf(*view);
    StartWith(*view);
    RunToCompletion(*runner);
    ASSERT_TRUE(CompletionTaken());
    // The text tells the player that this resource has already been claimed. It is expected at
    // Info level, not as an error.
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "该资源已领取"));
    // The flag has no entry at all here, rather than a false one. After a reward answered with
    // "err" the same entry exists and is true.
    EXPECT_FALSE(runner->flagDic.count("awardFlag"));
}

// Follows one refused reward through two retries. The completion answer and the first retry both
// say "busy", and the second retry says "Receive_Repeat", which stops the series.
TEST_F(FlowReportsTest, AFailedRewardIsRetriedEveryTwoSecondsWithTheSentBatchUntilTakenAlready) {
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"reward", {{"err", "busy"}}}, {"complete", {{"prestige", 0}}}, {"map", kMapState}}));
    // The retry goes out under a command of its own, so it is scripted and counted apart from the
    // completion.
    peer.reply(cmd::get_flow_award::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"err", "busy"}}));
    auto reward = Probe("reward");
    reward->part = ProbeStep::Part::Reward;
    auto view = View({MakeFlow({reward, Probe("b")})});
    FlowItem* runner = RunnerOf(*view);
    StartWith(*view);
    RunToCompletion(*runner);
    // The error does not hold the flow back.
    ASSERT_TRUE(CompletionTaken());
    // Using `at` makes a missing entry fail the test, where `[]` would quietly add a false one.
    EXPECT_TRUE(runner->flagDic.at("awardFlag"));
    EXPECT_TRUE(runner->reqDic.empty());
    // Copied from what the peer received, because the runner's own batch is empty by now. The
    // retries are compared with this copy.
    const eng::Json sentBatch = peer.requests_for(cmd::adv_flow_completed::kCommand).back()["data"];

    // Virtual time runs only until a request is out; its answer is taken
    // with the clock standing still, so each retry's 2 s count from a known time.
    auto seconds = [this](double s) { step(static_cast<int>(s * 45 + 0.5)); };
    // Steps until a request is waiting for its answer. The 200 frames, over 4 s at 45 a second,
    // are only a stop for the case that none is sent.
    auto untilSent = [this] {
        for (int i = 0; i < 200 && rpc->PendingCount() == 0; ++i) step();
    };
    // 1.9 s is 1.9 * 45 + 0.5 = 86 frames, just short of the 90 that make 2 s, so a retry that
    // comes early shows up in the count below.
    seconds(1.9);
    Sent();
    EXPECT_EQ(Count(cmd::get_flow_award::kCommand), 0u);
    untilSent();
    ASSERT_TRUE(pump_until_frozen([&] { return Count(cmd::get_flow_award::kCommand) == 1; }));
    EXPECT_EQ(peer.requests_for(cmd::get_flow_award::kCommand)[0]["data"], sentBatch)
        << "the batch as sent, though the runner emptied its own";
    // Another "err": again 2 s after that answer; "Receive_Repeat" ends it.
    ASSERT_TRUE(pump_until_frozen([&] { return log->count(eng::LogLevel::Error, "busy") == 2; }));
    // The answer is changed only after both "busy" lines are in the log, one from the completion
    // and one from the first retry. Changed sooner, it could reach the first retry and end the
    // series a step early.
    peer.reply(cmd::get_flow_award::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"err", "Receive_Repeat"}}));
    seconds(1.9);
    Sent();
    EXPECT_EQ(Count(cmd::get_flow_award::kCommand), 1u);
    untilSent();
    // The refusal code is logged as a Chinese text that says the reward was claimed twice.
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Error, "重复领取"); }));
    EXPECT_EQ(Count(cmd::get_flow_award::kCommand), 2u);
    // 4.5 s is room for two more retries, so a series that had not ended would push the count past
    // 2.
    seconds(4.5);
    Sent();
    EXPECT_EQ(Count(cmd::get_flow_award::kCommand), 2u);
    // Each answer was a refusal, so the step's handler must not have run even once.
    EXPECT_FALSE(Applied("reward"));
}

// The retry belongs to the batch that was sent, not to the view that sent it. It must still go out
// and reach the step's handler after the view and its runner are destroyed.
TEST_F(FlowReportsTest, ARefusedRewardIsStillRetriedAndAppliedAfterThePlayerLeftTheMap) {
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"reward", {{"err", "busy"}}}, {"complete", {{"prestige", 0}}}, {"map", kMapState}}));
    // This answer has no "err", so the first retry succeeds and its content goes to the handler.
    peer.reply(cmd::get_flow_award::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"gainRes", "1,2,100"}}));
    // The test keeps its own pointer to the step for good reason: the handler captures the step by
    // bare pointer and runs after the view is gone, so the step has to live until the end of the
    // test.
    auto reward = Probe("reward");
    reward->part = ProbeStep::Part::Reward;
    auto view = View({MakeFlow({reward})});
    StartWith(*view);
    RunToCompletion(*RunnerOf(*view));
    ASSERT_TRUE(CompletionTaken());
    const eng::Json sentBatch = peer.requests_for(cmd::adv_flow_completed::kCommand).back()["data"];
    Trace().clear();
    // The map goes before the 2 s are over, and its unit views with it.
    step(10);
    eng::destroy_now(*view->gameObject);
    // With the 10 frames before the teardown this makes 100, past the 90 frames of the 2 s wait.
    step(90);
    ASSERT_TRUE(pump_until_frozen([&] { return Applied("reward"); }));
    ASSERT_EQ(Count(cmd::get_flow_award::kCommand), 1u);
    EXPECT_EQ(peer.requests_for(cmd::get_flow_award::kCommand)[0]["data"], sentBatch);
}

// Variable parts are retried like rewards but through a different command. The handler must see
// the retry's answer and not the refusal that came first.
TEST_F(FlowReportsTest, AFailedVariablePartReachesItsStepOnlyWithTheRetrysAnswer) {
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"changeValue0", {{"err", "later"}}}, {"complete", {{"prestige", 0}}}, {"map", kMapState}}));
    // The retry's answer is the bare value, without the `changeValue0` key around it, and that is
    // the form in which the step receives it.
    peer.reply(cmd::flow_change_variable_node::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"value", 3}}));
    auto change = Probe("change");
    change->part = ProbeStep::Part::ChangeValue;
    auto view = View({MakeFlow({change})});
    FlowItem* runner = RunnerOf(*view);
    Trace().clear();
    StartWith(*view);
    RunToCompletion(*runner);
    ASSERT_TRUE(CompletionTaken());
    EXPECT_FALSE(Applied("changeValue0")) << "an \"err\" part never reaches the step";
    // 95 frames are a little over the 2 s at 45 frames a second.
    step(95);
    ASSERT_TRUE(pump_until_frozen([&] { return Applied("changeValue0"); }));
    EXPECT_EQ(Trace().back(), "apply changeValue0 {\"value\":3}");
    // The retry request still names the part by its batch key, which ends in the index of the
    // step, here 0.
    EXPECT_TRUE(peer.requests_for(cmd::flow_change_variable_node::kCommand).at(0)["data"].contains("changeValue0"));
}

// Three kinds of first step turn a flow into pure navigation: a teleport, a custom step named
// "forward" and a step whose text mentions the main city. None of them may start a ProbeStep or
// send a flow request.
TEST_F(FlowReportsTest, NavigationFlowsRunNoStepAndNavigateAtTheCloseDown) {
    // The teleport step first: no request, the move at the next frame.
    auto back = std::make_shared<TeleportNode>();
    // Sends the player back to the previous view instead of to a named target.
    back->isBackPreView = true;
    auto view = View({MakeFlow({back, Probe("a")})});
    view->DoHandler();
    step();
    // After one frame the flow counts as complete but is still the current one, and no view has
    // been opened. The move belongs to the close-down that follows.
    EXPECT_TRUE(RunnerOf(*view)->flagDic.at("completeFlag"));
    EXPECT_EQ(FlowManager::current(), RunnerOf(*view));
    EXPECT_TRUE(UIRoot::stack().empty());
    // Back from the first view is the main city, which reads the player module.
    Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>());
    step();
    // The flow being let go and the view having loaded are separate events, so both are awaited
    // before the view stack is read.
    EXPECT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr && !UIRoot::loading(); }));
    ASSERT_EQ(UIRoot::stack().size(), 1u);
    EXPECT_EQ(UIRoot::stack().back()->cmd, "MainCity");
    // The probe behind the teleport was never started.
    EXPECT_TRUE(Trace().empty());
    eng::destroy_now(*view->gameObject);

    // A custom step named "forward" first: its action once, with no callback.
    std::vector<bool> calls;
    auto forward = std::make_shared<CustomNode>();
    forward->name = "forward";
    // Notes whether a callback was handed over, so one list shows both how often the action ran
    // and what it was given.
    forward->action = [&](const Flow::Callback& done) { calls.push_back(static_cast<bool>(done)); };
    auto second = View({MakeFlow({forward})});
    second->DoHandler();
    step(3);
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_EQ(FlowManager::current(), nullptr);
    eng::destroy_now(*second->gameObject);

    // A first step whose text says "返回主城": the main city at the close-down.
    auto third = View({MakeFlow({Probe("返回主城")})});
    // The probe's tag is visible to the runner only through `log()`, which returns "probe " plus
    // the tag. The phrase is therefore found inside a longer text, not compared as a whole.
    third->DoHandler();
    // The city asks the server for itself before the flow is let go.
    EXPECT_TRUE(pump_until_frozen([&] { return FlowManager::current() == nullptr && !UIRoot::loading(); }))
        << (FlowManager::current() ? "a flow is current" : "") << (UIRoot::loading() ? " loading" : "");
    ASSERT_FALSE(UIRoot::stack().empty());
    EXPECT_EQ(UIRoot::stack().back()->cmd, "MainCity");
    EXPECT_TRUE(Trace().empty());
    // The flow sends nothing; the city it opened asks for itself.
    std::vector<std::string> sent;
    // Skips commands that begin with either of the city's two prefixes, the ones the fixture
    // scripts answers for. What remains would have come from the flows themselves.
    for (const auto& c : Commands())
        if (c.rfind("main.logic_main_city.", 0) != 0 && c.rfind("main.logic_adv_miracle_building.", 0) != 0) sent.push_back(c);
    EXPECT_EQ(sent, std::vector<std::string>{}) << "navigation sends nothing";
}

// Holds the manager with a flow whose completion is stuck in a handler, then checks that an
// AutoOnce flow is turned away, is admitted once the manager is free, and is not admitted a second
// time.
TEST_F(FlowReportsTest, AdmissionAutoOnceOnceAndTheSecondBeginAfterACompletionIsAbsorbed) {
    // Another unit's flow holds the manager: the AutoOnce flow is refused.
    auto held = Probe("held");
    held->part = ProbeStep::Part::Reward;
    // The handler stores its `done` callback in `release` instead of calling it, which keeps the
    // close-down waiting until the test calls it.
    held->holdDone = true;
    peer.reply(cmd::adv_flow_completed::kCommand,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"reward", {{"ok", 1}}}, {"complete", {{"prestige", 0}}}, {"map", kMapState}}));
    auto blocker = View({MakeFlow({held})}, 12, "u-blocker");
    StartWith(*blocker);
    RunToCompletion(*RunnerOf(*blocker));
    // `release` is filled when the reward handler runs, so from here the completion answer has
    // arrived and is being applied.
    ASSERT_TRUE(pump_until_frozen([&] { return static_cast<bool>(held->release); }));
    // The second Begin: idle false again, nothing sent.
    step(2);
    EXPECT_FALSE(FlowManager::idle());
    EXPECT_EQ(Count(cmd::flow_start::kCommand), 1u);

    // Binding the view already offers an AutoOnce flow to the manager, so the refusal can be
    // checked without triggering it by hand.
    auto once = View({MakeFlow({Probe("once")}, FlowTrigger::AutoOnce)}, 30, "u-once");
    FlowItem* runner = RunnerOf(*once);
    EXPECT_FALSE(runner->triggered) << "refused while another runs";
    // The close-down refreshes every view: the AutoOnce flow asks again.
    held->release();
    step();
    EXPECT_TRUE(runner->triggered) << "asked again at the next trigger";
    EXPECT_EQ(FlowManager::current(), runner);
    // Frees the manager by hand, so that the refusal below can come only from the runner having
    // been admitted before, not from a busy manager.
    FlowManager::Remove(runner);
    once->DoHandler();
    EXPECT_EQ(FlowManager::current(), nullptr) << "admitted once per runner";
}

// A flow with no steps has nothing to run, yet its trigger fires by itself. It must not become
// current again on each refresh or leave a loading mask open, as either would block the other
// units.
TEST_F(FlowReportsTest, AnAutoFlowWithoutStepsIsNotOfferedAgainAndAgainAndTheMapStaysUsable) {
    for (const FlowTrigger trigger : {FlowTrigger::Auto, FlowTrigger::AutoOnce}) {
        SCOPED_TRACE(static_cast<int>(trigger));
        auto done = View({MakeFlow({}, trigger)}, 30, "u-done");
        done->DoHandler();
        // Checked on every one of the 90 frames, because a flow that came and went between two
        // checks would be missed by a single look at the end.
        for (int frame = 0; frame < 90; ++frame) {
            step();
            ASSERT_EQ(FlowManager::current(), nullptr) << "frame " << frame;
            ASSERT_EQ(OpenLoadingMasks(), 0u) << "frame " << frame;
        }
        EXPECT_EQ(RunnerOf(*done)->name(), "老人") << "still the unit's shown look";
        // Another unit's flow is admitted and runs.
        auto other = View({MakeFlow({Probe("other")})});
        StartWith(*other);
        EXPECT_EQ(FlowManager::current(), RunnerOf(*other));
        // This flow was started but not run to its end, so it is removed by hand to leave the
        // manager free for the next pass.
        FlowManager::Remove(RunnerOf(*other));
        eng::destroy_now(*other->gameObject);
        eng::destroy_now(*done->gameObject);
    }
}

// Checks what is built under a runner, in which order and at what height, and that hiding and
// showing rebuild it without mixing old objects with new ones.
TEST_F(FlowReportsTest, ContentAndOverlaysFollowTheFlowsImageAndUiBits) {
    struct Case {
        const char* image;
        bool reverse;
        float flagX;
    };
    for (const Case& c : {Case{"npc/oldman", false, 0.0f}, Case{"npc/fengwu22", true, -17.0f}}) {
        SCOPED_TRACE(c.image);
        auto flow = MakeFlow({Probe("a")});
        flow->image = c.image;
        flow->reverse = c.reverse;
        // These three bits give the name, flag and common overlays. They follow the content, which
        // is child 0, in the order of `placed`.
        flow->ui = 1 | 8 | 64;
        auto view = View({flow});
        FlowItem* runner = RunnerOf(*view);
        ASSERT_TRUE(runner->content());
        eng::Transform& t = *runner->transform;
        ASSERT_EQ(t.child_count(), 4);
        EXPECT_EQ(runner->content()->gameObject.get(), &t.child(0).owner());
        // A reversed flow mirrors its picture by a negative x scale on the content alone.
        EXPECT_FLOAT_EQ(t.child(0).local_scale().x, c.reverse ? -1.0f : 1.0f);
        // The picture is 96 high from its bottom: top = 96.
        const std::pair<const char*, eng::Vec2> placed[] = {
            {"NameUI", {0, 116}}, {"FlagUI", {c.flagX, 126}}, {"CommonUI", {0, 126}}};
        // Child 0 is the content, hence i + 1. The heights are measured from the picture's top:
        // the name is at 96 + 20 = 116, the other two at 96 + 30 = 126.
        for (int i = 0; i < 3; ++i) {
            eng::SceneObject& o = t.child(i + 1).owner();
            EXPECT_EQ(o.name(), placed[i].first);
            EXPECT_EQ(o.get<eng::LayoutRect>()->anchored_position(), placed[i].second) << placed[i].first;
        }
        auto* title = t.child(1).find("title")->owner().get<eng::Text>();
        EXPECT_EQ(title->text, "老人");
        auto icon = HotGameObjectExt::GetHotComponent<UIImage>(t.child(2).find("icon")->owner());
        EXPECT_EQ(icon->url(), "UIBattleAtlas/map_quest_ing");
        auto tip = HotGameObjectExt::GetHotComponent<UIImage>(t.child(3).find("Image_tips")->owner());
        EXPECT_EQ(tip->url(), "Hook/map_explain_sword_1");
        // Hidden, the content goes at the end of the frame; the next show builds it again.
        runner->Hide();
        EXPECT_FALSE(runner->show);
        step();
        // The overlays go together with the content, so nothing is left under the runner.
        EXPECT_EQ(t.child_count(), 0);
        EXPECT_EQ(runner->content(), nullptr);
        runner->Show();
        // Show builds the content and the three overlays at once, without waiting for a frame.
        EXPECT_EQ(t.child_count(), 4);
        // Hidden and shown again in one frame: the dying content is not taken for the shown one.
        runner->Hide();
        runner->Show();
        step();
        // Counted after the frame, when the four old objects are gone and only the four new ones
        // remain.
        EXPECT_EQ(t.child_count(), 4);
        ASSERT_TRUE(runner->content());
        EXPECT_TRUE(runner->content()->gameObject->active_in_hierarchy());
        EXPECT_EQ(t.child(1).find("title")->owner().get<eng::Text>()->text, "老人") << "the overlays are back too";
        eng::destroy_now(*view->gameObject);
    }
}

TEST_F(FlowReportsTest, TheMissionOverlayStandsAboveTheContentAndItsIconBobs) {
    auto flow = MakeFlow({Probe("a")});
    flow->ui = 4 | 2;
    auto view = View({flow});
    eng::Transform& t = *RunnerOf(*view)->transform;
    ASSERT_EQ(t.child_count(), 3);
    EXPECT_EQ(t.child(1).owner().get<eng::LayoutRect>()->anchored_position(), (eng::Vec2{0, -20})) << "name below";
    // The mission overlay stands 80 above the top of the picture: 96 + 80 = 176.
    EXPECT_EQ(t.child(2).owner().get<eng::LayoutRect>()->anchored_position(), (eng::Vec2{0, 176}));
    eng::Transform& icon = *t.child(2).find("icon");
    float highest = 0;
    bool fell = false;
    for (int i = 0; i < 90; ++i) {
        step();
        const float y = icon.local_position().y;
        // The sample is compared with the highest one so far before that is raised. The other way
        // round, `y < highest` would still work for a drop, but this order keeps each frame
        // measured against earlier frames only.
        fell = fell || y < highest;
        highest = std::max(highest, y);
    }
    // Frames sample the movement at intervals and can miss its exact peak, hence the tolerance of
    // 1.
    EXPECT_NEAR(highest, 20.0f, 1.0f);
    EXPECT_TRUE(fell) << "starts again from 0 after each second";
}

TEST_F(FlowReportsTest, ARunnerMadeWithParametersTakesItsUnitFlowAndIndex) {
    // A view without flows makes no runners of its own, so it serves as a plain parent for those
    // created below.
    auto view = View({});
    auto flow = MakeFlow({Probe("a")});
    // The flow is boxed together with its runtime type, so that the runner can recognise it among
    // untyped arguments.
    const eng::rt::Any boxed = eng::rt::Any::boxed(flow, eng::rt::type_of<Flow>());
    struct Case {
        eng::rt::Args args;
        int index;
    };
    // The index is an optional third argument. The second case leaves it out and expects 0.
    const Case cases[] = {{{eng::rt::Any(view), boxed, eng::rt::Any(int32_t{2})}, 2}, {{eng::rt::Any(view), boxed}, 0}};
    for (const Case& c : cases) {
        auto runner =
            UIUtils::CreateUIElementWithParams<FlowItem>(view->transform.get(), flow_keys::kDefaultFlowPath, c.args);
        EXPECT_EQ(runner->unit(), view.get());
        EXPECT_EQ(runner->flow(), flow.get());
        EXPECT_EQ(runner->index(), c.index);
        EXPECT_EQ(runner->map, "1001") << "the map current at its creation";
    }
}

TEST_F(FlowReportsTest, EveryEnabledConditionIsAskedAndTheFirstFlowThatHoldsIsShown) {
    int asked = 0;
    auto first = MakeFlow({Probe("a")});
    // The first condition fails, which already settles that this flow does not hold. The second is
    // there to show that it is asked all the same.
    first->condition([&] { ++asked; return false; });
    first->condition([&] { ++asked; return true; });
    auto second = MakeFlow({Probe("b")});
    second->name = "done";
    auto view = View({first, second});
    // Exactly two calls: both conditions were asked, and binding the view made the choice once.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(view->current(), view->items()[1].get());
    // The view's object is named after its tile and the shown flow, here tile 45 and "done".
    EXPECT_EQ(view->gameObject->name(), "45-done");
    EXPECT_FALSE(view->items()[0]->gameObject->active_self());
}

// The end of a flow normally refreshes the views, which makes them ask their conditions. When the
// whole map goes, that refresh must not reach views that are being destroyed with it.
TEST_F(FlowReportsTest, TheMapsTeardownReleasesTheRunnerWithoutRefreshingTheDyingViews) {
    int asked = 0;
    auto other = MakeFlow({Probe("b")});
    other->condition([&] { ++asked; return true; });
    auto watcher = View({other}, 12, "u-watcher");
    auto view = View({MakeFlow({Probe("a"), Probe("c")})});
    ASSERT_EQ(view->transform->parent(), watcher->transform->parent()) << "both in the sprite layer";
    StartWith(*view);
    step();
    // Binding and starting have asked the condition already, so the count restarts just before the
    // teardown.
    asked = 0;
    eng::destroy_now(*grid.mapObj);
    EXPECT_EQ(FlowManager::current(), nullptr);
    EXPECT_EQ(asked, 0) << "a view being torn down does not choose again";
    step();
    EXPECT_FALSE(log->has(eng::LogLevel::Error, ""));
}

TEST_F(FlowReportsTest, TheTutorialStepsOfTheRunnersEndAndCloseDown) {
    testing_support::AnnouncedPoints points;
    auto& stack = GuidanceSystemManager::Instance().GuidanceStepStack;
    stack.clear();
    // The back of the stack is its top, so 44 lies above 45.
    for (int id : {45, 44}) stack.push_back(points.Step(id));
    auto view = View({MakeFlow({std::make_shared<TeleportNode>()})});
    // Pushed after the view is bound, so that 28 is on top when the flow is triggered.
    stack.push_back(points.Step(28));
    view->DoHandler();
    step(2);
    // The close-down's End meets 28 on top; then 28 is finished, once: 44
    // stays and hears the completion.
    EXPECT_EQ(stack.size(), 2u);
    EXPECT_EQ(points.last(), "FlowItemComplete");
    ASSERT_EQ(GuidanceSystemManager::Instance().TopStepId(), 44);
    // A runner leaving with 44 on top finishes 44 and 45; the next module's
    // step hears the arrival.
    GuidanceSystemManager::Instance().GuidanceRecordDic[5] = {points.Step(60)};
    eng::destroy_now(*view->gameObject);
    view = View({MakeFlow({Probe("a")})});
    // The second flow is truly running when its view is destroyed, unlike the teleport flow above,
    // which had already closed down.
    StartWith(*view);
    eng::destroy_now(*view->gameObject);
    EXPECT_EQ(GuidanceSystemManager::Instance().TopStepId(), 60);
    EXPECT_EQ(points.last(), "ArriveMapItem");
}

}  // namespace
}  // namespace flow_testing
