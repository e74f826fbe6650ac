// The PvE team against the real game server: the record, the requests and the
// eight pushes, with language texts "T" + id and the server's clock set.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/state/HotAppState.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "framework/HotBehaviour.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "services/team/TeamHooks.h"
#include "services/team/TeamManager.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/server_clock.h"
#include "tests/support/team_records.h"
#include "tests/support/ui_root.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
using testing_support::TeamMemberRecord;
using testing_support::TeamRecord;

// Seconds on the server clock. The value stays below 2^31, so the tests that add 5 or 30 to the
// server time can cast the sum to int for a record.
constexpr int64_t kNow = 1'766'000'000;

// The local player "p1" (user "u1"); "p2" and "p3" are others.
eng::Json Member(const std::string& pid, int level = 1) {
    // The user id is the player id with its first character replaced by "u", so "p2" belongs to
    // "u2". The id must not be empty, because substr(1) on an empty string throws.
    return TeamMemberRecord(pid, "u" + pid.substr(1), level, "nick-" + pid);
}
// A full team led by the local player. With logoutTime at 0 the record names no end of a grace
// time.
eng::Json MyTeam(int logoutTime = 0) { return TeamRecord("t1", "p1", {Member("p1"), Member("p2")}, logoutTime); }
// The local player is a member here but not the leader. The id "t9" differs from "t1", so TeamId()
// alone shows whether one team has replaced the other.
eng::Json OtherTeam() { return TeamRecord("t9", "p3", {Member("p3"), Member("p1")}); }

// Everything a test observes ends up in one of two places: effects takes the manager's events, the
// hooks and most of the callbacks, and the log takes the toasts. A test scripts the peer's answer
// first, then calls the manager or pushes, then compares the whole effects list, so a missing,
// extra or misplaced step fails.
class TeamManagerTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        ui = testing_support::StartUiRoot(device_root / "Resources");
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        PlayerModel me;
        me.PlayerID = "p1";
        me.UserID = "u1";
        Player::InitLocalPlayer(me);
        // The hooks are one shared object, so a copy is kept before the three are replaced. The
        // new ones capture this fixture and must not outlive it; TearDown puts the copy back.
        saved = TeamHooks::inst();
        TeamHooks::inst().syncLocalPlayerState.Set([this] { effects.push_back("sync"); });
        TeamHooks::inst().runningBattleId.Set([this] { return battle; });
        TeamHooks::inst().loseRunningBattle.Set([this] { effects.push_back("lose"); });
        // The connection comes first because the clock is set through the peer. If the clock
        // cannot be set, the ASSERT ends SetUp there and the test body does not run.
        Connect();
        ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
        Listen();
        // Clearing last drops whatever the start-up and the connection logged, so the toast counts
        // of each test begin at zero.
        log->clear();
    }
    void TearDown() override {
        // The manager goes before the hooks are restored, since its subscribers also capture this
        // fixture. It also keeps a held team from reaching the next test.
        TeamManager::Clear();
        TeamHooks::inst() = saved;
        HotBehaviour::SetLanguageLookup({});
        RpcTest::TearDown();
    }
    // The manager's events and callbacks, in order.
    void Listen() {
        // The subscriptions belong to the manager that is current at this moment. A test that
        // drops its manager and wants to see events from the next one has to call Listen again.
        TeamManager& teams = TeamManager::Instance();
        teams.OnTeamDataChanged += [this] { effects.push_back("changed"); };
        teams.TeamCloseEnven += [this] { effects.push_back("close"); };
        teams.TeamMemberLeaveTeamEnven += [this](std::shared_ptr<AdvPlayerData> m) {
            // The event may carry no member. That case is recorded as "leave:none" instead of
            // reading through a null pointer.
            effects.push_back("leave:" + (m ? std::string(m->Pid) : std::string("none")));
        };
    }
    // The push, handled: an answer sent after it arrives after it.
    void Push(const std::string& cmd, const eng::Json& data) {
        // The push and the marker's answer travel over the same connection in order, so once the
        // marker is answered the push has been handled. This lets a test check right away that a
        // push did nothing, which no wait on an effect could show. A failed ASSERT leaves this
        // helper, not the calling test.
        peer.send_push(cmd, data);
        bool answered = false;
        rpc->Rpc("test.marker", eng::Json::object(), [&](const eng::Json&) { answered = true; }, nullptr);
        ASSERT_TRUE(pump_until_frozen([&] { return answered; }));
    }
    // "none" stands for no team held, so a test can compare ids without first checking the
    // pointer.
    std::string TeamId() {
        auto team = TeamManager::Instance().CurrenTeamCtrl();
        return team ? team->TeamId() : "none";
    }
    // Toasts are read from the Info lines of the log. The count adds up over a test, so a second
    // refusal with the same text is expected as 2, not 1.
    int Toasts(const std::string& text) { return log->count(eng::LogLevel::Info, text); }

    testing_support::UiRootScene ui;
    TeamHooks saved;
    // One list for events, hooks and callbacks together, because the tests check their order
    // relative to each other, such as "changed" before "sync".
    std::vector<std::string> effects;
    // The runningBattleId hook reads this on each call, so a test can set it after SetUp. Until
    // then it is empty and no battle is running.
    std::optional<std::string> battle;
};

// A plain TEST, since parsing a record needs neither the server nor a manager. The number 77 has
// to come out as the text "77", and the text "30" as the number 30.
TEST(TeamRecordTest, AllFiveKeysAreRequiredAndTheValuesReadInEitherForm) {
    auto team = TeamData::ParseDate(
        {{"_id", 77}, {"teamLeaderPlayerId", "p1"}, {"teammateLogoutTime", "30"}, {"teammateCardgroup", nullptr},
         {"teamMemberInfoArr", {Member("p1", 30), Member("p2", 12)}}});
    EXPECT_EQ(team->TeamId, "77");
    EXPECT_EQ(team->TeammateLogoutTime, 30);
    EXPECT_TRUE(team->TeammateCardGroupDic.empty()) << "null: no decks";
    EXPECT_EQ(team->MaxLevelInTeam(), 12) << "the lowest level";
    // The record lists p1 (level 30) before p2 (level 12). Finding p2 at index 0 shows ascending
    // order by level, so an index into MemberList is not the position in the record.
    EXPECT_EQ(team->MemberList[0]->Pid, "p2") << "sorted in place";
    EXPECT_EQ(team->MemberList[1]->Pid, "p1");
    EXPECT_EQ(team->GetOtherOnePlayerInTeam("p1")->Pid, "p2");

    eng::Json list = MyTeam();
    list["teammateCardgroup"] = eng::Json::array({1, 2});
    EXPECT_TRUE(TeamData::ParseDate(list)->TeammateCardGroupDic.empty()) << "a list: no decks";

    for (const char* key : {"_id", "teamLeaderPlayerId", "teammateLogoutTime", "teammateCardgroup", "teamMemberInfoArr"}) {
        SCOPED_TRACE(key);
        // A fresh record for each key, so exactly one key is missing every time. SCOPED_TRACE puts
        // that key's name into a failure.
        eng::Json record = MyTeam();
        record.erase(key);
        EXPECT_ANY_THROW(TeamData::ParseDate(record));
    }
    eng::Json wordy = MyTeam();
    // Text is accepted for the time when it reads as a number, as "30" does above. A word throws
    // and does not fall back to 0.
    wordy["teammateLogoutTime"] = "soon";
    EXPECT_ANY_THROW(TeamData::ParseDate(wordy));
}

TEST_F(TeamManagerTest, LeadershipIsTheLeadersIdAndTheOtherMemberIsFoundByUserId) {
    TeamManager& teams = TeamManager::Instance();
    // The only member is p1 while the leader's id is p2, so the two questions about leadership
    // give different answers: the team looks at its size, the manager at the id.
    testing_support::PlaceTeam(TeamRecord("t1", "p2", {Member("p1")}));
    EXPECT_TRUE(teams.CurrenTeamCtrl()->LocalPlayerIsTeamLeader()) << "alone counts as leading";
    EXPECT_FALSE(teams.LocalIsTeamLeader()) << "the manager asks the leader's id";
    EXPECT_EQ(teams.CurrenTeamCtrl()->GetOtherOnePlayerInTeam(), nullptr);

    // The same player id under another user is the other member.
    testing_support::PlaceTeam(TeamRecord("t1", "p1", {Member("p1"), TeamMemberRecord("p1", "u7")}));
    // Both members carry the player id "p1", so a search by player id could not tell them apart.
    // The user ids "u1" and "u7" do. The ASSERT guards the read through the pointer on the next
    // line.
    ASSERT_TRUE(teams.CurrenTeamCtrl()->GetOtherOnePlayerInTeam());
    EXPECT_EQ(teams.CurrenTeamCtrl()->GetOtherOnePlayerInTeam()->Uid, "u7");
    EXPECT_TRUE(teams.LocalIsTeamLeader());
    EXPECT_TRUE(teams.CurrenTeamCtrl()->IsTeamFull());

    // A record that does not parse leaves the team held.
    eng::Json broken = MyTeam();
    broken.erase("_id");
    // The exception reaches the caller, and the team must be replaced after the parse has
    // succeeded, not before. Otherwise a bad record would cost the player the team.
    EXPECT_ANY_THROW(teams.InitTeamData(broken));
    EXPECT_EQ(TeamId(), "t1");
    teams.InitTeamData(eng::Json(nullptr));
    EXPECT_EQ(TeamId(), "t1") << "no record: nothing changes";
}

TEST_F(TeamManagerTest, CreatingAndLeavingGoThroughTheServerInTheirOrder) {
    TeamManager& teams = TeamManager::Instance();
    // The answer is scripted before the request is made. An empty second argument means success;
    // further down "TEAM_BUSY" in the same place makes the request fail.
    peer.reply(team_commands::kCreate, Rule(Rule::Kind::Now, "", MyTeam()));
    teams.CreateNewTeam([&](bool ok) { effects.push_back(ok ? "created" : "empty"); }, nullptr);
    // The wait ends with the first entry, yet three are expected next. The callback, the change
    // event and the sync therefore have to come from handling the one answer, with the callback
    // first.
    ASSERT_TRUE(pump_until([&] { return !effects.empty(); }));
    EXPECT_EQ(effects, (std::vector<std::string>{"created", "changed", "sync"}));
    EXPECT_EQ(SentOf(team_commands::kCreate)[0]["data"], eng::Json::object());
    EXPECT_EQ(TeamId(), "t1");

    teams.CreateNewTeam([&](bool) { effects.push_back("again"); }, [&](const std::string&) { effects.push_back("error"); });
    EXPECT_EQ(Toasts("T172"), 1);
    // The count is still 1 from the first creation, so the second call was stopped on the client.
    EXPECT_EQ(SentOf(team_commands::kCreate).size(), 1u) << "with a team nothing is asked";

    effects.clear();
    // This call opens the question box and nothing more. Leaving happens on OK.
    teams.PlayerLeaveTeam();
    EXPECT_EQ(alert_testing::AlertText(), "T173");
    EXPECT_EQ(TeamId(), "t1") << "not before the OK";
    alert_testing::ClickOk();
    // No answer to the leave request is scripted or waited for, so the team is dropped without the
    // server's consent. The order is fixed: close, then sync, then the change event.
    EXPECT_EQ(effects, (std::vector<std::string>{"close", "sync", "changed"}));
    EXPECT_EQ(TeamId(), "none");
    const auto leaves = SentOf(team_commands::kLeave);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0]["data"], (eng::Json{{"teamId", "t1"}}));

    // A failed creation reaches its error callback and leaves no team.
    effects.clear();
    // The error text from the server is handed to the error callback unchanged, and neither the
    // change event nor the sync follows.
    peer.reply(team_commands::kCreate, Rule(Rule::Kind::Now, "TEAM_BUSY"));
    teams.CreateNewTeam([&](bool) { effects.push_back("created"); }, [&](const std::string& e) { effects.push_back(e); });
    ASSERT_TRUE(pump_until([&] { return !effects.empty(); }));
    EXPECT_EQ(effects, std::vector<std::string>{"TEAM_BUSY"});
    EXPECT_EQ(TeamId(), "none");
}

TEST_F(TeamManagerTest, AcceptingAnInvitationLeavesOnlyTheTeamTheLeaveBoxWasOpenedFor) {
    TeamManager& teams = TeamManager::Instance();
    testing_support::PlaceTeam(MyTeam());
    std::vector<int> states;
    // The inviter p1 leads the held team t1, so accepting would mean joining the same team again.
    // No request goes out.
    teams.AcceptInvitationAndJoinTeam("p1", [&](int s) { states.push_back(s); }, nullptr);
    EXPECT_TRUE(SentOf(team_commands::kAcceptInvitation).empty()) << "the held team's own leader";

    peer.reply(team_commands::kAcceptInvitation,
               Rule(Rule::Kind::Now, "", eng::Json{{"inviterTeamState", 2}, {"teamInfo", OtherTeam()},
                                                   {"teamLeaderLocalInfo", Member("p3")}}));
    // Two things start here independently: the box asking about leaving t1, and the request to
    // join p3's team. The join does not wait for the box, so the answer can arrive while it is
    // still open.
    teams.AcceptInvitationAndJoinTeam("p3", [&](int s) { states.push_back(s); }, nullptr);
    EXPECT_EQ(alert_testing::AlertText(), "T173") << "the leave box opens";
    ASSERT_TRUE(pump_until([&] { return !states.empty(); })) << "and the request goes at once";
    EXPECT_EQ(SentOf(team_commands::kAcceptInvitation)[0]["data"], (eng::Json{{"inviterPlayerId", "p3"}}));
    EXPECT_EQ(states, std::vector<int>{2});
    EXPECT_EQ(TeamId(), "t9");
    // There is no "close", although t1 was given up: joining replaces the held team and does not
    // run the leave path.
    EXPECT_EQ(effects, (std::vector<std::string>{"sync", "changed"}));

    // OK given now would leave the team just joined: it leaves nothing.
    alert_testing::ClickOk();
    // The box was opened for t1, but t9 is held by the time OK is clicked. The leave has to
    // compare the two ids and send nothing when they differ.
    EXPECT_EQ(TeamId(), "t9");
    EXPECT_TRUE(SentOf(team_commands::kLeave).empty());

    // A refused join only answers.
    testing_support::DropTeam();
    // The earlier subscriptions went with the dropped team's manager. Without this call the check
    // for empty effects below would pass whatever the manager raised.
    Listen();
    effects.clear();
    states.clear();
    // State 3 comes without teamInfo. The state still reaches the callback, but no team is set and
    // no event is raised.
    peer.reply(team_commands::kAcceptInvitation, Rule(Rule::Kind::Now, "", eng::Json{{"inviterTeamState", 3}}));
    TeamManager::Instance().AcceptInvitationAndJoinTeam("p3", [&](int s) { states.push_back(s); }, nullptr);
    ASSERT_TRUE(pump_until([&] { return !states.empty(); }));
    EXPECT_EQ(states, std::vector<int>{3});
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(TeamId(), "none");
}

TEST_F(TeamManagerTest, OnlyTheLeaderOfATeamWithRoomAcceptsAnApplication) {
    TeamManager& teams = TeamManager::Instance();
    std::vector<int> states;
    auto answer = [&](int s) { states.push_back(s); };
    // The same callback serves all four calls. The three refused ones must not call it, which the
    // check for empty states covers.
    teams.AcceptApplicationAndLetJoin("p2", answer, nullptr);
    EXPECT_EQ(Toasts("T174"), 1) << "no team";
    // Leadership is checked before room: this team is full as well, yet the toast is T174 and not
    // T175.
    testing_support::PlaceTeam(TeamRecord("t1", "p3", {Member("p1"), Member("p3")}));
    teams.AcceptApplicationAndLetJoin("p2", answer, nullptr);
    EXPECT_EQ(Toasts("T174"), 2) << "not the leader";
    testing_support::PlaceTeam(MyTeam());
    teams.AcceptApplicationAndLetJoin("p2", answer, nullptr);
    EXPECT_EQ(Toasts("T175"), 1) << "full";
    EXPECT_TRUE(SentOf(team_commands::kAcceptApplication).empty());
    EXPECT_TRUE(states.empty());

    // One member and the local player as leader: the first team here that passes each check, so
    // the request is sent.
    testing_support::PlaceTeam(TeamRecord("t1", "p1", {Member("p1")}));
    peer.reply(team_commands::kAcceptApplication,
               Rule(Rule::Kind::Now, "", eng::Json{{"applicantState", 2}, {"teamInfo", MyTeam()}}));
    teams.AcceptApplicationAndLetJoin("p2", answer, nullptr);
    ASSERT_TRUE(pump_until([&] { return !states.empty(); }));
    EXPECT_EQ(SentOf(team_commands::kAcceptApplication)[0]["data"], (eng::Json{{"applicantPlayerId", "p2"}}));
    EXPECT_EQ(states, std::vector<int>{2});
    EXPECT_EQ(Toasts("T176"), 1);
    EXPECT_EQ(effects, std::vector<std::string>{"changed"}) << "this path does not sync";
    EXPECT_TRUE(TeamManager::Instance().CurrenTeamCtrl()->IsTeamFull());
}

TEST_F(TeamManagerTest, ThePushesReplaceTheTeamOnlyWhenTheirRecordReads) {
    TeamManager& teams = TeamManager::Instance();
    int joined = 0;
    // With no team held, the push must not create one from its teamInfo, even though that record
    // is complete.
    Push(team_pushes::kPlayerJoin, {{"teamInfo", MyTeam()}, {"newPlayerUid", "u2"}});
    EXPECT_EQ(TeamId(), "none") << "no team: the HUD only";
    EXPECT_TRUE(effects.empty());

    testing_support::PlaceTeam(TeamRecord("t1", "p1", {Member("p1")}));
    Push(team_pushes::kPlayerJoin, {{"teamInfo", MyTeam()}, {"newPlayerUid", "u2"}});
    EXPECT_TRUE(teams.CurrenTeamCtrl()->IsTeamFull());
    EXPECT_EQ(effects, std::vector<std::string>{"sync"}) << "no join subscriber: no change event";
    effects.clear();
    // The bool adds 0 or 1, so joined counts the calls that carried p2. The push names the new
    // player by user id "u2", and the subscriber gets the member that belongs to it.
    teams.NewMemberJoinMyTeamEvent += [&](std::shared_ptr<AdvPlayerData> m) { joined += m && m->Pid == "p2"; };
    Push(team_pushes::kPlayerJoin, {{"teamInfo", MyTeam()}, {"newPlayerUid", "u2"}});
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(effects, (std::vector<std::string>{"sync", "changed"}));

    // A member leaves: the leaver as held before, the toast, the change.
    effects.clear();
    // The new record no longer contains p2. The leaver has to be looked up in the held team before
    // that is replaced, or the event would have no member to pass on.
    Push(team_pushes::kMemberLeave, {{"leavedMemberPid", "p2"}, {"teamInfo", TeamRecord("t1", "p1", {Member("p1")})}});
    EXPECT_EQ(effects, (std::vector<std::string>{"leave:p2", "changed", "sync"}));
    EXPECT_EQ(Toasts("T177"), 1);

    // A malformed accepted application keeps the team held.
    effects.clear();
    // This record has "_id" but lacks the other four required keys. The parse fails before the
    // team, the sync or the event is touched.
    Push(team_pushes::kApplicationAccepted, {{"teamInfo", {{"_id", "t9"}}}, {"teamLeaderLocalInfo", Member("p3")}});
    EXPECT_EQ(TeamId(), "t1");
    EXPECT_TRUE(effects.empty());
    Push(team_pushes::kApplicationAccepted, {{"teamInfo", OtherTeam()}, {"teamLeaderLocalInfo", Member("p3")}});
    EXPECT_EQ(TeamId(), "t9");
    EXPECT_EQ(effects, (std::vector<std::string>{"sync", "changed"}));

    // New data of the teammate; then the server closes the team.
    effects.clear();
    // Here the record itself is the push's data, not wrapped in teamInfo as in the pushes above.
    // The change event follows without a sync.
    Push(team_pushes::kTeammateStateChanged, MyTeam());
    EXPECT_EQ(TeamId(), "t1");
    EXPECT_EQ(effects, std::vector<std::string>{"changed"});
    effects.clear();
    // This push carries no data at all, so its handler must not read any key from it.
    Push(team_pushes::kCloseTeam, nullptr);
    EXPECT_EQ(TeamId(), "none");
    EXPECT_EQ(Toasts("T178"), 1);
    EXPECT_EQ(effects, (std::vector<std::string>{"sync", "changed"})) << "no close event on this path";
}

TEST_F(TeamManagerTest, AMemberLeavingDuringABattleOnlyChangesTheData) {
    UIRoot::Forward("Battle");
    // Gives the battle view its frames to open, so the push below is handled with that view in
    // place.
    step(2);
    testing_support::PlaceTeam(MyTeam());
    Push(team_pushes::kMemberLeave, {{"leavedMemberPid", "p2"}, {"teamInfo", TeamRecord("t1", "p1", {Member("p1")})}});
    // Outside a battle the same push gives "leave:p2", "changed", "sync" and toast T177. With the
    // battle view open just the leave event remains, while the record is still replaced, as the
    // last check shows.
    EXPECT_EQ(effects, std::vector<std::string>{"leave:p2"});
    EXPECT_EQ(Toasts("T177"), 0);
    EXPECT_FALSE(TeamManager::Instance().CurrenTeamCtrl()->IsTeamFull());
}

TEST_F(TeamManagerTest, ALoggedOutTeammateIsCheckedOnceWhenTheGraceTimeEndsOnTheServerClock) {
    testing_support::PlaceTeam(MyTeam());
    // Read from the client rather than taken from kNow, because the clock may have moved on since
    // SetUp. The end time must be relative to what the manager itself sees.
    const int64_t now = RpcClient::inst()->ServerTime();
    Push(team_pushes::kTeammateLogout, {{"teamData", MyTeam(static_cast<int>(now + 30))}, {"logoutPid", "p2"}});
    ASSERT_TRUE(TeamManager::Instance().CountDownSequence());
    // 20 of the 30 seconds are gone. The next push names the same end, now + 30, so its count-down
    // has 10 seconds left.
    advance(20);
    // A second push before the end replaces the count-down.
    Push(team_pushes::kTeammateLogout, {{"teamData", MyTeam(static_cast<int>(now + 30))}, {"logoutPid", "p2"}});
    const auto pending = TeamManager::Instance().CountDownSequence();
    Push(team_pushes::kTeammateLogout, {{"teamData", MyTeam(0)}, {"logoutPid", "p2"}});
    EXPECT_EQ(TeamManager::Instance().CountDownSequence(), pending) << "time 0 keeps the pending one";
    peer.reply(team_commands::kCheckTeammateOnline,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"leavedMemberPid", "p2"}, {"teamInfo", TeamRecord("t1", "p1", {Member("p1")})}}));
    // 20 + 9 = 29 seconds, one short of the end, so nothing may be asked yet. The 2 seconds that
    // follow reach 31 and pass it.
    advance(9);
    EXPECT_TRUE(SentOf(team_commands::kCheckTeammateOnline).empty());
    advance(2);
    ASSERT_TRUE(pump_until([&] { return !effects.empty(); }));
    const auto checks = SentOf(team_commands::kCheckTeammateOnline);
    // A single request also proves the replacement: had the first count-down survived the second
    // push, both would have ended at now + 30 and asked twice.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]["data"], (eng::Json{{"teamId", "t1"}, {"teammatePid", "p2"}}));
    // The first three entries match those of a member-leave push. The check's own answer then
    // raises one more change event.
    EXPECT_EQ(effects, (std::vector<std::string>{"leave:p2", "changed", "sync", "changed"}));
    EXPECT_EQ(OpenBoxes(), 0) << "the wait box closed";
}

TEST_F(TeamManagerTest, ABossKilledByAnotherTeamLosesTheBattleOnce) {
    testing_support::PlaceTeam(MyTeam());
    battle = "boss1";
    // Each of these pushes breaks one condition in turn: first the killer is the own team's
    // leader, then the boss is not the running battle. The third meets both and loses the battle.
    Push(team_pushes::kActivityBossKill, {{"bossId", "boss1"}, {"teamLeaderPid", "p1"}});
    EXPECT_TRUE(effects.empty()) << "killed by the own leader";
    Push(team_pushes::kActivityBossKill, {{"bossId", "boss2"}, {"teamLeaderPid", "p7"}});
    EXPECT_TRUE(effects.empty()) << "another battle";
    Push(team_pushes::kActivityBossKill, {{"bossId", "boss1"}, {"teamLeaderPid", "p7"}});
    EXPECT_EQ(effects, std::vector<std::string>{"lose"});
    testing_support::DropTeam();
    effects.clear();
    // The battle is still "boss1" and the push is the one that just lost it, so the missing team
    // alone makes the difference. The hook would still record a "lose", as it does not depend on
    // the manager's subscribers.
    Push(team_pushes::kActivityBossKill, {{"bossId", "boss1"}, {"teamLeaderPid", "p7"}});
    EXPECT_TRUE(effects.empty()) << "no team";
}

TEST_F(TeamManagerTest, AGoneManagerHearsNoPushAndItsCountDownEnds) {
    testing_support::PlaceTeam(MyTeam());
    const int64_t now = RpcClient::inst()->ServerTime();
    Push(team_pushes::kTeammateLogout, {{"teamData", MyTeam(static_cast<int>(now + 5))}, {"logoutPid", "p2"}});
    // The manager goes with 5 seconds still on its count-down. Push keeps working afterwards
    // because it uses the connection, not the manager.
    TeamManager::Clear();
    Push(team_pushes::kCloseTeam, nullptr);
    EXPECT_EQ(Toasts("T178"), 0);
    // One second past the end of the old count-down, when a surviving one would have sent its
    // check.
    advance(6);
    EXPECT_TRUE(SentOf(team_commands::kCheckTeammateOnline).empty());
    EXPECT_EQ(TeamId(), "none") << "the next manager starts without a team";
}

TEST_F(TeamManagerTest, TheLeadersReturnToTheMapGoesBackAndReloadsTheGameSceneWithoutATeamToo) {
    UIRoot::Forward("Battle");
    step(2);
    ASSERT_EQ(UIRoot::stack().size(), 1u);
    // The game scene, empty here.
    eng::Scenes::register_scene(HotAppState::kGameScene, [](eng::Scene&) {});
    std::vector<std::string> loaded;
    // The handler must be in place before the push, as the load is not waited for separately. It
    // notes the mode too, because the scene has to replace the current one, not be added to it.
    eng::Scenes::on_loaded([&](eng::Scene& scene, eng::LoadMode mode) {
        loaded.push_back(scene.name() + (mode == eng::LoadMode::Single ? " single" : " additive"));
    });
    Push(team_pushes::kTeamReturnMap, {{"battleId", 42}});
    for (const auto& entry : UIRoot::stack()) EXPECT_NE(entry->cmd, "Battle") << "the battle view was returned from";
    // An ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(loaded.empty()) << "no team held, and still the scene is loaded";
    EXPECT_EQ(loaded.front(), "Game single");
}

// Enter with a team, join another through an invitation, then the server closes it.
TEST_F(TeamManagerTest, AcceptanceEnterInATeamJoinAnotherAndTheServerClosesIt) {
    TeamManager& teams = TeamManager::Instance();
    teams.InitTeamData(MyTeam());
    EXPECT_TRUE(effects.empty()) << "the hand-out raises no event";
    peer.reply(team_commands::kAcceptInvitation,
               Rule(Rule::Kind::Now, "", eng::Json{{"inviterTeamState", 2}, {"teamInfo", OtherTeam()},
                                                   {"teamLeaderLocalInfo", Member("p3")}}));
    // Starts at a value other than 2, so the wait below cannot end before the answer has arrived.
    int state = -1;
    teams.AcceptInvitationAndJoinTeam("p3", [&](int s) { state = s; }, nullptr);
    ASSERT_TRUE(pump_until([&] { return state == 2; }));
    EXPECT_EQ(TeamId(), "t9");
    EXPECT_EQ(effects, (std::vector<std::string>{"sync", "changed"}));
    effects.clear();
    Push(team_pushes::kCloseTeam, nullptr);
    EXPECT_EQ(Toasts("T178"), 1);
    EXPECT_EQ(TeamId(), "none");
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "close"), 0);
}

}  // namespace
