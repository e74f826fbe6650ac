// The dialogue and story steps run by the real runner on a built map: the
// dialogue box and its wait flag, the rows of the dialogue pool read at run
// time, the story text's timeline, the emotion bubble's targets, the toast,
// the map effects and the stored forms of the six kinds.
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/particle_system.h"
#include "flow/DialogNode.h"
#include "flow/FlowDialogs.h"
#include "flow/steps/StorySteps.h"
#include "framework/CallRecord.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "services/notice/RollNoticeCtrl.h"
#include "tests/support/notice_templates.h"
#include "tests/support/dialogue_templates.h"
#include "player/PlayerUpgradeAwardDialogCtrl.h"
#include "services/SessionManagers.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/widgets/UIButton.h"
#include "tests/flow/flow_runner_fixture.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace flow_testing {
namespace {

namespace tpl = testing_support::award_templates;
// One frame is 10 ms, so step(n, kDt) moves the clock by n hundredths of a second. The frame
// counts below are chosen to fall just before or just after a known duration.
constexpr float kDt = 1.0f / 100;

class StoryStepsTest : public FlowRunnerTest {
protected:
    // The marquee holds its next roll notice back.
    static bool MarqueeHeld() {
        // Asks for an existing marquee and makes none, so the check cannot create what the logout
        // cases expect to be gone. Without a marquee the answer is false.
        auto marquee = RollNoticeCtrl::Existing();
        return marquee && marquee->closeByCode;
    }
    // The base SetUp comes first because the templates go below device_root. Dialogs::Init comes
    // last, when the templates and the tables are in place.
    void SetUp() override {
        FlowRunnerTest::SetUp();
        const auto store = device_root / "Resources";
        testing_support::WriteMaskTemplate(store);
        testing_support::WriteStoryTemplates(store);
        testing_support::WriteDialogueTemplates(store);
        testing_support::WriteNoticeTemplates(store);
        tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Common/PlotAnimDialog.prefab",
                           tpl::Node("PlotAnimDialog", {tpl::Rect(800, 600)},
                                     {tpl::Node("render", {tpl::Rect(400, 300), tpl::Type("RawImage"),
                                                           tpl::Script("UIRenderImage")}),
                                      tpl::Node("Button", {tpl::Rect(80, 40), tpl::Type("Image"), tpl::Type("Button"),
                                                           tpl::Script("UIButton")})}));
        // The two timelines differ in length so that a test can tell which one plays: after half a
        // second the built-in story of 1 s is still running, while the other would have stopped at
        // 0.2 s.
        tpl::WriteTemplate(store, "Plots/ef_ui_story.prefab",
                           tpl::Node("ef_ui_story", {{{"type", "TimelinePlayer"}, {"duration", 1.0}}}));
        tpl::WriteTemplate(store, "Plots/other.prefab",
                           tpl::Node("other", {{{"type", "TimelinePlayer"}, {"duration", 0.2}}}));
        tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIEmotion.prefab",
                           tpl::Node("Emotion", {tpl::Rect(10, 10)}));
        for (const char* effect : {"ef_ui_gwzs", "ef_ui_lingshou_chuansong", "ef_ui_lingshou_zhiliao", "ef_ui_bianhuan",
                                   "ef_ui_chetui"})
            tpl::WriteTemplate(store, std::string("BuildOut/Art/EffectUI_q41/") + effect + ".prefab",
                               tpl::Node(effect, {{{"type", "ParticleSystem"}, {"duration", 0.5}}}));
        // The rows are given in the wrong order on purpose, sort_id 2 before 1, so that lines
        // shown in table order would fail the test.
        Pool({{"d1", "2", "老人", "第二句"}, {"d1", "1", "老人", "#self#，你来了"}});
        Dialogs::Init();
    }
    // The wait flag is static and outlives the test. Left set, it would keep the dialogues of the
    // next test from opening.
    void TearDown() override {
        Dialogs::SetTilemapDialog(nullptr);
        Dialogs::Clear();
        DialogNode::wait() = false;
        FlowRunnerTest::TearDown();
    }
    // The dialogue pool's rows: id, sort_id, talker, content.
    void Pool(const std::vector<std::vector<std::string>>& rows) {
        // Each call opens a new file, config1.db, then config2.db and so on, in place of the one
        // before. The new database has to bring all the tables again, including the row of map
        // 1001, and not just the dialogue rows.
        testing_support::OpenConfigDb(
            device_root / ("config" + std::to_string(++dbs_) + ".db"),
            {testing_support::ConfigTable{"t_adv_map_info",
                                          {"id", "GroupId", "mapPath", "catNum", "museumNum"},
                                          {{"1001", "g1", "test/map1001", "", ""}}},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {}},
             testing_support::ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"}, {}},
             testing_support::ConfigTable{"t_dialogue_pool", {"id", "sort_id", "talker_name", "talk_content"}, rows}});
    }
    // Builds the node through Read, as a stored flow would, with one line of its own. That line is
    // what plays when the pool has no rows for the id.
    static std::shared_ptr<DialogNode> Dialogue(const std::string& id, const std::string& jsonLine) {
        auto node = std::make_shared<DialogNode>();
        node->Read({{"id", id}, {"dialogs", {{{"talker_name", "卫兵"}, {"talk_content", jsonLine}}}}});
        return node;
    }
    // Takes the lines of the last live box. Without a box it returns an empty list, so a
    // comparison fails cleanly instead of reading past the end.
    static std::vector<std::string> ShownLines() {
        std::vector<std::string> out;
        const auto boxes = testing_support::LiveDialogueBoxes();
        if (!boxes.empty())
            for (const auto& line : boxes.back()->lines()) out.push_back(line.Content);
        return out;
    }
    int dbs_ = 0;
};

TEST_F(StoryStepsTest, ADialogueReadsItsPoolRowsWhenItRunsAndEndsWhenTheBoxIsRead) {
    struct Case {
        const char* name;
        std::string id;
        std::vector<std::string> lines;
    };
    // The first case plays the pool and not the node's own "站住". The mark #self# is replaced
    // before the line is shown, which leaves "，你来了" in this fixture.
    const Case cases[] = {
        {"rows of the pool, by sort_id", "d1", {"，你来了", "第二句"}},
        {"an id without rows plays its own lines", "none", {"站住"}},
        {"no id plays its own lines", "", {"站住"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialogue = Dialogue(c.id, "站住");
        // The probe writes to the trace when it starts, so an empty trace means the dialogue is
        // still holding the flow.
        auto view = View({MakeFlow({dialogue, Probe("after")})});
        Trace().clear();
        StartWith(*view);
        step(3);
        ASSERT_TRUE(AdvInteractionDialogCtrl::IsShowContent());
        EXPECT_EQ(ShownLines(), c.lines);
        EXPECT_EQ(dialogue->status, Node::EStatus::RUNNING);
        EXPECT_TRUE(Trace().empty()) << "the next step waits";
        ASSERT_TRUE(testing_support::ReadDialogue());
        step(2);
        ASSERT_FALSE(Trace().empty());
        // rfind with position 0 can match at the very beginning only, which makes it a test for
        // the prefix "start after".
        EXPECT_EQ(Trace().front().rfind("start after", 0), 0u);
        // Each case leaves the flow manager as it found it: the runner is taken out while its
        // object still exists, beginning is allowed again, and then the unit is destroyed so that
        // the next case starts with its own.
        FlowManager::Remove(RunnerOf(*view));
        FlowManager::set_canBegin(true);
        eng::destroy_now(*view->gameObject);
    }
}

TEST_F(StoryStepsTest, ChangedPoolRowsPlayAtTheNextRun) {
    auto dialogue = Dialogue("d1", "x");
    auto view = View({MakeFlow({dialogue})});
    // The rows change after the node has been read and the view built. The new line can show only
    // if the pool is asked when the step runs.
    Pool({{"d1", "1", "老人", "新的一句"}});
    StartWith(*view);
    step(2);
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"新的一句"});
}

TEST_F(StoryStepsTest, ADialogueStartedWhileTheAwardDialogIsUpOpensInTheFirstFrameAfterItCloses) {
    auto award = eng::SceneObject::create("PlayerUpgradeAwardDialog");
    // Adding the award dialog's component is enough to raise the wait flag, as the next line
    // checks; the dialog needs no content for that.
    HotGameObjectExt::AddHotComponent<PlayerUpgradeAwardDialogCtrl>(*award);
    ASSERT_TRUE(DialogNode::wait());
    auto dialogue = Dialogue("", "站住");
    auto view = View({MakeFlow({dialogue})});
    StartWith(*view);
    // The step has started but keeps waiting: it is RUNNING while shown stays false. It must not
    // succeed in this state, or the line would be lost.
    step(5);
    EXPECT_EQ(dialogue->status, Node::EStatus::RUNNING);
    EXPECT_FALSE(dialogue->shown);
    EXPECT_FALSE(AdvInteractionDialogCtrl::IsShowContent());
    // Deactivating the object lowers the flag at once, before any frame. The waiting step then
    // finds it down in its next update, so one frame is enough to open the box.
    award->set_active(false);
    ASSERT_FALSE(DialogNode::wait());
    step();
    EXPECT_TRUE(dialogue->shown);
    EXPECT_TRUE(AdvInteractionDialogCtrl::IsShowContent());
}

TEST_F(StoryStepsTest, TheStoryTextTypesWaitsForAPressShowsTheTitleAndFadesWithItsMaskAndNotice) {
    auto text = std::make_shared<PlotTextNode>();
    text->title = "序章";
    text->desc = "ab c";
    auto view = View({MakeFlow({text, Probe("after")})});
    auto dialog = Dialogs::AdventureMaskDialog();
    ASSERT_TRUE(dialog);
    StartWith(*view);
    const double start = eng::Time::time_double();
    // (time since the start, text) at every change of the description.
    std::vector<std::pair<double, std::string>> typed;
    std::string last;
    // Samples the text once per frame and records each change. 60 frames are 0.6 s, ample for four
    // characters at 0.05 s each; frames before the dialog has its wrapper are skipped.
    for (int i = 0; i < 60; ++i) {
        step(1, kDt);
        if (!dialog->wrapper) continue;
        const std::string now = dialog->wrapper->Text_mapdesp->text;
        if (now != last) typed.emplace_back(eng::Time::time_double() - start, now);
        last = now;
    }
    ASSERT_TRUE(dialog->wrapper);
    auto& w = *dialog->wrapper;
    ASSERT_EQ(typed.size(), 4u);
    EXPECT_EQ(typed[0].second, "a");
    EXPECT_EQ(typed[1].second, "ab");
    // A blank is typed as a no-break space, U+00A0, so searching the shown text for an ordinary
    // blank finds nothing.
    EXPECT_EQ(typed[2].second, "ab\u00A0");
    EXPECT_EQ(typed[3].second, "ab\u00A0c");
    // A change is seen only at the end of a frame, so a gap of 0.05 s may be measured a frame too
    // long or too short. One and a half frames, 0.015 s, allow for that.
    for (size_t i = 1; i < typed.size(); ++i) EXPECT_NEAR(typed[i].first - typed[i - 1].first, 0.05, 1.5 * kDt);
    EXPECT_TRUE(MarqueeHeld()) << "no new roll notice starts meanwhile";
    // The title already has its text while it is hidden; the press below merely swaps which of the
    // two objects is active.
    EXPECT_FALSE(w.Text_maptitle->owner().active_self());
    EXPECT_EQ(w.Text_maptitle->text, "序章");
    EXPECT_TRUE(w.Image_mask->owner().active_self());
    // The id is copied so that open() goes on looking for this same mask, whatever the dialog does
    // with its uuid when it closes.
    const std::string mask = dialog->uuid;
    ASSERT_FALSE(mask.empty());
    auto open = [&] {
        for (const auto& id : AlertLoading::Instance()->OpenIds())
            if (id == mask) return true;
        return false;
    };

    // A full second without input changes nothing: the typed text has no timeout and waits for the
    // press.
    step(100, kDt);
    EXPECT_TRUE(open()) << "no press yet";
    EXPECT_FALSE(w.Text_maptitle->owner().active_self());
    // The press is held over one frame and released before the next, so that the dialog can see it
    // in an update.
    eng::input::mouse_press(0);
    step(1, kDt);
    eng::input::mouse_release(0);
    step(1, kDt);
    EXPECT_TRUE(w.Text_maptitle->owner().active_self());
    EXPECT_FALSE(w.Text_mapdesp->owner().active_self());
    // The title came up within the last two frames, so it has stood for about 0.92 s after these
    // 90 and for about 1.07 s after the 15 that follow. Its one second ends between the two
    // checks.
    step(90, kDt);
    EXPECT_TRUE(open()) << "the title stays 1 s";
    step(15, kDt);
    // The mask closes when the fade begins, not when it ends, while the step keeps running until
    // the fade is over.
    EXPECT_FALSE(open());
    EXPECT_EQ(text->status, Node::EStatus::RUNNING) << "fading";
    step(50, kDt);
    EXPECT_GT(w.CG_content->alpha, 0.0f);
    EXPECT_LT(w.CG_content->alpha, 1.0f);
    EXPECT_EQ(text->status, Node::EStatus::RUNNING);
    step(60, kDt);
    EXPECT_FALSE(MarqueeHeld());
    // After the fade the dialog is put back for its next use. Alpha returns to 1, or the next
    // story would be invisible, and the texts are emptied so that the old ones do not flash up.
    EXPECT_EQ(w.CG_content->alpha, 1.0f);
    EXPECT_FALSE(w.Image_mask->owner().active_self());
    EXPECT_EQ(w.Text_mapdesp->text, "");
    EXPECT_EQ(w.Text_maptitle->text, "");
    // A press left over from this run would let the next story skip its wait.
    EXPECT_FALSE(dialog->clicked);
    step(3, kDt);
    // The trace was not cleared in this test, so the probe's start is searched for anywhere in it
    // and not just at the front.
    EXPECT_NE(std::find_if(Trace().begin(), Trace().end(),
                           [](const std::string& l) { return l.rfind("start after", 0) == 0; }),
              Trace().end());
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

TEST_F(StoryStepsTest, TheStoryAnimationAlwaysPlaysTheBuiltInStoryAndEndsWhenItsTimelineStops) {
    auto anim = std::make_shared<PlotAnimNode>();
    // The path is set to a template that does exist, so the check on the dialog's path below shows
    // that it is ignored, not that it failed to load.
    anim->path = "Plots/other";
    auto view = View({MakeFlow({anim, Probe("after")})});
    auto dialog = Dialogs::PlotAnimDialog();
    ASSERT_TRUE(dialog);
    auto& guidance = GuidanceSystemManager::Instance();
    // Puts tutorial step 56 on the stack as if it were under way. It has to stay there while the
    // story plays and go when the story ends.
    guidance.GuidanceStepStack = {std::make_shared<GuidanceConfigData>(GuidanceConfigData{56})};
    Trace().clear();
    StartWith(*view);
    step(2, kDt);
    EXPECT_EQ(dialog->path, "Plots/ef_ui_story");
    ASSERT_TRUE(dialog->wrapper);
    ASSERT_TRUE(dialog->wrapper->render.get());
    ASSERT_NE(dialog->wrapper->render->Model(), nullptr);
    EXPECT_EQ(dialog->wrapper->render->Model()->name(), "ef_ui_story(Clone)");
    EXPECT_FALSE(dialog->wrapper->Button->gameObject->active_self()) << "skipping is for Debug builds";
    EXPECT_TRUE(MarqueeHeld()) << "no new roll notice starts meanwhile";
    // 52 frames have run by now, 0.52 s of the timeline's 1 s. The 55 that follow bring it to 1.07
    // s, just past its end.
    step(50, kDt);
    EXPECT_EQ(anim->status, Node::EStatus::RUNNING) << "the timeline plays 1 s";
    EXPECT_FALSE(guidance.GuidanceStepStack.empty());
    step(55, kDt);
    EXPECT_FALSE(MarqueeHeld());
    EXPECT_EQ(dialog->wrapper->render->Model(), nullptr) << "unloaded at the hide";
    EXPECT_TRUE(guidance.GuidanceStepStack.empty()) << "tutorial step 56 finished";
    step(3, kDt);
    EXPECT_NE(std::find_if(Trace().begin(), Trace().end(),
                           [](const std::string& l) { return l.rfind("start after", 0) == 0; }),
              Trace().end());
}

// A story dialog that goes without its hide (a forced logout disposes it
// shown, code destroys it) lets the marquee run again and leaves no mask; a
// logout that destroyed the marquee first gets no new one from it.
enum class StoryEnd { Dispose, Destroy, Logout };
// One row per kind of dialog and way of ending. The name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct StoryEndCase {
    const char* name;
    bool animation;
    StoryEnd end;
};
// GoogleTest prints a parameter through this function; without it a failure would list the raw
// bytes of the struct.
void PrintTo(const StoryEndCase& c, std::ostream* os) { *os << c.name; }
class StoryDialogEndTest : public StoryStepsTest, public testing::WithParamInterface<StoryEndCase> {};

TEST_P(StoryDialogEndTest, AStoryDialogThatGoesWhileShownLetsTheMarqueeRunAgain) {
    const StoryEndCase& c = GetParam();
    std::shared_ptr<Node> node;
    if (c.animation) {
        node = std::make_shared<PlotAnimNode>();
    } else {
        auto text = std::make_shared<PlotTextNode>();
        text->desc = "abc";
        node = text;
    }
    auto view = View({MakeFlow({node})});
    // Both dialogs are handled through their common base, so the checks below are the same for
    // either. The explicit conversions give the two branches of the conditional one type.
    std::shared_ptr<UIDialog> dialog = c.animation ? std::shared_ptr<UIDialog>(Dialogs::PlotAnimDialog())
                                                   : std::shared_ptr<UIDialog>(Dialogs::AdventureMaskDialog());
    ASSERT_TRUE(dialog);
    StartWith(*view);
    step(5, kDt);
    ASSERT_TRUE(dialog->shown());
    // Makes sure that the marquee really is held first; otherwise the check at the end would pass
    // without anything having been released.
    ASSERT_TRUE(MarqueeHeld());
    switch (c.end) {
    case StoryEnd::Dispose:
        Dialogs::Clear();
        break;
    case StoryEnd::Destroy:
        eng::destroy(*dialog->gameObject);
        break;
    case StoryEnd::Logout:
        // The order matters: the marquee goes first, so when the dialogs are cleared there is none
        // left to release. Code that fetched it by creating it would bring one back to life here.
        RollNoticeCtrl::clear();
        Dialogs::Clear();
        break;
    }
    step(2, kDt);
    // MarqueeHeld() is false without a marquee too, so it could not tell whether a new one had
    // been made. The logout case therefore asks for its existence.
    if (c.end == StoryEnd::Logout) EXPECT_FALSE(RollNoticeCtrl::Existing()) << "no marquee made after the logout's";
    else EXPECT_FALSE(MarqueeHeld());
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

// The full product of two dialogs and three endings, six cases. The generator uses the row's name
// in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Ends, StoryDialogEndTest,
                         testing::Values(StoryEndCase{"TextDisposed", false, StoryEnd::Dispose},
                                         StoryEndCase{"TextDestroyed", false, StoryEnd::Destroy},
                                         StoryEndCase{"TextAtLogout", false, StoryEnd::Logout},
                                         StoryEndCase{"AnimationDisposed", true, StoryEnd::Dispose},
                                         StoryEndCase{"AnimationDestroyed", true, StoryEnd::Destroy},
                                         StoryEndCase{"AnimationAtLogout", true, StoryEnd::Logout}),
                         [](const testing::TestParamInfo<StoryEndCase>& info) { return std::string(info.param.name); });

TEST_F(StoryStepsTest, TheEmotionBubbleFindsItsTargetSucceedsAtOnceAndGoesAfterItsDuration) {
    auto map = std::make_shared<TilemapDialog>();
    Dialogs::SetTilemapDialog(map);
    auto avatar = eng::SceneObject::create("avatar");
    map->LocalPlayerCtrl = std::make_shared<AdvPlayerItem>();
    map->LocalPlayerCtrl->transform = eng::Ref<eng::Transform>(avatar->transform());
    // A second unit that is never started. It is there to be found by its tag, npc_guard, among
    // the map's units.
    auto other = View({MakeFlow({Probe("guard")})}, 46, "u-0003");
    other->data()->tag("npc_guard");
    map->units.push_back(Hot<TileUnitItem>(other));

    struct Case {
        const char* id;
        int target;  // 0 avatar, 1 running unit, 2 other unit, -1 none
    };
    const Case cases[] = {{"#self", 0}, {"#current", 1}, {"npc_guard", 2}, {"npc_nobody", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto emotion = std::make_shared<EmotionNode>();
        emotion->id = c.id;
        emotion->emotion = Emotion::Pleasure;
        emotion->duration = 2;
        auto view = View({MakeFlow({emotion, Probe("after")})});
        // The order matches Case::target: 0 is the avatar, 1 the unit that runs the flow, 2 the
        // tagged unit.
        eng::Transform* targets[] = {&avatar->transform(), view->transform.get(), other->transform.get()};
        // Counts the bubbles on all three targets together. A total of 1, along with the bubble
        // found on the expected target, rules out a second one hung on the wrong unit.
        auto bubbles = [&] {
            size_t n = 0;
            for (eng::Transform* t : targets)
                for (int i = 0; i < t->child_count(); ++i)
                    if (t->child(i).owner().get<eng::LayoutRect>() &&
                        HotGameObjectExt::GetHotComponent<MapItemUI_Emotion>(t->child(i).owner()))
                        ++n;
            return n;
        };
        Trace().clear();
        StartWith(*view);
        step(1, kDt);
        // The step does not wait for its bubble: it has already ended while the bubble still has
        // nearly 2 s to live.
        EXPECT_EQ(emotion->status, Node::EStatus::IDLE) << "ended in its start frame";
        step(1, kDt);
        EXPECT_FALSE(Trace().empty()) << "the flow went on";
        if (c.target >= 0) {
            eng::Transform& at = *targets[c.target];
            ASSERT_GE(at.child_count(), 1);
            // A unit may have children of its own, so the bubble is taken from the last place,
            // where a newly added child goes.
            auto bubble = HotGameObjectExt::GetHotComponent<MapItemUI_Emotion>(at.child(at.child_count() - 1).owner());
            ASSERT_TRUE(bubble);
            EXPECT_EQ(bubble->emotion, Emotion::Pleasure);
            EXPECT_EQ(bubbles(), 1u);
            // 192 frames have passed since the start, 1.92 s, and the bubble is still up; 20 more
            // make 2.12 s, past its duration of 2.
            step(190, kDt);
            EXPECT_EQ(bubbles(), 1u);
            step(20, kDt);
            EXPECT_EQ(bubbles(), 0u) << "disposed 2 s later";
        } else {
            // A target that cannot be found is no failure: the flow went on as in the other cases,
            // just without a bubble.
            EXPECT_EQ(bubbles(), 0u);
        }
        FlowManager::Remove(RunnerOf(*view));
        FlowManager::set_canBegin(true);
        eng::destroy_now(*view->gameObject);
    }
}

TEST_F(StoryStepsTest, TheToastShowsItsTextInItsStartFrame) {
    auto alert = std::make_shared<AlertNode>();
    alert->text = "前方危险";
    auto view = View({MakeFlow({alert, Probe("after")})});
    StartWith(*view);
    // Cleared after the start and before the first frame, so what the trace holds at the end was
    // written during the two frames run below.
    Trace().clear();
    step();
    EXPECT_EQ(alert->status, Node::EStatus::IDLE);
    bool shown = false;
    // Toasts are looked up among all live instances, and one without a label is passed over.
    for (AlertBoxMini* toast : AlertBoxMini::Instances())
        if (toast->labelText && toast->labelText->text == "前方危险") shown = true;
    EXPECT_TRUE(shown);
    step();
    EXPECT_FALSE(Trace().empty());
}

TEST_F(StoryStepsTest, EachMapEffectPlaysItsTemplateBehindAMaskUntilItEnds) {
    struct Case {
        std::string op;
        std::string effect;  // empty: none plays
    };
    // The last row names an operator that does not exist. It must succeed at once and leave no
    // mask, since a mask without an effect would have nothing to close it.
    const Case cases[] = {
        {"斩杀效果", "ef_ui_gwzs"},         {"灵兽传送", "ef_ui_lingshou_chuansong"},
        {"灵兽治疗", "ef_ui_lingshou_zhiliao"}, {"小人变化", "ef_ui_bianhuan"},
        {"小人撤退", "ef_ui_chetui"},        {"没有的特效", ""},
    };
    // Pins both the names and their order; the unknown operator is not among them.
    EXPECT_EQ(AddEffNode::operators(),
              (std::vector<std::string>{"斩杀效果", "灵兽传送", "灵兽治疗", "小人变化", "小人撤退"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        auto eff = std::make_shared<AddEffNode>();
        eff->_operator = c.op;
        auto view = View({MakeFlow({eff})});
        FlowItem* runner = RunnerOf(*view);
        StartWith(*view);
        step(1, kDt);
        if (c.effect.empty()) {
            EXPECT_EQ(eff->status, Node::EStatus::IDLE) << "succeeded at once";
            EXPECT_EQ(OpenLoadingMasks(), 0u);
        } else {
            EXPECT_EQ(eff->status, Node::EStatus::RUNNING);
            EXPECT_EQ(OpenLoadingMasks(), 1u);
            auto* player = runner->gameObject->get<ParticleEffectPlayCtrl>();
            ASSERT_NE(player, nullptr);
            ASSERT_TRUE(player->EffectGO());
            EXPECT_EQ(player->EffectGO()->name(), c.effect);
            // With the first frame this makes 0.61 s, past the 0.5 s of the effect templates. The
            // mask must be gone together with the running state, or the map would stay blocked.
            step(60, kDt);
            EXPECT_EQ(eff->status, Node::EStatus::IDLE);
            EXPECT_EQ(OpenLoadingMasks(), 0u);
        }
        FlowManager::Remove(runner);
        FlowManager::set_canBegin(true);
        eng::destroy_now(*view->gameObject);
    }
}

TEST_F(StoryStepsTest, TheRetreatFadesEveryActiveImageOfTheUnitInOneSecond) {
    auto eff = std::make_shared<AddEffNode>();
    eff->_operator = AddEffNode::ROLE_RETREAT;
    auto view = View({MakeFlow({eff})});
    FlowItem* runner = RunnerOf(*view);
    auto pic = eng::SceneObject::create("pic");
    pic->transform().set_parent(runner->transform.get(), false);
    // The colour channels get different values so that a fade which touched more than alpha would
    // show up in red or green.
    auto& image = pic->add<eng::Image>();
    image.color = {1, 0.5f, 0.25f, 1};
    StartWith(*view);
    // About half a second into the fade alpha lies strictly between its ends. At 106 frames, 1.06
    // s, it has to be exactly 0, not merely close to it.
    step(51, kDt);
    EXPECT_GT(image.color.a, 0.0f);
    EXPECT_LT(image.color.a, 1.0f);
    step(55, kDt);
    EXPECT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(image.color.r, 1.0f);
    EXPECT_EQ(image.color.g, 0.5f);
}

TEST_F(StoryStepsTest, AnEffectOnAnInactiveRunnerSucceedsWithItsMaskClosed) {
    auto eff = std::make_shared<AddEffNode>();
    eff->_operator = AddEffNode::BOMB;
    auto view = View({MakeFlow({eff})});
    StartWith(*view);
    // Deactivated after the flow has been started but before its first frame, so the step meets an
    // object that cannot play the effect. Waiting for its end would hold the flow and the mask for
    // good.
    RunnerOf(*view)->gameObject->set_active(false);
    step(1, kDt);
    EXPECT_EQ(eff->status, Node::EStatus::IDLE);
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

TEST_F(StoryStepsTest, TheSixKindsAreStoredUnderTheirKeysAndReadBack) {
    // The dialogue's line spells out all the fields that Write puts out, including those at their
    // defaults; leaving one out would break the comparison after the round trip.
    const char* stored[] = {
        R"({"key":"对话","level":1,"id":"d1","dialogs":[{"talker_name":"老人","head_pos":0,"head_img_turn_over":false,"talk_content":"你好","clear_head_pos":"","dialog_type":0,"map_item_id":"","talker_head":"","audio_path":""}]})",
        R"({"key":"剧情文字","level":0,"title":"t","desc":"d"})",
        R"({"key":"剧情动画","level":0,"path":"Plots/other"})",
        R"({"key":"表情","level":2,"id":"#current","tag":"老人","emotion":3,"duration":2.5})",
        R"({"key":"提示框","level":0,"text":"小心"})",
        R"({"key":"添加特效","level":0,"_operator":"灵兽治疗"})",
    };
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        const eng::Json j = eng::json::parse(text);
        // The kind is found by the stored key alone, as when a flow is loaded. A key that is not
        // registered, or one that makes something other than a Node, gives null and stops the test
        // here.
        auto made = std::dynamic_pointer_cast<Node>(ReflectFactory::Create(j["key"].get<std::string>()));
        ASSERT_TRUE(made);
        made->Read(j);
        // Read followed by Write must give back the same value, so a field that is dropped, added
        // or converted on the way fails here.
        EXPECT_EQ(made->Write(), j);
        EXPECT_TRUE(made->enable());
    }
    EmotionNode emotion;
    emotion.Read(eng::json::parse(R"({"id":"#self","emotion":3,"duration":2})"));
    // For #self the log names the player; any other id here is shown by its tag, 卫兵 and not npc.
    // Durations are printed without trailing zeros, 2 as "2秒" and 1.5 as "1.5秒".
    EXPECT_EQ(emotion.log(), "表情: 玩家, Pleasure, 2秒");
    emotion.Read(eng::json::parse(R"({"id":"npc","tag":"卫兵","emotion":10,"duration":1.5})"));
    EXPECT_EQ(emotion.log(), "表情: 卫兵, Asleep, 1.5秒");
    Flow flow;
    // The node names a pool id but has no dialogs key. Its own lines are required even so, and the
    // error passes out of the reading of the whole flow.
    EXPECT_ANY_THROW(flow.Read(eng::json::parse(R"({"nodes":[{"key":"对话","id":"d1"}],"conditions":[]})")))
        << "a dialogue without lines cannot be read";
}

}  // namespace
}  // namespace flow_testing
