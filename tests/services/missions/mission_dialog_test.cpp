// The mission dialog opened from the HUD footer against the real game
// server: its tabs and daily rows, the sort, the claim with its boxes, the
// box claims and previews, the go-to table, and the show's loading mask.
#include <gtest/gtest.h>

#include "flow/core/FlowManager.h"
#include "modes/maincity/MainCityFooterDialog.h"
#include "player/ResourceData.h"
#include "services/coop/ActivityInfoDialogCtrl.h"
#include "services/missions/DailyMissionGrid.h"
#include "services/missions/MissionDialog.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/modes/main_city_fixture.h"
#include "tests/support/current_map.h"
#include "tests/support/flow_templates.h"
#include "tests/support/mission_templates.h"
#include "tests/support/tree_paths.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/bindings/generated/Mission.h"
#include "ui/lists/UIList.h"

namespace modes_testing {
namespace {

using Cells = testing_support::Cells;

// Builds one t_dailymission_info row. Count and score are passed as text, so a test can hand in
// one that is no number, such as "x". A condition names the unlock the task waits for; left empty,
// the task waits for none.
Cells Task(const char* id, const char* type, const char* count, const char* score, const char* condition = "") {
    return {{"id", id}, {"type", type}, {"count", count}, {"desc", std::string("task ") + id},
            {"condition", condition}, {"reward", ""}, {"score", score}};
}
// Builds one t_dailymission_rewards row. Reach is the daily progress that opens the box, and size
// is three numbers parted by semicolons; both are text so that a row can be made unreadable on
// purpose.
Cells BoxRow(const char* id, const char* reach, const char* size = "1;1;1") {
    return {{"id", id},        {"reach", reach},       {"monster", "m.prefab"},          {"monster_size", size},
            {"monster_anim", "die"}, {"close", "CommonAtlas/box_c"}, {"open", "CommonAtlas/box_o"}, {"reward", ""}};
}
// A task's state in the server's form. It serves inside replies and also as direct input to
// DailyMissionInfo::Parse. Type is 1 for each task here, whatever type its table row has.
eng::Json State(const char* id, int progress, bool received = false) {
    return {{"id", id}, {"type", 1}, {"progress", progress}, {"received", received}};
}

// Each test starts from the same tables and standing info reply. A test that needs another reply
// sets it between SetUp and Open, because the dialog asks for its info only when it is shown.
class MissionDialogTest : public MainCityFixture {
protected:
    // The base SetUp has to run first: the store, device root and peer used below come from it.
    // The files and tables are in place before the dialog is taken.
    void SetUp() override {
        MainCityFixture::SetUp();
        for (const auto& [path, text] : testing_support::mission_templates::Files()) tpl::WriteFile(store / path, text);
        testing_support::WriteMaskTemplate(store);
        tpl::WriteFile(store / "BuildOut/Shaders/ImageEffects/FastBlur.shader", R"({"name":"Hidden/FastBlur"})");
        // Five tasks and four boxes go in, and three of each are meant to come out: task 8 has no
        // numeric count, task 9 waits for unlock 7, and box bx has no numeric reach. Tasks 1, 12
        // and 3 and boxes b0, b1 and b2 remain.
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {unlock_rows::Table({unlock_rows::Row("7", "FunctionButton", "Mission")}),
             testing_support::ConfigTable::FromCells(
                 "t_dailymission_info",
                 {Task("1", "1", "5", "15"), Task("12", "3", "1", "5"), Task("3", "2", "2", "5"), Task("8", "4", "x", "5"),
                  Task("9", "4", "1", "5", "7")}),
             testing_support::ConfigTable::FromCells(
                 "t_dailymission_rewards",
                 {BoxRow("b0", "20"), BoxRow("b1", "60", "2;2"), BoxRow("b2", "100"), BoxRow("bx", "many")}),
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {}},
             testing_support::ConfigTable{"t_adv_map_info", {"id", "GroupId", "mapPath", "mapName"}, {{"195", "195", "195", "新手村"}}},
             testing_support::ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"}, {}}});
        // Unlock 7 closed: task 9 is never listed this login.
        FunctionUnlockManager::Instance().Clear();
        FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(
            eng::Json::array({{{"static_id", "7"}, {"unlocked", false}}}));
        HotBehaviour::SetLanguageLookup(nullptr);
        UtilResManager::InitResManager();
        // The flying icons: the fly dialog's skeleton and an icon with its "icon" child.
        std::filesystem::copy_file(std::filesystem::path(ZR_BINDING_SKELETONS) / "BuildOut/ScenePrefabs/Common/FlyEffectDialog.prefab",
                                   store / "BuildOut/ScenePrefabs/Common/FlyEffectDialog.prefab",
                                   std::filesystem::copy_options::overwrite_existing);
        tpl::WriteFile(store / "BuildOut/ScenePrefabs/Award/ResItem.prefab",
                       tpl::TemplateText(tpl::Node("ResItem", {tpl::Rect(60, 60)}, {tpl::Image("icon")})));
        testing_support::WriteAwardTemplates(store);
        FlowManager::set_idle(true);
        dialog = Dialogs::MissionDialog();
        ASSERT_TRUE(dialog);
        // The standing reply to every info request until a test sets another. Task 1 stands at 3
        // of 5, task 12 at 1 of 1, and task 3 at 7 of 2. Progress 15 is below the first box's 20,
        // and the empty "rewards" means no box is claimed.
        peer.reply(MissionDialog::kInfoCmd,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"dailyInfo", {{"progress", 15}, {"rewards", ""}}},
                                  {"missions", {State("1", 3), State("12", 1), State("3", 7)}}}));
    }
    // Opens the dialog with the footer's mission button and waits for the rows.
    void Open() {
        auto footer = Dialogs::MainCityFooterDialog();
        footer->Show(false, {}, FooterToolType::ADVENTURE_MAP, true);
        ASSERT_TRUE(footer->wrapper);
        footer->wrapper->missionBtn.lock()->onClick().invoke();
        // Three is the number of tasks that survive the table checks. The rows come from the table
        // and not from the states, so this also holds when the server sends no missions. The grid
        // is tested for null before it is counted.
        const bool open = pump_until([&] { return dialog->shown() && dialog->grid() && dialog->grid()->Count() == 3; });
        // The warnings are printed before the assertion, which leaves the function when it fails.
        if (!open)
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        ASSERT_TRUE(open);
        // The rows can be there while a loading mask is still up, so the test goes on only when
        // the masks are gone too.
        ASSERT_TRUE(pump_until([] { return OpenMasks().empty(); }));
    }
    // Ids in the order of the dialog's own data, which is the order after its sort and the one
    // that Complete's index refers to.
    std::vector<std::string> Order() const {
        std::vector<std::string> ids;
        for (const DailyMissionData& d : dialog->dailyMissionDatas) ids.push_back(d.id);
        return ids;
    }
    // Binds a new wrapper to the row's object on each call; gives null when the grid has no item
    // at that index.
    std::shared_ptr<UIWrapper::UIWrapper_DailyMissionItem> Row(int i) const {
        UIBase* item = dialog->grid()->GetItemByIndex(i);
        return item ? UIWrapper::UIWrapper_DailyMissionItem::BindValue(*item->gameObject) : nullptr;
    }
    // Gives null when there is no item or it is of another type. The pointer is borrowed from the
    // list, so fetch it again after anything that may refill the boxes.
    UIWrapper::UIWrapper_DailyMissionRewardItem* Box(int i) const {
        return dynamic_cast<UIWrapper::UIWrapper_DailyMissionRewardItem*>(dialog->wrapper->boxes.lock()->GetItemByIndex(i));
    }
    // Advances the engine in frames of 0.05 s instead of sleeping. The loop ends only once the
    // summed time has reached the asked seconds, so animations get at least that long.
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) step(1, 0.05f);
    }
    std::shared_ptr<MissionDialog> dialog;
};

TEST_F(MissionDialogTest, TheFooterOpensTheDailyPageSortedWithRowsBoxesAndNoMaskLeft) {
    Open();
    // A failed assertion inside Open returns from Open only. Without this check the test would go
    // on with a dialog that may have no wrapper or grid.
    if (HasFatalFailure()) return;
    EXPECT_EQ(peer.requests_for(MissionDialog::kInfoCmd).size(), 1u);
    const auto w = dialog->wrapper;
    EXPECT_EQ(w->toggles.lock()->Count(), 2) << "no branch missions: no branch tab";
    EXPECT_TRUE(w->GO_Daily->active_self());
    // Table rows 8 (count "x"), 9 (locked at the first show) and box "bx" are left out.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "t_dailymission_info row 8 left out"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "t_dailymission_rewards row bx left out"));
    ASSERT_EQ(dialog->dailyMissionRewardDatas.size(), 3u);
    // Box b1 has the size "2;2". The row is kept, with 1 on each axis in place of the unreadable
    // size, whereas an unreadable reach drops the whole row.
    EXPECT_EQ(dialog->dailyMissionRewardDatas[1].monster_size, (eng::Vec3{1, 1, 1})) << "\"2;2\" is not three numbers";
    // 100 is the reach of b2. It is the full length of the progress bar, so progress 15 gives the
    // slider 0.15 further down.
    EXPECT_EQ(dialog->max, 100);
    // Finished and unreceived 3 and 12 first, by id as numbers, then 1.
    EXPECT_EQ(Order(), (std::vector<std::string>{"3", "12", "1"}));
    auto first = Row(0);
    EXPECT_EQ(first->Text_progress->text, "2/2") << "progress 7 of 2 is shown clamped";
    EXPECT_FLOAT_EQ(first->Slider_progress->value(), 1.f);
    // A finished, unreceived task offers the claim button and an unfinished one the go-to button,
    // never both: task 3 here, task 1 in the last row.
    EXPECT_TRUE(first->Btn_receive->owner().active_self());
    EXPECT_FALSE(first->Btn_goto->owner().active_self());
    auto last = Row(2);
    EXPECT_EQ(last->Text_progress->text, "3/5");
    EXPECT_TRUE(last->Btn_goto->owner().active_self());
    EXPECT_FALSE(last->Btn_receive->owner().active_self());
    EXPECT_EQ(w->Text_total->text, "15");
    EXPECT_FLOAT_EQ(w->Slider_progress->value(), 0.15f);
    ASSERT_EQ(w->boxes.lock()->Count(), 3);
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(*Box(0)->gameObject)->anchored_position().x, 164.f) << "20 × 820 / 100";
    EXPECT_TRUE(Box(0)->GO_monster->active_self()) << "15 is below 20: locked";
    EXPECT_FALSE(Box(0)->Image_close->owner().active_self());

    // The rows stand 20 apart, each below the last, and the grid is as tall as they are.
    Wait(0.5f);
    // Running sum of the row heights with 20 added for each row. The final 360 leaves 360 - 3 × 20
    // = 300 for the three heights together.
    float s = 0;
    for (int i = 0; i < 3; ++i) {
        eng::LayoutRect& r = *eng::LayoutRect::of(*dialog->grid()->GetItemByIndex(i)->gameObject);
        s += r.rect().height + 20;
        // Subtracting rect().x takes the pivot out of the check: the left edge must lie half a
        // width left of the anchor. With a centred pivot rect().x is minus half the width, and the
        // expected x is 0.
        EXPECT_NEAR(r.anchored_position().x, -r.rect().width * 0.5f - r.rect().x, 1e-3) << i;
        // The bottom edge of the row must lie at -s. As s already holds this row's 20, the gap is
        // above the row, the first one included, and the last row ends at the grid's lower edge.
        EXPECT_NEAR(r.anchored_position().y, -s - r.rect().y, 1e-3) << i;
    }
    EXPECT_NEAR(s, 360, 1e-3);
    EXPECT_NEAR(dialog->grid()->height(), s, 1e-3);

    // Page 1 is asked for directly. It hides the daily page even though it has nothing of its own
    // to show.
    dialog->ShowPage(1);
    EXPECT_FALSE(w->GO_missionDetails->active_self()) << "no main mission: no details";
    EXPECT_FALSE(w->GO_Daily->active_self());
    // Closing also empties the grid and drops dailyInfo, so the next opening has to fill them from
    // a new reply.
    w->Btn_close->press();
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(dialog->grid()->Count(), 0);
    EXPECT_FALSE(dialog->dailyInfo);
    EXPECT_TRUE(OpenMasks().empty());
}

// One test makes all the claims, so the request counts below add up from 1 to 5. The dialog's
// getting flag is up while a claim is out and must come down after every kind of answer.
TEST_F(MissionDialogTest, AClaimSendsTheTaskOpensTheReachedBoxAndAnErrorOrMalformedReplyLetsTheNextThrough) {
    Open();
    if (HasFatalFailure()) return;
    // The reply marks task 1 received and raises the progress to 30, which passes box b0 at 20 but
    // not b1 at 60.
    peer.reply_once(MissionDialog::kCompleteCmd,
                    Rule(Rule::Kind::Now, "",
                         eng::Json{{"mission", State("1", 5, true)}, {"dailyInfo", {{"progress", 30}, {"rewards", ""}}}}));
    // Task "1" is the last row; bring it to claimable on the client side as the server would.
    const int index = 2;
    ASSERT_EQ(dialog->dailyMissionDatas[index].id, "1");
    // Task 1 stands at 3 of 5 in the dialog, yet the request goes out: Complete leaves it to the
    // server whether the task may be claimed.
    dialog->Complete(index);
    dialog->Complete(index);  // blocked while the first is out
    // Both conditions are needed. The first shows that the request went out, the second that its
    // reply was handled.
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(MissionDialog::kCompleteCmd).empty() && !dialog->getting; }));
    const std::vector<eng::Json> sent = peer.requests_for(MissionDialog::kCompleteCmd);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"id", "1"}}));
    // reachIndex is the index of the last box reached: 30 reaches only the first, so 0.
    EXPECT_EQ(dialog->dailyInfo->reachIndex, 0);
    EXPECT_EQ(Order().back(), "1") << "the completed task goes last";
    // The arrow flies 1.5 s + 1 s, then box 0 drops its guard and shows closed.
    Wait(2.7f);
    ASSERT_TRUE(Box(0));
    // The 2.7 s above cover the arrow's 2.5 s; these 0.9 s more let the guard finish leaving
    // before it is checked.
    Wait(0.9f);
    EXPECT_FALSE(Box(0)->GO_monster->active_self());
    EXPECT_EQ(Box(0)->Image_close->owner().active_self(), !Box(0)->Image_open->enabled())
        << "the closed box shows when the open picture is off";

    // The rule's second argument is the error text; a text that is not empty makes the reply a
    // refusal. Index 0 is now task 3, since the received task 1 went to the end.
    peer.reply_once(MissionDialog::kCompleteCmd, Rule(Rule::Kind::Now, "任务未完成"));
    dialog->Complete(0);
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(MissionDialog::kCompleteCmd).size() == 2 && !dialog->getting; }));
    // This reply carries no error, but its data is an array where the dialog expects a map with
    // "mission" and "dailyInfo".
    peer.reply_once(MissionDialog::kCompleteCmd, Rule(Rule::Kind::Now, "", eng::Json::array({1})));
    dialog->Complete(0);
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(MissionDialog::kCompleteCmd).size() == 3 && !dialog->getting; }));
    dialog->Complete(0);
    EXPECT_TRUE(pump_until([&] { return peer.requests_for(MissionDialog::kCompleteCmd).size() == 4; }))
        << "neither the error nor the reply that is no map left the claim blocked";
    // The fourth claim has to be over before the next one, or the raised flag would swallow the
    // fifth request.
    ASSERT_TRUE(pump_until([&] { return OpenMasks().empty() && !dialog->getting; }));

    // A reply that comes after the dialog was hidden changes nothing of it.
    peer.reply_once(MissionDialog::kCompleteCmd,
                    Rule(Rule::Kind::Later, "", eng::Json{{"mission", State("3", 2, true)}, {"dailyInfo", {{"progress", 99}}}}));
    // The rule of kind Later holds the reply back until release_later. The request must have
    // reached the peer before Hide, so that the reply really arrives at a hidden dialog.
    dialog->Complete(0);
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(MissionDialog::kCompleteCmd).size() == 5; }));
    dialog->Hide();
    peer.release_later(1);
    // The flag comes down even though the dialog is hidden; otherwise the next opening could not
    // claim anything.
    ASSERT_TRUE(pump_until([&] { return !dialog->getting; }));
    // Neither the progress 99 nor the state of task 3 from the late reply has been stored.
    EXPECT_FALSE(dialog->dailyInfo);
    EXPECT_TRUE(dialog->dailyMissionInfos.Keys().empty());
    EXPECT_TRUE(pump_until([] { return OpenMasks().empty(); }));
}

TEST_F(MissionDialogTest, ALockedBoxPreviewsAReachedOneIsClaimedAndTheShowEndsOnAnError) {
    // Replaces the standing reply before the dialog opens. Progress 60 equals the reach of b1, and
    // b0 is already claimed. The empty mission list still leaves three rows for Open to wait for.
    peer.reply(MissionDialog::kInfoCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"dailyInfo", {{"progress", 60}, {"rewards", "b0"}}}, {"missions", eng::Json::array()}}));
    Open();
    if (HasFatalFailure()) return;
    // Reaching the exact number is enough: 60 counts for b1, whose index is 1.
    EXPECT_EQ(dialog->dailyInfo->reachIndex, 1);
    EXPECT_TRUE(Box(0)->Image_open->owner().active_self()) << "claimed";
    EXPECT_TRUE(Box(1)->Image_close->owner().active_self()) << "reached, not claimed";
    EXPECT_TRUE(Box(2)->GO_monster->active_self()) << "locked";
    dialog->ClickBox(2);
    dialog->ClickBox(0);
    // Two frames give a wrongly sent request time to reach the peer before its absence is checked.
    step(2);
    EXPECT_TRUE(peer.requests_for(MissionDialog::kAwardCmd).empty()) << "locked and claimed boxes only preview";
    // "rewards" is the full comma-separated list of claimed boxes, the earlier b0 included, and
    // not just the new one.
    peer.reply(MissionDialog::kAwardCmd,
               Rule(Rule::Kind::Now, "", eng::Json{{"dailyInfo", {{"progress", 60}, {"rewards", "b0,b1"}}}, {"addres", eng::Json::object()}}));
    dialog->ClickBox(1);
    // dailyInfo is tested first because it can be empty.
    ASSERT_TRUE(pump_until([&] { return dialog->dailyInfo && dialog->dailyInfo->Claimed("b1"); }));
    EXPECT_EQ(peer.requests_for(MissionDialog::kAwardCmd)[0]["data"], (eng::Json{{"id", "b1"}}));
    EXPECT_FALSE(Box(1)->Image_close->owner().active_self());
    dialog->Hide();

    peer.reply(MissionDialog::kInfoCmd, Rule(Rule::Kind::Now, "busy"));
    // Open can't be used here: it waits for three rows, and a refused show brings none.
    auto footer = Dialogs::MainCityFooterDialog();
    footer->wrapper->missionBtn.lock()->onClick().invoke();
    // Waits for the second info request first. Before the show has begun there is no mask, and the
    // check below would pass without testing anything.
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(MissionDialog::kInfoCmd).size() == 2; }));
    EXPECT_TRUE(pump_until([] { return OpenMasks().empty(); })) << "a failed show still ends its mask";
}

TEST_F(MissionDialogTest, TheSortAndTheGoToTableFollowTheirRules) {
    Open();
    if (HasFatalFailure()) return;
    // Compare is fed tasks made here with a count of 3, independent of the table rows; whether
    // they are finished is decided by the states set below.
    const auto task = [](const char* id) {
        DailyMissionData d;
        d.id = id;
        d.count = 3;
        return d;
    };
    const DailyMissionData a = task("12"), b = task("3"), c = task("5"), none = task("40");
    // Removes the states of the opening. Afterwards 12 has 3 of 3, 3 has 9 of 3, 5 is finished and
    // received, and 40 has no state.
    dialog->dailyMissionInfos.Clear();
    dialog->dailyMissionInfos.Set("12", DailyMissionInfo::Parse(State("12", 3)));
    dialog->dailyMissionInfos.Set("3", DailyMissionInfo::Parse(State("3", 9)));
    dialog->dailyMissionInfos.Set("5", DailyMissionInfo::Parse(State("5", 3, true)));
    // The ids must be compared as numbers: as text "12" would come before "3" and the sign would
    // turn.
    EXPECT_GT(dialog->Compare(a, b), 0) << "two finished: 3 before 12";
    EXPECT_LT(dialog->Compare(a, c), 0) << "received after unreceived";
    EXPECT_LT(dialog->Compare(c, none), 0) << "no state last";
    EXPECT_EQ(dialog->Compare(none, none), 0);

    for (int type : {2, 18}) {
        // GotoView hides the dialog, so each type needs it shown again; the masks must be gone
        // before the next step.
        dialog->Show();
        ASSERT_TRUE(pump_until([&] { return dialog->shown() && OpenMasks().empty(); }));
        // The command is copied before the call, with an empty text for no model at all, so both
        // sides can be compared afterwards.
        const std::string before = UIRoot::model() ? UIRoot::model()->cmd : "";
        dialog->GotoView(type);
        EXPECT_FALSE(dialog->shown()) << type;
        EXPECT_EQ(UIRoot::model() ? UIRoot::model()->cmd : "", before) << type << " goes nowhere";
    }
    RedDotManager::activity().flag(false);
    // Cleared so that an earlier entry with the same path can't satisfy the search below.
    log->clear();
    dialog->GotoView(13);
    // The info dialog is asked for: its template is not in this store.
    bool asked = false;
    for (const auto& e : log->entries()) asked |= e.text.find(ActivityInfoDialogCtrl::kPath) != std::string::npos;
    EXPECT_TRUE(asked);
    EXPECT_TRUE(peer.requests_for(ActivityNode::kCloseCmd).empty()) << "the badge is not lit";
    // Same go-to with the badge lit: only now is the close command sent, and once.
    RedDotManager::activity().flag(true);
    dialog->GotoView(13);
    EXPECT_TRUE(pump_until([&] { return peer.requests_for(ActivityNode::kCloseCmd).size() == 1; }));

    // The details' go-to on the map shown already only says so.
    testing_support::HoldCurrentMap(store, "195");
    // The last value is the mission's map, equal to the map held as current above.
    dialog->current = Mission{"main", "", "", "", "", "195"};
    dialog->GotoDetails();
    bool told = false;
    // The t_language_map of this fixture has no rows, so the alert shows the bare key 942. All
    // open alerts are searched, as others may be up too.
    for (AlertBoxMini* t : AlertBoxMini::Instances()) told |= t->labelText && t->labelText->text == "942";
    EXPECT_TRUE(told);

    EXPECT_EQ(MissionLastWord("第一章　寻找  村长"), "村长") << "runs of ASCII and U+3000 spaces";
    // With no space at all the whole text is the last word.
    EXPECT_EQ(MissionLastWord("村长"), "村长");
    EXPECT_EQ(MissionLastWord("a b "), "") << "a trailing space leaves an empty last word";
}

}  // namespace
}  // namespace modes_testing
