// The arena records: the ladder player, the battle record's derived values and
// its age text by the device clock, the mission text and the award rows.
#include <gtest/gtest.h>

#include "cards/CardHeroModel.h"
#include "engine/platform.h"
#include "framework/HotBehaviour.h"
#include "modes/arena/ArenaRecords.h"
#include "player/Player.h"
#include "tests/cards/hero_fixture.h"
#include "tests/modes/arena/arena_fixture.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/server_clock.h"

namespace {

using arena_testing::PlayerMap;

// Every test starts from the same state: the base fixture first, then the language and the local
// player, then a config database holding the arena tables. The base set-up must stay first, since
// the database is opened under its device_root.
class ArenaRecordsTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        arena_testing::SetUpLanguageAndPlayer();
        hero_db::Config config;
        config.extra = arena_testing::ArenaTables();
        config.Open(device_root / "config.sqlite");
    }
};

// A cell with a single number gives both bounds that number, so "3" reads as 3 to 3, while "11-50"
// splits at the dash into 11 and 50.
TEST_F(ArenaRecordsTest, AwardBandsReadOneOrTwoBounds) {
    struct Case {
        const char* cell;
        int min, max;
    } cases[] = {{"1", 1, 1}, {"11-50", 11, 50}, {"3", 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Each case opens a database with one row of its own, so the query below must return
        // exactly that row and not one from the case before.
        testing_support::OpenConfigDb(device_root / "bands.sqlite",
                                      {{"t_arena_daily_rank_award",
                                        {"id", "rankNum", "RankBox", "RankImg", "RankBgImg", "RankInfoImg", "award"},
                                        {{"7", c.cell, "box", "img", "bg", "info", ""}}}});
        auto rows = ZRSqlite::inst().CacheQuery("t_arena_daily_rank_award");
        ASSERT_TRUE(rows && rows->size() == 1);
        auto band = ArenaDailyRankAwardData::Parse(*rows->front());
        ASSERT_TRUE(band);
        EXPECT_EQ(band->MinRankNum(), c.min);
        EXPECT_EQ(band->MaxRankNum(), c.max);
        EXPECT_EQ(band->Id(), "7");
        // The four cells hold different words, so one joined comparison catches a getter that
        // reads its neighbour's column.
        EXPECT_EQ(band->RankBox() + band->RankImg() + band->RankBgImg() + band->RankInfoImg(), "boximgbginfo");
    }
}

TEST_F(ArenaRecordsTest, BattleAgeFollowsTheDeviceClockNotTheServers) {
    const int64_t now = 1'700'000'000;
    // The manual clock takes milliseconds, while `now` and battleTime are in seconds.
    eng::wall_clock::set_manual(now * 1000);
    Connect();
    // The server clock an hour ahead changes nothing: the age is the device's.
    ASSERT_TRUE(testing_support::set_server_clock(peer, now + 3600));
    // The largest unit that fits picks the text id, and the count after the colon is rounded down:
    // 3599 s is 59 whole minutes, 86399 s is 23 whole hours. Below 60 s there is no count. An age
    // of -30 is a battle 30 s in the future, which reads like a fresh one.
    struct Case {
        int64_t ago;
        const char* text;
    } cases[] = {{59, "T215"},        {60, "T214:1"},    {3599, "T214:59"}, {3600, "T213:1"},
                 {86399, "T213:23"}, {86400, "T212:1"}, {-30, "T215"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago);
        auto record = ArenaBattleRecordData::Parse(
            {{"opponentPlayerInfo", PlayerMap("p2")}, {"battleTime", now - c.ago}});
        EXPECT_EQ(record->BattleTime(), c.text);
    }
}

TEST_F(ArenaRecordsTest, BattleRecordSidesAndRankChange) {
    // The change is the attacker's rank number minus the defender's, never below zero: 30 against
    // 12 gives 18, while 12 against 30 gives 0 and not -18.
    struct Case {
        int attack, defense, changed;
    } cases[] = {{30, 12, 18}, {12, 30, 0}, {9, 9, 0}};
    for (const Case& c : cases) {
        auto record = ArenaBattleRecordData::Parse({{"opponentPlayerInfo", PlayerMap("p2")},
                                                    {"attackRankNum", c.attack},
                                                    {"defenseRankNum", c.defense}});
        EXPECT_EQ(record->ChangedRankNum(), c.changed) << c.attack << " vs " << c.defense;
    }
    // Both flags are relative to the local player "me": p2 attacked and "me" won, so this is a
    // defence that was won.
    auto defence = ArenaBattleRecordData::Parse(
        {{"opponentPlayerInfo", PlayerMap("p2")}, {"attackPid", "p2"}, {"winnerPid", "me"}});
    EXPECT_TRUE(defence->IsWin());
    EXPECT_FALSE(defence->IsAttact());
    EXPECT_EQ(defence->OpponentPlayerModel().PlayerID, "p2");
    // With no winnerPid the record counts as not won, even though the local player attacked.
    auto lost = ArenaBattleRecordData::Parse({{"opponentPlayerInfo", PlayerMap("p2")}, {"attackPid", "me"}});
    EXPECT_FALSE(lost->IsWin());
    EXPECT_TRUE(lost->IsAttact());
}

TEST_F(ArenaRecordsTest, LadderPlayerKeysDefaultsAndIdentity) {
    eng::Json map = arena_testing::ArenaPlayer("me", 4);
    // The two group numbers differ so that mixed-up keys would show.
    map["defenseCardgroupNum"] = 2;
    map["attackCardgroupNum"] = 3;
    map.erase("defenseCardgroupFighting");
    auto me = ArenaPlayerData::Parse(map);
    EXPECT_EQ(me->CurRankNum(), 4);
    EXPECT_EQ(me->DefenseCardgroupNum(), 2);
    EXPECT_EQ(me->AttackCardgroupNum(), 3);
    EXPECT_EQ(me->DefenseCardgourpFighting(), 0) << "no defenseCardgroupFighting";
    EXPECT_TRUE(me->IsLocalPlayer());
    ASSERT_TRUE(me->Hero());
    EXPECT_EQ(me->Hero()->card_id, 1001);
    EXPECT_EQ(me->HeroCardId(), 1001);

    // The local player is replaced after `me` was checked; the ids below are compared with the new
    // one, "ab".
    Player::InitLocalPlayer([] {
        PlayerModel m;
        m.PlayerID = "ab";
        return m;
    }());
    EXPECT_FALSE(ArenaPlayerData::Parse(arena_testing::ArenaPlayer("Ab", 1))->IsLocalPlayer()) << "letter case counts";
    EXPECT_TRUE(ArenaPlayerData::Parse(arena_testing::ArenaPlayer("ab", 1))->IsLocalPlayer());
}

TEST_F(ArenaRecordsTest, ARoleIdThatIsNoNumberKeepsThePlayerWithoutACard) {
    // The role id "r1" can't be read as a number. Parsing still yields the player with rank and
    // profile, logs an error naming the id and leaves the hero empty, so callers must check
    // HasHero() before using Hero().
    auto player = ArenaPlayerData::Parse(arena_testing::ArenaPlayer("p7", 3, "r1"));
    EXPECT_FALSE(player->Hero());
    EXPECT_FALSE(player->HasHero());
    EXPECT_EQ(player->CurRankNum(), 3);
    EXPECT_EQ(player->PlayerInfo().PlayerID, "p7");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "r1"));
}

TEST_F(ArenaRecordsTest, MissionTextIsFilledAndItsAwardIsOptional) {
    // missionParam replaces the {0} in missionContent, and the numeric type and state map onto
    // their enums.
    auto mission = ArenaMissionData::Parse(
        {{"missionId", "m1"}, {"missionType", 1}, {"missionState", 1}, {"missionContent", "赢{0}次"}, {"missionParam", 3}});
    EXPECT_EQ(mission->MissionContent(), "赢3次");
    EXPECT_EQ(mission->MissionId(), "m1");
    EXPECT_EQ(mission->MissionType(), ArenaMissionType::HighestRank);
    EXPECT_EQ(mission->GetArenaMissionState(), ArenaMissionState::Reached);
    EXPECT_TRUE(mission->AwardList().empty()) << "no missionAward";
    // The state can be changed on the parsed record itself, without parsing a new answer.
    mission->SetArenaMissionState(ArenaMissionState::ReceivedtAward);
    EXPECT_EQ(mission->GetArenaMissionState(), ArenaMissionState::ReceivedtAward);
}

}  // namespace
