// The map activity against the real game server, away from the adventure
// view: its records and their derived values, the count-down, the pushes and
// the dynamic-data request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/runtime.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRUtilTime.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "services/coop/ActivityManager.h"
#include "services/coop/ActivityTimeManager.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/server_clock.h"
#include "tests/support/ui_root.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;
using testing_support::ConfigTable;

// Seconds, not milliseconds: SetUp gives it to the server clock as it is and to the device clock
// times 1000, so the offsets in Activity come out as exact remaining times.
constexpr int64_t kNow = 1'766'000'000;

// An activity record as the server sends it. begin_time goes out as text and end_time as a number,
// so one parse covers both forms. The default maps include 105, which has no rule row in the
// fixture's tables.
eng::Json Activity(int stage, std::vector<std::string> maps = {"101", "102", "105"}) {
    return {{"activity_id", "act7"},
            {"begin_time", std::to_string(kNow + 100)},
            {"end_time", kNow + 600},
            {"preparation_begin_time", kNow - 100},
            {"next_preparation_begin_time", kNow + 9000},
            {"target_map_id", maps},
            {"activity_stage", stage}};
}
// is_beaten travels as the text True or False, not as a JSON boolean.
eng::Json Battle(int tile, const std::string& id, bool beaten = false) {
    return {{"tileId", tile}, {"id", id}, {"is_beaten", beaten ? "True" : "False"}, {"totalHp", 9}, {"totalDamage", 0}};
}
// The round feeds the derived level limit, and each battle needs a property row under its id to be
// kept.
eng::Json MapBattles(const std::string& map, int round, std::vector<eng::Json> battles) {
    return {{"activity_id", "act7"}, {"map_id", map}, {"cur_round", round}, {"battle_tiles", battles}};
}

// Fixture for the manager with a scripted server, its own configuration rows and both clocks
// pinned to kNow. Tests read the manager's state directly and follow its change event through the
// counter.
class ActivityManagerTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        ui = testing_support::StartUiRoot(device_root / "Resources");
        // The rows are chosen for their edges: 101 has a full h:m:s cool-down, 102 has a malformed
        // one, and 105 is missing. In the battle table A1 is the boss by its corps_type of 1 and
        // A2 a common.
        testing_support::OpenConfigDb(
            device_root / "activity.db",
            {{ActivityData::kTable,
              {"id", "name", "need_team", "stage_img", "territory_state_mark_img"},
              {{"act7", "Siege", "1", "prep;fight;rest", "mark_open;mark_done"}}},
             {ActivityMapData::kRuleTable,
              {"target_map_id", "activity_id", "rule_id", "type", "repeat_round_times", "max_level_limit",
               "increase_level_per_round", "boss_chanllenge_cd", "kill_soldier_exploit", "kill_boss_exploit"},
              {{"101", "act7", "r1", "1", "3", "50", "5", "01:30:00", "2", "7"},
               {"102", "act7", "r2", "1", "2", "40", "0", "x", "1", "3"}}},
             {AdvActivityBattleBasicProperty::kTable,
              {"id", "corps_type", "activityId", "name", "battleFaceId", "path", "halfBodyImg"},
              {{"A1", "1", "act7", "Ogre", "07", "a/ogre/b", "ogre"}, {"A2", "0", "act7", "Imp", "08", "a/imp/b", "imp"}}}});
        Connect();
        ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
        // The device clock, apart from the server's.
        eng::wall_clock::set_manual(kNow * 1000);
        // The callback captures the fixture, so TearDown has to destroy the manager while the
        // counter still exists.
        Manager().ActivityDataChanged += [this] { ++changed; };
        log->clear();
    }
    void TearDown() override {
        // The manager goes first, and the step lets its destruction take effect before the
        // database and the connection are taken down.
        ActivityManager::Instance().DestorySelf();
        step();
        ZRSqlite::inst().Destroy();
        RpcTest::TearDown();
    }
    static ActivityManager& Manager() { return ActivityManager::Instance(); }
    // Sends a push and then makes a marker call. The answer to the later call shows that the push
    // has already been delivered, so the checks after it need no waiting, even those that expect
    // nothing to happen.
    void Push(const std::string& cmd, const eng::Json& data) {
        peer.send_push(cmd, data);
        bool answered = false;
        rpc->Rpc("test.marker", eng::Json::object(), [&](const eng::Json&) { answered = true; }, nullptr);
        ASSERT_TRUE(pump_until_frozen([&] { return answered; }));
    }
    testing_support::UiRootScene ui;
    // Raises of ActivityDataChanged since SetUp. It is never set back within a test, so the
    // expected values add up.
    int changed = 0;
};

// Parses records straight from JSON, without a request, and compares what they derive from the
// configuration rows with values worked out by hand.
TEST_F(ActivityManagerTest, TheRecordsReadTheirRowsAndDeriveTheirValues) {
    auto activity = ActivityData::Parse(Activity(1));
    EXPECT_EQ(activity->ActivityId(), "act7");
    EXPECT_EQ(activity->BeginTime(), kNow + 100) << "a number sent as its text";
    EXPECT_EQ(activity->TargetMapId(), (std::vector<std::string>{"101", "102", "105"}));
    EXPECT_EQ(activity->ActivityName(), "Siege");
    EXPECT_TRUE(activity->NeedTeam());
    // The stage is the index into the semicolon list: prep;fight;rest at index 1 gives fight.
    EXPECT_EQ(activity->CurStageImgName(), "fight");

    // The remaining time by stage, on the device clock.
    const struct {
        int stage;
        int remain;
        const char* image;
    } stages[] = {{0, 100, "prep"}, {1, 600, "fight"}, {2, 0, "rest"}, {-1, 0, ""}};
    // Stage 0 counts to begin_time, 100 seconds ahead, and stage 1 to end_time, 600 ahead. Resting
    // and closed have nothing to count to, and -1 has no image either.
    for (const auto& s : stages) {
        auto a = ActivityData::Parse(Activity(s.stage));
        EXPECT_EQ(a->RemainTime(), s.remain) << s.stage;
        EXPECT_EQ(a->CurStageImgName(), s.image) << s.stage;
    }
    // With a single entry left, index 1 lies past the end of the list and the name comes back
    // empty.
    activity->activityStageImg = "prep";
    EXPECT_EQ(activity->CurStageImgName(), "") << "a short list";

    // Tile 14 is the unbeaten boss and tile 15 the beaten common. Z9 has no property row, so two
    // of the three battles remain.
    auto map = ActivityMapData::Parse(MapBattles("101", 3, {Battle(14, "A1"), Battle(15, "A2", true), Battle(16, "Z9")}));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->MaxLevelLimit(), 60) << "50 + (3 - 1) × 5";
    // 01:30:00 is 1 × 3600 + 30 × 60 = 5400 seconds.
    EXPECT_EQ(map->BossChanllengeCd(), 5400);
    EXPECT_EQ(map->KillBossExploit(), 7);
    EXPECT_EQ(map->ActivityBattleDataList().size(), 2u) << "a battle without its row is left out";
    // A2 is the only common kept and it is beaten, while the boss on tile 14 still stands.
    EXPECT_TRUE(map->IsAllCommonKilled());
    EXPECT_FALSE(map->IsBossKilled());
    ASSERT_TRUE(map->MapBossAdvBattleData());
    EXPECT_EQ(map->MapBossAdvBattleData()->TileId, 14);
    EXPECT_TRUE(map->IsOutOfDate()) << "parsed this very second";
    // The flag holds only while the clock stands at the second of parsing; one second later it is
    // off. The request test below relies on this step.
    eng::wall_clock::advance_ms(1000);
    EXPECT_FALSE(map->IsOutOfDate());

    // A newer record of a tile: list and keyed map hold the same one.
    auto beaten = AdvActivityBattleData::Parse(Battle(14, "A1", true));
    // The record is matched by its tile and replaced in both containers. The checks compare
    // pointers, not contents, because a copy in one of them would let the two drift apart.
    map->RefreshBattleTileData(beaten);
    EXPECT_EQ(map->ActivityBattleDataList()[0], beaten);
    EXPECT_EQ(map->ActivityBattleDataDic().at("14"), beaten);
    EXPECT_TRUE(map->IsBossKilled());

    auto other = ActivityMapData::Parse(MapBattles("102", 1, {}));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->BossChanllengeCd(), 0) << "not h:m:s";
    EXPECT_EQ(other->MapBossAdvBattleData(), nullptr);
    EXPECT_EQ(other->ActivityMapBossCard(), nullptr);
    // Without a rule row for the map and activity the parse gives null and logs the missing pair.
    EXPECT_EQ(ActivityMapData::Parse(MapBattles("105", 1, {})), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "未找到t_activity_map_rule表中 target_map_id105activity_id:act7"));

    // The territory marks: a finished map, one in play, one not held.
    map->curRoundNum = 3;
    // Storing the maps in the manager is what lets the activity record look up their state by map
    // id.
    Manager().RefreshNewMapData(map);
    Manager().RefreshNewMapData(other);
    // 101 stands at round 3 of its 3 with all its battles beaten, and 102 at round 1 of 2. 105 was
    // never stored, which gives an empty name and an error.
    EXPECT_EQ(activity->GetTerritoryStateMarkImgByMapId("101"), "mark_done");
    EXPECT_EQ(activity->GetTerritoryStateMarkImgByMapId("102"), "mark_open");
    EXPECT_EQ(activity->GetTerritoryStateMarkImgByMapId("105"), "");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ID:105 地图没有开启活动却需要获取活动状态图标"));
    EXPECT_EQ(Manager().CurActivityMapData(), nullptr) << "outside the adventure view";
    EXPECT_EQ(Manager().CurMapActivityChallengeMaxLevelLimit(), 0);
}

// Drives the shared count-down for three seconds from 2. The callback reads the value after the
// decrement, so the first tick reports 1; the second reaches 0 and raises TimeUp instead, and the
// third raises neither.
TEST_F(ActivityManagerTest, TheCountDownTicksOnRealTimeAndRaisesByItsValue) {
    ActivityTimeManager& clock = ActivityTimeManager::inst();
    std::vector<std::string> heard;
    clock.CountDownEverySec += [&] { heard.push_back("sec:" + std::to_string(clock.RemainTime())); };
    clock.TimeUp += [&] { heard.push_back("up"); };
    clock.RemainTime(2);
    // Scaled time stands still from here, so the ticks can only come from unscaled time.
    eng::Time::set_time_scale(0);
    for (int i = 0; i < 3 * 45; ++i) frame(1.0f / 45);
    // The scale is global and would otherwise carry over into later tests.
    eng::Time::set_time_scale(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"sec:1", "up"})) << "2→1, 1→0, then nothing at 0→−1";
    EXPECT_LE(clock.RemainTime(), -1);
    // Reset drops the callbacks as well as the value. Both capture locals of this test, while the
    // clock is a shared instance that outlives it.
    clock.Reset();
    EXPECT_EQ(clock.RemainTime(), 0);
    EXPECT_EQ(clock.TimeUp.size(), 0u);
    EXPECT_EQ(clock.CountDownEverySec.size(), 0u);
}

// Walks one manager through open, sync, close and prepare while no adventure view exists, checking
// after each push what is stored and how often the change event was raised.
TEST_F(ActivityManagerTest, ThePushesOutsideTheAdventureViewStoreButBuildNothing) {
    Push(activity_commands::kOpen, {{"activityDynData", Activity(1)}, {"activityBattleInfo", MapBattles("101", 1, {Battle(14, "A1")})}});
    ASSERT_TRUE(Manager().CurAcrivityData());
    EXPECT_EQ(Manager().CurAcrivityData()->CurActivityStage(), ActivityStage::Fighting);
    ASSERT_TRUE(Manager().GetActivityMapData("101"));
    EXPECT_EQ(changed, 0) << "no change event outside the adventure view";

    // The tile is held, yet the sync leaves it unbeaten, because outside the view this push is not
    // applied.
    Push(activity_commands::kSyncBattle, {{"tileData", Battle(14, "A1", true)}});
    EXPECT_FALSE(Manager().GetActivityMapData("101")->ActivityBattleDataList()[0]->IsBeaten) << "ignored";

    int ticks = 0;
    ActivityTimeManager::inst().CountDownEverySec += [&] { ++ticks; };
    // A close carrying stage 2 keeps the activity record but empties the map records, clears the
    // count-down's callbacks and raises once.
    Push(activity_commands::kClose, Activity(2));
    ASSERT_TRUE(Manager().CurAcrivityData()) << "resting keeps the activity";
    EXPECT_EQ(Manager().CurAcrivityData()->CurActivityStage(), ActivityStage::Resting);
    EXPECT_TRUE(Manager().ActivityMapDataDic().empty());
    EXPECT_EQ(ActivityTimeManager::inst().CountDownEverySec.size(), 0u) << "the screens' callbacks dropped";
    EXPECT_EQ(changed, 1);

    // The count goes from 1 to 3, since preparing first closes the held activity, which raises,
    // and then raises for the new one.
    Push(activity_commands::kPrepare, Activity(0));
    EXPECT_EQ(Manager().CurAcrivityData()->CurActivityStage(), ActivityStage::Preparatory);
    EXPECT_EQ(changed, 3) << "the close before it and the preparation";
    // Stage -1 means there is no activity any more, so here the record itself is dropped.
    Push(activity_commands::kClose, Activity(-1));
    EXPECT_EQ(Manager().CurAcrivityData(), nullptr);
    // Puts an activity back, so that the close without a payload has something to remove.
    Push(activity_commands::kPrepare, Activity(0));
    Push(activity_commands::kClose, nullptr);
    EXPECT_EQ(Manager().CurAcrivityData(), nullptr) << "no payload";
}

// Follows the request through its outcomes: nothing to ask, a reply with maps, a reply without an
// activity, and an error. The done counter tells which of them ran the callback.
TEST_F(ActivityManagerTest, TheDynamicDataAsksOnlyForTheMapsWanted) {
    int done = 0;
    Manager().GetActivityDynamicData([&] { ++done; }, false);
    EXPECT_EQ(done, 1) << "nothing wanted: at once";
    EXPECT_TRUE(SentOf(activity_commands::kDynamicData).empty());

    Manager().curActivityData = ActivityData::Parse(Activity(1));
    auto held = ActivityMapData::Parse(MapBattles("101", 1, {}));
    Manager().RefreshNewMapData(held);
    // Moves past the second in which 101 was parsed, so the held map no longer counts as out of
    // date and is not asked for again.
    eng::wall_clock::advance_ms(1000);
    peer.reply(activity_commands::kDynamicData,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"activityDynData", Activity(1)}, {"activityBattleTilesInMap", {MapBattles("102", 2, {})}}}));
    Manager().GetActivityDynamicData([&] { ++done; }, true);
    ASSERT_TRUE(pump_until([&] { return done == 2; }));
    const auto asked = SentOf(activity_commands::kDynamicData);
    ASSERT_EQ(asked.size(), 1u);
    // The activity's maps 101, 102 and 105 less the held 101, joined by a comma.
    EXPECT_EQ(asked[0]["data"], (eng::Json{{"activityId", "act7"}, {"needGetMapId", "102,105"}, {"getAllMapData", true}}));
    EXPECT_EQ(Manager().GetActivityMapData("101"), held) << "a held map the reply does not name stays";
    ASSERT_TRUE(Manager().GetActivityMapData("102"));
    EXPECT_EQ(changed, 0) << "this path raises nothing";

    // No activity in the reply: the held one closes.
    peer.reply(activity_commands::kDynamicData, Rule(Rule::Kind::Now, "", eng::Json{{"activityDynData", nullptr}}));
    // Unlike the reply before, this one goes through the close, which empties the maps and raises
    // the event once.
    Manager().GetActivityDynamicData([&] { ++done; }, true);
    ASSERT_TRUE(pump_until([&] { return done == 3; }));
    EXPECT_EQ(Manager().CurAcrivityData(), nullptr);
    EXPECT_TRUE(Manager().ActivityMapDataDic().empty());
    EXPECT_EQ(changed, 1);

    // An error is logged and the callback does not run.
    Manager().curActivityData = ActivityData::Parse(Activity(1));
    peer.reply(activity_commands::kDynamicData, Rule(Rule::Kind::Now, "ACT_BUSY"));
    // The activity was put back above because the previous reply closed it. The wait is on the
    // log, as done stays at 3 when the call fails.
    Manager().GetActivityDynamicData([&] { ++done; }, true);
    ASSERT_TRUE(pump_until([&] { return logged(eng::LogLevel::Error, "ACT_BUSY"); }));
    EXPECT_EQ(done, 3);
}

// Two reasons to remove the strip, each tried on a bare object. The step after each call lets the
// destruction take effect, after which the reference reads as false.
TEST_F(ActivityManagerTest, ThePanelGoesWithoutAnActivityOrOutsideItsViews) {
    auto panel = eng::SceneObject::create("ActivityTips");
    Manager().activityTipsIcon = panel;
    ActivityManager::ShowActivityInfo();
    step();
    EXPECT_FALSE(panel) << "no activity: nothing asked, the panel removed";
    EXPECT_TRUE(SentOf(activity_commands::kDynamicData).empty());

    auto again = eng::SceneObject::create("ActivityTips");
    Manager().activityTipsIcon = again;
    Manager().curActivityData = ActivityData::Parse(Activity(1));
    ActivityManager::ShowActivityInfo();
    step();
    EXPECT_FALSE(again) << "an activity, but no view of the three";
}

// Destroying the manager must also end its push subscriptions; a handler left behind would act on
// a manager that is gone.
TEST_F(ActivityManagerTest, AGoneManagerHearsNoPush) {
    Manager().DestorySelf();
    step();
    Push(activity_commands::kPrepare, Activity(0));
    EXPECT_EQ(changed, 0);
    // Instance returns a reference and cannot report absence, so the check asks Existing, which
    // may give null.
    EXPECT_EQ(ActivityManager::Existing(), nullptr);
}

}  // namespace
