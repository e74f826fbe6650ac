// The other-player box against the game server: who it shows, replies that
// arrive in any order or too late, the buttons against the player's states,
// the friend, black-list and chat flows, the team invitation and application,
// and the order of its close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/PlayerModule.h"
#include "framework/ReflectFactory.h"
#include "modes/adventure/AdventureView.h"
#include "services/team/TeamManager.h"
#include "tests/support/team_records.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "tests/services/social/chat/chat_screens_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/config_db.h"
#include "tests/support/friend_templates.h"
#include "tests/support/tilemap_grid.h"

namespace chat_testing {
namespace {

using eng::LogLevel;

namespace box_cmd {
// Each name keys both the reply rules given to the peer and the requests it records. A name that
// differs from what the box sends would leave the request without its rule and its count at 0.
constexpr const char* kStates = "main.logic_friend.on_CheckPlayerHeadBox";
constexpr const char* kInfo = "main.logic_player_information.on_GetPlayerInfo";
constexpr const char* kDeck = "main.logic_card_and_group.on_getPlayerCardgroupByType";
constexpr const char* kDelete = "main.logic_friend.on_deleteFriend";
constexpr const char* kMake = "main.logic_friend.on_makeFriend";
constexpr const char* kBlack = "main.logic_friend.on_blackFriend";
constexpr const char* kChat = "main.logic_chat.on_addPrivateChatItem";
// The team button asks one of these two before it sends anything: this one on the way to an
// invitation, the next on the way to an application. The first carries the other player's id as
// "playerId", the second as "mainPlayerId".
constexpr const char* kInvitee = "main.login_pve_team.on_checkPlayerTeamStateByPid";
constexpr const char* kInviter = "main.login_pve_team.GetMainPlayerState";
constexpr const char* kInvite = "main.login_pve_Team_news.on_sendInviteeInvitationNews";
constexpr const char* kApply = "main.login_pve_Team_news.on_sendBeApplyPlayerMsg";
}  // namespace box_cmd

// The four flags travel as the strings "True" and "False", not as JSON booleans. States("True",
// "False", "False", "True") makes the friend button read T986 and the team button T992; with all
// four "False" they read T987 and T993.
eng::Json States(const char* friendState, const char* black, const char* hisBlack, const char* inTeam) {
    return {{"friendState", friendState}, {"blackState", black}, {"hisBlackState", hisBlack}, {"isInTeam", inTeam}};
}

// The level and the fighting value are strings on the wire while frame_id is a number. Tests wait
// for the default nickname "Nine" as the sign that this reply has been applied.
eng::Json Info(const std::string& nick = "Nine", const std::string& fighting = "321") {
    return {{"player_nickname", nick}, {"player_level", "17"}, {"total_fighting", fighting},
            {"frame_id", 2},           {"role_id", "r2"}};
}

// Opens the box against a peer whose standing replies describe a stranger without a team. A test
// overrides only the replies it cares about, then calls Show through Open or directly.
class PlayerHeadBoxTest : public ChatScreensTest {
protected:
    // The base SetUp runs first because the peer, the panel, the log and the device folder used
    // below come from it.
    void SetUp() override {
        ChatScreensTest::SetUp();
        // A text shows its own key, so an assertion on "T987" names the exact entry used. The
        // three keys with a placeholder also prove that the name is filled in: 995 gives
        // "T995({0})" and, for Nine, "T995(Nine)".
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "995" || key == "999" || key == "1019") return "T" + key + "(" + "{0})";
            return "T" + key;
        });
        testing_support::WriteFriendTemplates(device_root / "Resources");
        testing_support::LoadModule<PlayerModule>();
        anchor = eng::SceneObject::create("anchor", &panel->transform());
        anchor->add<eng::LayoutRect>().set_size_delta({50, 50});
        peer.reply(box_cmd::kStates, Rule(Rule::Kind::Now, "", States("False", "False", "False", "False")));
        peer.reply(box_cmd::kInfo, Rule(Rule::Kind::Now, "", Info()));
        // The deck request fails with the text "no deck" unless a test changes it, so an ordinary
        // Open also logs that toast. Tests that count toasts clear the log after Open for this
        // reason.
        peer.reply(box_cmd::kDeck, Rule(Rule::Kind::Now, "no deck"));
        log->clear();
    }
    void TearDown() override {
        // The team is dropped before the base teardown, so a team placed by one test is not found
        // by the next.
        testing_support::DropTeam();
        ChatScreensTest::TearDown();
    }
    // Shows the box for `pid` and waits until the info request has been heard; with `settle` it
    // also lets the replies arrive. Pass settle = false to look at the box while replies are still
    // on their way. Returns null, with a failed expectation, when there is no box.
    std::shared_ptr<PlayerHeadBoxCtrl> Open(const std::string& pid, PlayerHeadBoxCtrl::FriendListCallBack cb = nullptr,
                                            bool hideChat = false, bool settle = true) {
        auto box = PlayerHeadBoxCtrl::GetInstance();
        EXPECT_TRUE(box);
        if (!box) return nullptr;
        // Counted before Show, so the wait below is for this Show's own request and cannot be met
        // by one from an earlier Show.
        const size_t asked = Sent(box_cmd::kInfo);
        box->Show(pid, anchor, std::move(cb), [this] { ++chatClosed; }, hideChat);
        // An empty id and the player's own id "p-1" send no request, so waiting for one would fail
        // the test.
        if (pid.empty() || pid == "p-1") return box;
        Heard(box_cmd::kInfo, asked + 1);
        if (settle) Settle();
        return box;
    }
    // Until the peer has heard `n` requests of `command`.
    void Heard(const char* command, size_t n) {
        // `n` is a running total, so callers pass an earlier count plus what they expect. A failed
        // ASSERT leaves only this helper; the calling test goes on and reports its own failures.
        ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(command).size() >= n; }));
    }
    size_t Sent(const char* command) const { return peer.requests_for(command).size(); }
    // Toasts are read from the log, where they appear as Info lines. The count runs from the last
    // log->clear().
    int Toasts(const std::string& text) const { return log->count(LogLevel::Info, text); }
    eng::Ref<eng::SceneObject> anchor;
    int chatClosed = 0;
};

TEST_F(PlayerHeadBoxTest, AnEmptyOrOwnIdHidesTheBoxAndSendsNothing) {
    for (const std::string pid : {"", "p-1"}) {
        auto box = Open(pid);
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->gameObject->active_self()) << pid;
    }
    // The counts are unsigned, so a sum of 0 means that none of the three requests was sent.
    EXPECT_EQ(Sent(box_cmd::kStates) + Sent(box_cmd::kInfo) + Sent(box_cmd::kDeck), 0u);
}

TEST_F(PlayerHeadBoxTest, TheInfoFillsTheBoxAndTheNameIsShownAsWritten) {
    // The nickname holds markup and the fighting value is empty, so this one reply covers both the
    // plain-text name and the fallback to 0.
    peer.reply(box_cmd::kInfo, Rule(Rule::Kind::Now, "", Info("<b>Nine</b>", "")));
    auto box = Open("p9");
    EXPECT_TRUE(box->gameObject->active_self());
    EXPECT_EQ(peer.requests_for(box_cmd::kStates).back()["data"], (eng::Json{{"friendId", "p9"}}));
    EXPECT_EQ(peer.requests_for(box_cmd::kInfo).back()["data"], (eng::Json{{"pid", "p9"}}));
    EXPECT_EQ(peer.requests_for(box_cmd::kDeck).back()["data"]["pid"], "p9");
    EXPECT_EQ(box->PlayerName->text, "<b>Nine</b>");
    // With rich text on, the tags would be interpreted and the name would no longer appear as its
    // owner wrote it.
    EXPECT_FALSE(box->PlayerName->rich_text);
    // The text of key 982 followed by the level: "T982" and "17". The fighting value is built the
    // same way from key 983, so the empty value reads "T983" and "0".
    EXPECT_EQ(box->PlayerLv->text, "T98217");
    EXPECT_EQ(box->PlayerFightNumber->text, "T9830") << "an empty fighting value shows 0";
    EXPECT_EQ(box->FriendHandleLabel->text, "T987");
    EXPECT_EQ(box->InviteTeam->text, "T993");
    ASSERT_EQ(box->PlayerHeadGo->transform().child_count(), 1);
    auto head = HotGameObjectExt::GetHotComponent<PlayerAdvHeadCtrl>(box->PlayerHeadGo->transform().child(0).owner());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Lv->text, "LV 17");
    EXPECT_FALSE(log->has(LogLevel::Warning, "t_hero_unlock")) << "role r2 has its row";
    EXPECT_GE(Toasts("no deck"), 1) << "a deck error toasts its own text";
    // "text" is what the labels hold before any reply fills them. Other tests compare with it to
    // tell whether a reply has arrived.
    EXPECT_EQ(box->CardGroupFightting->text, "text") << "and leaves the deck as it was";

    // No level and a role without its row: level 0 and no face, with warnings.
    peer.reply(box_cmd::kInfo, Rule(Rule::Kind::Now, "", eng::Json{{"player_nickname", "Odd"}, {"role_id", "r404"}}));
    // Cleared so that the two warnings looked for below can only come from the second Show, which
    // reuses the same box.
    log->clear();
    box->Show("p8", anchor, nullptr, nullptr, false);
    Settle();
    // "T982" followed by the level 0 that stands in for the absent key.
    EXPECT_EQ(box->PlayerLv->text, "T9820");
    EXPECT_TRUE(log->has(LogLevel::Warning, "player_level"));
    EXPECT_TRUE(log->has(LogLevel::Warning, "r404"));
}

TEST_F(PlayerHeadBoxTest, RepliesApplyInAnyOrderAndOnlyForTheirOwnShow) {
    // The states come last (a held request is answered by the rule standing at its release).
    const Rule befriended(Rule::Kind::Now, "", States("True", "False", "False", "True"));
    const Rule stranger(Rule::Kind::Now, "", States("False", "False", "False", "False"));
    // Holds only the next states request. The requests after it fall back to the standing rule.
    peer.reply_once(box_cmd::kStates, Rule(Rule::Kind::Later));
    auto box = Open("p9", nullptr, false, false);
    ASSERT_TRUE(pump_until_frozen([&] { return box->PlayerName->text == "Nine"; })) << "the info first";
    // The info has been applied and the friend button is still untouched, so its text depends on
    // the states alone.
    EXPECT_EQ(box->FriendHandleLabel->text, "text");
    peer.reply(box_cmd::kStates, befriended);
    peer.release_later(1);
    Settle();
    EXPECT_EQ(box->FriendHandleLabel->text, "T986");
    EXPECT_EQ(box->InviteTeam->text, "T992");

    // p9's states come after a Show for p8: dropped.
    peer.reply(box_cmd::kStates, stranger);
    // Of the two Shows below, p9's states request is the one held; p8's gets the stranger answer
    // at once.
    peer.reply_once(box_cmd::kStates, Rule(Rule::Kind::Later));
    const size_t asked = Sent(box_cmd::kStates);
    box->Show("p9", anchor, nullptr, nullptr, false);
    box->Show("p8", anchor, nullptr, nullptr, false);
    Heard(box_cmd::kStates, asked + 2);
    // The label read T986 after the first part, so T987 can only come from p8's own answer. From
    // here on a change would have to come from the late reply.
    ASSERT_TRUE(pump_until_frozen([&] { return box->FriendHandleLabel->text == "T987"; }));
    // The late answer is made to differ from p8's. If it were applied, the labels would turn to
    // T986 and T992, which the checks below would catch.
    peer.reply(box_cmd::kStates, befriended);
    peer.release_later(1);
    Settle();
    EXPECT_EQ(box->playerId(), "p8");
    EXPECT_EQ(box->FriendHandleLabel->text, "T987");
    EXPECT_EQ(box->InviteTeam->text, "T993");

    // A reply after the close reaches no box.
    peer.reply_once(box_cmd::kStates, Rule(Rule::Kind::Later));
    const size_t again = Sent(box_cmd::kStates);
    box->Show("p7", anchor, nullptr, nullptr, false);
    Heard(box_cmd::kStates, again + 1);
    // Closes the box while p7's states are still held. The release below then answers with the
    // befriended rule, so a reply that reached a box would leave T986 on it.
    box->OnBoxDeselect();
    peer.release_later(1);
    Settle();
    EXPECT_FALSE(PlayerHeadBoxCtrl::Current());
    auto next = PlayerHeadBoxCtrl::GetInstance();
    ASSERT_TRUE(next);
    // `box` still owns the closed object, so a new one cannot have the same address and the
    // comparison is meaningful.
    EXPECT_NE(next, box);
    EXPECT_EQ(next->FriendHandleLabel->text, "text");
}

// Each row of states is tried with each of the four buttons on a newly shown box, and the test
// checks both the toast and whether a request goes out.
TEST_F(PlayerHeadBoxTest, TheStatesBlockTheButtons) {
    struct Case {
        const char* name;
        // A null value selects a held reply, so the button is clicked while the box knows nothing
        // about the player yet.
        eng::Json states;  // null: the states never arrive
        bool hideChat;
        // Toasts of friend, chat, duel and team ("" for none).
        std::vector<std::string> toasts;
    };
    // Both kinds of blocking stop chat, duel and team, but only the player's own black list stops
    // the friend request: in "his black" the first toast is empty and the request goes. The team
    // toast also depends on isInTeam, T1005 with it and T1006 without. A hidden chat button
    // neither toasts nor sends, and before the states arrive no button is refused.
    const std::vector<Case> cases{
        {"black", States("False", "True", "False", "True"), false, {"T994", "T1001", "T1003", "T1005"}},
        {"black, no team", States("True", "True", "False", "False"), false, {"T994", "T1001", "T1003", "T1006"}},
        {"his black", States("False", "False", "True", "False"), false, {"", "T1002", "T1004", "T1006"}},
        {"hidden chat", States("False", "True", "False", "False"), true, {"T994", "", "T1003", "T1006"}},
        {"not yet", nullptr, false, {"", "", "", ""}},
    };
    // Every refusal is counted after each click, so a wrong or additional toast fails as well as
    // an absent one.
    const std::vector<std::string> all{"T994", "T1001", "T1002", "T1003", "T1004", "T1005", "T1006"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.reply(box_cmd::kStates, c.states.is_null() ? Rule(Rule::Kind::Later) : Rule(Rule::Kind::Now, "", c.states));
        using Action = void (PlayerHeadBoxCtrl::*)();
        // The order must match the columns of `toasts`, since the same index selects both.
        const std::vector<Action> actions{&PlayerHeadBoxCtrl::OnClickAddFriend, &PlayerHeadBoxCtrl::OnClickTalk,
                                          &PlayerHeadBoxCtrl::OnClickFriendlyFight, &PlayerHeadBoxCtrl::OnClickInviteTeam};
        for (size_t i = 0; i < actions.size(); ++i) {
            auto box = PlayerHeadBoxCtrl::GetInstance();
            ASSERT_TRUE(box);
            const size_t asked = Sent(box_cmd::kStates);
            box->Show("p9", anchor, nullptr, nullptr, c.hideChat);
            Heard(box_cmd::kStates, asked + 1);
            // The request being heard does not mean that its answer has been applied. The label
            // leaving "text" does; with held states there is nothing to wait for.
            if (!c.states.is_null()) {
                ASSERT_TRUE(pump_until_frozen([&] { return box->FriendHandleLabel->text != "text"; }));
            }
            // Drops the toasts of opening the box, so the counts below belong to the click.
            log->clear();
            const size_t makes = Sent(box_cmd::kMake), chats = Sent(box_cmd::kChat);
            ((*box).*actions[i])();
            // Checked before another frame runs, so a refusal has to toast within the click
            // itself.
            for (const std::string& t : all) EXPECT_EQ(Toasts(t), t == c.toasts[i] ? 1 : 0) << i << " " << t;
            if (i == 0) {
                // A few frames pass first, so that a request sent by mistake has time to reach the
                // peer. Without them the check for "nothing sent" could pass too early.
                step(3);
                if (c.toasts[0].empty()) Heard(box_cmd::kMake, makes + 1);
                EXPECT_EQ(Sent(box_cmd::kMake) > makes, c.toasts[0].empty()) << "the friend request goes";
            }
            if (i == 1) {
                step(3);
                // An empty toast is not enough here: the hidden chat button is silent and must not
                // send either.
                if (c.toasts[1].empty() && !c.hideChat) Heard(box_cmd::kChat, chats + 1);
                EXPECT_EQ(Sent(box_cmd::kChat) > chats, c.toasts[1].empty() && !c.hideChat);
            }
            // Some buttons close the box themselves, as the chat button does, so only a box that
            // is still open is closed. The next action then starts on a new one.
            if (auto open = PlayerHeadBoxCtrl::Current()) open->OnBoxDeselect();
            peer.release_later(c.states.is_null() ? 1 : 0);
            Settle();
        }
    }
}

TEST_F(PlayerHeadBoxTest, TheFriendAndBlackListFlowsCallBackOnlyWhenGiven) {
    std::vector<int> told;
    peer.reply(box_cmd::kStates, Rule(Rule::Kind::Now, "", States("True", "False", "False", "False")));
    peer.reply(box_cmd::kDelete, Rule(Rule::Kind::Now, "", ChatState("ok")));
    peer.reply(box_cmd::kBlack, Rule(Rule::Kind::Now, "", ChatState("ok")));
    auto box = Open("p9", [&](int r) { told.push_back(r); });
    EXPECT_EQ(box->FriendHandleLabel->text, "T986");
    // Put in by hand so that its removal after the deletion can be seen.
    Chat()->friendDic.emplace("p9", "1");
    // On a friend this same button offers the deletion, as its label T986 already showed. Nothing
    // is expected at the peer until the alert is confirmed.
    box->OnClickAddFriend();
    EXPECT_EQ(alert_testing::AlertText(), "T995(Nine)");
    alert_testing::ClickOk();
    Settle();
    EXPECT_EQ(peer.requests_for(box_cmd::kDelete).back()["data"], (eng::Json{{"friendId", "p9"}}));
    EXPECT_FALSE(Chat()->friendDic.count("p9"));
    EXPECT_EQ(Toasts("T1019(Nine)"), 1);
    box->OnClickBlack();
    // The alert names the player here. For p8, whose states say stranger, it is T1000 without a
    // name.
    EXPECT_EQ(alert_testing::AlertText(), "T999(Nine)");
    alert_testing::ClickOk();
    Settle();
    EXPECT_TRUE(Chat()->blackDic.count("p9"));
    EXPECT_EQ(Toasts("T1021"), 1);
    // The deletion and the black-listing both report 1. A sent friend request reports 2, as the
    // next test shows.
    EXPECT_EQ(told, (std::vector<int>{1, 1}));

    // Without a callback: the toasts and nothing called.
    peer.reply(box_cmd::kStates, Rule(Rule::Kind::Now, "", States("False", "False", "False", "False")));
    box->Show("p8", anchor, nullptr, nullptr, false);
    Settle();
    box->OnClickBlack();
    EXPECT_EQ(alert_testing::AlertText(), "T1000");
    alert_testing::ClickOk();
    Settle();
    // The log was not cleared in between, so this total is one toast for p9 and one for p8. `told`
    // staying at two entries shows that the earlier callback was not kept for the new Show.
    EXPECT_EQ(Toasts("T1021"), 2);
    EXPECT_EQ(told.size(), 2u);
}

// "ok" and "online" both count as sent: toast T1020 and a callback with 2. The two known refusals
// have their own toast and no callback, and an unknown answer leaves only a warning that quotes
// it.
TEST_F(PlayerHeadBoxTest, OnlyASentFriendRequestCountsAsSent) {
    struct Case {
        const char* state;
        const char* toast;
        std::vector<int> told;
    };
    for (const Case& c : std::vector<Case>{{"ok", "T1020", {2}},
                                           {"online", "T1020", {2}},
                                           {"friend enough", "T696", {}},
                                           {"his black", "T698", {}},
                                           {"odd", nullptr, {}}}) {
        SCOPED_TRACE(c.state);
        peer.reply(box_cmd::kMake, Rule(Rule::Kind::Now, "", ChatState(c.state)));
        std::vector<int> told;
        auto box = Open("p9", [&](int r) { told.push_back(r); });
        log->clear();
        box->OnClickAddFriend();
        Settle();
        EXPECT_EQ(peer.requests_for(box_cmd::kMake).back()["data"],
                  (eng::Json{{"playerNickName", "Me"}, {"friendId", "p9"}}));
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
        }
        // Checked for every row, so a refusal that also toasted the success text would fail.
        EXPECT_EQ(Toasts("T1020"), c.told.empty() ? 0 : 1);
        EXPECT_EQ(told, c.told);
        if (!c.toast) {
            EXPECT_TRUE(log->has(LogLevel::Warning, "odd"));
        }
        // The callback refers to this round's `told`, so the box is closed before that vector goes
        // out of scope. The next round then gets a new box.
        box->OnBoxDeselect();
        Settle();
    }
}

TEST_F(PlayerHeadBoxTest, TheChatButtonClosesTheBoxAndOpensThePrivateChat) {
    auto box = Open("p9");
    box->OnClickTalk();
    // No frame has run since the click, so the box closes within it and does not wait for the chat
    // to open.
    EXPECT_FALSE(PlayerHeadBoxCtrl::Current());
    ASSERT_TRUE(pump_until_frozen([&] { return Dialog()->shown() && !UIRoot::loading(); }));
    EXPECT_EQ(peer.requests_for(box_cmd::kChat).back()["data"], (eng::Json{{"friendId", "p9"}}));
    EXPECT_EQ(Tabs()->selectedIndex(), ChatDialog::kPrivateTab);
}

TEST_F(PlayerHeadBoxTest, TheCloseRunsInItsOrder) {
    auto box = Open("p9", nullptr, false, false);
    ASSERT_TRUE(pump_until_frozen([&] { return box->blocker() != nullptr; })) << "the blocker once the show ended";
    EXPECT_EQ(box->blocker()->transform().parent(), &box->gameObject->transform());
    std::vector<std::string> seen;
    // Runs during the close and sees its state halfway: the box is hidden and no longer current,
    // while the blocker still exists.
    box->cbShowPlayerAdvHead = [&](const std::string& pid) {
        seen.push_back(pid);
        EXPECT_FALSE(box->gameObject->active_self());
        EXPECT_FALSE(PlayerHeadBoxCtrl::Current());
        EXPECT_TRUE(box->blocker()) << "the blocker goes after";
    };
    // This does not reach the callback yet. The callback expects no current box, and here the box
    // is still the current one.
    box->OnClickPlayerInfo();
    EXPECT_EQ(PlayerHeadBoxCtrl::Current(), box) << "player info only hides";
    box->OnBoxDeselect();
    EXPECT_EQ(seen, (std::vector<std::string>{"p9"}));
    EXPECT_FALSE(box->blocker());
    Settle();
    EXPECT_NE(PlayerHeadBoxCtrl::GetInstance(), box) << "a new box after the close";

    // The focus moving elsewhere closes the box.
    auto next = Open("p8");
    next->cbShowPlayerAdvHead = [&](const std::string& pid) { seen.push_back(pid); };
    auto other = eng::SceneObject::create("other", &panel->transform());
    other->add<eng::LayoutRect>();
    // Selecting another button is all that happens here; OnBoxDeselect is not called by the test.
    // The close must still report "p8" to the callback.
    other->add<eng::Button>().select();
    EXPECT_FALSE(PlayerHeadBoxCtrl::Current());
    EXPECT_EQ(seen, (std::vector<std::string>{"p9", "p8"}));
}

// A bare view under the adventure map's command.
class HeadBoxMapView : public UIView {
    ZR_CLASS(HeadBoxMapView, UIView, "HeadBoxTest.MapView")

public:
    // Takes the adventure view's command so that a Forward to it opens this view without the rest
    // of the adventure screen.
    static constexpr const char* Command = AdventureView::Command;
};
void HeadBoxMapView::RegisterMembers(eng::rt::ClassBuilder<HeadBoxMapView>& c) {
    // Published as a static field so that the command can be read from the class's reflection data
    // as well as from C++.
    c.static_field("Command", &HeadBoxMapView::Command);
}

// On the adventure map the marker is a map object: the box goes to its right
// as the map camera shows it, and back inside the screen when that is too far.
TEST_F(PlayerHeadBoxTest, OnTheAdventureMapTheBoxStandsBesideTheMarkerAsTheMapCameraShowsIt) {
    auto camGo = eng::SceneObject::create("MapCamera");
    camGo->transform().set_position({100, 50, -10});
    auto map = testing_support::BuildTestTileMap(1, 1);
    // The orthographic size is half the view's height: 10.8 map units over 1080 pixels are 100
    // pixels a unit. The UI camera below covers 1080 units in the same height.
    testing_support::AddMapCamera(*camGo).orthographic_size = 5.4f;  // 100 pixels a map unit
    UIRootCtrl::inst()->defaultCamera->orthographic_size = 540;    // one UI unit a pixel
    eng::rt::register_class<HeadBoxMapView>();
    // Cleared before Init so that this view is the one class known for the adventure command when
    // the Forward comes.
    ReflectFactory::Clear();
    ReflectFactory::Init({&HeadBoxMapView::StaticClass()});
    UIRoot::Forward(AdventureView::Command);
    Settle();
    ASSERT_TRUE(UIRoot::model());
    ASSERT_EQ(UIRoot::model()->cmd, AdventureView::Command);
    eng::Transform& mapCanvas = map.map->canvas()->owner().transform();
    auto marker = eng::SceneObject::create("marker", &mapCanvas);
    marker->add<eng::LayoutRect>().set_size_delta({0.5f, 0.5f});

    struct Case {
        eng::Vec3 world;
        float centreX;
    } cases[] = {
        {{101, 51, 0}, 100 + 0.25f + 200},  // (100, 100) on the panel, then half the marker and half the box
        {{108, 51, 0}, 960 - 200},          // past the right edge: shifted back inside
    };
    eng::Transform& panelSpace = *UIRootCtrl::DefaultPanel();
    for (const Case& c : cases) {
        marker->transform().set_position(c.world);
        auto box = PlayerHeadBoxCtrl::GetInstance();
        ASSERT_TRUE(box);
        box->Show("p9", marker, nullptr, nullptr, false);
        // Measured right after Show, before any frame, so the placement has to be complete when
        // Show returns.
        const eng::Bounds b = eng::relative_bounds(panelSpace, *box->gameObject->get<eng::LayoutRect>());
        EXPECT_NEAR(b.center.x, c.centreX, 1e-2) << c.world.x;
        EXPECT_NEAR(b.center.y, 100, 1e-2) << c.world.x;
        Settle();
        box->OnBoxDeselect();
        Settle();
    }
    EXPECT_FALSE(log->has(LogLevel::Warning, "PlayerHeadBoxCtrl: no map"));

    // Without a map to measure by, the box is left where it was, with a warning.
    eng::destroy_now(*map.mapObj);
    ASSERT_EQ(ZRTileMapEngine::map(), nullptr);
    auto box = PlayerHeadBoxCtrl::GetInstance();
    ASSERT_TRUE(box);
    const eng::Vec3 before = box->gameObject->transform().local_position();
    box->Show("p9", anchor, nullptr, nullptr, false);
    EXPECT_EQ(box->gameObject->transform().local_position(), before);
    EXPECT_TRUE(log->has(LogLevel::Warning, "PlayerHeadBoxCtrl: no map canvas"));
}

TEST_F(PlayerHeadBoxTest, InviteAndApplyFollowTheTeamStates) {
    struct Case {
        bool invite;
        int state;
        const char* toast;
        const char* sends;
    };
    // `state` is the answer to the team question. Only 2 lets the request go out, and an
    // application then also toasts T1018. The other values each give a refusal toast and send
    // nothing.
    const std::vector<Case> cases{
        {true, 0, "T1011", nullptr},  {true, 1, "T1010", nullptr},         {true, 2, nullptr, box_cmd::kInvite},
        {true, 3, "T1012", nullptr},  {true, 4, "T1013", nullptr},         {false, 0, "T1015", nullptr},
        {false, 1, "T1017", nullptr}, {false, 2, "T1018", box_cmd::kApply}, {false, 3, "T1016", nullptr},
    };
    const eng::Json ownTeam =
        testing_support::TeamRecord("t1", "p-1", {testing_support::TeamMemberRecord("p-1", "u-1")});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.invite) + " " + std::to_string(c.state));
        // An invitation from one's own team; an application without one.
        testing_support::DropTeam();
        if (c.invite) testing_support::PlaceTeam(ownTeam);
        // isInTeam decides what the team button does: "True" leads to the invitation and "False"
        // to the application.
        peer.reply(box_cmd::kStates, Rule(Rule::Kind::Now, "", States("False", "False", "False", c.invite ? "True" : "False")));
        peer.reply(c.invite ? box_cmd::kInvitee : box_cmd::kInviter, Rule(Rule::Kind::Now, "", eng::Json{{"state", c.state}}));
        auto box = Open("p9");
        log->clear();
        const size_t before = c.sends ? Sent(c.sends) : 0;
        box->OnClickInviteTeam();
        Settle();
        EXPECT_FALSE(PlayerHeadBoxCtrl::Current()) << "the box closes";
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
        }
        if (c.sends) {
            ASSERT_EQ(Sent(c.sends), before + 1);
            // The keys are compared as they stand on the wire, spelling included. The player's own
            // id "p-1" goes as the captain in an invitation and as the applicant in an
            // application.
            const eng::Json expected = c.invite ? eng::Json{{"TeamMenberId", "p9"}, {"CaptainId", "p-1"}}
                                                : eng::Json{{"BeApplyerid", "p9"}, {"Applyerid", "p-1"}};
            EXPECT_EQ(peer.requests_for(c.sends).back()["data"], expected);
        }
    }
    EXPECT_EQ(peer.requests_for(box_cmd::kInviter).back()["data"], (eng::Json{{"mainPlayerId", "p9"}}));
    EXPECT_EQ(peer.requests_for(box_cmd::kInvitee).back()["data"], (eng::Json{{"playerId", "p9"}}));

    // No team of one's own yet: one is made first, then the invitation goes.
    testing_support::DropTeam();
    peer.reply(box_cmd::kStates, Rule(Rule::Kind::Now, "", States("False", "False", "False", "True")));
    peer.reply(box_cmd::kInvitee, Rule(Rule::Kind::Now, "", eng::Json{{"state", 2}}));
    {
        const size_t invites = Sent(box_cmd::kInvite);
        auto box = Open("p9");
        log->clear();
        // The reply to the team's creation is set before the click, because the invitation can
        // only follow once that team exists.
        peer.reply(team_commands::kCreate, Rule(Rule::Kind::Now, "", ownTeam));
        box->OnClickInviteTeam();
        Settle();
        Heard(box_cmd::kInvite, invites + 1);
        // This is the total for the whole test, so it also shows that none of the rounds above
        // created a team.
        EXPECT_EQ(peer.requests_for(team_commands::kCreate).size(), 1u) << "the team is made first";
        EXPECT_TRUE(TeamManager::Instance().IsInTeam());
        EXPECT_EQ(Toasts("T1008"), 1);
        EXPECT_EQ(peer.requests_for(box_cmd::kInvite).back()["data"],
                  (eng::Json{{"TeamMenberId", "p9"}, {"CaptainId", "p-1"}}));
    }

    // A full team, and an application while in a team.
    testing_support::PlaceTeam(testing_support::TeamRecord(
        "t1", "p-1", {testing_support::TeamMemberRecord("p-1", "u-1"), testing_support::TeamMemberRecord("p-2", "u-2")}));
    auto box = Open("p9");
    log->clear();
    // Called directly, without the button and its states, so both refusals are tried on the same
    // box. Neither waits for a reply, as the toasts are checked at once.
    box->Invite();
    box->Apply();
    EXPECT_EQ(Toasts("T1007"), 1);
    EXPECT_EQ(Toasts("T1041"), 1);
}

}  // namespace
}  // namespace chat_testing
