// The submission dialog and the hand-in step run by the real runner against
// the real game server: the rows and the ownership check, confirming and
// refusing, the request and the branch it leads to, the icons' flight from
// the bag button and the sparkle, and an error answer.
#include "flow/steps/RewardSteps.h"
#include "framework/CallRecord.h"
#include "framework/LogicUtils.h"
#include "player/ResourceItem.h"
#include "tests/flow/flow_steps_fixture.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace flow_testing {
namespace {

// The helpers read results from outside the node: the requests the peer received, the probes that
// started and the icons under the runner. Tests use pump_until_frozen to wait for an answer and
// step to count frames.
class SubmitStepsTest : public FlowStepsTest {
protected:
    size_t Count(const std::string& command) { return peer.requests_for(command).size(); }
    std::shared_ptr<SubmitNode> Submit(const std::string& resources) {
        auto node = std::make_shared<SubmitNode>();
        node->title = "T";
        node->resources = resources;
        return node;
    }
    // A flow as stored: the hand-in, its two branch markers with a probe each, then a last probe.
    std::shared_ptr<Flow> HandInFlow(const std::shared_ptr<SubmitNode>& node) {
        // The two markers are members of the node, so the flow shares those objects with it. The
        // probes then show which branch ran, and "last" shows whether the flow went on after them.
        return MakeFlow({node, node->success, Probe("yes", 1), node->fail, Probe("no", 1), Probe("last")});
    }
    // Keeps only the trace lines that begin with "start " and cuts out the name up to " @". A line
    // without " @" gives all the text after the prefix.
    static std::vector<std::string> Started() {
        std::vector<std::string> out;
        for (const auto& line : Trace())
            if (line.rfind("start ", 0) == 0) out.push_back(line.substr(6, line.find(" @") - 6));
        return out;
    }
    // The raw pointers do not keep the icons alive, so the tests ask for a new list after each
    // step instead of holding one.
    static std::vector<ResourceItem*> Icons(FlowItem& runner) {
        std::vector<ResourceItem*> out;
        for (const auto& item : HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*runner.gameObject, false))
            out.push_back(item.get());
        return out;
    }
};

TEST_F(SubmitStepsTest, TheDialogListsTheRowsChecksOwnershipAndReportsAtEveryHide) {
    Hold(2, 20);
    Hold(3, 500);
    std::vector<std::string> told;
    // A text that cannot be parsed reaches the dialog as an empty list together with the raw text.
    // The ASSERTs leave only this lambda, not the test that calls it.
    auto show = [&](const std::string& text) {
        ASSERT_TRUE(ShowSubmitResourceDialog(ResRecord::GetRecordsByStr(text).value_or(std::vector<ResRecord>{}), text,
                                             [&](bool ok) { told.push_back(ok ? "yes" : "no"); }));
        step(2);
        ASSERT_TRUE(Submission()->shown());
    };

    // Not enough: the toast, and the dialog stays; the close button reports false.
    show("5,2,150000,5,3,50");
    // The list reads in threes, so the first row wants 150000 of resource 2 where 20 are held, and
    // the second wants 50 of resource 3 where 500 are held. One short row is enough to make the
    // whole dialog refuse.
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"<color=red>" + LogicUtils::ConvertResNumToString(150000) + "</color>",
                                                     "<color=green>50</color>"}));
    EXPECT_EQ(LogicUtils::ConvertResNumToString(150000), "15" + HotBehaviour::LANG(1173));
    EXPECT_FALSE(Submission()->enough);
    EXPECT_EQ(IconGray(), 0) << "greyed when not enough";
    // With too little in hand Submit only logs text 127. The callback must stay silent here,
    // because it reports the end of the dialog and the dialog is still open.
    Submission()->Submit();
    step(2);
    EXPECT_TRUE(Submission()->shown());
    EXPECT_TRUE(log->has(eng::LogLevel::Info, HotBehaviour::LANG(127)));
    EXPECT_TRUE(told.empty());
    Submission()->wrapper->frame->closeBtn()->onClick().invoke();
    step(2);
    EXPECT_FALSE(Submission()->shown());
    EXPECT_EQ(told, std::vector<std::string>{"no"});
    EXPECT_EQ(IconGray(), 1);

    // The sound comes 1 s after the hide, whatever the outcome.
    step(40);
    // At 45 frames a second the delay lasts 45 frames. The hide was followed by 2 + 40 = 42
    // frames, so nothing has played yet; ten more make 52.
    EXPECT_EQ(Played(), std::vector<std::string>{});
    step(10);
    EXPECT_EQ(Played(), std::vector<std::string>{"ui_cardupgrade"});

    // Enough: no grey effect, and Submit hides with true.
    show("5,3,50");
    EXPECT_TRUE(Submission()->enough);
    EXPECT_EQ(IconGray(), 1) << "left as the last hide set it";
    EXPECT_EQ(RowTitles(), std::vector<std::string>{"<color=green>50</color>"});
    Submission()->Submit();
    step(2);
    EXPECT_FALSE(Submission()->shown());
    EXPECT_EQ(told, (std::vector<std::string>{"no", "yes"}));

    // An empty or broken list is never enough, and says so.
    for (const char* text : {"", "5,3"}) {
        SCOPED_TRACE(text);
        // Cleared on each pass, so the error found below belongs to this text and not to the one
        // before.
        log->clear();
        show(text);
        EXPECT_FALSE(Submission()->enough);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "SubmitResourceDialog"));
        Submission()->Hide();
        step(2);
    }
}

TEST_F(SubmitStepsTest, ARefusalFailsTheFlowAtTheStepWithCodeZeroAndTheNoGroup) {
    Hold(2, 500);
    auto node = Submit("5,2,100");
    auto flow = HandInFlow(node);
    auto view = View({flow});
    StartWith(*view);
    step(3);
    ASSERT_TRUE(Submission()->shown());
    EXPECT_EQ(node->status, Node::EStatus::RUNNING);
    // Hiding without Submit counts as a refusal. Code and group are set inside this call, so they
    // are checked before another frame runs.
    Submission()->Hide();
    EXPECT_EQ(node->code, 0);
    EXPECT_EQ(flow->group, "T_否");
    ASSERT_TRUE(pump_until_frozen([&] { return Count(cmd::flow_fail::kCommand) == 1; }));
    step(3);
    EXPECT_EQ(Started(), std::vector<std::string>{}) << "the steps under \"提交失败\" do not run either";
    EXPECT_EQ(Count(cmd::flow_submit_node::kCommand), 0u) << "nothing was sent";
}

TEST_F(SubmitStepsTest, AConfirmedHandInIsSentThenTheIconsFlyAndTheSparklePlaysBeforeTheYesBranch) {
    Hold(2, 500);
    Hold(3, 500);
    Hold(4, 500);
    // The answer must be in place before the confirmation sends its request. The list has three
    // rows, which is why three icons are expected later.
    peer.reply(cmd::flow_submit_node::kCommand,
               Rule(Rule::Kind::Now, "", eng::Json{{"subrewards", eng::Json::object()}}));
    auto node = Submit("5,2,100,5,3,50,5,4,1");
    auto flow = HandInFlow(node);
    auto view = View({flow});
    FlowItem* runner = RunnerOf(*view);
    StartWith(*view);
    step(3);
    ASSERT_TRUE(Submission()->shown());
    Submission()->Submit();
    EXPECT_EQ(node->code, 1);
    EXPECT_EQ(flow->group, "") << "the yes group only after the answer";
    ASSERT_TRUE(pump_until_frozen([&] { return flow->group == "T_是"; }));
    const auto sent = peer.requests_for(cmd::flow_submit_node::kCommand);
    ASSERT_EQ(sent.size(), 1u);
    // The resources text travels unchanged as subres, and code is the 1 that the confirmation
    // stored on the node.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"subres", "5,2,100,5,3,50,5,4,1"}, {"uid", "u-0002"}, {"flow", 0},
                                         {"index", 0}, {"code", 1}}));
    EXPECT_EQ(OpenLoadingMasks(), 1u) << "the effect's mask";

    // One icon at once, then one every 0.1 s, each on its own canvas on layer 18.
    EXPECT_EQ(Icons(*runner).size(), 1u);
    // 0.1 s is 4.5 frames: after 4 frames there is still one icon, the fifth brings the second,
    // and by frame 10 the third is out.
    step(4);
    EXPECT_EQ(Icons(*runner).size(), 1u);
    step(1);
    EXPECT_EQ(Icons(*runner).size(), 2u);
    step(5);
    ASSERT_EQ(Icons(*runner).size(), 3u);
    for (ResourceItem* icon : Icons(*runner)) {
        EXPECT_EQ(icon->gameObject->layer(), 18);
        auto* canvas = icon->gameObject->get<eng::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->override_sorting);
        EXPECT_EQ(canvas->sorting_order, 1);
    }
    // Gives the effect's name only while its object exists and is active, so an empty string
    // covers both not yet created and already switched off.
    auto sparkle = [&] {
        auto* player = runner->gameObject->get<ParticleEffectPlayCtrl>();
        return player && player->EffectGO() && player->EffectGO()->active_self() ? player->EffectGO()->name() : "";
    };
    // The third icon arrives 1 s after its launch, about 1.2 s after the first;
    // the sparkle follows it (10 frames have passed since the first launch).
    step(43);
    EXPECT_EQ(sparkle(), "");
    EXPECT_EQ(Icons(*runner).size(), 1u) << "the third still flies";
    EXPECT_EQ(node->status, Node::EStatus::RUNNING);
    step(6);
    EXPECT_EQ(Icons(*runner).size(), 0u);
    EXPECT_EQ(sparkle(), "ef_ui_shanshuo");
    EXPECT_EQ(Started(), std::vector<std::string>{});
    EXPECT_EQ(OpenLoadingMasks(), 1u);
    // The sparkle's length in frames plus 4 to spare. The mask has to stay open until then, and
    // only afterwards do the yes probe and the last one start.
    step(static_cast<int>(kSparkleSeconds * 45) + 4);
    EXPECT_EQ(OpenLoadingMasks(), 0u);
    EXPECT_EQ(Started(), (std::vector<std::string>{"yes", "last"}));
}

TEST_F(SubmitStepsTest, AnErrorAnswerFailsTheStepAsTheServerTookNothing) {
    Hold(2, 500);
    peer.reply(cmd::flow_submit_node::kCommand, Rule(Rule::Kind::Now, "资源不足"));
    auto node = Submit("5,2,100");
    auto flow = HandInFlow(node);
    auto view = View({flow});
    StartWith(*view);
    step(3);
    Submission()->Submit();
    ASSERT_TRUE(pump_until_frozen([&] { return Count(cmd::flow_fail::kCommand) == 1; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "资源不足"));
    // Unlike a refusal, which sets the no group, an error answer leaves the group empty and no
    // mask open.
    EXPECT_EQ(flow->group, "");
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

TEST_F(SubmitStepsTest, TheHandInKeepsItsMarkersBehindItAndStoresItsFields) {
    auto node = Submit("5,2,100");
    auto flow = MakeFlow({node, Probe("after")});
    // The flow was made without the markers. UpdateGroup puts them directly behind the hand-in, so
    // "after" moves from second to fourth place.
    node->UpdateGroup(*flow);
    std::vector<std::string> keys;
    for (const auto& n : flow->nodes()) keys.push_back(n->log());
    EXPECT_EQ(keys, (std::vector<std::string>{"提交资源:5,2,100", "条件分歧:提交成功", "条件分歧:提交失败", "probe after"}));
    // The marker values match the node's codes: 1 for a confirmed hand-in, 0 for a refused one.
    EXPECT_EQ(node->success->check, 1);
    EXPECT_EQ(node->fail->check, 0);
    // The comparison is on the exact text, so the order of the fields counts too. Neither the code
    // nor the markers are stored with the step.
    EXPECT_EQ(node->Write().dump(), R"({"key":"提交","level":0,"title":"T","resources":"5,2,100"})");
    SubmitNode read;
    read.Read(node->Write());
    EXPECT_EQ(read.title, "T");
    EXPECT_EQ(read.resources, "5,2,100");
}

}  // namespace
}  // namespace flow_testing
