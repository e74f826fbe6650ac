// The bounty board against the real game server: the fill of the nine
// places, the level texts and the reset countdown on server time, the
// refresh rules and the merge, the item states, the collect with its award
// and level-up dialogs, and a hide that leaves nothing running.
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "services/bounty/BountyListMissionDetailDialog.h"
#include "player/AwardReceiveDialog.h"
#include "ui/alerts/ClickTips.h"
#include "tests/services/bounty/bounty_fixture.h"
#include "tests/support/alert_box.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/widgets/StyledButtons.h"

namespace bounty_testing {
namespace {

using S = BountyListMissionState;

// Builds the answer to the get command, the level record beside the mission list, so that a test
// states just the parts it varies.
eng::Json Reply(eng::Json level, eng::Json missions) {
    return {{"playerBountyListData", std::move(level)}, {"playerBountyListMissionList", std::move(missions)}};
}
// Reads the object's own active flag, not its parents'. A scene object is asked directly and a
// component through its owner; if constexpr keeps the unused branch from being compiled for the
// wrong type.
template <class C>
bool Shown(const eng::Ref<C>& c) {
    if constexpr (std::is_same_v<C, eng::SceneObject>) return c->active_self();
    else return c->owner().active_self();
}
// A button that is not a ZrCommonButton counts as disabled, so a template with the wrong button
// type fails the tests expecting true.
bool RefreshEnabled(const BountyListView& b) {
    auto* styled = dynamic_cast<ZrCommonButton*>(b.wrapper->Btn_RefreshBtn.get());
    return styled && styled->IsEnable();
}
// A resource change with no entries: enough for the reply to have the expected shape while no
// amount is granted or taken.
eng::Json Empty() { return {{"common", {{"dynamic_data", eng::Json::object()}, {"static_data", eng::Json::object()}}}}; }

TEST_F(BountyTest, TheBoardFillsItsPlacesAndLevelAndCountsTheResetDownOnServerTime) {
    // Level 2 with 3 collects done today and the reset 5 seconds away, which lets the test reach
    // the reset by advancing the clock.
    const eng::Json level = Level(2, 3, {{"2", 3}, {"3", 1}, {"4", 2}}, kNow + 5);
    // The places run from 0 to 8. Missions a and b take the first and the last; c asks for 9 and
    // must be logged and left out without disturbing the others.
    auto b = Open(Reply(level, {Mission("a", "m1", 0, 0), Mission("b", "m1", 8, 1, kNow + 90 * 60),
                                Mission("c", "m1", 9, 0)}));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SentOf(BountyListView::kGetCmd).size(), 1u);
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "bounty mission c has no place 9"));
    // Each item hangs under its own place. Places count from 0 but their objects are named from 1,
    // so place 0 is MissionPoint1.
    EXPECT_EQ(&Item(*b, "a")->transform->parent()->owner(), &b->Place(0)->owner());
    EXPECT_EQ(b->Place(0)->owner().name(), "MissionPoint1");
    EXPECT_EQ(&Item(*b, "b")->transform->parent()->owner(), &b->Place(8)->owner());
    const auto& w = *b->wrapper;
    EXPECT_EQ(w.Text_NoMissionTips->text, "T281");
    // The text key T284 is followed directly by 3/5: 3 collects done of the 5 this level allows.
    EXPECT_EQ(w.Text_MissionNum->text, "T2843/5");
    EXPECT_EQ(w.Text_LvSlider->text, "6/8");
    // The filler shows the same ratio as the text beside it, 6 / 8 = 0.75.
    EXPECT_FLOAT_EQ(w.Image_LvFiller->fill_amount(), 0.75f);
    EXPECT_EQ(w.Text_ResetTime->text, "00:00:05T285");
    EXPECT_FALSE(Shown(w.GO_NoMissionTipsContent));
    EXPECT_TRUE(RefreshEnabled(*b));
    // The rule and the level badge open their dialogs with this level.
    w.Btn_RuleBtn->on_click.invoke();
    auto rules = LiveDialogs<CommonRuleDialog>();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0]->RulePanleTitleText->text, "T283");
    EXPECT_EQ(rules[0]->RuleContentText->text, "rule 2");
    w.Image_BountyListLvImg->owner().get<eng::Button>()->on_click.invoke();
    auto details = LiveDialogs<BountyListLevelDetailDialogCtrl>();
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0]->CurLvTitleText->text, "Hunter");

    // Each second on server time, day after day: at zero the daily reset.
    eng::Json nextDay = Level(2, 4, {{"2", 3}}, kNow + 5 + 86'400);
    // Has to be registered before the clock reaches zero, because the reset sends its request
    // without any press.
    peer.reply(BountyListView::kRefreshCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"newMissionList", {Mission("a", "m1", 0, 0), Mission("b", "m1", 8, 1, kNow + 90 * 60)}},
                     {"newBountyListData", nextDay}}));
    advance(1.0);
    EXPECT_EQ(w.Text_ResetTime->text, "00:00:04T285");
    // With the second already passed this makes 5, exactly the end time of the level record.
    advance(4.0);
    // Waiting for the request alone would be too early: no pending call means the reply has come
    // back as well.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(BountyListView::kRefreshCmd).size() == 1 && rpc->PendingCount() == 0; }));
    // The flag sets the daily reset apart from a refresh the player pays for, which sends false.
    EXPECT_EQ(peer.requests_for(BountyListView::kRefreshCmd)[0]["data"], (eng::Json{{"isResetTime", true}}));
    ASSERT_NE(b->resetCountDown(), nullptr) << "the next day's countdown";
    // The new end lies 86,400 seconds after the old one, and the bound of 86,000 leaves room for
    // the frames spent waiting.
    EXPECT_GT(b->resetCountDown()->RemainTime(), 86'000);
    EXPECT_EQ(b->CurLvBountyListData()->TodayCompleteMissionNum(), 4);
    EXPECT_EQ(w.Text_MissionNum->text, "T2843/5") << "the reset path redraws no level text";
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"a", "b"}));
}

TEST_F(BountyTest, TheItemShowsItsStateAndTurnsCompletedWhenItsCountdownEnds) {
    // One mission per state: 0 open, 1 running with 3 seconds left, 2 completed with its end
    // already past.
    auto b = Open(Reply(Level(2, 0), {Mission("open", "m1", 0, 0, kNow, eng::Json::array(), false),
                                      Mission("run", "m1", 1, 1, kNow + 3),
                                      Mission("done", "m2", 2, 2, kNow - 1)}));
    ASSERT_NE(b, nullptr);
    // The expected look of one item; time is compared only where the label is shown, so a hidden
    // label may hold any text.
    struct Row {
        const char* id;
        bool dot, timeShown, fillBg, begin, mark, fringe, floats;
        std::string time;
    };
    const std::vector<Row> rows{
        {"open", true, true, false, false, false, false, false, "2T277"},
        {"run", false, true, true, true, false, true, false, "00:00:03"},
        {"done", true, false, false, false, true, true, true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        auto item = Item(*b, r.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Shown(item->RedPointImg), r.dot);
        EXPECT_EQ(Shown(item->TotalTimeText), r.timeShown);
        if (r.timeShown) {
            EXPECT_EQ(item->TotalTimeText->text, r.time);
        }
        EXPECT_EQ(Shown(item->RemainTimeFillBgImg), r.fillBg);
        EXPECT_EQ(item->MissionBeginEffectGo->active_self(), r.begin);
        EXPECT_EQ(Shown(item->MissionCompletedMarkImg), r.mark);
        EXPECT_EQ(item->FringeAnimator->enabled(), r.fringe);
        EXPECT_EQ(item->floatAnim() != nullptr, r.floats);
        EXPECT_EQ(item->AwardNumText->text, "100");
        EXPECT_EQ(item->AwardItemContainer->transform().child_count(), 1);
    }
    auto run = Item(*b, "run");
    // The filler is the remaining share of the mission's whole duration: 3 of 9000 seconds.
    EXPECT_FLOAT_EQ(run->RemainTimeFillImg->fill_amount(), 3.f / 9000);
    // Taken before the countdown ends, to prove below that the change of state comes from the
    // clock and not from a request.
    const size_t sent = Sent().size();
    // The float loop: up 10 in 2 s, back in 2 s, again.
    auto done = Item(*b, "done");
    advance(1.0);
    EXPECT_EQ(run->TotalTimeText->text, "00:00:02");
    advance(1.0);
    EXPECT_NEAR(done->transform->local_position().y, 10, 0.01);
    // This makes 4 seconds in all: the float loop is back at its start, and the mission with 3
    // seconds left has ended on the way.
    advance(2.0);
    EXPECT_NEAR(done->transform->local_position().y, 0, 0.01);

    // The running one has ended on server time: the completed look, no request.
    EXPECT_EQ(run->CurMissionData()->MissionState(), S::Completed);
    EXPECT_TRUE(Shown(run->MissionCompletedMarkImg));
    EXPECT_TRUE(Shown(run->RedPointImg));
    EXPECT_FALSE(Shown(run->TotalTimeText));
    EXPECT_NE(run->floatAnim(), nullptr);
    // The countdown is released once it has ended, so nothing goes on ticking on a completed item.
    EXPECT_EQ(run->timer(), nullptr);
    EXPECT_EQ(Sent().size(), sent);
}

TEST_F(BountyTest, ATapOnAnOpenMissionGrowsTheItemAndOpensTheDispatchDialog) {
    auto b = Open(Reply(Level(2, 0), {Mission("open", "m1", 4, 0)}));
    ASSERT_NE(b, nullptr);
    auto item = Item(*b, "open");
    item->ClickAreaBtn->on_click.invoke();
    auto dialogs = LiveDialogs<BountyListMissionDetailDialogCtrl>();
    ASSERT_EQ(dialogs.size(), 1u);
    // The pointers are compared, not the contents: a change made to the record is seen by both
    // item and dialog.
    EXPECT_EQ(dialogs[0]->MissionData(), item->CurMissionData()) << "the dialog shares the item's record";
    // Read in the middle of the growth, so the scale is checked against a lower bound and not
    // against its final value.
    advance(0.4);
    EXPECT_GT(item->transform->local_scale().x, 1.5f);
    // Closed before the growth ends: back to 1 at once.
    dialogs[0]->HideDialog();
    advance(0.3);
    // Compared exactly: closing must stop the growth and reset the scale, or the tween would have
    // carried it further during the last 0.3 s.
    EXPECT_EQ(item->transform->local_scale().x, 1);
    EXPECT_EQ(SentOf(BountyListView::kCompleteCmd).size(), 0u);
}

TEST_F(BountyTest, TheRefreshButtonRefusesAFullDayAndAFullBoardAndAsksThePriceOtherwise) {
    struct Case {
        const char* name;
        int today;
        std::vector<eng::Json> missions;
        const char* toast;  // null: the price is asked
        bool enabled;
    };
    // Level 2 allows 5 collects a day. Case one has used all 5; case two has 3 done plus one
    // running and one completed, again 5; case three reaches 4, so one collect is left and a
    // refresh makes sense.
    const std::vector<Case> cases{
        {"every collect of today done", 5, {Mission("a", "m1", 0, 0)}, "T287", false},
        {"the collects left are taken", 3, {Mission("a", "m1", 0, 1), Mission("b", "m1", 1, 2, kNow - 1), Mission("c", "m1", 2, 0)}, "T288", false},
        {"a refresh is possible", 3, {Mission("a", "m1", 0, 1), Mission("c", "m1", 2, 0)}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Open(Reply(Level(2, c.today), c.missions));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(RefreshEnabled(*b), c.enabled);
        log->clear();
        // Invoking the event reaches the handler even when the button is grey, so this checks that
        // the handler itself refuses and gives the reason.
        b->wrapper->Btn_RefreshBtn->on_click.invoke();
        step();
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
            EXPECT_EQ(alert_testing::ShownAlert(), nullptr);
        } else {
            // Both prices are offered in one question, the first currency or the refresh token.
            EXPECT_EQ(alert_testing::AlertText(), "T289[50T135元宝,2T135刷新令]");
        }
        // Holds for the third case too: the question alone sends nothing, and the request waits
        // for the player's Ok.
        EXPECT_EQ(SentOf(BountyListView::kRefreshCmd).size(), 0u);
    }
}

TEST_F(BountyTest, APaidRefreshMergesTheNewListAndALackOfResourcesChangesNothing) {
    auto b = Open(Reply(Level(2, 1), {Mission("a", "m1", 0, 0), Mission("b", "m1", 8, 0), Mission("c", "m2", 5, 0)}));
    ASSERT_NE(b, nullptr);
    // Refused first.
    peer.reply_once(BountyListView::kRefreshCmd, Rule(Rule::Kind::Now, "", eng::Json{{"resLack", 1}}));
    b->wrapper->Btn_RefreshBtn->on_click.invoke();
    step();
    // A fatal failure inside the helper would leave just the helper; the wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(alert_testing::ClickOk());
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(BountyListView::kRefreshCmd).size() == 1 && rpc->PendingCount() == 0; }));
    EXPECT_EQ(peer.requests_for(BountyListView::kRefreshCmd)[0]["data"], (eng::Json{{"isResetTime", false}}));
    EXPECT_EQ(Toasts("T163"), 1);
    // A lack of resources ends in a toast, with the missions and their order as before.
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"a", "b", "c"}));

    // Then granted: a kept, d replaces b at place 8, e takes free place 3, c goes.
    auto old = Item(*b, "b");
    peer.reply_once(BountyListView::kRefreshCmd,
                    Rule(Rule::Kind::Now, "",
                         eng::Json{{"subRes", {{"subResource", Empty()}}},
                          {"newMissionList", {Mission("a", "m1", 0, 0), Mission("d", "m2", 8, 0), Mission("e", "m1", 3, 0)}}}));
    b->wrapper->Btn_RefreshBtn->on_click.invoke();
    step();
    ASSERT_NO_FATAL_FAILURE(alert_testing::ClickOk());
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(BountyListView::kRefreshCmd).size() == 2 && rpc->PendingCount() == 0; }));
    // The dictionary takes the new list at once, although the objects on screen still have to play
    // the exchange.
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"a", "d", "e"}));
    auto d = Item(*b, "d");
    EXPECT_EQ(d->transform->sibling_index(), 0) << "drawn beneath the old one";
    // The new item exists but stays hidden until the old one has finished its exit at the same
    // place.
    EXPECT_FALSE(d->gameObject->active_self());
    ASSERT_EQ(old->FanEffectGo->transform().child_count(), 1);
    EXPECT_EQ(old->FanEffectGo->transform().child(0).owner().name(), "ef_ui_renwusx_3");
    EXPECT_FLOAT_EQ(old->FanEffectGo->transform().child(0).local_scale().x, 1.1f);
    // The old item's background goes at once, leaving the fan effect to show the exit.
    EXPECT_FALSE(Shown(old->MissionItemBgImg));
    // An item on a free place has nothing to wait for and plays its entry straight away.
    EXPECT_EQ(Item(*b, "e")->animator->played_states(), (std::vector<std::string>{"ef_ui_zytc_Ani_001"}));
    EXPECT_EQ(Item(*b, "a")->animator->played_states(), std::vector<std::string>{}) << "a kept item plays nothing";
    // 0.9 s lies just before the end of the exchange at 0.8 + 0.2 = 1.0 s, and the further 0.2 s
    // takes it just past.
    advance(0.9);
    EXPECT_FALSE(d->gameObject->active_self());
    EXPECT_TRUE(old->gameObject) << "the old one still shows its exit";
    advance(0.2);
    EXPECT_TRUE(d->gameObject->active_self());
    EXPECT_FALSE(old->gameObject && !IsNone(old)) << "the old one is gone after 0.8 s + 0.2 s";
}

TEST_F(BountyTest, AnEmptyBoardShowsTheSleepingFigureAndGreysTheRefresh) {
    auto b = Open(Reply(Level(2, 0), eng::Json::array()));
    ASSERT_NE(b, nullptr);
    const auto& w = *b->wrapper;
    EXPECT_TRUE(Shown(w.GO_NoMissionTipsContent));
    EXPECT_TRUE(Shown(w.RawImage_MissionListEmptyTipsMask));
    // Grey even though none of today's 5 collects is used: with no mission on the board the button
    // is not offered.
    EXPECT_FALSE(RefreshEnabled(*b));
    ASSERT_NE(b->catLoop(), nullptr);
    // One second in, the first Z is fully visible while the second has not begun to appear.
    advance(1.0);
    EXPECT_NEAR(w.Image_Z1->color.a, 1, 0.01);
    EXPECT_NEAR(w.Image_Z2->color.a, 0, 0.01);
    advance(4.2);
    EXPECT_NEAR(w.Image_Z2->color.a, 0, 0.01) << "the loop started again";
}

TEST_F(BountyTest, ACollectSendsBothCommandsAndTheLevelUpDialogHoldsTheMergeUntilItCloses) {
    auto b = Open(Reply(Level(2, 3), {Mission("done", "m2", 1, 2, kNow - 1), Mission("run", "m1", 2, 1)}));
    ASSERT_NE(b, nullptr);
    // The reply raises the level from 2 to 3, keeps run and puts the new mission f on place 1,
    // which the collected one leaves free.
    peer.reply(BountyListView::kCompleteCmd,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"addRes", {{"addResource", Empty()}}},
                     {"newMissionList", {Mission("run", "m1", 2, 1), Mission("f", "m1", 1, 0)}},
                     {"newBountyListData", Level(3, 4)}}));
    // Marks where the collect's commands begin, so that the board's opening request is not among
    // those compared.
    const size_t before = peer.requests().size();
    Item(*b, "done")->ClickAreaBtn->on_click.invoke();
    step();
    ASSERT_TRUE(pump_until_frozen([&] { return !LiveDialogs<AwardReceiveDialog>().empty(); }));
    // The second command expects no answer: the award can show before it reaches the peer.
    ASSERT_TRUE(pump_until_frozen([&] { return !peer.requests_for(BountyListView::kAddBoundNumCmd).empty(); }));
    std::vector<std::string> commands;
    const auto all = peer.requests();
    for (size_t i = before; i < all.size(); ++i) commands.push_back(all[i]["rpcCmd"]);
    // The order matters as well as the pair: the collect goes out first, the count after it.
    EXPECT_EQ(commands, (std::vector<std::string>{BountyListView::kCompleteCmd, BountyListView::kAddBoundNumCmd}));
    EXPECT_EQ(peer.requests_for(BountyListView::kCompleteCmd)[0]["data"], (eng::Json{{"missionMgid", "done"}}));
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"run"})) << "the collected one goes at once";
    auto award = LiveDialogs<AwardReceiveDialog>().front();
    EXPECT_EQ(award->txtTitle->text, "T278");
    // The two dialogs come one after the other: the level-up waits for the award to be closed.
    EXPECT_TRUE(LiveDialogs<BountyListUpgradeDialogCtrl>().empty());

    award->OnClickClose();
    ASSERT_TRUE(pump_until_frozen([&] { return !LiveDialogs<BountyListUpgradeDialogCtrl>().empty(); }));
    // Level 3 allows 6 collects, so the text turns from 3/5 into 4/6 before the new mission is
    // placed.
    EXPECT_EQ(b->wrapper->Text_MissionNum->text, "T2844/6") << "the level texts at once";
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"run"})) << "the merge waits for the level-up dialog";
    auto up = LiveDialogs<BountyListUpgradeDialogCtrl>().front();
    EXPECT_EQ(up->CurLvTitleText->text, "Master");
    EXPECT_EQ(up->PreLvTitleText->text, "Hunter");
    // Closing this dialog is what lets the held merge run; f appears after that and not before.
    up->HideDialog();
    ASSERT_TRUE(pump_until_frozen([&] { return Ids(*b).size() == 2; }));
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"run", "f"}));
}

TEST_F(BountyTest, ACollectAtTheSameLevelMergesOnceTheAwardDialogClosesAndAnErrorChangesNothing) {
    auto b = Open(Reply(Level(2, 3), {Mission("done", "m2", 1, 2, kNow - 1), Mission("x", "m2", 3, 2, kNow - 1)}));
    ASSERT_NE(b, nullptr);
    // A reply with an error text: the collect is logged and dropped, and the completed mission
    // stays for another try.
    peer.reply_once(BountyListView::kCompleteCmd, Rule(Rule::Kind::Now, "not done yet", eng::Json::object()));
    Item(*b, "x")->ClickAreaBtn->on_click.invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return logged(eng::LogLevel::Error, "bounty collect x"); }));
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"done", "x"}));

    // Level 2 again and no newMissionList, so this covers both the path without a level-up and a
    // reply that brings no missions.
    peer.reply_once(BountyListView::kCompleteCmd,
                    Rule(Rule::Kind::Now, "", eng::Json{{"addRes", {{"addResource", Empty()}}}, {"newBountyListData", Level(2, 4)}}));
    Item(*b, "done")->ClickAreaBtn->on_click.invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return !LiveDialogs<AwardReceiveDialog>().empty(); }));
    LiveDialogs<AwardReceiveDialog>().front()->OnClickClose();
    // No list in the reply: the board keeps the others, and no level-up dialog.
    ASSERT_TRUE(pump_until_frozen([&] { return b->wrapper->Text_MissionNum->text == "T2844/5"; }));
    // An extra second gives a level-up dialog the chance to appear, so that its absence means
    // something.
    advance(1.0);
    EXPECT_TRUE(LiveDialogs<BountyListUpgradeDialogCtrl>().empty());
    EXPECT_EQ(Ids(*b), (std::vector<std::string>{"x"}));
}

TEST_F(BountyTest, LeavingTheBoardLeavesNoCountdownLoopOrWaitingBoxBehind) {
    auto b = Open(Reply(Level(2, 0), {Mission("run", "m1", 0, 1)}));
    ASSERT_NE(b, nullptr);
    // A second board shown over the first makes the first one hide, so both ways of leaving are
    // covered: replaced by its own kind here, by another view below.
    auto empty = Open(Reply(Level(2, 0), eng::Json::array()));
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->catLoop(), nullptr);
    EXPECT_EQ(b->resetCountDown(), nullptr) << "the first board hid when the second showed";
    EXPECT_TRUE(b->MissionItemCtrlDic().empty());
    // The test keeps the loop alive by its own reference, so it can still be asked whether it runs
    // after the view has let go of it.
    auto loop = empty->catLoop();
    UIRoot::Forward("Friend");
    // Waits for the end of the change, not just its start: nothing is loading any more and the
    // current view is no bounty board.
    ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading() && !std::dynamic_pointer_cast<BountyListView>(UIRoot::current()); }));
    EXPECT_EQ(empty->resetCountDown(), nullptr);
    EXPECT_FALSE(loop->active());
    EXPECT_EQ(OpenBoxes(), 0);
    EXPECT_TRUE(EveryBoxHiddenOnce());
    // The loading alert may never have been created in this test; no instance counts as nothing
    // open.
    const auto* loading = AlertLoading::Instance();
    EXPECT_TRUE(!loading || loading->OpenIds().empty());
}

}  // namespace
}  // namespace bounty_testing
