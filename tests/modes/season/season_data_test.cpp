// The season match's requests and cache against the real game server, and
// its clock: once a second of real time against the device's clock, never
// the server's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "framework/HotGameObjectExt.h"
#include "framework/TimeSystem.h"
#include "modes/season/JingJiData.h"
#include "player/Player.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/server_clock.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
using R = JingJiResManager;

// A screen that notes each call of the clock with the seconds left.
class ClockScene : public JingjiMatchDescSceneBase {
    // The name given here is how the script domain knows the class. SetUp registers it, which has
    // to happen before Scene adds it to an object.
    ZR_CLASS(ClockScene, JingjiMatchDescSceneBase, "SeasonTest.ClockScene")

public:
    // Both kinds of call go into one list, so a test can check their order as well as their
    // number.
    std::vector<std::string> calls;
    // Lets a test act in the middle of a tick, such as destroying another screen. It may be empty.
    std::function<void()> onTick;
    void RefreshUIByTime() override {
        // The call is noted before the hook runs, so it is on record whatever the hook does.
        calls.push_back("left " + std::to_string(JingJiTimeManager::inst().SecondsLeft()));
        if (onTick) onTick();
    }
    void ProcessWhenTimeDown() override {
        calls.push_back("down");
        if (onTick) onTick();
    }
};
// The body is empty because the tests reach the fields directly in C++ and need none of them
// registered.
void ClockScene::RegisterMembers(eng::rt::ClassBuilder<ClockScene>&) {}

// Counts and ranks are sent as strings and "integral" as a number, so reading a row covers both.
// Passing nullopt leaves the "integral" key out altogether, which is not the same as sending zero.
eng::Json Row(const std::string& id, int rank, std::optional<int> integral = 10) {
    eng::Json r = {{"playerId", id}, {"group", "g"}, {"battleNum", "3"}, {"lastBattleTime", "0"}, {"rankLv", std::to_string(rank)}};
    if (integral) r["integral"] = *integral;
    return r;
}
// The nickname is "n" plus the id, so a test can tell from "na" that a row was joined to player a.
eng::Json SeasonPlayer(const std::string& id) {
    return {{"player_id", id}, {"uid", "u"},   {"role_id", ""}, {"sex", 1}, {"frame_id", "0"}, {"player_nickname", "n" + id},
            {"petId", ""},     {"total_fighting", 10},          {"total_fighting_update_time", 0},
            {"player_level", 3}, {"total_discovery_progress", 0}, {"isRobot", "false"}};
}

class SeasonDataTest : public net_testing::RpcTest {
protected:
    // The script domain starts before the screen class is registered. The local player is "me", so
    // rows with that id are linked to this record. The log is cleared last to hold only the test's
    // own lines.
    void SetUp() override {
        RpcTest::SetUp();
        testing_support::StartScriptDomain();
        eng::rt::register_class<ClockScene>();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        PlayerModel me;
        me.PlayerID = "me";
        me.PlayerNickName = "我";
        Player::InitLocalPlayer(me);
        Connect();
        log->clear();
    }
    // The language lookup is static and would outlive the test, so it is reset here.
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        RpcTest::TearDown();
    }
    std::shared_ptr<ClockScene> Scene() {
        auto go = eng::SceneObject::create("ClockScene");
        return HotGameObjectExt::AddHotComponent<ClockScene>(*go);
    }
    // The reply serves one request and has to be queued before that request is sent.
    void Answer(const char* command, eng::Json data) { peer.reply_once(command, Rule(Rule::Kind::Now, "", std::move(data))); }
    // Returns the result instead of asserting, so that each test can stop itself when the replies
    // do not come.
    bool Quiet() { return pump_until_frozen([&] { return rpc->PendingCount() == 0; }); }
};

TEST_F(SeasonDataTest, TheRequestsSendTheirDataAndTheOwnRowIsKeptUnderTheAskedId) {
    eng::Json info;
    Answer(R::kGetJingJiInfo, {{"jingjiState", 1}, {"remainTime", 100}});
    // The callbacks only store what they get. Nothing may be read from these variables until Quiet
    // has returned.
    R::inst().GetJingJiInfo([&](const eng::Json& d) { info = d; }, nullptr);
    std::shared_ptr<PlayerJingJiInfo> own;
    Answer(R::kGetPlayerJingJiInfo, Row("me", 4));
    // The id is not sent, as the empty data below shows. It only names the cache entry, so the row
    // is found under "asked" although the reply says "me".
    R::inst().GetPlayerJingJiInfo("asked", [&](const auto& row) { own = row; }, nullptr);
    ASSERT_TRUE(Quiet());
    EXPECT_TRUE(SentOf(R::kGetJingJiInfo).at(0)["data"].is_null()) << "null, not {}";
    EXPECT_EQ(SentOf(R::kGetPlayerJingJiInfo).at(0)["data"], eng::Json::object());
    EXPECT_EQ(info["jingjiState"], 1);
    ASSERT_TRUE(own);
    EXPECT_EQ(R::inst().GetPlayerJingJiInfo("asked"), own);
    EXPECT_EQ(R::inst().GetPlayerJingJiInfo("me"), nullptr);
    // Compares addresses: the row points at the local player's own record and holds no copy, so a
    // change to that record shows in the row.
    EXPECT_EQ(own->playerModel(), &Player::LocalPlayer().model()) << "the local row is the local record";
    EXPECT_EQ(own->integral, 10);

    // "integral" absent keeps the value; a row without "rankLv" is the request's error.
    own->RefreshData(Row("me", 2, std::nullopt), nullptr);
    EXPECT_EQ(own->integral, 10);
    EXPECT_EQ(own->rankLv, 2);
    // A row without its rank must reach the error callback and not the success one, and the
    // message names the absent field.
    eng::Json bad = Row("me", 1);
    bad.erase("rankLv");
    std::string error;
    Answer(R::kGetPlayerJingJiInfo, bad);
    R::inst().GetPlayerJingJiInfoSelf([](const auto&) { FAIL() << "no row"; }, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(Quiet());
    EXPECT_NE(error.find("rankLv"), std::string::npos);
    // The server's error reaches the caller.
    peer.reply_once(R::kGetJingJiInfo, Rule(Rule::Kind::Now, "closed"));
    // The success callback may be null when a caller only wants the error.
    R::inst().GetJingJiInfo(nullptr, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(Quiet());
    EXPECT_EQ(error, "closed");
}

TEST_F(SeasonDataTest, TheListKeepsTheCachedLocalRowAndSortsByRank) {
    std::shared_ptr<PlayerJingJiInfo> own;
    // Puts the local row in the cache at rank 9 first, so the list reply can be seen to refresh it
    // to 2 instead of replacing it.
    Answer(R::kGetPlayerJingJiInfo, Row("me", 9));
    R::inst().GetPlayerJingJiInfoSelf([&](const auto& row) { own = row; }, nullptr);
    ASSERT_TRUE(Quiet());
    // The rows come with ranks 3, 2, 1 and must leave as a, me, b. The local player has no entry
    // in "playersInfo".
    const eng::Json list = {{"playersList", {{"b", Row("b", 3)}, {"me", Row("me", 2)}, {"a", Row("a", 1)}}},
                            {"playersInfo", {{"a", SeasonPlayer("a")}, {"b", SeasonPlayer("b")}}}};
    std::vector<std::shared_ptr<PlayerJingJiInfo>> first, second;
    Answer(R::kGetPlayerJingJiList, list);
    R::inst().GetPlayerJingJiList("me", [&](const auto& l) { first = l; }, nullptr);
    // A second answer and request go out before the first are awaited, so that the instances of
    // two lists can be compared.
    Answer(R::kGetPlayerJingJiList, list);
    R::inst().GetPlayerJingJiList("me", [&](const auto& l) { second = l; }, nullptr);
    ASSERT_TRUE(Quiet());
    EXPECT_EQ(SentOf(R::kGetPlayerJingJiList).at(0)["data"], eng::Json::object());
    ASSERT_EQ(first.size(), 3u);
    std::vector<std::string> ids;
    for (const auto& r : first) ids.push_back(r->playerId);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "me", "b"}));
    EXPECT_EQ(first[1], own) << "the same instance";
    EXPECT_EQ(own->rankLv, 2) << "refreshed";
    EXPECT_EQ(second[1], own);
    // Only the local row is cached; a caller must not expect another player's row to stay the same
    // object between two requests.
    EXPECT_NE(first[0], second[0]) << "other rows are new each time";
    EXPECT_EQ(first[0]->playerModel()->PlayerNickName, "na");
}

TEST_F(SeasonDataTest, RecordsComeLatestFirstAndBandsAreFetchedUntilAnAnswerHoldsSome) {
    std::vector<std::shared_ptr<JingJiBattleRecordData>> records;
    // The older battle is sent first, so the expected order can only come from sorting. The point
    // changes are strings, "-7" and "12", and are read as numbers.
    Answer(R::kGetJingJiBattleRecord,
           {{"battleRecord",
             {{{"isAttack", true}, {"changeIntegral", "-7"}, {"isVictory", false}, {"battleTime", "2024-05-01 23:00:00"},
               {"enemyPlayerId", "a"}},
              {{"isAttack", false}, {"changeIntegral", "12"}, {"isVictory", true}, {"battleTime", "2024-05-02 10:00:00"},
               {"enemyPlayerId", "b"}}}},
            {"enemyPlayerInfo", {{"a", SeasonPlayer("a")}, {"b", SeasonPlayer("b")}}}});
    R::inst().GetJingJiBattleRecord("me", [&](const auto& l) { records = l; });
    ASSERT_TRUE(Quiet());
    EXPECT_EQ(SentOf(R::kGetJingJiBattleRecord).at(0)["data"], (eng::Json{{"playerId", "me"}}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->battleTime, "2024-05-02 10:00:00");
    EXPECT_EQ(records[0]->enemyPlayerModel.PlayerNickName, "nb");
    EXPECT_EQ(records[0]->changeIntegral, 12);
    EXPECT_TRUE(records[0]->isVictory);
    EXPECT_TRUE(records[1]->isAttack);

    // The bands carry no awards, so their award list must read as empty and not as an error.
    auto band = [](int id, int min, int max) {
        return eng::Json{{"id", id}, {"seasonIndex", 1}, {"groupId", 1}, {"minRankLv", min}, {"maxRankLv", max}};
    };
    int answers = 0;
    std::vector<std::shared_ptr<JingJiSeasonAwardData>> bands;
    auto ask = [&] { R::inst().GetSeasonAwardList([&](const auto& l) { bands = l, ++answers; }); };
    // An answer with no bands still calls the callback but is not kept, so the next call has to
    // ask the server again.
    Answer(R::kGetSeasonAwardList, {{"dataList", eng::Json::array()}});
    ask();
    ASSERT_TRUE(Quiet());
    // The band from rank 4 is sent before the one from rank 1, to show that they are sorted by
    // their lowest rank.
    Answer(R::kGetSeasonAwardList, {{"dataList", {band(2, 4, 10), band(1, 1, 3)}}});
    ask();
    ASSERT_TRUE(Quiet());
    ask();
    // The third answer is counted without a wait in between, so a cached list is handed over
    // within the call itself.
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(SentOf(R::kGetSeasonAwardList).size(), 2u) << "an empty answer asks again, a full one not";
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0]->minRankLv, 1);
    EXPECT_TRUE(bands[0]->awardList.empty());
    // A logout forgets the bands.
    R::inst().Clear();
    // A third request after Clear means the kept bands were dropped.
    Answer(R::kGetSeasonAwardList, {{"dataList", {band(1, 1, 3)}}});
    ask();
    ASSERT_TRUE(Quiet());
    EXPECT_EQ(SentOf(R::kGetSeasonAwardList).size(), 3u);
}

TEST_F(SeasonDataTest, ARecordWhoseOpponentIsMissingIsLeftOutAndTheOthersShow) {
    std::vector<std::shared_ptr<JingJiBattleRecordData>> records;
    // Set apart from the records, so that an empty list can be told from a callback that never
    // ran.
    bool answered = false;
    // The opponent "gone" has no entry in "enemyPlayerInfo", so its record cannot be joined to a
    // player.
    Answer(R::kGetJingJiBattleRecord,
           {{"battleRecord",
             {{{"isAttack", true}, {"changeIntegral", "-7"}, {"isVictory", false}, {"battleTime", "2024-05-01 23:00:00"},
               {"enemyPlayerId", "gone"}},
              {{"isAttack", false}, {"changeIntegral", "12"}, {"isVictory", true}, {"battleTime", "2024-05-02 10:00:00"},
               {"enemyPlayerId", "b"}}}},
            {"enemyPlayerInfo", {{"b", SeasonPlayer("b")}}}});
    R::inst().GetJingJiBattleRecord("me", [&](const auto& l) { records = l, answered = true; });
    ASSERT_TRUE(Quiet());
    ASSERT_TRUE(answered) << "the reply is not failed whole";
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->enemyPlayerModel.PlayerNickName, "nb");
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no opponent \"gone\""));
}

TEST_F(SeasonDataTest, TheClockTicksEverySecondOfRealTimeOnTheDevicesClock) {
    const int64_t now = 1'766'000'000;
    // The manual clock takes milliseconds while the end time below is in seconds, hence the factor
    // of 1000.
    eng::wall_clock::set_manual(now * 1000);
    // The server's clock an hour off changes nothing.
    ASSERT_TRUE(testing_support::set_server_clock(peer, now + 3600));
    JingJiTimeManager& clock = JingJiTimeManager::inst();
    // The order matters: the first screen is called first in a tick and so can remove the second
    // before its turn.
    auto scene = Scene();
    auto gone = Scene();
    // Three seconds of frames pass, yet without an end time the screens are not called at all.
    step(3, 1.0f);
    EXPECT_TRUE(scene->calls.empty()) << "no end time: no calls";
    // The value set is the moment of the end in seconds on the device's clock, not a duration: now
    // plus 3.
    clock.set_RemainTime(static_cast<int32_t>(eng::wall_clock::utc_now_ms() / 1000 + 3));
    // The second screen goes during the first's tick.
    scene->onTick = [&] {
        // The hook runs on each call, so after the first one it must see that the screen is
        // already gone.
        if (gone && !IsNone(gone)) eng::destroy_now(*gone->gameObject);
    };
    // The device's clock moves first and then one second of frames runs the tick. From 3 seconds
    // this gives 2, then 1, then "down" at zero, and "down" again on the tick after.
    for (int i = 0; i < 4; ++i) {
        eng::wall_clock::advance_ms(1000);
        step(1, 1.0f);
    }
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"left 2", "left 1", "down", "down"}));
    EXPECT_TRUE(gone->calls.empty()) << "gone before its turn in the tick";
    // The shared pointer keeps the C++ object after its scene object was destroyed, so its calls
    // can still be read.
    const size_t goneCalls = gone->calls.size();
    step(1, 1.0f);
    EXPECT_EQ(gone->calls.size(), goneCalls);
    // The destroyed screen has also left the clock's list, so only the first remains.
    EXPECT_EQ(clock.LstMatchDescScene().size(), 1u);
    // Real time drives it, also with scaled time stopped.
    eng::Time::set_time_scale(0);
    step(2, 1.0f);
    eng::Time::set_time_scale(1);
    // Four calls from the loop, one from the single step and two with scaled time stopped.
    EXPECT_EQ(scene->calls.size(), 7u);
}

TEST_F(SeasonDataTest, TheCountdownTextTakesTheStatesTitle) {
    JingJiTimeManager& clock = JingJiTimeManager::inst();
    EXPECT_EQ(clock.RemainTimeString(), "T804" + TimeSystem::CovertToString(0)) << "no end time";
    // The order of the cases matters. The unknown state 7 keeps the title set before it, so it
    // gives T805 after END and T804 after MATCHING.
    const std::pair<JingJiState, std::string> cases[] = {{JingJiState::END, "T805"},
                                                          {static_cast<JingJiState>(7), "T805"},
                                                          {JingJiState::MATCHING, "T804"},
                                                          {static_cast<JingJiState>(7), "T804"}};
    for (const auto& [state, title] : cases) {
        clock.set_JingJiState(state);
        EXPECT_EQ(clock.RemainTimeString(), title + TimeSystem::CovertToString(0)) << static_cast<int>(state);
    }
    // 90061 seconds is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second. The
    // days are printed plain, the other parts with two digits.
    EXPECT_EQ(TimeSystem::CovertToString(90061), "1 T10029 01 T10030 01T118101 T10032");
    // This many milliseconds is second 1,000,000,000, so an end 59 seconds later leaves exactly
    // 59.
    eng::wall_clock::set_manual(1'000'000'000'000);
    clock.set_RemainTime(1'000'000'000 + 59);
    EXPECT_EQ(clock.RemainTimeString(), "T804" + TimeSystem::CovertToString(59));
}

}  // namespace
