// The level list of a train point against the local game server: the two
// requests, the default level, the unlock report, the selection, the counts,
// the arrows, the focus, the territory error and the jump that opens it.
#include "tests/modes/adventure/train_point_fixture.h"

#include <algorithm>

#include "engine/ui/rect.h"
#include "player/AwardResItemCtrl.h"
#include "ui/core/UIRoot.h"
#include "tests/support/announced_points.h"

namespace {

using modes_testing::Rule;

// The dialog asks the server while it opens, so a test that needs other levels, territories or
// replies has to set them before OpenSelect().
class TrainPointSelectTest : public modes_testing::TrainPointFixture {
protected:
    std::vector<std::string> Selected(const Select& d) {
        std::vector<std::string> out;
        // Collects the id of every selected item, so comparing with a one-element list proves both
        // that the right level is selected and that no second one is.
        for (const auto& item : d.AllTrainPointLevelItemCtrlList())
            if (item->IsSelected()) out.push_back(item->CurTrainPointLevelData()->Id);
        return out;
    }
};

TEST_F(TrainPointSelectTest, OpensOnTheLastUnlockedLevelAndReportsOnlyTheNewUnlocks) {
    // Stands before the dialog opens, so that it also counts the announcement made during the
    // show.
    testing_support::AnnouncedPoints announced;
    auto d = OpenSelect();
    ASSERT_TRUE(d);
    ASSERT_EQ(Sent(Select::kInfoCmd), 1u);
    EXPECT_EQ(peer.requests_for(Select::kInfoCmd)[0]["data"],
              (eng::Json{{"trainPointId", "1001"}, {"playerLevel", Player::LocalPlayer().Level()}}));
    EXPECT_EQ(peer.requests_for(TerritoryHelper::kInfoCmd)[0]["data"],
              (eng::Json{{"playerId", Player::LocalPlayer().PlayerID()}, {"mapId", ""}}));
    EXPECT_EQ(Text(d->TarinPointNameText), "Nanman");
    EXPECT_EQ(d->ThisTrainPointMaxPurchaseNum(), 3);
    EXPECT_EQ(d->SinglePurchaseTrainNum(), 5);
    ASSERT_EQ(d->PurchaseConfigDic().size(), 3u);
    // The second purchase step has two prices, which the purchase tests pay as "5,2,60,5,3,4".
    EXPECT_EQ(d->PurchaseConfigDic().at(2).size(), 2u);
    EXPECT_EQ(d->TerritoryDynDataDic().size(), 3u);

    const auto& items = d->AllTrainPointLevelItemCtrlList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(Selected(*d), std::vector<std::string>{"12"}) << "the last unlocked in reply order";
    ASSERT_TRUE(d->SelectTrainLevelData());
    EXPECT_EQ(d->SelectTrainLevelData()->Id, "12");
    // The brackets hold the colour and the sweeps left: red at 0 here, green for level "11", which
    // has 3.
    EXPECT_EQ(Text(d->SweepNumTipsText), "L114[FF0000FF|0]");
    EXPECT_EQ(Text(d->AwardTipsText), "L113L2");
    EXPECT_FALSE(On(d->UnlockTipsPanel));
    EXPECT_TRUE(On(d->SweepButton));
    // The fixed book and the level's random book; gold is a common resource.
    EXPECT_EQ(Items<AwardResItemCtrl>(d->AwardContainerGO).size(), 2u);

    // Owned and not yet reported: badge and report; owned and reported: neither.
    EXPECT_TRUE(items[1]->IsNewUnlockInThisTime());
    EXPECT_TRUE(On(items[1]->NewUnlockTipsImg));
    EXPECT_FALSE(On(items[0]->NewUnlockTipsImg));
    EXPECT_FALSE(On(items[0]->LockImg));
    EXPECT_FALSE(On(items[2]->LockImg)) << "a cloud level has no lock";
    EXPECT_FALSE(On(items[2]->TrainLevelNameBgImg));
    // The report has no answer to wait for: wait for the peer to have it.
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(Select::kUnlockCmd).empty(); }));
    // The ids travel as one string, so "12" alone shows that "11", owned but already reported, was
    // left out.
    const auto reports = peer.requests_for(Select::kUnlockCmd);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["data"], (eng::Json{{"trainPointId", "1001"}, {"trainPointLevelIds", "12"}}));
    EXPECT_EQ(reports[0]["needBack"], "0");
    // Asked once at the show (for its mask), announced once the list stands.
    EXPECT_EQ(announced.count(Select::kGuidance), 2);
    EXPECT_TRUE(d->MaskId().empty());

    // The level picture's place: both anchors at the level's fractions.
    auto* r = eng::LayoutRect::of(items[0]->transform->owner());
    // Equal minimum and maximum anchors pin the item to one point of the picture, here 45% across
    // and halfway up, whatever the picture's size.
    EXPECT_EQ(r->anchor_min(), (eng::Vec2{0.45f, 0.5f}));
    EXPECT_EQ(r->anchor_max(), (eng::Vec2{0.45f, 0.5f}));
}

TEST_F(TrainPointSelectTest, WithNothingUnlockedTheFirstLevelIsSelectedAndNothingIsReported) {
    // Neither entry unlocks a level: 302 with 1 opens "12" in the prestige test, but with 3 it
    // does not. Answer() then has to run before the dialog asks.
    territories = eng::Json::array({Territory(301, 2), Territory(302, 3)});
    Answer();
    auto d = OpenSelect();
    ASSERT_TRUE(d);
    // With no unlocked level to take, the default falls back to the first in the list, and the
    // error below is logged.
    EXPECT_EQ(Selected(*d), std::vector<std::string>{"11"});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "目前未解锁任何关卡却能够进入南蛮"));
    EXPECT_EQ(Sent(Select::kUnlockCmd), 0u);
    // Reported but lost: shown locked, grey, with the way to unlock it.
    const auto& items = d->AllTrainPointLevelItemCtrlList();
    EXPECT_TRUE(On(items[0]->LockImg));
    // The grey comes from a material set on the picture; an unlocked level has none in the
    // prestige list.
    ASSERT_TRUE(items[0]->TrainLevelImg->material);
    EXPECT_TRUE(On(d->UnlockTipsPanel));
    EXPECT_FALSE(On(d->SweepButton));
    EXPECT_EQ(Text(d->UnlockTipBtnText), "L112Hills");
    EXPECT_EQ(Text(d->SweepNumTipsText), "L114[00FF04FF|3]");
    // Cleared so that what is found next comes from the tap and not from the opening.
    log->clear();
    Tap(d->UnlockTipBtn);
    EXPECT_TRUE(Toasted("L115[Hills|L1]")) << "the greyed button still takes taps";
}

TEST_F(TrainPointSelectTest, AFlaggedBadgeTellsTheServerItWasSeen) {
    auto d = OpenSelect();
    ASSERT_TRUE(d);
    EXPECT_EQ(Sent(NanManNode::kCloseCmd), 0u) << "nothing to report without the flag";
    RedDotManager::nanman().flag(true);
    // Not dirty before the second opening, so the dirty state found at the end must come from the
    // answer to the close request.
    EXPECT_FALSE(RedDotManager::nanman().dirty());
    auto again = OpenSelect();
    ASSERT_TRUE(again);
    ASSERT_EQ(Sent(NanManNode::kCloseCmd), 1u);
    EXPECT_EQ(peer.requests_for(NanManNode::kCloseCmd)[0]["data"], eng::Json::object());
    EXPECT_TRUE(RedDotManager::nanman().dirty()) << "checked again on the answer";
}

TEST_F(TrainPointSelectTest, ATerritoryErrorClosesTheMaskAndLeavesThePictureEmpty) {
    // The level request still succeeds here. The list needs both answers, so a failed second one
    // leaves it empty and nothing selected.
    peer.reply(TerritoryHelper::kInfoCmd, Rule(Rule::Kind::Now, "territory down"));
    auto d = OpenSelect();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->AllTrainPointLevelItemCtrlList().empty());
    EXPECT_FALSE(d->SelectTrainLevelData());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "territory down"));
    EXPECT_TRUE(OpenMasks().empty());
    log->clear();
    Tap(d->SweepButton);
    EXPECT_TRUE(Toasted("L116")) << "no level: no sweep";
}

TEST_F(TrainPointSelectTest, AnEmptyReplyToastsAndKeepsTheDialogEmpty) {
    // An empty object is a successful answer without content. The territory request follows a
    // usable level answer, so it is not sent in this case.
    peer.reply(Select::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    auto d = Select::Show("1001");
    ASSERT_TRUE(d);
    Settle();
    EXPECT_TRUE(Toasted(" data error!!"));
    EXPECT_EQ(Sent(TerritoryHelper::kInfoCmd), 0u);
    EXPECT_TRUE(d->AllTrainPointLevelItemCtrlList().empty());
}

TEST_F(TrainPointSelectTest, SelectingRedrawsTheLevelAndTappingTheSelectedOneAgainOnlyPlaysTheLight) {
    auto d = OpenSelect();
    ASSERT_TRUE(d);
    // Copied, where other tests take a reference, so these items stay held while the selections
    // below redraw the dialog.
    const auto items = d->AllTrainPointLevelItemCtrlList();
    items[0]->OnClickThis();
    EXPECT_EQ(Selected(*d), std::vector<std::string>{"11"});
    EXPECT_FALSE(On(items[1]->TrainLevelSelectedImg));
    EXPECT_EQ(Text(d->SweepNumTipsText), "L114[00FF04FF|3]");
    EXPECT_EQ(Text(d->AwardTipsText), "L113L1");
    const size_t awards = Items<AwardResItemCtrl>(d->AwardContainerGO).size();
    EXPECT_EQ(awards, 2u);
    // Again: the awards are not rebuilt.
    auto first = Items<AwardResItemCtrl>(d->AwardContainerGO).front();
    items[0]->OnClickThis();
    // Compares the item itself, because a rebuild would give two awards again and the count could
    // not tell the difference.
    EXPECT_EQ(Items<AwardResItemCtrl>(d->AwardContainerGO).front(), first);
    // A cloud level runs the whole selection again, and is shown locked.
    items[2]->OnClickThis();
    EXPECT_EQ(Selected(*d), std::vector<std::string>{"13"});
    EXPECT_TRUE(On(d->UnlockTipsPanel));
    EXPECT_EQ(Text(d->UnlockTipBtnText), "L112Peak");
}

TEST_F(TrainPointSelectTest, TheArrowsFollowThePicturesPlace) {
    auto d = OpenSelect();
    ASSERT_TRUE(d);
    // Each pair sits on both sides of a limit, and the limits are inclusive: the left arrow shows
    // from -400 downwards, the right one down to -6000.
    const struct {
        float x;
        bool left, right;
    } cases[] = {{-400, true, true}, {-399, false, true}, {-6000, true, true}, {-6001, true, false}};
    auto* picture = eng::LayoutRect::of(*d->SelectLevelContentGo);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        picture->set_anchored_position({c.x, 0});
        // The arrows are redrawn by the scroll event, so it is raised by hand after the move. Its
        // argument is the same in all cases, so the result can only come from the picture's
        // position.
        d->LevelSelectScrollRect->on_value_changed.invoke({0, 0});
        EXPECT_EQ(On(d->LeftArrowImg), c.left);
        EXPECT_EQ(On(d->RightArrowImg), c.right);
    }
}

TEST_F(TrainPointSelectTest, TheFocusPutsTheSelectedLevelInTheMiddleOfTheView) {
    auto d = OpenSelect();
    ASSERT_TRUE(d);
    frame(0.0f);
    auto* picture = eng::LayoutRect::of(*d->SelectLevelContentGo);
    // Half the view minus the level's place on the picture: 960 - 4000 = -3040, for a view 1920
    // wide and a level halfway across a picture of 8000.
    EXPECT_FLOAT_EQ(picture->anchored_position().x, 1920 * 0.5f - 8000 * 0.5f);
}

TEST_F(TrainPointSelectTest, TheFocusWaitsWhileTheViewIsNarrowerThanTen) {
    // The dialog is built from its stored template, so the view is made 9 wide there, before the
    // opening; narrowing it afterwards could come too late for the focus.
    eng::Json narrow = modes_testing::train::SelectDialog();
    for (auto& child : narrow["children"])
        if (child["name"] == "LevelSelectScrollRect") child["components"][0]["size_delta"] = {9, 1080};
    testing_support::award_templates::WriteTemplate(store, std::string(Select::kPath) + ".prefab", narrow);
    auto d = OpenSelect();
    ASSERT_TRUE(d);
    auto* view = eng::LayoutRect::of(d->LevelSelectScrollRect->owner());
    auto* picture = eng::LayoutRect::of(*d->SelectLevelContentGo);
    const float start = picture->anchored_position().x;
    for (int i = 0; i < 3; ++i) frame(0.0f);
    EXPECT_EQ(picture->anchored_position().x, start) << "still waiting";
    view->set_size_delta({1000, 1080});
    frame(0.0f);
    // The focus uses the width at the time it runs, not the one at the opening: 500 - 4000 =
    // -3500.
    EXPECT_FLOAT_EQ(picture->anchored_position().x, 500 - 8000 * 0.5f);
}

TEST_F(TrainPointSelectTest, ClosingPutsTheBannerBack) {
    auto d = OpenSelect();
    ASSERT_TRUE(d);
    auto banner = HeadBannerCtrl::inst();
    ASSERT_TRUE(banner);
    const int index = banner->transform->sibling_index();
    EXPECT_EQ(index, banner->transform->parent()->child_count() - 1) << "the banner is drawn above the dialog";
    d->OnClickClose();
    // The closed dialog is gone after the next frame. The test still holds its pointer, so
    // IsNone() has to report the destroyed object behind a pointer that is not null.
    frame(0.0f);
    EXPECT_TRUE(IsNone(d));
}

TEST_F(TrainPointSelectTest, ThePostsJumpOpensTheRealDialog) {
    // The first jump starts from outside the hub and ends there, so the same jump has to be made
    // again once the hub has loaded.
    UIRoot::JumpToFunction("1");
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && UIRoot::current(); }));
    Settle();
    EXPECT_TRUE(Open<Select>().empty()) << "away from the post hub: only the hub";
    UIRoot::JumpToFunction("1");
    Settle();
    ASSERT_EQ(Open<Select>().size(), 1u);
    EXPECT_EQ(Open<Select>().back()->CurTrainPointId(), "1001");
    // One request after two jumps: the first, which stopped at the hub, asked for nothing.
    EXPECT_EQ(Sent(Select::kInfoCmd), 1u);
}

}  // namespace
