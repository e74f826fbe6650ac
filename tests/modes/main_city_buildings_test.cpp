// The city's building records: the server map joined with the two building
// tables, the pools and their production, and the local advance of a pool.
#include <gtest/gtest.h>

#include "engine/json.h"
#include "modes/maincity/MainCityBuildingData.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::Cells;
using testing_support::ConfigTable;

// Builds a table row with the columns the tests need, the optional ones left blank, then lays the
// changes over it. A test therefore names only the cells it is about.
Cells Building(const std::string& type, const std::string& level, const Cells& changes = {}) {
    return testing_support::WithCells(
        {{"type", type}, {"level", level}, {"name", "b" + type}, {"desc", "d"}, {"upgradeTime", "30"},
         {"upgradeConditionBuildingLevel", ""}, {"resPool", ""}, {"resOutput", ""}, {"resOutputAtMoment", ""},
         {"upgradeCost", ""}, {"uiBg", ""}, {"build_effect", ""}, {"selectFlag", ""}, {"uiSize", ""},
         {"outlineSize", ""}, {"outlinePosition", ""}},
        changes);
}

class MainCityBuildingsTest : public testing_support::EngineTest {
protected:
    // Writes both building tables to a config database and opens it. It has to run before
    // ParseFromServerData, which looks up a row for each building the server names.
    void Open(const std::vector<Cells>& buildings, const std::vector<Cells>& multi) {
        testing_support::OpenConfigDb(device_root / "config.sqlite",
                                      {ConfigTable::FromCells("t_main_city_building", buildings),
                                       ConfigTable::FromCells("t_main_city_building_multi", multi)});
    }
    MainCityResManager& m = MainCityResManager::inst();
};

TEST_F(MainCityBuildingsTest, TheServerMapJoinsTheTablesIntoRecordsByTypeAndById) {
    // Type 9 has rows for the levels 1, 2 and 20, so a lookup that matched "2" loosely could pick
    // the wrong one. In uiBg the part before the semicolon is the normal picture and the part
    // after it the empty one. A path without an extension gets ".png", while ".jpg" is kept.
    Open({Building("1", "3", {{"upgradeConditionBuildingLevel", "9,2,5,1,9,4"}, {"uiBg", "city/main;city/main_empty.jpg"},
                              {"uiSize", "120.5,80"}, {"outlineSize", "130,90"}, {"outlinePosition", "1,2,3"},
                              {"build_effect", "fx_main"}, {"selectFlag", "sel"}}),
          Building("9", "1", {{"resOutput", "5,1,10,500,60"}}), Building("9", "2", {{"uiBg", "a;b"}}),
          Building("9", "20")},
         {{{"type", "9"}, {"sequence", "2"}, {"uiLocalPosition", "-40.5,12"}},
          {{"type", "1"}, {"sequence", "1"}, {"uiLocalPosition", ""}}});
    // Levels, times and amounts come as numbers or as text, and both must be read. A building's
    // sequence is its place in the list plus one, so the second entry of type 9 becomes "9#2".
    m.ParseFromServerData(eng::json::parse(R"({
        "1": [{"level": "3", "upgradeStartTimeS": 100, "upgradeEndTimeS": "160"}],
        "9": [{"level": 1, "resStatus": {"1": {"curNum": "7", "lastAddResTimeS": 50}}}, {"level": "2"}]})"));

    std::vector<std::string> ids;
    for (const auto& [id, b] : m.dicBuildingDataById()) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"1#1", "9#1", "9#2"}));
    EXPECT_EQ(MainCityResManager::GetBuildingId(13, 1), "13#1");

    const auto& main = *m.GetBuildingData(MainCityBuildingType::MAIN_POOL, 1);
    EXPECT_EQ(main.level, 3);
    EXPECT_TRUE(main.IsUpgrading());
    EXPECT_EQ(main.upgradeEndTimeS, 160) << "numbers as text";
    // This comes from the table's upgradeTime and not from the server's stamps, which would give
    // 160 - 100 = 60.
    EXPECT_EQ(main.upgradeNeedTimeS, 30);
    // The cell "9,2,5,1,9,4" is read as pairs of type and level: 9 needs 2, 5 needs 1, then 9
    // needs 4, which overwrites the first.
    EXPECT_EQ(main.dicCondUpgradeBuildingLevel, (std::map<int32_t, int32_t>{{9, 4}, {5, 1}})) << "the later pair wins";
    EXPECT_EQ(main.bgPath, "city/main.png");
    EXPECT_EQ(main.emptyBgPath, "city/main_empty.jpg");
    EXPECT_EQ(main.buildEffect, "fx_main");
    EXPECT_EQ(main.selectFlag, "sel");
    EXPECT_FLOAT_EQ(main.width, 120.5f);
    EXPECT_FLOAT_EQ(main.outlineHeight, 90);
    EXPECT_FLOAT_EQ(main.outlineZ, 3);
    EXPECT_EQ(main.localPosition, (eng::Vec2{0, 0})) << "an empty placement cell";

    const auto& pool = *m.GetBuildingData("9#1");
    EXPECT_EQ(pool.sequence, 1);
    EXPECT_EQ(pool.dicRes.at(1)->addNum, 10);
    EXPECT_EQ(pool.dicRes.at(1)->maxNum, 500);
    EXPECT_EQ(pool.dicRes.at(1)->curNum, 7);
    // The table's output cell "5,1,10,500,60" gives resource 1 ten units every 60 s up to 500, so
    // an hour brings 3600 / 60 * 10 = 600. The 7 in the pool comes from the server.
    EXPECT_EQ(pool.GetResSpeed(3600), (std::map<int32_t, int32_t>{{1, 600}}));
    EXPECT_TRUE(pool.IsAnyRes());
    EXPECT_FALSE(pool.IsAnyResMax());

    const auto& second = *m.GetBuildingData(MainCityBuildingType::CHOUKA, 2);
    EXPECT_EQ(second.bgPath, "a.png");
    EXPECT_EQ(second.emptyBgPath, "b.png");
    EXPECT_EQ(second.localPosition, (eng::Vec2{-40.5f, 12}));
    EXPECT_THROW(m.GetBuildingData("9#3"), eng::KeyNotFoundError);

    // Each parse replaces what was there before, so an empty map from the server empties both
    // collections.
    m.ParseFromServerData(eng::json::parse("{}"));
    EXPECT_EQ(m.dicBuildingData().Count(), 0);
    EXPECT_EQ(m.dicBuildingDataById().Count(), 0);
}

TEST_F(MainCityBuildingsTest, ABuildingThatCannotBeReadIsLeftOutAndTheRestAreKept) {
    // The placement table is empty here, yet "2#1" and "4#1" are kept further down: a missing
    // placement row is no reason to drop a building, while a missing row for its level is.
    Open({Building("2", "1"), Building("3", "1", {{"upgradeTime", "soon"}}), Building("4", "1")}, {});
    m.ParseFromServerData(eng::json::parse(R"({"1": [{"level": "1"}]})"));
    ASSERT_EQ(m.dicBuildingDataById().Count(), 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "type 1, index 0, level 1")) << "no row for it";

    // Cleared so that the messages checked below can come only from the second parse.
    log->clear();
    m.ParseFromServerData(eng::json::parse(R"({"2": [{"level": 1}], "3": [{"level": 1}], "x": [],
                                               "4": [{"level": 1}, {"level": 7}]})"));
    std::vector<std::string> ids;
    for (const auto& [id, b] : m.dicBuildingDataById()) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"2#1", "4#1"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "type 3, index 0, level 1")) << "a malformed cell";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "type 4, index 1, level 7"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "type 'x'"));
    EXPECT_EQ(m.GetBuildingData(MainCityBuildingType::WOOD_POOL, 1)->buildingId, "4#1");
}

TEST_F(MainCityBuildingsTest, ALeftOutEntryKeepsItsPlaceSoIdsAndSequencesAgree) {
    Open({Building("1", "1")}, {});
    // The first entry has no level and cannot be read, but it still uses up sequence 1. Were the
    // places closed up, the second would become "1#1" and no longer match the server's numbering.
    m.ParseFromServerData(eng::json::parse(R"({"1": [{}, {"level": 1}]})"));
    std::vector<std::string> ids;
    for (const auto& [id, b] : m.dicBuildingDataById()) ids.push_back(id);
    EXPECT_EQ(ids, std::vector<std::string>{"1#2"});
    const auto& second = m.GetBuildingData(MainCityBuildingType::MAIN_POOL, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->buildingId, "1#2");
    EXPECT_EQ(second->sequence, 2);
    EXPECT_EQ(m.GetBuildingData("1#2"), second);
    EXPECT_THROW(m.GetBuildingData(MainCityBuildingType::MAIN_POOL, 1), eng::KeyNotFoundError) << "an empty place";
    // The two failures differ: sequence 1 lies inside the list but holds no record, whereas 3 is
    // beyond its end.
    EXPECT_THROW(m.GetBuildingData(MainCityBuildingType::MAIN_POOL, 3), eng::ArgumentOutOfRangeError);
    // The size counts the empty place too, so code that walks this list must expect an entry
    // without a record.
    EXPECT_EQ(m.dicBuildingData().Get(MainCityBuildingType::MAIN_POOL).size(), 2u);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "type 1, index 0, level "));
}

TEST_F(MainCityBuildingsTest, ASecondKeyForATypeAlreadyReadIsRefusedAndBothMapsKeepTheFirstList) {
    Open({Building("3", "1"), Building("3", "2")}, {});
    // "03" and "3" are different JSON keys but the same type number. The keys are taken in the
    // order they are written; sorted as text, "03" would come first and win.
    m.ParseFromServerData(eng::json::parse(R"({"3": [{"level": 1}], "03": [{"level": 2}, {"level": 2}]})"));
    std::vector<std::string> ids;
    for (const auto& [id, b] : m.dicBuildingDataById()) ids.push_back(id);
    EXPECT_EQ(ids, std::vector<std::string>{"3#1"});
    const auto& list = m.dicBuildingData().Get(static_cast<MainCityBuildingType>(3));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], m.GetBuildingData("3#1")) << "one record in both maps";
    EXPECT_EQ(list[0]->level, 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "type '03' skipped: it names type 3, already read as '3'"));
}

TEST_F(MainCityBuildingsTest, PoolsComeFromEveryMentionOfAResource) {
    // resPool is read in threes, giving resource 1 the value 3 and resource 2 the value 8.
    // resOutput is read in fives, where a last value of 0 means no interval. The moment groups,
    // split at the semicolon, go in order to the pools without an interval: 3600 and 7200 to
    // resource 2, 100 to resource 3. The cost cell holds one full triple, 99 of resource 4, and a
    // cut-off "5,1".
    auto row = testing_support::MakeRow(
        Building("2", "1", {{"resPool", "5,1,3,5,2,8"}, {"resOutput", "5,1,10,500,60,5,2,4,20,0,5,3,1,9,0"},
                            {"resOutputAtMoment", "3600,7200;100"}, {"upgradeCost", "5,4,99,5,1"}}));
    auto pools = MainCityBuildingResData::CreateFromServerData(nullptr, row);
    ASSERT_EQ(pools.size(), 4u);
    EXPECT_EQ(pools.at(1)->growPlayerNum, 3);
    EXPECT_EQ(pools.at(2)->growPlayerNum, 8);
    EXPECT_EQ(pools.at(1)->addMoments, std::vector<int32_t>{}) << "an interval pool";
    EXPECT_EQ(pools.at(2)->addMoments, (std::vector<int32_t>{3600, 7200}));
    EXPECT_EQ(pools.at(3)->addMoments, (std::vector<int32_t>{100}));
    // An absent list is not the same as an empty one: empty marks a pool that grows by interval,
    // absent a resource that no output entry mentions.
    EXPECT_FALSE(pools.at(4)->addMoments.has_value()) << "upgrade cost only";
    EXPECT_EQ(pools.at(4)->upgradeCost, 99);
    EXPECT_EQ(pools.at(1)->upgradeCost, 0) << "a trailing part of a triple is not read";
    EXPECT_EQ(pools.at(1)->curNum, 0);
    MainCityBuildingData b;
    b.dicRes = pools;
    // Pools with an interval of 0 report a speed of 0, so the interval must not be divided by
    // unchecked.
    EXPECT_EQ(b.GetResSpeed(3600), (std::map<int32_t, int32_t>{{1, 600}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST_F(MainCityBuildingsTest, AdvancingAPoolByIntervalsAndByMomentsOfTheDay) {
    struct Case {
        const char* what;
        int32_t addNum, addInterval, cur, max, last, now;
        int32_t expectCur, expectLast;
    };
    // From 1000 to 1150 there are two full steps of 60 s: 5 + 2 * 10 = 25, and the stamp moves to
    // 1120, so the remaining 30 s count toward the next step. A capped pool moves its stamp just
    // the same. With no amount to add or a negative interval, neither value changes.
    for (const Case& c : {Case{"two steps, the rest carries", 10, 60, 5, 500, 1000, 1150, 25, 1120},
                          Case{"capped", 10, 60, 495, 500, 1000, 1150, 500, 1120},
                          Case{"under one interval", 10, 60, 5, 500, 1000, 1059, 5, 1000},
                          Case{"nothing added per step", 0, 60, 5, 500, 1000, 9000, 5, 1000},
                          Case{"a negative interval", 10, -5, 5, 500, 1000, 9000, 5, 1000}}) {
        MainCityBuildingResData p;
        p.addNum = c.addNum;
        p.addIntervalS = c.addInterval;
        p.curNum = c.cur;
        p.maxNum = c.max;
        p.lastAddTimeS = c.last;
        // An empty but present list marks the pool as one that grows by interval, as the table
        // reader does.
        p.addMoments.emplace();
        p.UpdateResDataLocal(c.now);
        EXPECT_EQ(p.curNum, c.expectCur) << c.what;
        EXPECT_EQ(p.lastAddTimeS, c.expectLast) << c.what;
    }

    // 17:00 UTC is 01:00 of the next day in UTC+8: moments count from that day's midnight.
    const int32_t day = 20000 * 86400;  // a UTC midnight
    const int32_t now = day + 17 * 3600;
    const int32_t base = day + 16 * 3600;
    MainCityBuildingResData p;
    p.addNum = 3;
    p.maxNum = 100;
    // Seconds after local midnight: 00:30, 00:40 and 02:00. At 01:00 the first two have passed and
    // the third has not.
    p.addMoments = std::vector<int32_t>{1800, 2400, 7200};
    p.lastMomentAddResTimeS = base;
    p.UpdateResDataLocal(now);
    EXPECT_EQ(p.curNum, 3) << "two moments passed, one step: the stamp becomes now";
    EXPECT_EQ(p.lastMomentAddResTimeS, now);
    // The same time again adds nothing, because the stamp now lies after both passed moments.
    p.UpdateResDataLocal(now);
    EXPECT_EQ(p.curNum, 3);
    p.UpdateResDataLocal(base + 7200);
    EXPECT_EQ(p.curNum, 6) << "the third moment";
}

}  // namespace
