// Entering the game: the enter request on the session, the hand-out of its
// answer in its fixed order, the answers that stop it, the forced-offline
// push and the logout.
#include <gtest/gtest.h>

#include "battle/BattleModule.h"
#include "cards/CardModule.h"
#include "data/Cookie.h"
#include "flow/core/FlowManager.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "sdk/OutsideServices.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/app/login_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/server_clock.h"
#include "tests/support/unlock_rows.h"
#include "tilemap/MissionModule.h"

namespace {

using login_testing::kDeviceId;
using login_testing::LoginTest;
using Rule = testing_support::GameServerPeer::Rule;

// The same id stands in the role data, the miracle row and the player row of the answer, and the
// checks compare against it.
constexpr const char* kPid = "p-77";

eng::Json FullAnswer() {
    // Built anew on each call, so a test can erase or change fields in its copy without touching
    // another's. The empty push host with port "0" is a valid answer that offers no push service;
    // a missing pushData is an error.
    return {{"roleData", {{"player_id", kPid}, {"uid", "10001"}, {"role_id", "r3"}, {"sex", 1}, {"frame_id", "2"},
                          {"player_nickname", "阿明"}, {"petId", ""}, {"total_fighting", 10},
                          {"total_fighting_update_time", 0}, {"player_level", 5}, {"isRobot", "false"}}},
            {"myFunctionUnlockRecord", unlock_rows::Pending({"3"})},
            {"museum", {{"m1", {{"id", "7"}, {"area_id", "a1"}, {"level", 2}}}}},
            {"animal", {{"p1", {{"id", "1"}, {"area_id", "a1"}, {"level", 1}}}}},
            {"miracle",
             {{"playerData",
               {{"coArr", {0, -1, -1, -1, -1, -1}}, {"buildId", "1"}, {"playerId", kPid}, {"lastGetTime", 0},
                {"level", 2}, {"freeCount", 3}, {"chargeCount", 5}, {"treeValue", 0}}},
              {"refreshTime", 86400}}},
            {"clientData", {{"t_player", {{"_id", kPid}, {"role_id", "r3"}, {"today_online_time", 60}}}}},
            {"myCards", eng::Json::array()},
            {"myGroups", {{"dicCardGroups", eng::Json::object()}, {"dicCorpList", eng::Json::object()}}},
            {"domainRewardsInfo", {{"startTime", 1}}},
            {"domains", {{{"id", 2}, {"items", "1;2"}}}},
            {"advPassedRecord", {{{"battleId", "b1"}}}},
            {"flow", {{{"index", 0}, {"value", 4}}, {{"index", 3}, {"value", 1}}}},
            {"missions", {{{"key", "m1"}, {"progress", 2}}}},
            {"playerGuidanceRecord", {{{"moduleId", 3}}}},
            {"teamData", nullptr},
            {"chouka", {{{"pack", 1}}}},
            {"pushData", {{"pushHost", ""}, {"pushPort", "0"}}}};
}

// Logs in and connects before each test, so that a test starts right at the enter request.
class EnterGameTest : public LoginTest {
protected:
    void SetUp() override {
        // The tables go in with guidance step 31 ahead of step 30, so the top step of 30 that the
        // full-answer test expects cannot simply be the first row.
        LoginTest::SetUp();
        // The unlock of the answer's pending record; the map module counts the
        // discoveries of every map group at enter-game: none here.
        testing_support::OpenConfigDb(device_root / "config.db",
                                      {unlock_rows::Table({unlock_rows::Row("3")}),
                                       testing_support::ConfigTable{"t_adv_map_info", {"id", "GroupId", "mapPath"}, {}},
                                       guidance_rows::Table({guidance_rows::Step(31, 3, 2), guidance_rows::Step(30, 3, 1)})});
        // A fatal failure here keeps the test body from running, so no test sends an enter request
        // without a login.
        ASSERT_TRUE(LogIn());
        Connect();
    }
    struct Result {
        std::optional<bool> success;
        std::optional<std::string> failure;
        // Asks whether a callback has come, not what it said: an optional holding false counts as
        // present, so the "no role" answer with success == false is done too.
        bool done() const { return success || failure; }
    };
    Result Enter(const eng::Json& answer) {
        // The answer has to be in place before the request is sent, since the peer replies at
        // once.
        game.reply(LogonBase::kEnterCmd, Rule(Rule::Kind::Now, "", answer));
        Result r;
        Platform()->EnterGame([&](bool ok) { r.success = ok; }, [&](const std::string& e) { r.failure = e; });
        // Both callbacks write into the local r, so the pump runs until one of them has been
        // called and only then is r returned.
        EXPECT_TRUE(pump_until([&] { return r.done(); }));
        return r;
    }
};

TEST_F(EnterGameTest, TheEnterRequestCarriesTheLoginAndTheChosenArea) {
    // Set after the login and before the request, so "Oversea" and "12" in the expected data show
    // that these values are read when the request is built.
    Platform()->InitPlatform("Oversea");
    Platform()->succussData.areaId = "12";
    Enter(FullAnswer());
    const auto sent = game.requests_for(LogonBase::kEnterCmd);
    ASSERT_EQ(sent.size(), 1u);
    // Compared as a whole object, so an additional field fails the test just as a missing one
    // does. The token is in clear here; only the log masks it.
    const eng::Json want = {{"device_model", "Pixel 7"}, {"device_unique_id", kDeviceId},
                            {"device_os", "Android OS 13"}, {"uid", "10001"},
                            {"areaId", "12"},            {"token", "tk-1"},
                            {"platform", "Oversea"},     {"product_id", "zr_test"},
                            {"product_version", "1.0.0"}};
    EXPECT_EQ(sent[0]["data"], want);
    // The request went to the log, its token masked.
    NetLog::Flush();
    bool logged = false;
    // The token is looked for in all entries, not just in the one that names the enter command, so
    // a line from another place that prints it fails as well.
    for (const auto& e : log->entries()) {
        logged = logged || e.text.find(LogonBase::kEnterCmd) != std::string::npos;
        EXPECT_EQ(e.text.find("tk-1"), std::string::npos) << e.text;
    }
    EXPECT_TRUE(logged);
}

TEST_F(EnterGameTest, AFullAnswerIsHandedOutInOrder) {
    // At every recorded call: the local player is made (P), the private
    // cookies are open (C), the modules entered the session (E), the crash
    // reports carry the player (R), the analytics carry the player (A), the
    // cookie defaults are written (D), flows may begin (F), the tutorial's
    // modules are read (G).
    std::vector<std::string> seen;
    // One letter or a dash for each fact, in the fixed order P C E R A D F G. "PCER----" reads:
    // player made, cookies open, modules entered, crash reports set, and the last four still to
    // come.
    auto flags = [] {
        std::string f;
        f += Player::LocalPlayer().PlayerID() == kPid ? "P" : "-";
        f += Cookie::GetPrivateId() == std::optional<std::string>(kPid) ? "C" : "-";
        f += Modules::PlayerModule()->data ? "E" : "-";
        f += outside::Outside().crash.lastArgs("SetUserId") == eng::Json{{"userId", kPid}} ? "R" : "-";
        f += outside::Outside().analytics.count("Login") == 1 ? "A" : "-";
        // The id is tested first so that the private cookie is not asked for while no private
        // cookies are open.
        f += Cookie::GetPrivateId() && Cookie::ExistPrivate("UnlockRole") ? "D" : "-";
        f += FlowManager::canBegin() ? "F" : "-";
        f += GuidanceSystemManager::Instance().GuidanceRecordDic.empty() ? "-" : "G";
        return f;
    };
    // The passed battles, the flow variables, the missions and the tutorial
    // records are read after the domains and before the team.
    std::vector<std::string> passedAt;
    // Runs at each recorded call, so the flags show the state at that very moment and not at the
    // end of the hand-out.
    zr_calls::Watch([&](const std::string& call) {
        seen.push_back(call + " " + flags());
        if (call == "DomainModule.Init" || call == "TeamManager.InitTeamData")
            passedAt.push_back(call + (Modules::BattleModule()->CheckAdvBattlePassed("b1") ? " b1" : " -") +
                               (Modules::MissionModule()->missions.Count() ? " m" : " -"));
    });
    // The unlock manager and the player rows have hooks of their own; pushing them into the same
    // list puts them in one sequence with the recorded calls.
    FunctionUnlockManager::Instance().AfterInit = [&] { seen.push_back("FunctionUnlockManager loaded " + flags()); };
    // The museum's and the miracle building's records are there when the player rows arrive.
    bool museumAtRows = false;
    Modules::PlayerModule()->onChanged += [&] {
        const bool miracle = Modules::MiracleBuildingModule()->GetData("1") != nullptr;
        seen.push_back("PlayerModule rows " + flags() + (miracle ? " miracle" : ""));
        // Kept in a variable and checked after the hand-out, because by then the museum would be
        // filled whatever the order had been.
        museumAtRows = Modules::MuseumModule()->GetData("7") && Modules::MuseumModule()->GetAnimalData("1");
    };

    const Result r = Enter(FullAnswer());
    EXPECT_EQ(r.success, true);
    // The text after << is evaluated only when the check fails, and then failure holds a value, so
    // reading it is fine.
    EXPECT_FALSE(r.failure) << *r.failure;
    // The rows fix when each flag turns on: P and C before the unlocks load, E by the player rows,
    // R by the domains, F and G between the domains and the team, A and D only after the badges
    // have been checked.
    const std::vector<std::string> want = {
        "FunctionUnlockManager loaded PC------",
        "PlayerModule rows PCE----- miracle",
        "DomainModule.Init PCER----",
        // the passed battles, the flow variables, the missions and the
        // tutorial come here
        "TeamManager.InitTeamData PCER--FG",
        "RedDotManager.Startup PCER--FG",
        "ChoukaNode.Startup PCER--FG",
        "RedDotManager.CheckAll PCER--FG",
        "ScriptedLogon.OnEnterGame PCERADFG",
    };
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, std::string("pid: ") + kPid));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "no push service offered"));

    // What each step was handed.
    const eng::Json answer = FullAnswer();
    EXPECT_EQ(FunctionUnlockManager::Instance().FunctionUnlockConfigDataDic().Keys(), std::vector<std::string>{"3"});
    EXPECT_TRUE(museumAtRows);
    EXPECT_EQ(Modules::MuseumModule()->GetData("7")->level, 2);
    EXPECT_EQ(Modules::MuseumModule()->GetAnimalData("1")->level, 1);
    const auto miracle = Modules::MiracleBuildingModule()->GetData("1");
    ASSERT_TRUE(miracle);
    EXPECT_EQ(miracle->PlayerId, kPid);
    EXPECT_EQ(miracle->Level, 2);
    // Two separate parts of the answer, the rewards and the domain list, go to this step in one
    // call.
    EXPECT_EQ(zr_calls::LastArgs("DomainModule.Init"),
              (eng::Json{{"reward", answer["domainRewardsInfo"]}, {"domains", answer["domains"]}}));
    // "- -" at the domains and "b1 m" at the team: the passed battle and the mission were read
    // between these two steps.
    EXPECT_EQ(passedAt, (std::vector<std::string>{"DomainModule.Init - -", "TeamManager.InitTeamData b1 m"}));
    EXPECT_EQ(Modules::BattleModule()->passedBattles, std::set<std::string>{"b1"});
    // The flow variables took the list's values.
    EXPECT_EQ(FlowManager::GetValue(0)->value, 4);
    EXPECT_EQ(FlowManager::GetValue(3)->value, 1);
    // The list names index 0 and index 3 only, and the gap is not filled: two variables, not four.
    EXPECT_EQ(FlowManager::variables().size(), 2u);
    EXPECT_TRUE(FlowManager::idle());
    EXPECT_EQ(Modules::MissionModule()->missions.Keys(), std::vector<std::string>{"m1"});
    EXPECT_EQ(Modules::MissionModule()->GetProgress("m1"), 2);
    // The tutorial read the answer's module: its lowest step is on top.
    EXPECT_EQ(GuidanceSystemManager::Instance().GuidanceRecordDic.count(3), 1u);
    EXPECT_EQ(GuidanceSystemManager::Instance().TopStepId(), 30);
    EXPECT_EQ(zr_calls::LastArgs("ChoukaNode.Startup"), answer["chouka"]);
    EXPECT_EQ(Modules::PlayerModule()->data->role_id, "r3");
    EXPECT_EQ(Player::LocalPlayer().PlayerNickname(), "阿明");
    // The per-player defaults.
    EXPECT_EQ(Cookie::GetPrivate("PetUnlock"), "");
    // The frame default is "0" even though the answer's frame_id is "2"; the role default below
    // does follow the answer's role_id.
    EXPECT_EQ(Cookie::GetPrivate("FrameUnlock"), "0");
    EXPECT_EQ(Cookie::GetPrivate("UnlockRole"), "r3");
}

TEST_F(EnterGameTest, AFreeDrawDueAtEnterGameGoesInTheFirstBadgeBatch) {
    // The every-day pack's last free draw 90000 s ago is due; one just drawn is not.
    constexpr int64_t kNow = 1731636000;
    // 90000 s is 25 hours, one hour more than a day. The second case puts the last draw at the
    // present moment.
    const struct {
        int64_t last;
        bool inFirstBatch;
    } cases[] = {{kNow - 90000, true}, {kNow, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        // Drops the badges of the previous case, so a badge still set from the first case cannot
        // pass for one of the second.
        RedDotManager::Clear();
        // Whether the draw is due depends on the server's time, so the clock is fixed before the
        // answer is handed out.
        ASSERT_TRUE(testing_support::set_server_clock(game, kNow));
        eng::Json answer = FullAnswer();
        answer["chouka"] = {{{"id", "1"},
                             {"freeTypeStr", "2;0"},
                             {"freeParamStr", "24;0"},
                             {"onceFreeCountToday", 0},
                             {"lastOnceFreeChouKaTime", c.last}}};
        // Also the index of the next request to come: with 2 requests so far, the first one of
        // this case is number 2, counted from 0.
        const size_t before = game.requests_for(RedDotManager::kInfoCmd).size();
        ASSERT_EQ(Enter(answer).success, true);
        EXPECT_EQ(RedDotManager::chouka().TimeChouka(), c.inFirstBatch);
        ASSERT_TRUE(pump_until([&] { return game.requests_for(RedDotManager::kInfoCmd).size() > before; }));
        const std::string keys = game.requests_for(RedDotManager::kInfoCmd)[before]["data"].value("keys", "");
        // Semicolons on both ends let one search find the key at the start, in the middle or at
        // the end of the list, and match it whole: a longer key that merely begins with "Chouka"
        // does not count.
        EXPECT_EQ((";" + keys + ";").find(";Chouka;") != std::string::npos, c.inFirstBatch) << keys;
    }
}

TEST_F(EnterGameTest, AnAccountWithoutARoleTouchesNothing) {
    const Result r = Enter({{"state", "ERROR_NOT_EXISTED"}});
    // An account without a role is a regular answer, success with false, so the caller can tell it
    // from a failed request, which comes through the other callback.
    EXPECT_EQ(r.success, false);
    EXPECT_FALSE(r.failure);
    EXPECT_TRUE(zr_calls::Noted().empty());
    EXPECT_EQ(Player::LocalPlayer().PlayerID(), "");
    EXPECT_FALSE(Cookie::GetPrivateId());
    EXPECT_FALSE(Modules::PlayerModule()->data);
}

TEST_F(EnterGameTest, AnswersThatStopTheHandOut) {
    struct Case {
        const char* name;
        std::function<void(eng::Json&)> change;
        std::string failure;
        const char* lastStep;  // the last recorded step before the stop; "" for none
    };
    // Bad role data stops the hand-out before its first step, bad push data only after the badges.
    // An empty failure text means that there has to be one but its wording is not checked. The
    // role cases must stay in front: the push cases open the private cookies, and the role cases
    // expect them closed.
    const std::vector<Case> cases = {
        {"role data missing", [](eng::Json& a) { a.erase("roleData"); }, "Analysis Error", ""},
        {"role data not a map", [](eng::Json& a) { a["roleData"] = "x"; }, "Analysis Error", ""},
        {"push data missing", [](eng::Json& a) { a.erase("pushData"); }, "", "RedDotManager.CheckAll"},
        {"push port no number", [](eng::Json& a) { a["pushData"]["pushPort"] = "p"; }, "", "RedDotManager.CheckAll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Json answer = FullAnswer();
        c.change(answer);
        // The recorded calls add up over the cases, so a stop before the first step shows as an
        // unchanged count rather than as an empty list.
        const size_t before = zr_calls::Noted().size();
        const Result r = Enter(answer);
        EXPECT_FALSE(r.success);
        ASSERT_TRUE(r.failure);
        if (!c.failure.empty()) {
            EXPECT_EQ(*r.failure, c.failure);
        }
        const auto& calls = zr_calls::Noted();
        if (std::string(c.lastStep).empty()) {
            EXPECT_EQ(calls.size(), before);
            EXPECT_FALSE(Cookie::GetPrivateId());
        } else {
            // Makes sure that this case recorded something; otherwise back() could be a call of
            // the case before.
            ASSERT_GT(calls.size(), before);
            EXPECT_EQ(calls.back(), c.lastStep);
            // The push data is read before the script is told of the entry, so a bad port keeps
            // that last step from running.
            EXPECT_EQ(zr_calls::Count("ScriptedLogon.OnEnterGame"), 0);
        }
    }
}

TEST_F(EnterGameTest, ValuesOfAnotherKindGoAsAbsent) {
    eng::Json answer = FullAnswer();
    answer["myFunctionUnlockRecord"] = {{"id", "x"}};  // a map, not a list
    answer["museum"] = eng::Json::array();
    answer["flow"] = "3";
    // A map where a list is expected reaches the draw step as null, as the last check shows.
    answer["chouka"] = {{"pack", 1}};
    const Result r = Enter(answer);
    EXPECT_EQ(r.success, true) << r.failure.value_or("");
    // The manager counts as loaded even with no usable records; it is just empty.
    EXPECT_TRUE(FunctionUnlockManager::Instance().IsInit());
    EXPECT_EQ(FunctionUnlockManager::Instance().FunctionUnlockConfigDataDic().Count(), 0);
    EXPECT_EQ(Modules::MuseumModule()->museumDatas.Count(), 0);
    // The animals are a field of their own, so a museum value of the wrong kind does not take them
    // along.
    EXPECT_TRUE(Modules::MuseumModule()->GetAnimalData("1"));
    EXPECT_TRUE(FlowManager::variables().empty());
    // Flows may begin even though the flow list was unusable: they start with no variables.
    EXPECT_TRUE(FlowManager::canBegin());
    EXPECT_TRUE(zr_calls::LastArgs("ChoukaNode.Startup").is_null());
}

TEST_F(EnterGameTest, CardsThatAreNoListStopTheHandOutWithTheCardModulesError) {
    eng::Json answer = FullAnswer();
    // A map instead of a list. Unlike the values in the test above, the cards are not treated as
    // absent; the error ends the hand-out.
    answer["myCards"] = {{"pc1", {{"cardId", "h1"}}}};
    const Result r = Enter(answer);
    EXPECT_FALSE(r.success);
    // The caller gets the bare message, while the log line checked below names the step and the
    // exception type.
    EXPECT_EQ(r.failure, "Specified cast is not valid.");
    EXPECT_EQ(Modules::CardModule()->dicAllCards().Count(), 0);
    // Nothing after the cards was handed out.
    EXPECT_EQ(zr_calls::Count("DomainModule.Init"), 0);
    EXPECT_TRUE(Modules::MuseumModule()->GetData("7")) << "the museum comes before the cards";
    EXPECT_TRUE(Modules::MiracleBuildingModule()->GetData("1")) << "the miracle building comes before the cards";
    // The crash reports get the player only after the cards, so this call is missing too.
    EXPECT_EQ(outside::Outside().crash.count("SetUserId"), 0u);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "main.logic_player.on_enter: InvalidCastException"));
}

TEST_F(EnterGameTest, AnExistingPerPlayerValueIsKept) {
    // The private cookies have to be opened for this player before SetPrivate can stand for values
    // kept from an earlier session. The hand-out then opens the same player's cookies and writes
    // only the default that is not there, PetUnlock.
    Cookie::InitCookiesPrivate(kPid);
    Cookie::SetPrivate("FrameUnlock", "7");
    Cookie::SetPrivate("UnlockRole", "r1");
    ASSERT_EQ(Enter(FullAnswer()).success, true);
    EXPECT_EQ(Cookie::GetPrivate("FrameUnlock"), "7");
    EXPECT_EQ(Cookie::GetPrivate("UnlockRole"), "r1");
    EXPECT_EQ(Cookie::GetPrivate("PetUnlock"), "");
}

TEST_F(EnterGameTest, TheRequestTimesOutAfterThirtySeconds) {
    game.reply(LogonBase::kEnterCmd, Rule(Rule::Kind::Never));
    Result r;
    // Enter() cannot be used here: it sets an immediate answer and pumps until a callback comes.
    Platform()->EnterGame([&](bool ok) { r.success = ok; }, [&](const std::string& e) { r.failure = e; });
    // Waits until the request has reached the peer, so the seconds below are spent waiting for its
    // answer.
    ASSERT_TRUE(pump_until([&] { return game.requests_for(LogonBase::kEnterCmd).size() == 1; }));
    // 28 s is still inside the limit of thirty, and 4 more make 32, just outside it. The 2 s on
    // either side leave room for the time spent pumping before.
    advance_seconds(28);
    EXPECT_FALSE(r.done());
    advance_seconds(4);
    EXPECT_EQ(r.failure, "Client Time Out !");
    EXPECT_FALSE(r.success);
}

TEST_F(EnterGameTest, AForcedOfflinePushLogsOut) {
    ASSERT_EQ(Enter(FullAnswer()).success, true);
    // A value that the logout has to change; without setting it first, the check below would prove
    // nothing.
    Cookie::SetPublic("SelectedBattleMode", "2");
    game.send_push(LogonBase::kOffLinePush, "elsewhere");
    // The alert puts the text sent with the push in front of its own wording, so "elsewhere" has
    // to appear first.
    ASSERT_TRUE(pump_until([] { return AlertText() == "elsewhere FORCE OUT LINE BB"; }));
    EXPECT_EQ(zr_calls::Count("ScriptedLogon.LogOut3rd"), 1);
    EXPECT_NE(Cookie::GetPublic("SelectedBattleMode"), "2");
    EXPECT_EQ(outside::Outside().analytics.count("Logout"), 1);
    // The logout request goes out over the network, so it is waited for, while the effects above
    // are already there when the alert shows.
    EXPECT_TRUE(pump_until([&] { return game.requests_for(LogonBase::kLogoutCmd).size() == 1; }));
    // The request carries an empty map, which is not the same as null or a missing field.
    EXPECT_EQ(game.requests_for(LogonBase::kLogoutCmd)[0]["data"], eng::Json::object());
}

}  // namespace
