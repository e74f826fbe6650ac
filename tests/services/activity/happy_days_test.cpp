// The happy-days dialog against the game server: the configuration read into
// days, missions and boxes, the opening's requests, the rows by day and
// progress, the claims and their refreshes, late replies of another day and
// the close's badge check.
#include "tests/services/activity/activity_fixture.h"

#include "app/UIDriver.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "app/hooks/PlayerHooks.h"
#include "flow/core/FlowManager.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/PlayerHooks.h"
#include "services/activity/HappyDialogCtrl.h"
#include "services/reddot/RedDotManager.h"
#include "tests/support/hud_templates.h"
#include "tests/support/notice_templates.h"
#include "tests/support/object_path.h"

namespace card_testing {
namespace {

// Fixed world for the dialog: two configuration tables and a default reply for each command of the
// opening but the day, which Dialog takes as its argument. A test that needs other data registers
// a new rule for the same command before the request it should affect; the rest stays as set here.
class HappyDialogTest : public ActivityTest {
protected:
    using H = HappyDialogCtrl;
    void Catalogue() override {
        ActivityTest::Catalogue();
        using testing_support::ConfigTable;
        // Day 1 (id 7): two missions; day 2 (id 12): one mission; two boxes, box 2 the full bar.
        config.extra.push_back(ConfigTable{"t_activity_happy",
                                           {"id", "day", "mission", "condition", "award_activity_score", "award_item"},
                                           {{"7", "一", "win X times", "3,5", "10,20", "5,1,10;5,2,20I7,1,1"},
                                            {"12", "二", "climb X", "1", "30", "5,2,5"}}});
        // The higher unlock score, 60, is also the length of the bar, so changing box 2 shifts the
        // expected slider values too.
        config.extra.push_back(ConfigTable{"t_activity_happy_score",
                                           {"id", "unlock_score", "award_config"},
                                           {{"1", "20", "5,2,50"}, {"2", "60", "5,2,90,7,3,1"}}});
    }
    void SetUp() override {
        ActivityTest::SetUp();
        peer.reply(H::kTimeCmd, Rule(Rule::Kind::Now, "", eng::Json{{"startData", "s"}, {"endData", "e"}}));
        // 25 lies between the two unlock scores 20 and 60: enough for box 1, too little for box 2.
        peer.reply(H::kScoreCmd, Rule(Rule::Kind::Now, "", eng::Json{{"activityNum", 25}}));
        // The request's data is the bare box id. Box 1 is reported as received at any score and
        // box 2 never is, so box 2 can go from locked to claimable once the score rises.
        peer.reply(H::kBoxCmd, [](const eng::Json& data) {
            const int id = data.is_number_integer() ? data.get<int>() : 0;
            return Rule(Rule::Kind::Now, "", eng::Json{{"id", id}, {"received", id == 1}});
        });
        // The badge flag is true for id 12 alone, which lets a test tell the two tabs apart.
        peer.reply(H::kToggleCmd, [](const eng::Json& data) {
            return Rule(Rule::Kind::Now, "", eng::Json{{"flag", data.value("index", 0) == 12}});
        });
        // The key 071 is id 7 in two digits followed by mission index 1, so the second mission of
        // day 1 counts as received and the other missions do not.
        peer.reply(H::kReceivedCmd, [](const eng::Json& data) {
            return Rule(Rule::Kind::Now, "", eng::Json{{"received", data == "071"}});
        });
        // One count serves every mission: 3 completes the conditions 3 and 1 but falls short of 5,
        // whose row is covered by the received reply above.
        peer.reply(H::kProgressCmd, Rule(Rule::Kind::Now, "", eng::Json{{"cumulateNum", 3}}));
    }
    // The day rule has to be in place before Show, because the opening asks for it. A failed
    // opening is reported without stopping the test, since a fatal assertion cannot be used in a
    // function that returns a value; callers therefore assert the result themselves.
    std::shared_ptr<HappyDialogCtrl> Dialog(int curDay) {
        peer.reply(H::kDayCmd, Rule(Rule::Kind::Now, "", eng::Json{{"curDayIndex", curDay}}));
        auto d = HappyDialogCtrl::Show();
        EXPECT_TRUE(d) << Logs();
        Settle();
        return d;
    }
    // An empty result means a missing row, a missing label or a hidden one alike, so a test
    // expecting "" should first assert how many rows there are.
    static std::string Tips(const HappyDialogCtrl& d, size_t row) {
        auto item = row < d.happyCumulativeItemList.size() ? d.happyCumulativeItemList[row] : nullptr;
        return item && item->UnTips && item->UnTips->owner().active_self() ? item->UnTips->text : "";
    }
    // Unlike Tips this does not check the row: the caller must know that the index lies inside the
    // list. A button that has expired or is hidden counts as not claimable.
    static bool CanClaim(const HappyDialogCtrl& d, size_t row) {
        auto b = d.happyCumulativeItemList[row]->btn_receive.lock();
        return b && b->gameObject && b->gameObject->active_self();
    }
};

TEST_F(HappyDialogTest, TheConfigurationGivesMissionsAwardsKeysAndText) {
    // The id "x" cannot be read as a number and gives 0 without spoiling the rest of the row; the
    // awards are then keyed by mission index, 0 and 1.
    const auto day = CumulateAwardData::Parse("x", "d", "m", "3,5", "10,20", "5,1,10;5,2,20I7,1,1");
    EXPECT_EQ(day.id, 0) << "an id that is no number";
    ASSERT_EQ(day.awardDic.size(), 2u);
    EXPECT_EQ(day.awardDic.at(0), (std::vector<std::string>{"5,1,10", "5,2,20"}));
    EXPECT_EQ(day.awardDic.at(1), (std::vector<std::string>{"7,1,1"}));
    const std::pair<std::pair<int, int>, const char*> keys[] = {
        {{3, 2}, "032"}, {{12, 0}, "120"}, {{7, 0}, "070"}, {{7, 1}, "071"}, {{7, 2}, "072"}, {{9, 1}, "091"}};
    // A one-digit id is padded to two digits before the mission index is added: 3 and 2 give 032,
    // while 12 and 0 give 120.
    for (const auto& [in, key] : keys) EXPECT_EQ(H::MissionKey(in.first, in.second), key);
    // Both X marks take the same number, so a text naming its target twice stays consistent.
    EXPECT_EQ(H::MissionText("win X of X", "5"), "win <color=green>5</color> of <color=green>5</color>");
}

TEST_F(HappyDialogTest, TheOpeningAsksTheServerAndShowsTheCurrentDay) {
    auto d = Dialog(1);
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->maxScoreNum, 60) << "the unlock score of box id M";
    ASSERT_EQ(Requests(H::kTimeCmd).size(), 1u);
    EXPECT_EQ(Requests(H::kTimeCmd)[0]["data"], eng::Json(2)) << "N as a bare integer";
    EXPECT_EQ(TextOf(d->fishText), "[1256]");
    EXPECT_EQ(Requests(H::kScoreCmd)[0]["data"], eng::Json());
    const auto boxes = Requests(H::kBoxCmd);
    ASSERT_EQ(boxes.size(), 4u) << "twice per box";
    EXPECT_EQ(boxes[0]["data"], eng::Json(1));
    const auto toggles = Requests(H::kToggleCmd);
    // One badge request per tab, in the order of the configuration rows, carrying the row's id and
    // not its position.
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0]["data"], (eng::Json{{"index", 7}}));
    EXPECT_EQ(toggles[1]["data"], (eng::Json{{"index", 12}}));
    EXPECT_EQ(Requests(H::kDayCmd)[0]["data"], eng::Json::object());
    EXPECT_FALSE(H::isEnd());

    ASSERT_EQ(d->toggles.size(), 2u);
    EXPECT_EQ(TextOf(d->toggles[0]->day_title), "[1247]一");
    // With current day 1 the first tab is open and the second locked. The badge is independent of
    // the lock: tab 2 shows one while still closed.
    EXPECT_FALSE(Shown(d->toggles[0]->isLock));
    EXPECT_TRUE(Shown(d->toggles[1]->isLock)) << "day 2 is not open";
    EXPECT_FALSE(Shown(d->toggles[0]->go_rp));
    EXPECT_TRUE(Shown(d->toggles[1]->go_rp));
    EXPECT_TRUE(d->toggles[0]->toggle->is_on());

    ASSERT_EQ(d->happyCumulativeItemList.size(), 2u);
    const auto received = Requests(H::kReceivedCmd);
    // Two missions asked about twice make four requests; a change in how often the day is shown
    // alters this count.
    ASSERT_EQ(received.size(), 4u) << "the day is shown by the answer and by its tab turning on";
    EXPECT_EQ(received[0]["data"], eng::Json("070"));
    EXPECT_EQ(received[1]["data"], eng::Json("071"));
    EXPECT_EQ(Requests(H::kProgressCmd)[0]["data"], (eng::Json{{"index", 7}, {"isEnd", false}}));
    EXPECT_TRUE(CanClaim(*d, 0)) << "3 of 3";
    EXPECT_EQ(TextOf(d->happyCumulativeItemList[0]->progressTxt), "<color=green>3</color>/3");
    EXPECT_EQ(TextOf(d->happyCumulativeItemList[0]->descTxt), "win <color=green>3</color> times");
    // Mission 0 awards 5,1,10 and 5,2,20, hence two reward icons under the row.
    EXPECT_EQ(d->happyCumulativeItemList[0]->rewards->transform().child_count(), 2);
    EXPECT_TRUE(Shown(d->happyCumulativeItemList[1]->GO_got)) << "received whatever its progress";

    // Score 25: box 1 received, box 2 locked.
    ASSERT_EQ(d->scoreAwardResItemList.size(), 2u);
    // Box 1 is past its unlock score and reported as received, whereas box 2 needs 60 and has 25.
    EXPECT_TRUE(Shown(d->scoreAwardResItemList[0]->go_received));
    EXPECT_TRUE(Shown(d->scoreAwardResItemList[1]->go_lock));
    EXPECT_NEAR(d->sliderProgress->value(), 25.f / 60.f, 1e-4);

    // A locked tab can still be turned on; its rows are built but offer a tip in place of the
    // claim button.
    d->toggles[1]->toggle->set_is_on(true);
    Settle();
    ASSERT_EQ(d->happyCumulativeItemList.size(), 1u);
    EXPECT_EQ(Tips(*d, 0), "[1253]") << "a day after the current one is not open, even when complete";
    // The progress is not capped at the target: 3 done of 1 needed reads 3/1.
    EXPECT_EQ(TextOf(d->happyCumulativeItemList[0]->progressTxt), "<color=green>3</color>/1");
}

TEST_F(HappyDialogTest, PastTheLastDayTheActivityEndsAndUnfinishedMissionsSaySo) {
    // Registered before the dialog opens, so that the opening's own progress requests already get
    // 0.
    peer.reply(H::kProgressCmd, Rule(Rule::Kind::Now, "", eng::Json{{"cumulateNum", 0}}));
    // Day 5 with two configured days lies past the end: isEnd turns true, the last day is selected
    // and an unfinished mission gets the tip of an ended activity.
    auto d = Dialog(5);
    ASSERT_TRUE(d);
    EXPECT_TRUE(H::isEnd());
    EXPECT_TRUE(d->toggles[1]->toggle->is_on()) << "the last day";
    ASSERT_EQ(d->happyCumulativeItemList.size(), 1u);
    EXPECT_EQ(Tips(*d, 0), "[1257]");
    EXPECT_EQ(TextOf(d->happyCumulativeItemList[0]->progressTxt), "<color=red>0</color>/1");
    // The end also travels in the progress request, next to the id 12 of the last day.
    EXPECT_EQ(Requests(H::kProgressCmd).back()["data"], (eng::Json{{"index", 12}, {"isEnd", true}}));
}

TEST_F(HappyDialogTest, AMissionClaimRefreshesBarBoxesAndBadgeInOrder) {
    auto d = Dialog(1);
    ASSERT_TRUE(d);
    peer.reply(H::kClaimCmd, Rule(Rule::Kind::Now, "", Gained()));
    // Replaced after the opening, so the dialog starts at 25 and the requests that follow the
    // claim are the ones to see 60.
    peer.reply(H::kScoreCmd, Rule(Rule::Kind::Now, "", eng::Json{{"activityNum", 60}}));
    // Counts taken before the press leave the opening's requests out of the comparisons below.
    const size_t scores = Requests(H::kScoreCmd).size(), boxes = Requests(H::kBoxCmd).size();
    Press(*d->happyCumulativeItemList[0]->btn_receive.lock());
    Settle();
    const auto claims = Requests(H::kClaimCmd);
    ASSERT_EQ(claims.size(), 1u);
    // The claim carries the mission's item strings as a list, its key 070 and its own 10 points,
    // not the total score.
    EXPECT_EQ(claims[0]["data"], (eng::Json{{"resList", {"5,1,10", "5,2,20"}}, {"index", "070"}, {"score", 10}}));
    EXPECT_EQ(AwardDialogs(), 1u);
    EXPECT_TRUE(Shown(d->happyCumulativeItemList[0]->GO_got));
    EXPECT_EQ(Requests(H::kScoreCmd).size(), scores + 2);
    EXPECT_EQ(Requests(H::kBoxCmd).size(), boxes + 2) << "once per box";
    EXPECT_EQ(Requests(H::kToggleCmd).back()["data"], (eng::Json{{"index", 7}}));
    EXPECT_EQ(d->curScoreNum, 60);
    // The new score equals the unlock score exactly, so reaching 60 is enough; the server still
    // reports box 2 as not received, which leaves it claimable with a badge.
    EXPECT_TRUE(Shown(d->scoreAwardResItemList[1]->go_rp)) << "box 2 unlocked by the new score";
    // The slider moves over time, so it is read after the tween has had time to end; 60 of 60 is a
    // full bar.
    advance(50, 0.05f);
    EXPECT_NEAR(d->sliderProgress->value(), 1.f, 1e-4) << "the bar tweened to the new score";

    // A reply with an error and no data: the claim must end in a toast and leave the box
    // unreceived.
    peer.reply(H::kBoxClaimCmd, Rule(Rule::Kind::Now, "BAD", std::nullopt));
    Press(*d->scoreAwardResItemList[1]->receivedbtn.lock());
    Settle();
    // A box claim sends the configured award text as one string, unlike the list a mission claim
    // sends.
    EXPECT_EQ(Requests(H::kBoxClaimCmd)[0]["data"], (eng::Json{{"resList", "5,2,90,7,3,1"}, {"rcvIndex", 2}, {"scoreNum", 60}}));
    EXPECT_TRUE(Toasted("[1260]"));
    EXPECT_FALSE(Shown(d->scoreAwardResItemList[1]->go_received));
}

TEST_F(HappyDialogTest, ARepliesOfADayNoLongerShownAreDropped) {
    auto d = Dialog(2);
    ASSERT_TRUE(d);
    // The opening has already asked for day 2's progress, so the waits below count from here.
    const size_t before = Requests(H::kProgressCmd).size();
    // Day 1 (id 7) answers late and unfinished; day 2 (id 12) at once and complete.
    peer.reply(H::kProgressCmd, [](const eng::Json& data) {
        // Later holds a reply back until release_later. Day 1's two replies can thus arrive after
        // day 2 is shown again.
        const bool first = data.value("index", 0) == 7;
        return Rule(first ? Rule::Kind::Later : Rule::Kind::Now, "", eng::Json{{"cumulateNum", first ? 0 : 3}});
    });
    d->toggles[0]->toggle->set_is_on(true);
    // Both missions of day 1 must have asked before the tab changes; otherwise there would be no
    // late reply to test.
    ASSERT_TRUE(pump_until_frozen([&] { return Requests(H::kProgressCmd).size() >= before + 2; })) << Logs();
    d->toggles[1]->toggle->set_is_on(true);
    ASSERT_TRUE(pump_until_frozen([&] { return Requests(H::kProgressCmd).size() >= before + 3; })) << Logs();
    // Two calls pending means day 2's own answer has arrived and just the held ones are left, so
    // the row can be read.
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 2; })) << Logs();
    EXPECT_TRUE(CanClaim(*d, 0));
    peer.release_later(2);
    Settle();
    // Row 0 exists on both days, so a late answer matched by row alone would land here and put 0
    // in place of the complete count.
    ASSERT_EQ(d->happyCumulativeItemList.size(), 1u);
    EXPECT_TRUE(CanClaim(*d, 0)) << "day 1's late answer left day 2's row alone";
    EXPECT_EQ(Tips(*d, 0), "");
}

TEST_F(HappyDialogTest, TheCloseAsksTheBadgeOnceAndHidesTheDialog) {
    auto d = Dialog(1);
    ASSERT_TRUE(d);
    peer.reply(RedDotManager::kHappyCmd, Rule(Rule::Kind::Now, "", eng::Json{{"flag", "false"}}));
    // A baseline, so that checks made while opening do not count towards the close.
    const size_t checks = Requests(RedDotManager::kHappyCmd).size();
    Press(*d->btnClose.lock());
    advance(30, 0.05f);
    Settle();
    EXPECT_EQ(Requests(RedDotManager::kHappyCmd).size(), checks + 1);
    // The test still holds the controller through d, so the pointer is not null; IsNone tells
    // whether the dialog is gone.
    EXPECT_TRUE(IsNone(d));
}

// ---------------------------------------------------------------- the home buttons

// The top bar as the main city shows it, its home list from the server and
// the dialogs' hooks as the start-up registers them; clicks go through the
// UI driver.
class HomeButtonsTest : public HappyDialogTest {
protected:
    static constexpr const char* kActInHome = "main.logic_lobby.on_getActInHome";
    void SetUp() override {
        HappyDialogTest::SetUp();
        // The hooks are shared by the whole process, so the previous ones are kept before the
        // registration overwrites them.
        saved = PlayerHooks::inst();
        RegisterPlayerHooks();
        FlowManager::set_idle(true);
    }
    void TearDown() override {
        // Put back before the base teardown, so that later tests find the hooks they had.
        PlayerHooks::inst() = saved;
        ActivityTest::TearDown();
    }
    static eng::Json HomeEntry(const char* position, const char* act, const char* icon) {
        return {{"position", position}, {"title", act}, {"icon", icon}, {"actName", act}, {"showDot", "False"}};
    }
    std::shared_ptr<HeadBannerCtrl> Banner() {
        // All templates have to be on disk before the bar is built from them.
        const auto store = device_root / "Resources";
        testing_support::WriteHudTemplates(store);
        testing_support::WriteNoticeTemplates(store);
        // The activity button's own template over the bar's plain one.
        testing_support::WriteActivityTemplates(store);
        HeadBannerHelper::Startup();
        HeadManager::Instance()->ShowHeadWithPlayerInfo();
        auto bar = HeadBannerCtrl::inst();
        // The stub bar stacks both groups in its middle; the game's right column stands apart.
        if (bar && bar->rightActGroup) bar->rightActGroup->owner().transform().set_local_position({700, -300, 0});
        return bar;
    }
    // Clicks the object through the UI driver once a pointer would reach it first.
    void Click(const eng::SceneObject* go) {
        // Rows of one template share their name: each segment counts among its active namesakes.
        std::string path;
        // Walks from the object up to the root and puts each name in front of the path. The root
        // has no siblings to be counted among and so gets no index.
        for (const eng::SceneObject* at = go; at; at = at->parent()) {
            std::string segment = at->name();
            if (const eng::SceneObject* up = at->parent()) {
                // The index starts at 1 and skips inactive namesakes: the third of three equal
                // rows, the first being hidden, becomes [2].
                int k = 0;
                for (int i = 0; i < up->transform().child_count(); ++i) {
                    const eng::SceneObject& sibling = up->transform().child(i).owner();
                    if (sibling.name() == at->name() && sibling.active_in_hierarchy()) ++k;
                    if (&sibling == at) break;
                }
                segment += "[" + std::to_string(k) + "]";
            }
            path = path.empty() ? segment : segment + "/" + path;
        }
        if (!pump_until_frozen([&] { return UIDriver::CanClick(path); })) {
            // On a timeout the message names what lies on top at the object's screen point, which
            // usually shows what was left open.
            const eng::SceneObject* hit = eng::EventSystem::current().raycast_top(eng::ui::screen_point_of(*go));
            FAIL() << path << " is covered by " << (hit ? testing_support::PathOf(hit) : "nothing");
        }
        ASSERT_TRUE(UIDriver::Click(path)) << path;
        step(3, 0.02f);
        Settle();
    }
    template <class T>
    static std::shared_ptr<T> Dialog() {
        // Finds the first dialog of type T that is still alive; expired entries give null in the
        // cast and are passed over. This name hides the base's Dialog(int), so here the happy
        // dialog is opened by a click and the test must register the day reply itself.
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (auto found = std::dynamic_pointer_cast<T>(d.lock()); found && !IsNone(found)) return found;
        return nullptr;
    }

    PlayerHooks saved;
};

TEST_F(HomeButtonsTest, TheHomeListsButtonsOpenTheirScreensInTurnAndTheCarnivalClosesWithOneBadgeCheck) {
    peer.reply(kActInHome, Rule(Rule::Kind::Now, "",
                                eng::Json{{"rst",
                                           {HomeEntry("TOP", "FirstRecharge", "c1012"), HomeEntry("TOP", "GiftPack", "gift"),
                                            HomeEntry("TOP", "ActLobby", "lobby"), HomeEntry("RIGHT", "NoviceCarnival", "happy")}}}));
    peer.reply("main.logic_happy.on_getRPInfo", Rule(Rule::Kind::Now, "", eng::Json{{"flag", "True"}}));
    peer.reply(ActivityFirstRechargeCtrl::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"curDay", 0}, {"rechargeInfo", eng::Json::array()}}));
    // Needed here because the base's Dialog, which normally sets this rule, is not used.
    peer.reply(H::kDayCmd, Rule(Rule::Kind::Now, "", eng::Json{{"curDayIndex", 1}}));
    peer.reply(H::kClaimCmd, Rule(Rule::Kind::Now, "", Gained()));
    peer.reply(RedDotManager::kHappyCmd, Rule(Rule::Kind::Now, "", eng::Json{{"flag", "false"}}));
    LobbyList({Entry("MonthSign", "1", false, true)});
    auto bar = Banner();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(pump_until_frozen([&] { return bar->ActivityBtnDic && bar->ActivityBtnDic->size() == 4; })) << Logs();
    // The strip was filled after its group laid out at enable: place the buttons side by side.
    eng::LayoutGroup::force_rebuild(*eng::LayoutRect::of(bar->topActGropu->owner()));
    Settle();
    // Looks the button up at each use, as the dictionary holds weak references; an expired one
    // gives null, while an unknown name throws.
    auto button = [&](const char* act) {
        auto b = bar->ActivityBtnDic->at(act).lock();
        return b ? b->gameObject.get() : nullptr;
    };

    Click(button("FirstRecharge"));
    auto first = Dialog<ActivityFirstRechargeCtrl>();
    ASSERT_TRUE(first) << Logs();
    Click(first->btnClose.lock()->gameObject.get());
    advance(30, 0.05f);
    // The dialog has to be gone before the next step, since Click waits until nothing covers its
    // target.
    ASSERT_TRUE(IsNone(first));

    Click(button("GiftPack"));
    ASSERT_TRUE(pump_until_frozen([] { return std::dynamic_pointer_cast<RechargeShopCtrl>(UIRoot::current()) != nullptr; }));
    auto shop = std::dynamic_pointer_cast<RechargeShopCtrl>(UIRoot::current());
    EXPECT_EQ(RechargeShopCtrl::PageOf(shop->model->objParam), "Gift");
    // Back home, the main city shows the bar again.
    HeadManager::Instance()->ShowHeadWithPlayerInfo();
    Settle();

    Click(button("ActLobby"));
    // The view alone is not enough: the wait also covers its daily request, so that Settle has the
    // answer to wait for.
    ASSERT_TRUE(pump_until_frozen([&] { return LobbyView() && !peer.requests_for(kDaily).empty(); })) << Logs();
    Settle();
    auto lobby = LobbyView()->lobby.lock();
    ASSERT_TRUE(lobby);
    // The lobby remembers the very home button that opened it.
    EXPECT_EQ(lobby->homeBtn.lock(), bar->ActivityBtnDic->at("ActLobby").lock());
    HeadManager::Instance()->ShowHeadWithPlayerInfo();
    Settle();

    Click(button("NoviceCarnival"));
    auto happy = Dialog<HappyDialogCtrl>();
    ASSERT_TRUE(happy) << Logs();
    ASSERT_FALSE(happy->happyCumulativeItemList.empty());
    Click(happy->happyCumulativeItemList[0]->btn_receive.lock()->gameObject.get());
    ASSERT_EQ(Requests(H::kClaimCmd).size(), 1u);
    // The claim's award dialog goes first.
    EXPECT_EQ(AwardDialogs(), 1u);
    auto award = Dialog<AwardReceiveDialog>();
    ASSERT_TRUE(award);
    // Hidden first because it lies over the happy dialog, whose close button could not be reached
    // otherwise.
    award->HideDialog();
    Settle();
    // Nothing up to here, neither the claim nor its award dialog, has asked for this badge, so the
    // single request counted below belongs to the close.
    EXPECT_TRUE(Requests(RedDotManager::kHappyCmd).empty());
    Click(happy->btnClose.lock()->gameObject.get());
    advance(30, 0.05f);
    Settle();
    EXPECT_TRUE(IsNone(happy));
    EXPECT_EQ(Requests(RedDotManager::kHappyCmd).size(), 1u) << "the close asks the badge once";
}

}  // namespace
}  // namespace card_testing
