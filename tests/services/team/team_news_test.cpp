// The team news against the real game server: the records and timings, the
// four pushes and the HUD queue, the requests and their answers, the pop-up's
// answers, and the news dialog's tabs with their expiry. Language texts are
// "T" + id (with "{0}" for those that take a value); the server's clock and the
// game's run apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "player/PlayerModule.h"
#include "services/team/TeamHeadCtrl.h"
#include "services/team/TeamInvitationData.h"
#include "services/team/TeamInvitationsCtrl.h"
#include "services/team/TeamManager.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "services/team/TeamNewsViews.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/team_news_templates.h"
#include "tests/support/team_records.h"
#include "ui/core/UIRoot.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
using NewsRecord = std::shared_ptr<TeamInvitationData>;
using NewsState = TeamInvitationData::TeamNewsState;
using NewsWhos = TeamInvitationData::WhosNews;

// The server time, in seconds, that SetUp installs. Tests write invite times as offsets from it:
// with the configured expiry of 10, kNewsNow - 11 is one second past its time and kNewsNow - 4 has
// 6 s left.
constexpr int64_t kNewsNow = 1'731'636'040;

// An entry between captain `captain` ("Bob" when p2) and the local player "p-1".
eng::Json NewsEntry(const std::string& captain, int whos, int64_t time, int state = 3) {
    return {{"CaptainId", captain},        {"CaptainName", "name-" + captain},
            {"CaptainFightingNumber", "1234"}, {"CaptainFaceId", "3"},
            {"TeamMenberId", "p-1"},       {"TeamMenberName", "Ann"},
            {"TeamMenberFightingNumber", "999"}, {"TeamMenberFaceId", "4"},
            {"newsState", std::to_string(state)}, {"WhosNews", std::to_string(whos)},
            {"InviteTime", time}};
}
// Each call parses a new record, so two records built from the same arguments are separate
// objects, and a state change on one does not show on the other.
NewsRecord NewsRec(const std::string& captain, int whos, int64_t time, int state = 3) {
    return TeamInvitationData::Parse(NewsEntry(captain, whos, time, state));
}
// Keeps the list's order, front first, so a comparison with its result checks position as well as
// membership. The lists put their newest entry at the front in most paths, which makes position
// part of what is tested.
std::vector<std::string> NewsCaptains(const TeamNewsManagerCtrl::Records& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r->_CaptainId);
    return out;
}

class TeamNewsTest : public card_testing::AwardItemsTest {
protected:
    // Adds to the base catalogue instead of replacing it. Hero rows 3 and 4 are the faces
    // NewsEntry uses for captain and member, and their "head" cells give the texture names. The
    // last three tables carry columns but no rows.
    void Catalogue() override {
        AwardItemsTest::Catalogue();
        config.common = hero_db::WithCells(config.common, Timings());
        config.extra.push_back(
            {"t_hero_unlock",
             {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
             {{"3", "1", "n3", "0", "", "0", "m", "mr", "cs3"}, {"4", "2", "n4", "0", "", "0", "m", "mr", "cs4"}}});
        config.extra.push_back({"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}});
        config.extra.push_back({"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}});
        config.extra.push_back({"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}});
    }
    // Virtual so that a derived fixture can hand over other cells before the manager is used. The
    // values are text, as the table's cells are. The tests' waits are worked out from these
    // numbers: a change here moves every 10 s and 5 s boundary below.
    virtual std::vector<std::pair<std::string, std::string>> Timings() {
        return {{"max_invitation_msg", "50"},
                {"invite_action_expiry_time", "10"},
                {"invitation_new_expiry_time", "10"},
                {"only_one_invitation_display_time", "10"},
                {"have_more_invitation_display_time", "5"}};
    }
    // The base set-up comes first because the panel, the log and the peer used here belong to it.
    // The server time is set before the manager is fetched, and the callbacks are hooked up last,
    // so a test starts with a listening manager and empty counters.
    void SetUp() override {
        AwardItemsTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            // The ids compare as strings, which orders four-digit ids as numbers would. Texts that
            // take a value get "{0}" after a colon, so text 1107 with the value 25 becomes
            // "T1107:25" and a test can see that the value was filled in.
            if (key == "1107" || key == "1110" || (key >= "1101" && key <= "1105")) return "T" + key + ":{0}";
            return "T" + key;
        });
        testing_support::LoadModule<PlayerModule>()->OnEnter();
        testing_support::team_news_templates::WriteTeamNewsTemplates(device_root / "Resources");
        ServerAt(kNewsNow);
        news = &TeamNewsManagerCtrl::GetInstance();
        // Plays the main city's part: shows the pop-up and starts its auto-hide, without which the
        // queue would not move on. Both vectors grow once per alert, even when no pop-up could be
        // made, so alerts[i] and popups[i] belong together.
        news->CallMainCityIntiteAlert = [this](NewsRecord r) {
            alerts.push_back(r);
            auto popup = TeamInvitationsCtrl::Show(&panel->transform(), r, nullptr);
            if (popup) popup->StartIEnumerator();
            popups.push_back(popup);
        };
        news->CallMainCityClearAlertMsg = [this] { ++clears; };
        news->SetMainTotalCountAndDoCallBack([this](int n) { totals.push_back(n); });
        // Emptied after the callback is registered, so whatever the set-up itself reported or
        // logged does not count towards a test's expectations.
        totals.clear();
        log->clear();
    }
    void TearDown() override {
        // The language lookup is shared by the whole process, so it is put back to an empty one
        // before the base tears down; otherwise a later test would still read "T" texts.
        TeamManager::Clear();
        HotBehaviour::SetLanguageLookup({});
        AwardItemsTest::TearDown();
    }
    // The push, handled: an answer sent after it arrives after it.
    void Push(const std::string& cmd, const eng::Json& data) {
        peer.send_push(cmd, data);
        // The push has no answer of its own to wait for, so the marker request stands behind it:
        // once the marker is answered, the push's handler has run or failed. A failed ASSERT here
        // returns from this helper and does not end the calling test.
        bool answered = false;
        rpc->Rpc("test.marker", eng::Json::object(), [&](const eng::Json&) { answered = true; }, nullptr);
        ASSERT_TRUE(pump_until_frozen([&] { return answered; }));
    }
    // Toasts are visible to the tests as Info lines in the log. The count runs since the last
    // log->clear(), so a test that expects exactly one toast clears the log between its cases.
    int Toasts(const std::string& text) { return log->count(eng::LogLevel::Info, text); }
    eng::Json LastSent(const std::string& cmd) {
        const auto sent = SentOf(cmd);
        // A command that was never sent gives a null Json, so a comparison fails with a readable
        // difference instead of reading the back of an empty list.
        return sent.empty() ? eng::Json() : sent.back()["data"];
    }
    // True as soon as the command appears among the sent ones, including a request from earlier in
    // the same test. To wait for a second request of the same command, remember the count and wait
    // for it to grow.
    bool Waits(const std::string& cmd) {
        return pump_until_frozen([&] { return !SentOf(cmd).empty(); });
    }

    // Points at the singleton and is not owned here. It goes stale once a test destroys the
    // manager's object; after that, call GetInstance again.
    TeamNewsManagerCtrl* news = nullptr;
    std::vector<NewsRecord> alerts;
    std::vector<std::shared_ptr<TeamInvitationsCtrl>> popups;
    // The totals in the order they were reported, so a test can check how often the count was
    // announced as well as its last value.
    std::vector<int> totals;
    int clears = 0;
};

TEST_F(TeamNewsTest, RecordsReadTheirKeysAndTheTimingsComeFromTheConfiguration) {
    const NewsRecord r = NewsRec("p2", 2, kNewsNow);
    EXPECT_EQ(r->_CaptainId, "p2");
    EXPECT_EQ(r->_TeamMenberName, "Ann");
    EXPECT_EQ(r->_CaptainFaceId, "3");
    EXPECT_EQ(r->_whosNews, NewsWhos::Invitee) << "\"WhosNews\" with a capital W";
    EXPECT_EQ(r->_newsState, NewsState::Wait) << "\"3\" as text";
    EXPECT_EQ(r->_InviteTime, kNewsNow);
    // An entry with no keys still parses: texts become empty and the time becomes 0. A key of the
    // wrong type is treated differently, as the next check shows.
    const NewsRecord empty = TeamInvitationData::Parse(eng::Json::object());
    EXPECT_EQ(empty->_CaptainName, "");
    EXPECT_EQ(empty->_InviteTime, 0);
    eng::Json text = NewsEntry("p2", 2, kNewsNow);
    // The digits are the right time, yet the text form is refused: InviteTime is not converted
    // from text, while newsState and WhosNews are read from it.
    text["InviteTime"] = "1731636040";
    EXPECT_THROW(TeamInvitationData::Parse(text), eng::FormatError);

    EXPECT_EQ(news->MsgMax, 50);
    EXPECT_EQ(news->InviteActionExpiryTime, 10);
    EXPECT_EQ(news->HaveMoreInvitationDisPlayTime, 5);

    // A pushed record whose time is a text fails its handler: logged, no list changes.
    text["InviteTime"] = "soon";
    Push(team_news::kTeamInvitation, text);
    EXPECT_TRUE(news->InvitationDataList_InMainCity.empty());
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "InviteTime")) << "logged";
}

class TeamNewsOddTimingsTest : public TeamNewsTest {
protected:
    // Gives two of the five keys. "abc" is no integer and reads as 0, "7" is taken, and the three
    // keys left out show the values the manager has without a configuration: 10, 10 and 5.
    std::vector<std::pair<std::string, std::string>> Timings() override {
        return {{"max_invitation_msg", "abc"}, {"invite_action_expiry_time", "7"}};
    }
};

TEST_F(TeamNewsOddTimingsTest, AMissingKeyKeepsItsValueAndANonIntegerReadsZero) {
    EXPECT_EQ(news->MsgMax, 0);
    EXPECT_EQ(news->InviteActionExpiryTime, 7);
    EXPECT_EQ(news->InviteNewsExpiryTime, 10);
    EXPECT_EQ(news->OnlyOneInvitationDisPlayTime, 10);
    EXPECT_EQ(news->HaveMoreInvitationDisPlayTime, 5);
}

TEST_F(TeamNewsTest, ArrivalsQueueForTheHudAndThePopUpHidesByItself) {
    Push(team_news::kTeamInvitation, NewsEntry("p2", 2, kNewsNow));
    ASSERT_EQ(alerts.size(), 1u) << "an empty queue shows at once";
    Push(team_news::kTeamInvitation, NewsEntry("p3", 2, kNewsNow));
    EXPECT_EQ(alerts.size(), 1u) << "a second one only queues";
    EXPECT_EQ(NewsCaptains(news->InvitationDataList_InMainCity), (std::vector<std::string>{"p2", "p3"}));
    ASSERT_TRUE(popups[0]);
    EXPECT_EQ(popups[0]->InviterName->text, " name-p2");
    EXPECT_EQ(popups[0]->InviterFightingNumber->text, ":1234");
    EXPECT_EQ(popups[0]->Lable->text, "T1086");
    EXPECT_EQ(popups[0]->gameObject->get<eng::LayoutRect>()->size_delta(), (eng::Vec2{600, 188}));

    // The stay is chosen when a pop-up is shown. p2 was shown while alone in the queue, so p4's
    // arrival does not shorten its 10 s; it counts for p3, which is shown with p4 behind it and
    // therefore stays 5 s.
    Push(team_news::kTeamInvitation, NewsEntry("p4", 2, kNewsNow));

    // Shown with one queued, it stays 10 s.
    advance(9.9);
    EXPECT_EQ(alerts.size(), 1u);
    // Passes the 10 s mark at 10.1. The hide moves p2 from the queue's head to the waiting list,
    // clears the HUD alert once, reports a total of 1 and then shows p3, the new head.
    advance(0.2);
    ASSERT_EQ(alerts.size(), 2u) << "the next one shows";
    EXPECT_EQ(alerts[1]->_CaptainId, "p3");
    EXPECT_EQ(NewsCaptains(news->InvitationDataList), std::vector<std::string>{"p2"}) << "it waits in the dialog";
    EXPECT_EQ(NewsCaptains(news->InvitationDataList_InMainCity), (std::vector<std::string>{"p3", "p4"}));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(totals, std::vector<int>{1});
    step(2);
    EXPECT_FALSE(popups[0]->gameObject) << "hidden and gone";
    // Shown with two queued: 5 s; the last one is then alone: 10 s.
    advance(4.7);
    EXPECT_EQ(alerts.size(), 2u);
    advance(0.3);
    ASSERT_EQ(alerts.size(), 3u);
    // Each hidden entry goes in at the front, so the waiting list reads newest first while the
    // queue reads oldest first.
    EXPECT_EQ(NewsCaptains(news->InvitationDataList), (std::vector<std::string>{"p3", "p2"}));
    advance(9.7);
    EXPECT_EQ(news->InvitationDataList.size(), 2u);
    advance(0.3);
    EXPECT_EQ(NewsCaptains(news->InvitationDataList), (std::vector<std::string>{"p4", "p3", "p2"}));
    EXPECT_TRUE(news->InvitationDataList_InMainCity.empty());
    EXPECT_EQ(totals, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(alerts.size(), 3u) << "nothing left to show";

    // With the dialog open: the head of the waiting list and its refresh, no pop-up.
    int refreshes = 0;
    // The flag decides where an arrival goes: set, the entry skips the HUD queue and lands in the
    // waiting list. The refresh counter is zeroed after registering so that it counts just the
    // push.
    news->IsTeamNewOpen = true;
    news->SetInviteActionCallBack([&] { ++refreshes; });
    refreshes = 0;
    Push(team_news::kTeamInvitation, NewsEntry("p5", 2, kNewsNow));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(news->InvitationDataList.front()->_CaptainId, "p5");
    EXPECT_EQ(alerts.size(), 3u);
    news->IsTeamNewOpen = false;
}

TEST_F(TeamNewsTest, APopUpDestroyedBeforeItsAutoHideChangesNothing) {
    Push(team_news::kTeamInvitation, NewsEntry("p2", 2, kNewsNow));
    ASSERT_TRUE(popups.at(0));
    eng::destroy(*popups[0]->gameObject.get());
    // 11 s is past the 10 s a lone pop-up stays. The timer ended with its object, so the hide that
    // would move p2 to the waiting list and clear the alert never happens.
    advance(11);
    EXPECT_EQ(news->InvitationDataList_InMainCity.size(), 1u) << "the queue's head stays";
    EXPECT_TRUE(news->InvitationDataList.empty());
    EXPECT_EQ(clears, 0);
}

TEST_F(TeamNewsTest, HeadsComeOnlyFromTheHeroTable) {
    // Draws a pop-up with the given face and steps two frames so that its texture request can be
    // made. The face goes through the hero table: id "3" finds the row whose head is "cs3", which
    // gives "CardHead/cs3".
    auto shown = [&](const char* face) {
        eng::Json entry = NewsEntry("p2", 2, kNewsNow);
        entry["CaptainFaceId"] = face;
        auto popup = TeamInvitationsCtrl::Show(&panel->transform(), TeamInvitationData::Parse(entry), nullptr);
        step(2);
        return popup;
    };
    ASSERT_TRUE(shown("3"));
    EXPECT_TRUE(TextureAsked("CardHead/cs3"));
    // Comparing the number of requests catches a texture asked for under any name, which a search
    // for one particular path would not.
    const size_t asked = eng::asset_requests().textures.size();
    ASSERT_TRUE(shown("../x"));
    EXPECT_EQ(eng::asset_requests().textures.size(), asked) << "no texture for a face that is no row";
    EXPECT_FALSE(TextureAsked("/x"));
}

TEST_F(TeamNewsTest, SendingAnInvitationOrAnApplicationToastsItsAnswer) {
    // The answer's list is a word and a value. "wait" toasts the value, given as text or as a
    // number; "ok" brings the new entry, which joins the news and raises the count; another word
    // does nothing.
    const struct {
        eng::Json list;
        bool application;
        const char* toast;
        size_t news;
    } cases[] = {
        {{"wait", "25"}, false, "T1107:25", 0},
        {{"ok", NewsEntry("p-1", 1, kNewsNow)}, false, "T1108", 1},
        {{"wait", 25}, true, "T1110:25", 0},
        {{"ok", NewsEntry("p2", 3, kNewsNow)}, true, "T1111", 1},
        {{"other", "x"}, false, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.dump());
        // The cases share one manager and one log, so what the previous case added is removed
        // first; otherwise the sizes and toast counts would add up.
        news->InvitationNewsList.clear();
        news->NewNewsCount = 0;
        log->clear();
        const char* cmd = c.application ? team_news::kSendApplication : team_news::kSendInvitation;
        peer.reply(cmd, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", c.list}}));
        const eng::Json args = c.application ? eng::Json{{"BeApplyerid", "p2"}, {"Applyerid", "p-1"}}
                                             : eng::Json{{"TeamMenberId", "p2"}, {"CaptainId", "p-1"}};
        const size_t before = SentOf(cmd).size();
        if (c.application) news->SendBeApplyPalyerApplyMsg(args);
        else news->SendInvitationNewsToInvitee(args);
        // Both conditions are needed. The grown count shows that this case's request went out,
        // since earlier cases use the same command, and no pending call shows that its answer has
        // been handled. With the first alone the checks could run before the answer.
        ASSERT_TRUE(pump_until_frozen([&] { return SentOf(cmd).size() > before && rpc->PendingCount() == 0; }));
        EXPECT_EQ(LastSent(cmd), args);
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
        }
        EXPECT_EQ(news->InvitationNewsList.size(), c.news);
        EXPECT_EQ(news->NewNewsCount, static_cast<int>(c.news));
    }
    // A "dataList" that is no list of two is logged and changes nothing.
    log->clear();
    // Here the value is a bare text instead of the word and value pair. The error names the key,
    // which is what the wait below looks for.
    peer.reply(team_news::kSendInvitation, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", "ok"}}));
    news->SendInvitationNewsToInvitee(eng::Json::object());
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Error, "dataList"); }));
    EXPECT_TRUE(news->InvitationNewsList.empty());
    // Errors.
    for (const bool application : {false, true}) {
        const char* cmd = application ? team_news::kSendApplication : team_news::kSendInvitation;
        peer.reply(cmd, Rule(Rule::Kind::Now, "BUSY"));
        if (application) news->SendBeApplyPalyerApplyMsg(eng::Json::object());
        else news->SendInvitationNewsToInvitee(eng::Json::object());
        const char* toast = application ? "T1112" : "T1109";
        EXPECT_TRUE(pump_until_frozen([&] { return Toasts(toast) == 1; })) << toast;
    }
}

TEST_F(TeamNewsTest, TheAnswerToASentEntryToastsTheMembersNameAndTakesItsState) {
    const struct {
        int whos, state;
        const char* toast;
    } cases[] = {{2, 2, "AnnT1100"}, {4, 2, "AnnT1098"}, {3, 2, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.whos);
        // One entry matches the pushed answer. The p3 entry shares its time and the last one
        // shares its captain, so neither the time nor the player alone is enough to pick an entry.
        // The matching one starts in the middle so that its move to the front shows.
        news->InvitationNewsList = {NewsRec("p3", 1, kNewsNow), NewsRec("p2", 1, kNewsNow), NewsRec("p2", 1, kNewsNow - 5)};
        news->NewNewsCount = 0;
        log->clear();
        Push(team_news::kInviteeActionNews, {{"ResponseActionId", "p2"}, {"ActionMakerId", "p-1"},
                                             {"NewsState", c.state}, {"InviteTime", kNewsNow},
                                             {"OtherOverDueTime", nullptr}, {"whosNews", c.whos}});
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
        } else {
            EXPECT_FALSE(log->has(eng::LogLevel::Info, "AnnT"));
        }
        EXPECT_EQ(NewsCaptains(news->InvitationNewsList), (std::vector<std::string>{"p2", "p3", "p2"})) << "moved front";
        EXPECT_EQ(news->InvitationNewsList.front()->_newsState, NewsState::Refuse);
        EXPECT_EQ(news->InvitationNewsList.back()->_newsState, NewsState::Wait) << "another time";
        EXPECT_EQ(news->NewNewsCount, 1);
    }
    // A payload without one of its keys fails the handler, logged, with no change.
    news->NewNewsCount = 0;
    // ActionMakerId is left out. The count staying at 0 shows that the payload is read before
    // anything is changed.
    Push(team_news::kInviteeActionNews, {{"ResponseActionId", "p2"}, {"NewsState", 1}, {"InviteTime", kNewsNow},
                                         {"OtherOverDueTime", nullptr}, {"whosNews", 2}});
    EXPECT_EQ(news->NewNewsCount, 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ActionMakerId"));

    // Other invite times of the same player turn overdue and move to the front.
    news->InvitationNewsList = {NewsRec("p3", 1, 100), NewsRec("p3", 1, 200), NewsRec("p4", 1, 300)};
    // NewsRec gives each record the member p-1, so the members are set by hand to make the first
    // two entries p3's and the last one p4's.
    for (auto& r : news->InvitationNewsList) r->_TeamMenberId = "p3";
    news->InvitationNewsList[2]->_TeamMenberId = "p4";
    news->NewNewsCount = 0;
    // Time 999 matches no entry, so the changes come from the other times alone. They are taken in
    // order: 100 moves to the front, then 200 moves ahead of it, giving 200, 100, 300. Each move
    // adds one to the count, hence 2.
    Push(team_news::kInviteeActionNews, {{"ResponseActionId", "p3"}, {"ActionMakerId", "p-1"}, {"NewsState", 2},
                                         {"InviteTime", 999}, {"OtherOverDueTime", {100, 200}}, {"whosNews", 4}});
    EXPECT_EQ(news->NewNewsCount, 2);
    EXPECT_EQ(news->InvitationNewsList[0]->_InviteTime, 200);
    EXPECT_EQ(news->InvitationNewsList[1]->_InviteTime, 100);
    EXPECT_EQ(news->InvitationNewsList[0]->_newsState, NewsState::OverDue);
    EXPECT_EQ(news->InvitationNewsList[2]->_newsState, NewsState::Wait);

    // The other side's expiry reports.
    news->InvitationDataList = {NewsRec("p5", 2, 50), NewsRec("p6", 2, 50)};
    // The time comes as text here and as a number in the report below; both are understood. p6 has
    // the same time 50 and stays, so the player must match too. The expired invitation leaves the
    // waiting list.
    Push(team_news::kInviterSendToInvitee, {{"InviteTime", "50"}, {"inviterPlayerId", "p5"}});
    EXPECT_EQ(NewsCaptains(news->InvitationDataList), std::vector<std::string>{"p6"});
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "Inviter 反馈 invitee 过期信息收到"));
    news->NewNewsCount = 0;
    // This report concerns an entry in the news list: p4's, with time 300. It moves from the end
    // to the front, takes state 4, which is OverDue, and counts as new.
    Push(team_news::kInviteeSendToInviter, {{"InviteTime", 300}, {"inviterPlayerId", "p4"}, {"NewsState", 4}});
    EXPECT_EQ(news->InvitationNewsList.front()->_CaptainId, "p4");
    EXPECT_EQ(news->InvitationNewsList.front()->_newsState, NewsState::OverDue);
    EXPECT_EQ(news->NewNewsCount, 1);
}

TEST_F(TeamNewsTest, AcceptingAndRefusingReportOnlyWhatHappened) {
    using team_news::kChangeMakerState;
    // An invitation the join refuses with state 3: toast, overdue news, overdue report.
    peer.reply(team_commands::kAcceptInvitation, Rule(Rule::Kind::Now, "", eng::Json{{"inviterTeamState", 3}}));
    auto row = TeamInvitationsCtrl::Show(&panel->transform(), NewsRec("p2", 2, kNewsNow), nullptr);
    ASSERT_TRUE(row);
    row->AcceptBtn->press();
    // The state report follows the join's answer, so waiting for it also makes sure that the
    // answer has been handled before the toast and the news are checked. For an invitation the
    // captain p2 is the maker and the local player the responder.
    ASSERT_TRUE(Waits(kChangeMakerState));
    EXPECT_EQ(LastSent(team_commands::kAcceptInvitation), (eng::Json{{"inviterPlayerId", "p2"}}));
    EXPECT_EQ(LastSent(kChangeMakerState), (eng::Json{{"ActionMakerId", "p2"},
                                                      {"ResponseActionId", "p-1"},
                                                      {"NewsState", 4},
                                                      {"InviteTime", kNewsNow},
                                                      {"whosNews", 2}}));
    EXPECT_EQ(Toasts("T1091"), 1);
    ASSERT_EQ(news->InvitationNewsList.size(), 1u);
    EXPECT_EQ(news->InvitationNewsList.front()->_newsState, NewsState::OverDue);

    // Refusing an application: (member, captain) as (maker, responder).
    peer.reply(kChangeMakerState, Rule(Rule::Kind::Now, "", eng::Json::object()));
    // One report of this command was already sent above, so Waits would return at once; the wait
    // below compares with this count instead.
    const size_t before = SentOf(kChangeMakerState).size();
    // The local player is the captain here and p7 the applicant, so the roles in the report are
    // the reverse of the invitation's.
    eng::Json application = NewsEntry("p-1", 4, kNewsNow);
    application["TeamMenberId"] = "p7";
    row = TeamInvitationsCtrl::Show(&panel->transform(), TeamInvitationData::Parse(application), nullptr);
    row->RefuseBtn->press();
    ASSERT_TRUE(pump_until_frozen([&] { return SentOf(kChangeMakerState).size() > before; }));
    const eng::Json refused = LastSent(kChangeMakerState);
    EXPECT_EQ(refused["ActionMakerId"], "p7");
    EXPECT_EQ(refused["ResponseActionId"], "p-1");
    EXPECT_EQ(refused["NewsState"], 2);
    EXPECT_EQ(news->InvitationNewsList.front()->_newsState, NewsState::Refuse);
    EXPECT_TRUE(pump_until_frozen([&] { return Toasts("T1103:name-p-1") == 1; }));

    // The answer tidies the waiting list: two invitations of one nickname.
    news->InvitationDataList = {NewsRec("p8", 2, 10), NewsRec("p8", 2, 20), NewsRec("p9", 2, 30)};
    news->InvitationNewsList.clear();
    news->NewNewsCount = 0;
    // The time 20 marks the invitation that was answered. Both of p8's leave the waiting list, but
    // only the other one, from time 10, becomes overdue news; the answered one is not reported
    // again. p9 has another nickname and stays.
    news->DeleletSameInviterInvitation("name-p8", 20);
    EXPECT_EQ(NewsCaptains(news->InvitationDataList), std::vector<std::string>{"p9"});
    ASSERT_EQ(news->InvitationNewsList.size(), 1u);
    EXPECT_EQ(news->InvitationNewsList.front()->_InviteTime, 10);
    EXPECT_EQ(news->InvitationNewsList.front()->_newsState, NewsState::OverDue);
    EXPECT_EQ(news->NewNewsCount, 1);

    // An application accepted from the HUD without a team: toast 174, the queue's head stays.
    news->InvitationDataList_InMainCity = {NewsRec("p-1", 4, kNewsNow)};
    auto alert = TeamInvitationsCtrl::Show(&panel->transform(), news->InvitationDataList_InMainCity.front(), nullptr);
    alert->StartIEnumerator();
    alert->AcceptBtn->press();
    EXPECT_EQ(Toasts("T174"), 1);
    EXPECT_EQ(news->InvitationDataList_InMainCity.size(), 1u);
    EXPECT_FALSE(alert->Sequence()) << "the click cancelled the auto-hide";
}

TEST_F(TeamNewsTest, TheWaitingTabMovesExpiredEntriesToTheNews) {
    // The expired entries, 11, 12 and 20 s old, stand next to each other on purpose: a walk that
    // removes entries while stepping on would skip a neighbour. p5, 4 s old, is within the 10 s
    // and stays.
    news->InvitationDataList = {NewsRec("p2", 2, kNewsNow - 11), NewsRec("p3", 2, kNewsNow - 12), NewsRec("p4", 2, kNewsNow - 20),
                                NewsRec("p5", 2, kNewsNow - 4)};
    auto dialog = TeamNewsDialogCtrl::Create();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(NewsCaptains(news->InvitationDataList), std::vector<std::string>{"p5"}) << "three expired in a row";
    EXPECT_EQ(NewsCaptains(news->InvitationNewsList), (std::vector<std::string>{"p2", "p3", "p4"})) << "at the tail";
    ASSERT_TRUE(pump_until_frozen([&] { return SentOf(team_news::kInviterOverdue).size() == 3; }));
    EXPECT_EQ(SentOf(team_news::kInviterOverdue)[0]["data"], (eng::Json{{"inviterPlayerId", "p2"},
                                                                         {"inviteePlayerId", "p-1"},
                                                                         {"NewsState", 4},
                                                                         {"InviteTime", kNewsNow - 11}}));
    // Opened with new news it shows the news tab, whose count then clears.
    EXPECT_TRUE(dialog->InviteNewsBeSelected->active_self());
    // The selected tab's text is size 56 and the other's 47. The left button belongs to the
    // waiting tab, so 47 here means that the news tab is showing.
    EXPECT_EQ(dialog->LeftBtnText->font_size, 47);
    EXPECT_EQ(news->NewNewsCount, 0);
    EXPECT_FALSE(dialog->InviteNewsRedPoint->active_self());

    // The row of the waiting entry expires at (expiry + time - now): 6 s.
    dialog->RefreshInvitationDataList();
    EXPECT_EQ(dialog->LeftBtnText->font_size, 56);
    EXPECT_EQ(dialog->RightBtnText->font_size, 47);
    EXPECT_TRUE(dialog->InviteActionBeSelected->active_self());
    EXPECT_FALSE(dialog->NoItemImg->active_self());
    ASSERT_EQ(dialog->lstInviteAction.size(), 1u);
    EXPECT_EQ(dialog->lstInviteNotice.size(), 0u) << "the news rows went with the tab";
    advance(5.9);
    EXPECT_EQ(news->InvitationDataList.size(), 1u);
    advance(0.2);
    EXPECT_TRUE(news->InvitationDataList.empty());
    // An entry whose row runs out goes to the front of the news, unlike those found expired on
    // opening, which were added at the tail. It counts as new because the waiting tab is showing.
    EXPECT_EQ(news->InvitationNewsList.front()->_CaptainId, "p5");
    EXPECT_EQ(news->NewNewsCount, 1);
    EXPECT_TRUE(dialog->InviteActionRedPoint && !dialog->InviteActionRedPoint->active_self());
}

TEST_F(TeamNewsTest, TheNewsTabExpiresSentEntriesPastTheirTime) {
    // Four ages against the 10 s expiry: exactly 10 has nothing left to time, 11 is past it, 3 has
    // 7 s left, and the 50 s old entry is already agreed (state 1), so its age does not matter.
    news->InvitationNewsList = {NewsRec("p2", 1, kNewsNow - 10), NewsRec("p3", 1, kNewsNow - 11), NewsRec("p4", 1, kNewsNow - 3),
                                NewsRec("p5", 1, kNewsNow - 50, 1)};
    auto dialog = TeamNewsDialogCtrl::Create();
    ASSERT_TRUE(dialog);
    dialog->RefreshInvitationNewsList();
    ASSERT_EQ(dialog->lstInviteNotice.size(), 3u) << "the one past its time is not drawn";
    EXPECT_EQ(news->InvitationNewsList[0]->_newsState, NewsState::Wait) << "exactly 10 s old stays waiting";
    EXPECT_FALSE(dialog->lstInviteNotice[0]->LifeTiming()) << "and has no timing";
    EXPECT_EQ(news->InvitationNewsList[1]->_newsState, NewsState::OverDue);
    // Rows and list entries do not line up on this first draw: p3 turned overdue and got no row,
    // so row 1 is p4 and row 2 is p5. After the second draw p3 has its row and p4 is row 2.
    EXPECT_TRUE(dialog->lstInviteNotice[1]->LifeTiming());
    EXPECT_EQ(dialog->lstInviteNotice[0]->PlayerName->text, "Ann") << "a sent invitation names the member";
    EXPECT_TRUE(dialog->lstInviteNotice[2]->Lable->active_self()) << "agreed";
    EXPECT_TRUE(Asked("TeamNews", "TeamNewsState_3"));
    ASSERT_TRUE(pump_until_frozen([&] { return SentOf(team_news::kInviteeOverdue).size() == 1; }));
    EXPECT_EQ(SentOf(team_news::kInviteeOverdue)[0]["data"]["InviteTime"], kNewsNow - 11);
    dialog->RefreshInvitationNewsList();
    EXPECT_EQ(dialog->lstInviteNotice.size(), 4u) << "drawn as overdue the next time";

    // The waiting row's timer: 10 + (now - 3) - now = 7 s, then it is drawn overdue.
    auto row = dialog->lstInviteNotice[2];
    ASSERT_EQ(row->Data()->_CaptainId, "p4");
    advance(6.9);
    EXPECT_EQ(row->Data()->_newsState, NewsState::Wait);
    advance(0.2);
    EXPECT_EQ(row->Data()->_newsState, NewsState::OverDue);
    EXPECT_TRUE(Asked("TeamNews", "TeamNewsState_4"));

    // A row destroyed before its timer sends nothing.
    ServerAt(kNewsNow);
    news->InvitationNewsList = {NewsRec("p6", 1, kNewsNow - 3)};
    dialog->RefreshInvitationNewsList();
    ASSERT_TRUE(dialog->lstInviteNotice.at(0)->LifeTiming());
    const size_t sent = SentOf(team_news::kInviteeOverdue).size();
    dialog->lstInviteNotice[0]->DestroySelf();
    // 8 s is past the row's 7 s. The record stays in the list as Wait because turning it overdue
    // was up to the row's timer, which ended with the row.
    advance(8);
    EXPECT_EQ(SentOf(team_news::kInviteeOverdue).size(), sent);
    EXPECT_EQ(news->InvitationNewsList[0]->_newsState, NewsState::Wait);
}

TEST_F(TeamNewsTest, ListsSwitchAndCountDown) {
    news->InvitationDataList_InMainCity = {NewsRec("a", 2, 1), NewsRec("b", 2, 2), NewsRec("c", 2, 3)};
    news->InvitationDataList = {NewsRec("x", 2, 4)};
    // The queue goes in front of the waiting list with its order kept, and is emptied, so no entry
    // is in both lists.
    news->CopyTempToStaticList();
    EXPECT_EQ(NewsCaptains(news->InvitationDataList), (std::vector<std::string>{"a", "b", "c", "x"}));
    EXPECT_TRUE(news->InvitationDataList_InMainCity.empty());

    // The cap is applied before the addition: 51 stay.
    news->InvitationNewsList.clear();
    // With a cap of 50, the 51 entries n0 to n50 are first cut to n0 to n49; then "new" goes to
    // the front, which makes 51 again with n49 at the back.
    for (int i = 0; i < 51; ++i) news->InvitationNewsList.push_back(NewsRec("n" + std::to_string(i), 1, i));
    news->UpdateInviteeBeInvitedNews(NewsRec("new", 2, 99), NewsState::Agree);
    EXPECT_EQ(news->InvitationNewsList.size(), 51u);
    EXPECT_EQ(news->InvitationNewsList.front()->_CaptainId, "new");
    EXPECT_EQ(news->InvitationNewsList.back()->_CaptainId, "n49");

    // The switch.
    auto dialog = TeamNewsDialogCtrl::Create();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->RefuseAcceptInvite->active_self());
    EXPECT_EQ(dialog->RefuseAcceptInviteText->text, "T1094");
    // The mark is shown while invitations are refused. Pressing flips it, toasts text 1095 and
    // sends the new setting, so the first press from the accepting state sends false.
    dialog->RefuseAccpetBtn();
    EXPECT_TRUE(dialog->RefuseAcceptInvite->active_self());
    EXPECT_EQ(Toasts("T1095"), 1);
    ASSERT_TRUE(Waits(team_news::kAcceptInvitations));
    EXPECT_EQ(LastSent(team_news::kAcceptInvitations), (eng::Json{{"isAccept", false}}));
    news->IsTeamNewOpen = true;
    // Closing must take the open flag down: while it is set, arrivals go straight to the waiting
    // list and no pop-up is shown in the HUD.
    dialog->DestroySelf();
    EXPECT_FALSE(news->IsTeamNewOpen);

    // The count-down: 3, 2, 1 a second apart, then the time-out and the end.
    auto box = TeamAlertBoxCountDown::GetInstanceInactive(false);
    ASSERT_TRUE(box);
    int timeOuts = 0;
    box->Show("left {0}", 3, [&] { ++timeOuts; });
    EXPECT_EQ(box->labelText->text, "left 3");
    // The extra 0.05 s puts each later check just after a full second: "left 2" at 1.05, "left 1"
    // at 2.05, and the time-out at 3.05.
    advance(1.05);
    EXPECT_EQ(box->labelText->text, "left 2");
    advance(1);
    EXPECT_EQ(box->labelText->text, "left 1");
    EXPECT_EQ(timeOuts, 0);
    advance(1);
    EXPECT_EQ(timeOuts, 1);
    step(2);
    EXPECT_FALSE(box->gameObject);
    auto now = TeamAlertBoxCountDown::GetInstanceInactive(true);
    // With nothing to count the callback runs inside Show, taking timeOuts from 1 to 2, and the
    // label keeps the text its template came with.
    now->Show("left {0}", 0, [&] { ++timeOuts; });
    EXPECT_EQ(timeOuts, 2) << "0: at once";
    EXPECT_EQ(now->labelText->text, "text") << "no number shown";
    // Destroyed before its next second, the count-down stops.
    auto gone = TeamAlertBoxCountDown::GetInstanceInactive(true);
    gone->Show("left {0}", 2, [&] { ++timeOuts; });
    eng::destroy(*gone->gameObject.get());
    // 3 s is longer than the 2 s asked for, so a count-down still running would have raised
    // timeOuts to 3.
    advance(3);
    EXPECT_EQ(timeOuts, 2);
}

TEST_F(TeamNewsTest, AGoneManagerHearsNoPush) {
    // From here on `news` must not be used. The four pushes cover each of the news handlers, and
    // Push still finishes because the marker's answer does not depend on the manager.
    eng::destroy_now(*news->gameObject.get());
    step(1);
    Push(team_news::kTeamInvitation, NewsEntry("p2", 2, kNewsNow));
    Push(team_news::kInviterSendToInvitee, {{"InviteTime", 1}, {"inviterPlayerId", "p2"}});
    Push(team_news::kInviteeSendToInviter, {{"InviteTime", 1}, {"inviterPlayerId", "p2"}, {"NewsState", 4}});
    Push(team_news::kInviteeActionNews, {{"ResponseActionId", "p2"}, {"ActionMakerId", "p-1"}, {"NewsState", 1},
                                         {"InviteTime", 1}, {"OtherOverDueTime", {}}, {"whosNews", 2}});
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(log->has(eng::LogLevel::Warning, "过期信息收到")) << "no handler ran";
    // The next use makes a fresh one.
    TeamNewsManagerCtrl& fresh = TeamNewsManagerCtrl::GetInstance();
    EXPECT_TRUE(fresh.InvitationDataList_InMainCity.empty());
}

// One account's news end with its session: after the logout's clear the next
// account sees only its own entries and counts.
TEST_F(TeamNewsTest, ALogoutLeavesNoNewsForTheNextAccount) {
    Push(team_news::kTeamInvitation, NewsEntry("p2", 2, kNewsNow));
    Push(team_news::kTeamInvitation, NewsEntry("p3", 2, kNewsNow));
    news->InvitationDataList = {NewsRec("p4", 2, kNewsNow)};
    news->InvitationNewsList = {NewsRec("p2", 1, kNewsNow)};
    // Matches the p2 entry just placed, by player and time, so the count becomes 1 and the clear
    // has a count to reset besides the three lists.
    Push(team_news::kInviteeActionNews, {{"ResponseActionId", "p2"}, {"ActionMakerId", "p-1"}, {"NewsState", 2},
                                         {"InviteTime", kNewsNow}, {"OtherOverDueTime", nullptr}, {"whosNews", 2}});
    ASSERT_EQ(news->NewNewsCount, 1);
    ASSERT_EQ(news->InvitationDataList_InMainCity.size(), 2u);

    // The clear empties the manager without replacing it: `news` stays usable and the callbacks
    // hooked up in SetUp still fire, as the alert for p9 shows.
    TeamManager::Clear();
    EXPECT_TRUE(news->InvitationDataList.empty());
    EXPECT_TRUE(news->InvitationDataList_InMainCity.empty());
    EXPECT_TRUE(news->InvitationNewsList.empty());
    EXPECT_EQ(news->NewNewsCount, 0);

    // The next account's first invitation shows at once, alone.
    alerts.clear();
    // An arrival shows at once just when the queue is empty. Had p2 and p3 been left in it, p9
    // would have queued behind them and no alert would have come.
    Push(team_news::kTeamInvitation, NewsEntry("p9", 2, kNewsNow));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->_CaptainId, "p9");
    EXPECT_EQ(NewsCaptains(news->InvitationDataList_InMainCity), std::vector<std::string>{"p9"});
    totals.clear();
    news->RefeshAllPoints();
    EXPECT_EQ(totals, std::vector<int>{0}) << "nothing of the last account waits or is new";
}

// The accept-invitations switch is the account's: one that refused leaves the
// next account on the device accepting, as a new account starts.
TEST_F(TeamNewsTest, ALogoutTurnsTheAcceptSwitchBackForTheNextAccount) {
    auto dialog = TeamNewsDialogCtrl::Create();
    ASSERT_TRUE(dialog);
    dialog->RefuseAccpetBtn();
    ASSERT_TRUE(dialog->RefuseAcceptInvite->active_self());
    dialog->DestroySelf();

    TeamManager::Clear();
    EXPECT_TRUE(news->AcceptMsg);
    auto next = TeamNewsDialogCtrl::Create();
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->RefuseAcceptInvite->active_self()) << "drawn accepting";
    next->RefuseAccpetBtn();
    // Two counts the first account's press as well. If the switch had stayed on refusing, this
    // second press would have turned it back and sent true.
    ASSERT_TRUE(pump_until_frozen([&] { return SentOf(team_news::kAcceptInvitations).size() == 2; }));
    EXPECT_EQ(LastSent(team_news::kAcceptInvitations), (eng::Json{{"isAccept", false}}))
        << "the next account's first press refuses";
}

TEST_F(TeamNewsTest, TheMemberHeadShowsTheLevelAndTheTeamTags) {
    // Both members are in one team led by p2. The head compares its player's id with the team's
    // captain, so p2 gets the leader tag and p-1 the teammate tag, and neither shows both.
    testing_support::PlaceTeam(testing_support::TeamRecord(
        "t1", "p2", {testing_support::TeamMemberRecord("p2", "u2", 12), testing_support::TeamMemberRecord("p-1", "u-p-1", 3)}));
    auto member = std::make_shared<AdvPlayerData>();
    member->Pid = "p2";
    member->Level = 12;
    auto head = TeamHeadCtrl::Show(&panel->transform(), member);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->playerLevel->text, "12");
    EXPECT_TRUE(head->teamLeaderTag->owner().active_self());
    EXPECT_FALSE(head->teammateTag->owner().active_self());
    auto me = std::make_shared<AdvPlayerData>();
    me->Pid = "p-1";
    head = TeamHeadCtrl::Show(&panel->transform(), me);
    EXPECT_FALSE(head->teamLeaderTag->owner().active_self());
    EXPECT_TRUE(head->teammateTag->owner().active_self());
}

}  // namespace
