// A boss challenge record: its keys, their defaults, and its players taken
// from the reply's table in "pid_arr" order.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "player/Player.h"
#include "services/coop/ActivityBossChallengeRecordData.h"

namespace {

// Parses three challenge records: a full one with a player table, the same one without a table,
// and a nearly empty one. A missing key falls back to a default instead of failing the record, and
// the table is an optional pointer that turns player ids into players.
TEST(ActivityBossRecordTest, ARecordReadsItsKeysAndItsPlayersFromTheTable) {
    const eng::Json record = {{"activity_id", "act7"}, {"map_id", "102"},     {"boss_static_id", "A1"},
                              {"player_id", "p1"},     {"challenge_time", 1763194380},
                              {"pid_arr", {"p2", "p9", "p1"}}};
    // "p9" is deliberately absent, and the map's own order, p1 before p2, differs from the order
    // in "pid_arr".
    ActivityBossChallengeRecordData::PlayerTable players{{"p1", std::make_shared<Player>("p1")},
                                                        {"p2", std::make_shared<Player>("p2")}};
    eng::LogCapture logs;
    auto r = ActivityBossChallengeRecordData::Parse(record, &players);
    EXPECT_EQ(r->ActivityId, "act7");
    EXPECT_EQ(r->MapId, "102");
    EXPECT_EQ(r->BossStaticId, "A1");
    EXPECT_EQ(r->PlayerId, "p1");
    EXPECT_EQ(r->ChallengeTime, 1763194380);
    EXPECT_FALSE(r->IsKilledBoss) << "no \"is_killed_boss\" reads not killed";
    ASSERT_EQ(r->PlayerInfoList.size(), 2u) << "the unknown player is left out";
    // Compares pointers: the record shares the table's Player objects and makes no copies of them.
    EXPECT_EQ(r->PlayerInfoList[0], players["p2"]);
    EXPECT_EQ(r->PlayerInfoList[1], players["p1"]);
    // The whole error list is compared, so the missing player is reported once and nothing else is
    // logged.
    EXPECT_EQ(logs.texts(eng::LogLevel::Error), std::vector<std::string>{"没有找到pid:p9的玩家数据"});

    auto bare = ActivityBossChallengeRecordData::Parse(record);
    EXPECT_TRUE(bare->PlayerInfoList.empty()) << "no table, no players";
    EXPECT_EQ(bare->MapId, "102");
    auto killed = ActivityBossChallengeRecordData::Parse({{"is_killed_boss", true}}, &players);
    EXPECT_TRUE(killed->IsKilledBoss);
    EXPECT_TRUE(killed->PlayerInfoList.empty());
    EXPECT_EQ(killed->ActivityId, "");
}

}  // namespace
