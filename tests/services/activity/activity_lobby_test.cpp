// The activity lobby: which entries it keeps and where, its tabs and the
// panel it opens, the entries that open nothing, the badge counts with the
// home button's badge, and the three pushes while the lobby lives. The home
// activity buttons: their look by activity, the badge pushes and requests,
// the clicks that open their screens (none while a scripted map event runs),
// and the disposal that silences every button's pushes.
#include "tests/services/activity/activity_fixture.h"

#include "flow/core/FlowManager.h"
#include "player/PlayerHooks.h"
#include "ui/anim/UIUtilities.h"
#include "ui/lists/UIGrid.h"

namespace card_testing {
namespace {

using ActivityLobbyTest = ActivityTest;

TEST_F(ActivityLobbyTest, EntriesOfOtherAreasAreDroppedAndTheDailyTabOpensItsFirstPanel) {
    // Of the six entries, the one for area 8 and the one without an area are dropped. One limited
    // entry is left, and three daily ones: the recharge and two funds.
    LobbyList({Entry("CumulativeRecharge", "3", false, true), Entry("CumulativeUse", "3", false, true, "8"),
               Entry("MonthSign", "1", false, true, ""), Entry("SevenDaysSignIn", "5", true, true),
               Entry("GrowthFund", "9,g9", false, true), Entry("GrowthFund", "9,g9", false, false)});
    // This status takes one entry of the named type out of the daily list, the first fund, and
    // leaves the second.
    peer.reply(kDaily, Rule(Rule::Kind::Now, "", eng::Json{{"status", {{"GrowthFund", true}}}}));
    auto lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(Requests(kLobby)[0]["data"], (eng::Json{{"isInHome", false}}));
    EXPECT_EQ(Requests(kDaily)[0]["data"], eng::Json::object());
    ASSERT_EQ(lobby->limitAct.size(), 1u);
    EXPECT_EQ(lobby->limitAct[0]->actType, "SevenDaysSignIn");
    // The first daily fund went with "status"; its badge count stays.
    ASSERT_EQ(lobby->dailyAct.size(), 2u);
    EXPECT_EQ(lobby->dailyAct[0]->actType, "CumulativeRecharge");
    EXPECT_EQ(lobby->dailyAct[1]->actType, "GrowthFund");
    EXPECT_FALSE(lobby->dailyAct[1]->showDot) << "the second fund entry is left";
    // One for the recharge and one for the fund that was taken out: badges are counted before the
    // status is applied, so this is more than the badges in the list. The entry for area 8 and the
    // one without an area add nothing.
    EXPECT_EQ(lobby->rpCount_daily, 2);
    EXPECT_EQ(lobby->rpCount_limit, 1);
    EXPECT_TRUE(Shown(lobby->rp_daily));
    EXPECT_TRUE(Shown(lobby->rp_limit));

    EXPECT_TRUE(lobby->toggle_daily->is_on());
    EXPECT_EQ(Count(lobby->activities), 2);
    auto* first = Row<ActivityLobbyItemCtrl>(lobby->activities, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(TextOf(first->act_title), "t-CumulativeRecharge-3");
    EXPECT_TRUE(Shown(first->rp));
    EXPECT_TRUE(Shown(first->selectedImg));
    EXPECT_FALSE(Shown(Row<ActivityLobbyItemCtrl>(lobby->activities, 1)->selectedImg));
    auto recharge = PanelOf<CumulativeRechargeCtrl>(*lobby);
    ASSERT_TRUE(recharge);
    // PanelOf asks for the recharge panel, and this rules out that the entry opened the panel for
    // use instead.
    EXPECT_FALSE(std::dynamic_pointer_cast<CumulativeUsedCtrl>(recharge));
    EXPECT_EQ(recharge->sessionID, 3);
    const eng::Vec3 scale = recharge->gameObject->transform().local_scale();
    EXPECT_FLOAT_EQ(scale.x, 0.5f) << "960 of 1920";
    EXPECT_FLOAT_EQ(scale.y, 0.5f) << "540 of 1080";
    EXPECT_FLOAT_EQ(scale.z, 1.0f);

    // A click on the second item opens its panel in place of the first.
    Click(*Row<ActivityLobbyItemCtrl>(lobby->activities, 1)->gameObject);
    Settle();
    auto fund = PanelOf<ActivityGrowFundCtrl>(*lobby);
    ASSERT_TRUE(fund);
    // The entry's parameter "9,g9" is split at the comma into the fund's number and the shop goods
    // that unlock it.
    EXPECT_EQ(fund->curFundID, 9);
    EXPECT_EQ(fund->goodsID, "g9");
    EXPECT_TRUE(Shown(Row<ActivityLobbyItemCtrl>(lobby->activities, 1)->selectedImg));
    EXPECT_FALSE(Shown(Row<ActivityLobbyItemCtrl>(lobby->activities, 0)->selectedImg));

    // Turning one tab on turns the other off, rebuilds the list and opens the new list's first
    // panel, so item pointers from the daily list must not be used after this.
    lobby->toggle_limit->set_is_on(true);
    Settle();
    EXPECT_FALSE(lobby->toggle_daily->is_on());
    EXPECT_EQ(Count(lobby->activities), 1);
    auto seven = PanelOf<SevenDaysSignCtrl>(*lobby);
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->signID, 5);
    // After three panels and their requests no loading screen may be left open.
    EXPECT_EQ(OpenLoadingIds(), 0u);
}

TEST_F(ActivityLobbyTest, AnEmptyDailyListOpensNothingUntilATabIsSwitchedAndAnEmptyTabShowsItsNote) {
    // The only entry is a limited one, which leaves the daily list empty.
    LobbyList({Entry("MonthSign", "2", true)});
    auto lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    // With nothing to show, the daily tab is not even switched on, so neither the note nor a panel
    // appears yet.
    EXPECT_FALSE(lobby->toggle_daily->is_on());
    EXPECT_EQ(PanelCount(*lobby), 0);
    EXPECT_TRUE(Requests(ActivityMonthSignCtrl::kInfoCmd).empty());

    lobby->toggle_limit->set_is_on(true);
    Settle();
    ASSERT_TRUE(PanelOf<ActivityMonthSignCtrl>(*lobby));
    // The parameter is text in the entry but goes to the server as a number.
    EXPECT_EQ(Requests(ActivityMonthSignCtrl::kInfoCmd)[0]["data"], (eng::Json{{"sessionID", 2}}));
    EXPECT_FALSE(Shown(lobby->panel_empty));

    // Switched on by hand, the empty tab does show its note, and the panel area is hidden so that
    // the month sign panel does not remain under it.
    lobby->toggle_daily->set_is_on(true);
    Settle();
    EXPECT_TRUE(Shown(lobby->panel_empty));
    EXPECT_FALSE(Shown(lobby->GO_panel));
    EXPECT_EQ(Count(lobby->activities), 0);
}

TEST_F(ActivityLobbyTest, WhatCannotOpenKeepsThePanelShownAndDoubleRechargeEmptiesTheArea) {
    // Index 0 opens normally and is the panel that has to survive. Index 1 has an unknown type, 2
    // to 4 have parameters that are not whole numbers, and 5 is a type that has no panel.
    LobbyList({Entry("CumulativeUse", "3"), Entry("Bogus", "3"), Entry("CumulativeUse", "x"),
               Entry("CumulativeRecharge", "3 or 1=1"), Entry("SevenDaysSignIn", ""), Entry("DoubleRecharge", "")});
    auto lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    auto used = PanelOf<CumulativeUsedCtrl>(*lobby);
    ASSERT_TRUE(used);
    // One row, "u1", shows that the panel read the table for use; the recharge table would have
    // given three rows for this session.
    ASSERT_EQ(used->cumulativeAwardData.size(), 1u);
    EXPECT_EQ(used->cumulativeAwardData[0].id, "u1");
    // Taken after the first panel has opened, so a request sent by any of the refused entries
    // would raise it.
    const size_t states = Requests(CumulativeRechargeCtrl::kRecharge.stateCmd).size();
    struct Case {
        int index;
        const char* logged;
    };
    // "3 or 1=1" begins with a valid number. A parser that stops at the first bad character would
    // read 3 and open that session, so the whole text has to be a number.
    for (const Case& c : {Case{1, "unknown activity type \"Bogus\""}, Case{2, "parameter \"x\" is no integer"},
                          Case{3, "parameter \"3 or 1=1\" is no integer"}, Case{4, "parameter \"\" is no integer"}}) {
        SCOPED_TRACE(c.index);
        log->clear();
        lobby->ShowActivity(c.index);
        Settle();
        EXPECT_EQ(PanelOf<CumulativeUsedCtrl>(*lobby), used) << "the previous panel stays";
        EXPECT_TRUE(log->has(eng::LogLevel::Error, c.logged)) << Logs();
    }
    EXPECT_EQ(Requests(CumulativeRechargeCtrl::kRecharge.stateCmd).size(), states) << "no other run is asked";
    // Its parameter is empty as at index 4, yet here the panel goes: this type clears the area,
    // while a refused entry leaves it alone.
    lobby->ShowActivity(5);
    Settle();
    EXPECT_EQ(PanelCount(*lobby), 0);
}

TEST_F(ActivityLobbyTest, TheLastBadgedPanelOfBothTabsHidesTheHomeBadgeAndCountsAreNotClamped) {
    LobbyList({Entry("CumulativeRecharge", "3", false, true), Entry("CumulativeUse", "3", true, true)});
    auto home = HomeButton();
    auto lobby = EnterLobby(home);
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->homeBtn.lock(), home);
    auto daily = PanelOf<CumulativeRechargeCtrl>(*lobby);
    ASSERT_TRUE(daily);
    // Raised from outside in place of the panel, which would raise it once nothing is left to
    // collect.
    daily->hideDotAction.Call(false);
    EXPECT_FALSE(lobby->dailyAct[0]->showDot);
    EXPECT_FALSE(Shown(Row<ActivityLobbyItemCtrl>(lobby->activities, 0)->rp));
    EXPECT_FALSE(Shown(lobby->rp_daily));
    // The home badge speaks for both tabs, so it goes off only when the two counts have both come
    // down.
    EXPECT_TRUE(home->go_rp->active_self()) << "the limited tab still has one";

    lobby->toggle_limit->set_is_on(true);
    Settle();
    auto limit = PanelOf<CumulativeUsedCtrl>(*lobby);
    ASSERT_TRUE(limit);
    limit->hideDotAction.Call(false);
    EXPECT_EQ(lobby->rpCount_daily, 0);
    EXPECT_EQ(lobby->rpCount_limit, 0);
    EXPECT_FALSE(Shown(lobby->rp_limit));
    EXPECT_FALSE(home->go_rp->active_self());
    // A second false for an entry without its badge goes below zero, as the lobby counts.
    limit->hideDotAction.Call(false);
    EXPECT_EQ(lobby->rpCount_limit, -1);
    limit->hideDotAction.Call(true);
    // From -1 a true brings the count only to 0, and the tab's badge needs more than 0, so it
    // stays hidden although the panel asked for one.
    EXPECT_EQ(lobby->rpCount_limit, 0);
    EXPECT_FALSE(Shown(lobby->rp_limit));
}

TEST_F(ActivityLobbyTest, PushesLightTheEntryOfTheirTabOnceAndReachTheItemDrawnLast) {
    LobbyList({Entry("CumulativeRecharge", "3"), Entry("CumulativeRecharge", "4"), Entry("GrowthFund", "9,g9", true)});
    auto lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    // Sends one entry as the server would. The type, the parameter and the limited flag together
    // name the entry, and the flag picks the list to search.
    auto push = [&](const char* cmd, const char* type, const char* param, bool limit, bool dot) {
        peer.send_push(cmd, {{"lobbyAct", eng::Json::array({{{"actType", type}, {"param", param}, {"isLimit", limit},
                                                              {"showDot", dot}}})}});
        // The condition is never met, so this simply runs for its short limit and gives the push
        // time to arrive. The cases that expect no change need that as much as the others.
        pump_until_frozen([] { return false; }, 0.1);
        Settle();
    };
    push(ActivityLobbyCtrl::kFundPush, "GrowthFund", "9,g9", true, true);
    EXPECT_TRUE(lobby->limitAct[0]->showDot) << Logs();
    EXPECT_EQ(lobby->rpCount_limit, 1);
    EXPECT_TRUE(Shown(lobby->rp_limit));
    // The same push again: the count rises only when the entry goes from no badge to a badge,
    // otherwise repeated pushes would keep the tab lit for good.
    push(ActivityLobbyCtrl::kFundPush, "GrowthFund", "9,g9", true, true);
    EXPECT_EQ(lobby->rpCount_limit, 1) << "the entry had its badge";
    push(ActivityLobbyCtrl::kFundPush, "GrowthFund", "9,g9", true, false);
    EXPECT_FALSE(lobby->limitAct[0]->showDot);
    // Clearing takes the badge off the entry but not off the count, which therefore stays at 1
    // with no badged entry in the list.
    EXPECT_EQ(lobby->rpCount_limit, 1) << "a clearing push lowers no count";
    push(ActivityLobbyCtrl::kFundPush, "GrowthFund", "9,g9", false, true);
    EXPECT_EQ(lobby->rpCount_daily, 0) << "the daily list has no such entry";

    // Both daily entries are of one type: the item drawn last shows the badge.
    push(ActivityLobbyCtrl::kRechargePush, "CumulativeRecharge", "3", false, true);
    // The data is matched by type and parameter, so entry 0 is marked, while the drawn item is
    // found by type alone and is the other one.
    EXPECT_TRUE(lobby->dailyAct[0]->showDot);
    EXPECT_FALSE(Shown(Row<ActivityLobbyItemCtrl>(lobby->activities, 0)->rp));
    EXPECT_TRUE(Shown(Row<ActivityLobbyItemCtrl>(lobby->activities, 1)->rp));

    // The second entry has had no badge so far, so if the push below still reached the lobby, its
    // flag would show it.
    lobby->Dispose();
    push(ActivityLobbyCtrl::kRechargePush, "CumulativeRecharge", "4", false, true);
    EXPECT_FALSE(lobby->dailyAct[1]->showDot) << "a disposed lobby hears no push";
}

TEST_F(ActivityLobbyTest, ItemsTakeTheSelectedLookAndAListThatIsNoListGivesNoEntries) {
    LobbyList({Entry("MonthSign", "1"), Entry("MonthSign", "2")});
    auto lobby = EnterLobby();
    ASSERT_TRUE(lobby);
    auto* first = Row<ActivityLobbyItemCtrl>(lobby->activities, 0);
    auto* second = Row<ActivityLobbyItemCtrl>(lobby->activities, 1);
    ASSERT_TRUE(first && second);
    // Presses the item that is not selected, so both directions of the change are seen: one item
    // takes the look and the other loses it.
    Press(*second);
    Settle();
    EXPECT_TRUE(Shown(second->selectedImg));
    EXPECT_EQ(second->act_title->color, ZRUtilColor::HexStringToColorRGBA("#913226FF"));
    // The object's name records the state as well, "down" for the selected item and "up" for the
    // others, so it has to change together with the colour and the image.
    EXPECT_EQ(second->gameObject->name(), "down");
    EXPECT_FALSE(Shown(first->selectedImg));
    EXPECT_EQ(first->act_title->color, ZRUtilColor::HexStringToColorRGBA("#E1C29FFF"));
    EXPECT_EQ(first->gameObject->name(), "up");
    EXPECT_EQ(PanelOf<ActivityMonthSignCtrl>(*lobby)->sessionID, 2);

    // A text where a list is expected. The lobby must still open, with empty lists and an error in
    // the log.
    peer.reply(kLobby, Rule(Rule::Kind::Now, "", eng::Json{{"lobbyAct", "x"}}));
    // Entered a second time in the same test, so the result is a new lobby and the pointers to the
    // first one's items are out of use.
    auto empty = EnterLobby();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->dailyAct.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "\"lobbyAct\" is not a list")) << Logs();
}

// ---------------------------------------------------------------- the home activity buttons

class HomeActivityBtnTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // The hooks are one object shared by the whole process, so a copy is kept to be put back
        // after the case.
        saved = PlayerHooks::inst();
        // The hook holds a pointer to this fixture and must be taken out before the fixture is
        // destroyed, or a later test could call into freed memory.
        PlayerHooks::inst().showFirstRecharge.Set([this] { ++firstRecharge; });
        // Clicks do nothing while a map event runs, so each case starts from the idle state.
        FlowManager::set_idle(true);
    }
    void TearDown() override {
        // Put back before the base tears down, so the hook with its pointer to this fixture is
        // already gone by then.
        PlayerHooks::inst() = saved;
        FlowManager::set_idle(true);
        ActivityTest::TearDown();
    }
    std::shared_ptr<HomeActivityBtn> Button(const std::string& act, const std::string& title = "t",
                                            const std::string& icon = "icon_a", bool dot = false) {
        auto b = HomeActivityBtn::Show(&panel->transform(), title, icon, act, dot);
        EXPECT_TRUE(b) << Logs();
        return b;
    }
    void Push(const char* cmd, const eng::Json& data) {
        peer.send_push(cmd, data);
        // Runs for its short limit and no longer, so a push and the request it may cause have both
        // been handled on return.
        pump_until_frozen([] { return false; }, 0.1);
        Settle();
    }

    PlayerHooks saved;
    int firstRecharge = 0;
};

TEST_F(HomeActivityBtnTest, TheFirstRechargeButtonShowsACardHeadAndNoTitleAndTheRaceStartsWithoutABadge) {
    // This icon names a card, and the texture asked for is not the name itself: "c1012" becomes
    // "CardHead/cs1012". The title is passed in but must not be shown.
    auto first = Button("FirstRecharge", "首充", "c1012", true);
    ASSERT_TRUE(first);
    Settle();
    EXPECT_EQ(TextOf(first->titleTxt), "");
    EXPECT_TRUE(Shown(first->go_shouchong));
    EXPECT_TRUE(TextureAsked("CardHead/cs1012"));
    EXPECT_TRUE(Shown(first->go_rp));
    // Also created with its badge on, yet this type starts without one; its icon comes from the
    // activity atlas and not from the card heads.
    auto race = Button("Kaifuchongci", "race", "icon_r", true);
    EXPECT_EQ(TextOf(race->titleTxt), "race");
    EXPECT_FALSE(Shown(race->go_shouchong));
    EXPECT_TRUE(Asked("RechargeActivity", "icon_r"));
    EXPECT_FALSE(Shown(race->go_rp));
    // A card head name that walks out of its folder loads nothing.
    auto odd = Button("FirstRecharge", "", "../x", false);
    ASSERT_TRUE(odd);
    Settle();
    EXPECT_FALSE(TextureAsked("/x")) << "no texture outside the card heads";
    // An unknown name makes a plain button that opens nothing.
    log->clear();
    auto unknown = Button("Mystery", "m", "icon_m");
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "unknown activity \"Mystery\"")) << Logs();
    Press(*unknown);
    Settle();
    // The counter shows that a press on the unknown button did not fall through to the first
    // recharge screen.
    EXPECT_EQ(firstRecharge, 0);
}

TEST_F(HomeActivityBtnTest, BadgePushesHideAskOrShowAndTheDisposalSilencesEveryButton) {
    auto fuli = Button("FuliCard", "f", "i", true);
    auto lobby = Button("ActLobby");
    auto gift = Button("GiftPack");
    auto first = Button("FirstRecharge", "", "c1");
    ASSERT_TRUE(fuli && lobby && gift && first);
    // The payload decides: the text "hide" turns the badge off directly, with no request, while
    // any object makes the button ask the server.
    Push(HomeActivityBtn::kFuliCardPush, "hide");
    EXPECT_FALSE(Shown(fuli->go_rp));
    EXPECT_TRUE(Requests(HomeActivityBtn::kFuliCardDotCmd).empty());
    peer.reply(HomeActivityBtn::kFuliCardDotCmd, Rule(Rule::Kind::Now, "", eng::Json{{"showDot", true}}));
    Push(HomeActivityBtn::kFuliCardPush, eng::Json::object());
    // One push leads to one request, and the badge then follows the answer's showDot.
    EXPECT_EQ(Requests(HomeActivityBtn::kFuliCardDotCmd).size(), 1u);
    EXPECT_TRUE(Shown(fuli->go_rp));

    for (const char* push : {HomeActivityBtn::kLobbyPush, HomeActivityBtn::kLobbyResetPush}) {
        // Turned off before each of the two pushes, since a badge left on by the first would make
        // the second pass without doing anything.
        lobby->go_rp->set_active(false);
        Push(push, eng::Json::object());
        EXPECT_TRUE(Shown(lobby->go_rp)) << push;
    }
    for (const char* cmd : {HomeActivityBtn::kFirstRechargeDotCmd, HomeActivityBtn::kGiftDotCmd}) {
        // Pushes meant for other buttons must not make the gift or first recharge button ask for
        // its badge.
        EXPECT_TRUE(Requests(cmd).empty()) << "nothing asked: " << cmd;
    }

    peer.reply(HomeActivityBtn::kFirstRechargeDotCmd, Rule(Rule::Kind::Now, "", eng::Json{{"showDot", true}}));
    Push(HomeActivityBtn::kFirstRechargePush, eng::Json::object());
    EXPECT_TRUE(Shown(first->go_rp));
    // The failure is given for a single request, and the badge is switched on first so that
    // keeping it can be seen.
    peer.reply_once(HomeActivityBtn::kGiftDotCmd, Rule(Rule::Kind::Now, "DB_ERROR"));
    gift->go_rp->set_active(true);
    Push(HomeActivityBtn::kGiftPush, eng::Json::object());
    EXPECT_TRUE(Shown(gift->go_rp)) << "a failed request keeps the badge";
    // A failed badge request is not something the player asked for, so it must not open a message
    // box.
    EXPECT_EQ(OpenBoxes(), 0);

    // Disposing the gift button stops the first-recharge button's refresh too.
    gift->Dispose();
    first->go_rp->set_active(false);
    Push(HomeActivityBtn::kFirstRechargePush, eng::Json::object());
    // Still the one request from before: the button itself was not disposed, but its push handler
    // went with the gift button's.
    EXPECT_EQ(Requests(HomeActivityBtn::kFirstRechargeDotCmd).size(), 1u);
    EXPECT_FALSE(Shown(first->go_rp));
}

TEST_F(HomeActivityBtnTest, ClicksOpenTheirScreensAndNothingWhileAMapEventRuns) {
    auto lobby = Button("ActLobby", "l", "i", true);
    auto gift = Button("GiftPack");
    auto first = Button("FirstRecharge", "", "c1");
    ASSERT_TRUE(lobby && gift && first);
    // Stands for a scripted map event that is running; both presses below have to be ignored.
    FlowManager::set_idle(false);
    Press(*lobby);
    Press(*first);
    Settle();
    EXPECT_EQ(firstRecharge, 0);
    EXPECT_FALSE(LobbyView());
    FlowManager::set_idle(true);

    Press(*first);
    // The hook runs within the press itself, so there is nothing to wait for.
    EXPECT_EQ(firstRecharge, 1);

    LobbyList({Entry("MonthSign", "1", false, true)});
    Press(*lobby);
    // Waits for the screen and for its daily request, because the lobby is filled only after that
    // answer.
    ASSERT_TRUE(pump_until_frozen([&] { return LobbyView() && !peer.requests_for(kDaily).empty(); })) << Logs();
    Settle();
    auto entered = LobbyView()->lobby.lock();
    ASSERT_TRUE(entered);
    // The pressed button hands itself over as the lobby's parameter, so the lobby can later turn
    // off this button's badge.
    EXPECT_EQ(entered->homeBtn.lock(), lobby);
    // The click registered the lobby pushes again: a disposal in between is undone.
    Button("FuliCard")->Dispose();
    Press(*lobby);
    ASSERT_TRUE(pump_until_frozen([&] { return LobbyView() && LobbyView() != nullptr; }));
    Settle();
    // Cleared first, so only a handler registered again by the click can bring the badge back.
    lobby->go_rp->set_active(false);
    Push(HomeActivityBtn::kLobbyPush, eng::Json::object());
    EXPECT_TRUE(Shown(lobby->go_rp));

    Press(*gift);
    ASSERT_TRUE(pump_until_frozen([] { return std::dynamic_pointer_cast<RechargeShopCtrl>(UIRoot::current()) != nullptr; }));
    auto shop = std::dynamic_pointer_cast<RechargeShopCtrl>(UIRoot::current());
    // The gift button has no screen of its own: it opens the recharge shop and names the page to
    // show in the screen's parameter.
    EXPECT_EQ(RechargeShopCtrl::PageOf(shop->model->objParam), "Gift");
}

}  // namespace
}  // namespace card_testing
