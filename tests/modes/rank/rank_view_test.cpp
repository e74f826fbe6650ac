// The leaderboard screen against the real game server: the tabs it opens,
// the paging protocol on the shared list, the combat-power and arena rows
// with their own rows, titles, tips and the head's deck preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "framework/HotGameObjectExt.h"
#include "modes/adventure/DiscoveryProgressRank.h"
#include "modes/arena/ArenaChallengeDialogs.h"
#include "modes/arena/ArenaRecords.h"
#include "modes/rank/RankTabs.h"
#include "modes/rank/RankView.h"
#include "tests/modes/arena/arena_dialog_fixture.h"
#include "tests/support/head_templates.h"
#include "tests/support/rank_templates.h"
#include "tests/support/real_time.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/lists/UIWarpContent_V2.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace arena_testing {
namespace {

// Both names come from the tab classes, so the replies queued with them and the counts read
// through SentOf follow the command the tabs really send.
constexpr const char* kFighting = FightingRankSelectItemCtrl::kCommand;
constexpr const char* kArena = ArenaRankSelectItemCtrl::kCommand;

// The update time 86400 is one day after the epoch. With the zone set to eight hours ahead it
// reads 1970-01-02 08:00:00, which the rank tip test expects.
eng::Json Fighter(const std::string& id, int power = 150) {
    eng::Json p = PlayerMap(id);
    p["total_fighting"] = power;
    p["total_fighting_update_time"] = 86400;
    return p;
}
// A combat-power page of rows keyed by rank.
eng::Json FightPage(std::vector<std::pair<std::string, eng::Json>> rows) {
    // A rank given twice would overwrite its earlier row, since the rank is the object's key. The
    // reply-order checks also need the object to keep the order in which keys were added.
    eng::Json ranks = eng::Json::object();
    for (auto& [rank, player] : rows) ranks[rank] = std::move(player);
    return {{"rank_info", ranks}};
}
// An arena page: entries under keys that are not their ranks.
eng::Json ArenaPage(std::vector<eng::Json> entries) {
    // The keys k0, k1 and so on carry no rank, so a row that took its rank from the key would show
    // up as wrong. With no entries "rank_info" is still there but empty, which differs from a
    // reply without it.
    eng::Json ranks = eng::Json::object();
    int key = 0;
    for (auto& e : entries) ranks["k" + std::to_string(key++)] = std::move(e);
    return {{"rank_info", ranks}};
}
// Ten rows from rank `first` on.
eng::Json TenFighters(int first) {
    // Ten rows match the get_count of 10 the tabs ask for, so this is a full page. A first of 11
    // gives p11 to p20, the second page.
    std::vector<std::pair<std::string, eng::Json>> rows;
    for (int r = first; r < first + 10; ++r) rows.push_back({std::to_string(r), Fighter("p" + std::to_string(r))});
    return FightPage(rows);
}

class RankTest : public ArenaDialogTest {
protected:
    RankTest() {
        // The own row's time tip prints this 200, and an own rank of 250 lies past it.
        commonValues = {{"last_rank_for_fighting", "200"}};
        // Three thresholds, so that powers on and just past each step can be told apart by title.
        extraTables = {{"t_fighting_title", {"id", "fighting", "title"},
                        {{"1", "100", "新兵"}, {"2", "500", "老兵"}, {"3", "900", "将军"}}}};
        // The formatted arguments follow the key's own text in the results: 1036 with a rank and a
        // time gives "T10362|1970-01-02 08:00:00", and 1037 with 200 gives "T1037200".
        formats["1036"] = "{0}|{1}";
        formats["1037"] = "{0}";
    }
    // The base fixture is set up before its store takes the extra templates. The log is cleared
    // last, so later log checks see only lines written by the test itself.
    void SetUp() override {
        ArenaDialogTest::SetUp();
        testing_support::rank_templates::WriteRankTemplates(store);
        testing_support::award_templates::WriteTemplate(store, std::string(CommonTip::kTemplate) + ".prefab",
                                       testing_support::head_templates::CommonTip());
        step();
        log->clear();
    }

    // Null while another screen is current, which is what lets Open wait for the change.
    static std::shared_ptr<RankView> View() { return std::dynamic_pointer_cast<RankView>(UIRoot::current()); }
    // Forwards to "Rank" and waits for the view and the first page's answer.
    std::shared_ptr<RankView> Open(const eng::rt::Any& param = {}) {
        // No pending request alone could hold before the view has asked for its page, so the view
        // and the end of loading are awaited too. A first page held with Rule::Kind::Later would
        // keep this wait from ending well, so tests hold later pages only.
        UIRoot::Forward(RankView::Command, param);
        EXPECT_TRUE(pump_until_frozen([&] { return View() && !UIRoot::loading() && rpc->PendingCount() == 0; }));
        return View();
    }
    // Index 0 is combat power, 1 arena, 2 discovery progress. The call needs the rank view to be
    // current, and at() throws on an index past the end.
    std::shared_ptr<BaseRankSelectItemCtrl> Tab(size_t i) { return View()->rankSelectItemCtrlList.at(i); }
    // One list serves all the tabs, so its contents belong to whichever tab is on. The reference
    // must not be kept past the view's life.
    UIWarpContent_V2& List() { return *View()->_wrapper->DragPanel; }
    // Scrolls the shared list to its end.
    void ScrollToEnd() { List().scrollRect->on_value_changed.invoke(eng::Vec2{0, 0}); }
    // A reply may have arrived while its mask is still open, so both must be gone. The assertion
    // ends only this helper when it fails; the calling test goes on.
    void Settle() { ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && OpenLoadingMasks() == 0; })); }
    // The nicknames the list's shown row views show, in index order.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const auto& item : List().Items()) {
            // Row views that are empty or switched off do not count, so rows left over from a
            // longer list are not reported.
            if (!item || !item->owner().active_self()) continue;
            // Both row types are looked up because the shared list may hold either. A row counts
            // only once it has data.
            auto row = HotGameObjectExt::GetHotComponent<FightingRankInfoItemCtrl>(item->owner());
            auto arena = HotGameObjectExt::GetHotComponent<ArenaRankInfoItemCtrl>(item->owner());
            if (row && row->curData) out.push_back(row->txtPlayerName->text);
            else if (arena && arena->curData) out.push_back(arena->PlayerNicknameText->text);
        }
        return out;
    }
    // Counts the objects under the anchor whatever their row type, so a row placed twice shows as
    // 2.
    size_t SelfRows() { return static_cast<size_t>(View()->_wrapper->selfAnchor->transform().child_count()); }
    template <class R>
    std::shared_ptr<R> SelfRow() {
        // Null both for an empty anchor and for a row of another type, so a test can use the
        // result to check which tab placed the row.
        auto& anchor = View()->_wrapper->selfAnchor->transform();
        return anchor.child_count() ? HotGameObjectExt::GetHotComponent<R>(anchor.child(0).owner()) : nullptr;
    }
    // Answers the held request of the command with `data`.
    void Release(const char* command, eng::Json data) {
        // The answer is queued before the one held request is let go, so that it is there when the
        // request is decided.
        peer.reply_once(command, Rule(Rule::Kind::Now, "", std::move(data)));
        peer.release_later(1);
    }
    void TurnOn(size_t tab) {
        // Setting one toggle on turns the former tab off through the shared group, so this drives
        // both tabs' handling of the change.
        Tab(tab)->LableToggle->set_is_on(true);
        Settle();
    }
    // A missing text gives "?", which keeps it apart from a text that is there but empty, and
    // makes the comparison fail instead of crashing.
    static std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text : "?"; }
};

TEST_F(RankTest, TheParameterChoosesTheTabAndTheTabsComeInOrder) {
    struct Case {
        eng::rt::Any param;
        int on;
        const char* command;
    };
    // The expected index is rankType less one: 2 opens index 1 and 3 opens index 2. Without a
    // parameter the first tab opens.
    const Case cases[] = {{eng::rt::Any(), 0, kFighting},
                          {eng::rt::Any(eng::Json{{"rankType", 2}}), 1, kArena},
                          {eng::rt::Any(eng::Json{{"rankType", 1}}), 0, kFighting},
                          {eng::rt::Any(eng::Json{{"rankType", 3}}), 2, DiscoveryProgressRankSelectItemCtrl::kCommand}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        // The combat command is expected in two of the cases and the sent requests pile up over
        // the loop, so each case counts from where it began.
        const size_t before = SentOf(c.command).size();
        auto view = Open(c.param);
        ASSERT_TRUE(view);
        ASSERT_EQ(view->rankSelectItemCtrlList.size(), 3u);
        EXPECT_TRUE(std::dynamic_pointer_cast<FightingRankSelectItemCtrl>(Tab(0)));
        EXPECT_TRUE(std::dynamic_pointer_cast<ArenaRankSelectItemCtrl>(Tab(1)));
        EXPECT_TRUE(std::dynamic_pointer_cast<DiscoveryProgressRankSelectItemCtrl>(Tab(2)));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Tab(i)->IsSelected(), static_cast<int>(i) == c.on) << i;
            EXPECT_EQ(Tab(i)->LableToggle->group(), view->_wrapper->RankLableToggleGroup.get());
            EXPECT_EQ(Tab(i)->rectTransform()->size_delta(), (eng::Vec2{119, 181}));
        }
        // The label is the text T1040 with a line break after its second character.
        EXPECT_EQ(Text(Tab(0)->LableToggle->LableText), "T1\r\n040");
        EXPECT_EQ(Text(Tab(1)->LableToggle->LableText), "T1\r\n038");
        // Exactly one more request: opening the view must not load the first tab and then the
        // chosen one.
        ASSERT_EQ(SentOf(c.command).size(), before + 1);
        EXPECT_EQ(SentOf(c.command).back()["data"], (eng::Json{{"page_index", 0}, {"get_count", 10}}));
        EXPECT_EQ(OpenLoadingMasks(), 0u);
        // Leaves the rank view before the next case. Otherwise the wait in Open could be met by
        // the old view, with the former tab still on.
        UIRoot::Forward("Friend");
        ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading(); }));
    }
    // Another kind makes no tab.
    EXPECT_FALSE(BaseRankSelectItemCtrl::Create(nullptr, static_cast<RankType>(7), nullptr, eng::Json()));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "error type: 7"));
}

TEST_F(RankTest, PagesLoadOnceEachAndAnErrorBlocksLoadingForThreeSecondsOfRealTime) {
    // Queued before Open, because opening the view sends the first request.
    peer.reply_once(kFighting, Rule(Rule::Kind::Now, "", TenFighters(1)));
    auto view = Open();
    ASSERT_TRUE(view);
    auto tab = std::dynamic_pointer_cast<FightingRankSelectItemCtrl>(Tab(0));
    EXPECT_EQ(tab->rankInfoDataList.size(), 10u);
    EXPECT_EQ(List().DataCount(), 10);

    // Page 1 is out: a second scroll sends nothing.
    peer.reply_once(kFighting, Rule(Rule::Kind::Later));
    ScrollToEnd();
    // Waits for the sending only. Waiting for no pending request would not end here, since the
    // reply is held.
    ASSERT_TRUE(pump_until([&] { return SentOf(kFighting).size() == 2; }));
    ScrollToEnd();
    // Asks the tab directly as well, so the guard is shown to lie in the request and not just in
    // the scroll handler. One mask means one request is out.
    tab->GetRankInfo();
    EXPECT_EQ(OpenLoadingMasks(), 1u);
    Release(kFighting, TenFighters(11));
    Settle();
    ASSERT_EQ(SentOf(kFighting).size(), 2u);
    // Ten rows are loaded and the second page is index 1, so the rows now run from 1 to 20.
    EXPECT_EQ(SentOf(kFighting)[1]["data"], (eng::Json{{"page_index", 1}, {"get_count", 10}}));
    EXPECT_EQ(List().DataCount(), 20);

    // An error: toasted, nothing for 3 s of real time, also with time stopped.
    peer.reply_once(kFighting, Rule(Rule::Kind::Now, "busy"));
    ScrollToEnd();
    Settle();
    EXPECT_TRUE(tab->isRequestError);
    EXPECT_TRUE(logged(eng::LogLevel::Info, "busy"));
    // With scaled time stopped, a delay counted in scaled time would never end and the wait below
    // would run out after 6 seconds.
    eng::Time::set_time_scale(0);
    const double start = eng::Time::realtime_double();
    ASSERT_TRUE(testing_support::run_real_time_until([&] { return !tab->isRequestError; }, 6));
    // The bound is a little under 3 seconds to allow for the gap between the error and the start
    // of this measurement.
    EXPECT_GE(eng::Time::realtime_double() - start, 2.9);
    eng::Time::set_time_scale(1);
    // Three so far: page 0, page 1 and the failed page 2.
    EXPECT_EQ(SentOf(kFighting).size(), 3u) << "no retry of its own";
    peer.reply_once(kFighting, Rule(Rule::Kind::Now, "", eng::Json::object()));
    ScrollToEnd();
    Settle();
    ASSERT_EQ(SentOf(kFighting).size(), 4u);
    // The failed request did not move the page index on, so no page is skipped after an error.
    EXPECT_EQ(SentOf(kFighting)[3]["data"]["page_index"], 2) << "the same page again";

    // No "rank_info": the end, until the tab is turned off and on.
    EXPECT_TRUE(tab->isEndUpdate);
    ScrollToEnd();
    Settle();
    EXPECT_EQ(SentOf(kFighting).size(), 4u);
    // Turning the arena tab on turns this one off, and that is what clears its end mark.
    TurnOn(1);
    EXPECT_FALSE(tab->isEndUpdate);
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

TEST_F(RankTest, ATabTurnedOnAgainShowsItsRowsAtOnceAndALateReplyOfAnotherTabTouchesNothing) {
    // Only two rows, so the page is short, yet the tab will still ask for page 1 when it is turned
    // on again.
    eng::Json first = FightPage({{"1", Fighter("a")}, {"2", Fighter("b")}});
    first["self_rank"] = 7;
    first["self_info"] = Fighter("me");
    peer.reply_once(kFighting, Rule(Rule::Kind::Now, "", first));
    auto view = Open();
    ASSERT_TRUE(view);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"na", "nb"}));
    ASSERT_EQ(SelfRows(), 1u);

    // The arena tab: its answer waits; the combat tab goes back on meanwhile.
    eng::Json arenaFirst = ArenaPage({Entry("p1", 1), Entry("p2", 2), Entry("p3", 3), Entry("p4", 4)});
    arenaFirst["self_info"] = Entry("me", 5);
    // Held back, so that this answer can arrive while the combat tab is shown.
    peer.reply_once(kArena, Rule(Rule::Kind::Later));
    Tab(1)->LableToggle->set_is_on(true);
    ASSERT_TRUE(pump_until([&] { return SentOf(kArena).size() == 1; }));
    EXPECT_EQ(SelfRows(), 0u) << "turning a tab off clears the own row";
    // The arena tab has no rows stored yet, so the shared list must be emptied and not keep the
    // combat rows.
    EXPECT_EQ(List().DataCount(), 0);
    // Must be queued before the toggle, because turning the tab on sends the request for its next
    // page.
    peer.reply_once(kFighting, Rule(Rule::Kind::Now, "", FightPage({{"3", Fighter("c")}})));
    Tab(0)->LableToggle->set_is_on(true);
    // Checked before any frame runs, so the two rows can only come from what the tab had stored.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"na", "nb"})) << "at once";
    ASSERT_TRUE(pump_until([&] { return Shown().size() == 3; }));
    EXPECT_EQ(SentOf(kFighting)[1]["data"]["page_index"], 1) << "the next page";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"na", "nb", "nc"}));
    // The arena reply comes in while the combat tab is on. It has four rows against three shown,
    // so a reply that wrote to the shared list would change the count.
    Release(kArena, arenaFirst);
    Settle();
    auto arena = std::dynamic_pointer_cast<ArenaRankSelectItemCtrl>(Tab(1));
    EXPECT_EQ(arena->rankInfoDataList.size(), 4u) << "stored";
    EXPECT_EQ(List().DataCount(), 3) << "the shown tab's count";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"na", "nb", "nc"}));
    ASSERT_EQ(SelfRows(), 1u);
    EXPECT_TRUE(SelfRow<FightingRankInfoItemCtrl>()) << "the shown tab's own row, once";

    // The arena tab shows its stored rows at once.
    peer.reply_once(kArena, Rule(Rule::Kind::Later));
    Tab(1)->LableToggle->set_is_on(true);
    // The new request is held, so these four rows and the own row come from the late reply that
    // was stored without being shown.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"np1", "np2", "np3", "np4"}));
    ASSERT_EQ(SelfRows(), 1u);
    EXPECT_EQ(Text(SelfRow<ArenaRankInfoItemCtrl>()->RankNumText), "5");
    // It asks again all the same, held until released.
    ASSERT_TRUE(pump_until([&] { return SentOf(kArena).size() == 2; }));
    // An empty "rank_info" is not the end of the list: the scroll below still sends a third
    // request.
    Release(kArena, ArenaPage({}));
    Settle();

    // A view change before an answer: the answer closes its mask and touches nothing.
    peer.reply_once(kArena, Rule(Rule::Kind::Later));
    ScrollToEnd();
    // The request must be on its way before the screen changes, or the late answer would not be
    // tested.
    ASSERT_TRUE(pump_until([&] { return SentOf(kArena).size() == 3; }));
    EXPECT_EQ(OpenLoadingMasks(), 1u);
    UIRoot::Forward("Friend");
    ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading(); }));
    // One row is sent on purpose, so the reply has something it could wrongly write to the view
    // that was left.
    Release(kArena, ArenaPage({Entry("p5", 5)}));
    Settle();
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

TEST_F(RankTest, CombatRowsShowRankMedalTitleTipAndTheOwnRow) {
    eng::wall_clock::set_zone_offset_minutes(8 * 60);
    // Rank 2 is sent before rank 1 to show that nothing sorts the rows, and the key "x" is no
    // number, so that row alone is dropped.
    eng::Json first = FightPage({{"2", Fighter("b", 501)}, {"1", Fighter("a", 100)}, {"x", Fighter("bad")}});
    // A string here and a number in the tab test above: both forms of the own rank are read.
    first["self_rank"] = "250";
    first["self_info"] = Fighter("me", 901);
    peer.reply_once(kFighting, Rule(Rule::Kind::Now, "", first));
    auto view = Open();
    ASSERT_TRUE(view);
    auto tab = std::dynamic_pointer_cast<FightingRankSelectItemCtrl>(Tab(0));
    ASSERT_EQ(tab->rankInfoDataList.size(), 2u) << "the row that does not read is left out";
    EXPECT_EQ(tab->rankInfoDataList[0]->Rank, 2) << "reply order kept";
    EXPECT_TRUE(logged(eng::LogLevel::Error, "row x"));
    EXPECT_EQ(Player::LocalPlayer().model().TotalFighting, 901) << "the local record refreshed";

    auto own = SelfRow<FightingRankInfoItemCtrl>();
    ASSERT_TRUE(own);
    // The reply says 250, which is past the last rank of 200, so the row holds -1 and shows a text
    // in place of a number and no medal.
    EXPECT_EQ(own->curData->Rank, -1);
    EXPECT_EQ(Text(own->txtRankNum), "T1033");
    EXPECT_FALSE(own->rankImg->owner().active_self());
    // The key's text T1037 followed by the last rank, 200.
    EXPECT_EQ(own->TimeTipText(), "T1037200");
    EXPECT_TRUE(own->selfBg->active_self());
    EXPECT_FALSE(own->originBg->active_self());
    EXPECT_FALSE(own->selfSign->active_self());
    EXPECT_EQ(Text(own->txtMyRank), "T1032");
    // 901 is just above the top threshold of 900.
    EXPECT_EQ(Text(own->txtPlayerTitle), "将军");

    struct Case {
        int rank, power;
        std::string number, title;
        bool medal;
    };
    // Ranks 2 and 3 have a medal while 0 and 4, on either side of the medal range, have none. The
    // powers lie on a threshold or one above it: 500 still has the first title, 501 the second.
    const Case cases[] = {{2, 501, "2", "老兵", true}, {0, 100, "0", "", false}, {4, 101, "4", "新兵", false},
                          {3, 500, "3", "新兵", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        auto row = std::dynamic_pointer_cast<FightingRankInfoItemCtrl>(
            BaseRankInfoItemCtrl::Create(&ui.panel->transform(), RankType::Fighting));
        ASSERT_TRUE(row);
        row->Refreah(std::make_shared<FightRankInfoData>(RankType::Fighting, c.rank, PlayerModel(Fighter("x", c.power))), false);
        EXPECT_EQ(Text(row->txtRankNum), c.number);
        EXPECT_EQ(row->rankImg->owner().active_self(), c.medal);
        if (c.medal) {
            // The sprite is compared only where the medal shows; for rank 2 it is named No_2.
            EXPECT_EQ(row->rankImg->sprite->name(), "No_" + c.number);
        }
        EXPECT_EQ(Text(row->txtPlayerTitle), c.title);
        EXPECT_EQ(Text(row->txtFighting), "T1034" + std::to_string(c.power));
        EXPECT_EQ(Text(row->txtLevel), "7");
        // Each case makes its own row under the same panel, so it is removed before the next.
        row->Dispose();
    }
    auto row = std::dynamic_pointer_cast<FightingRankInfoItemCtrl>(
        BaseRankInfoItemCtrl::Create(&ui.panel->transform(), RankType::Fighting));
    row->Refreah(std::make_shared<FightRankInfoData>(RankType::Fighting, 2, PlayerModel(Fighter("x"))), false);
    row->OnClickTxtRankNum();
    auto tip = CommonClickTipManager::inst().tip();
    ASSERT_TRUE(tip);
    // The rank 2 and the local time of second 86400, joined by the bar of the format set in the
    // constructor.
    EXPECT_EQ(tip->TxtTip->text, "T10362|1970-01-02 08:00:00");
    EXPECT_EQ(tip->TxtTip->font_size, 30);
}

TEST_F(RankTest, TheTitleIsTheHighestThresholdBelowThePower) {
    // A power equal to a threshold has not reached its title: 100 gives none and 101 the first.
    // 901 is above all three and gets the highest, not the first match.
    const std::pair<int, std::string> cases[] = {{100, ""}, {101, "新兵"}, {500, "新兵"}, {501, "老兵"}, {901, "将军"}};
    for (const auto& [power, title] : cases) EXPECT_EQ(BaseRankInfoItemCtrl::GetRankName(power), title) << power;
}

TEST_F(RankTest, ArenaRowsRankByEntryAndTheOwnRowShowsNoDataWithoutAnEntry) {
    // The ranks come neither sorted nor in the order of their keys. The local player is among the
    // rows, but there is no "self_info".
    peer.reply_once(kArena, Rule(Rule::Kind::Now, "", ArenaPage({Entry("p2", 101), Entry("p1", 100), Entry("me", 3)})));
    auto view = Open(eng::Json{{"rankType", 2}});
    ASSERT_TRUE(view);
    auto tab = std::dynamic_pointer_cast<ArenaRankSelectItemCtrl>(Tab(1));
    ASSERT_EQ(tab->rankInfoDataList.size(), 3u);
    EXPECT_EQ(tab->rankInfoDataList[0]->Rank, 101);
    EXPECT_EQ(tab->rankInfoDataList[1]->Rank, 100) << "reply order, never sorted";
    std::vector<std::string> numbers;
    // Walks the row views to read the shown numbers: rank 100 is still printed as a number, while
    // 101 shows the text T1033 instead. The self tag must match the row's own player.
    for (const auto& item : List().Items())
        if (auto row = HotGameObjectExt::GetHotComponent<ArenaRankInfoItemCtrl>(item->owner()); row && row->curData) {
            numbers.push_back(Text(row->RankNumText));
            EXPECT_EQ(row->SelfTagImg->owner().active_self(), row->curData->IsLocal());
        }
    EXPECT_EQ(numbers, (std::vector<std::string>{"T1033", "100", "3"}));

    // The local player's entry at rank 3 in the list does not fill the own row; only "self_info"
    // does.
    auto own = SelfRow<ArenaRankInfoItemCtrl>();
    ASSERT_TRUE(own) << "no \"self_info\": the no-data row";
    EXPECT_TRUE(own->NoDataTipsGO->active_self());
    EXPECT_FALSE(own->PlayerInfoGO->active_self());
    EXPECT_EQ(Text(own->NoDataTipsText), "T1030");
    EXPECT_TRUE(own->SelfBg->owner().active_self());
    EXPECT_FALSE(own->OtherBg->owner().active_self());

    // A reply without "rank_info" still places the own row.
    eng::destroy_now(view->_wrapper->selfAnchor->transform().child(0).owner());
    // The old row was destroyed at once, so the anchor is empty and a count of 1 afterwards means
    // this reply placed a new one.
    peer.reply_once(kArena, Rule(Rule::Kind::Now, "", eng::Json::object()));
    ScrollToEnd();
    Settle();
    EXPECT_TRUE(tab->isEndUpdate);
    EXPECT_EQ(SelfRows(), 1u);

    // The head opens the entry's defence deck.
    auto first = HotGameObjectExt::GetHotComponent<ArenaRankInfoItemCtrl>(List().Items().front()->owner());
    // The first row view belongs to the first entry of the reply, rank 101, so the preview must
    // hold that entry's arena data.
    first->PlayerHeadRawImg->owner().get<eng::Button>()->on_click.invoke();
    auto previews = LiveDialogs<ArenaCardgroupPreviewDialogCtrl>();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0]->curaArenaPlayerData(), tab->rankInfoDataList[0]->PlayerArenaData());
    EXPECT_FALSE(previews[0]->Options->active_self()) << "no deck choice";
}

}  // namespace
}  // namespace arena_testing
