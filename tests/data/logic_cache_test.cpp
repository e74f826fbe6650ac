// The cached configuration maps over small databases built by each test, and
// the hero growth request through a scripted requester.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/CampSkill.h"
#include "data/LogicCache.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_db.h"

namespace {

using eng::LogLevel;

// InitPreCachesThenBuildsInOrder turns this list into expected trace entries one by one, so its
// order must match the order in which Init pre-caches. open_db also loops over it to create the
// tables, so a name added here gets a single id column unless it is excluded there.
constexpr const char* kPreCached[] = {"t_language_common", "t_card_hero_mem_map", "t_card_pawn_mem_map",
                                      "t_card_equip_mem_map", "t_model_soldier_mem_map", "t_model_armor_mem_map",
                                      "t_model_mount_mem_map", "t_model_weapon_mem_map", "t_skill_mem_map",
                                      "t_skill_attack_mem_map", "t_skill_corps_mem_map", "t_skill_passive_mem_map",
                                      "t_adv_battle_info", "t_adv_res_info", "t_adv_battle_monster"};

// Rows are inserted by position, so moving a column changes the meaning of the inserts in two
// tests. In the row with id 3 further down, the sixth value '1;2' lands in triggerCount and the
// seventh, 's1;s2', in passive_skill_mem_map.
const char* const kCampColumns =
    "id text, name text, img text, triggerType text, triggerParams text, triggerCount text, "
    "passive_skill_mem_map text, campaffectRange text, fightAddRatio text, triggerDesc text, affectDesc text";

// Each test writes its rows through open_db and then calls the getters. The steps LogicCache
// reports land in trace, which is how a test tells a map that was built again from one that was
// reused.
class LogicCacheTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Installed before the test body runs, so the steps of the first Init or getter are
        // recorded too. gtest constructs a new fixture for each test, so trace starts empty.
        LogicCache::SetQueryTrace([this](const std::string& step) { trace.push_back(step); });
    }

    // A database with every table Init reads, plus `extra`.
    void open_db(const std::string& extra) {
        // The whole schema runs as one script with `extra` last, so a test can insert into the
        // standard tables and create its own. It must not create a standard table again, since the
        // duplicate would make sqlite3_exec fail.
        std::string sql;
        // Two names are skipped because a lone id column does not fit them: t_language_common has
        // key and name, and t_skill_corps_mem_map is keyed by id_mem_map. Both are created right
        // after the loop.
        for (const char* t : kPreCached)
            if (std::string(t) != "t_language_common" && std::string(t) != "t_skill_corps_mem_map")
                sql += std::string("create table ") + t + "(id text);";
        sql += "create table t_language_common(key text, name text);"
               "create table t_skill_corps_mem_map(id_mem_map text, v text);"
               "create table t_skill_affect_mem_map(id_mem_map text, v text);"
               "create table t_map_item_info(id text, sortId text, mapId text);"
               "create table t_resourece_info(r_type text, r_id text, name text);";
        sql += std::string("create table t_skill_camp_mem_map(") + kCampColumns + ");";
        sql += extra;
        const std::string path = (persistent_root() / "config.sqlite").string();
        sqlite3* db = nullptr;
        ASSERT_EQ(testing_support::OpenScratchDb(path, &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // The writing connection is closed before ZRSqlite is pointed at the same path, so the
        // test keeps no handle of its own on the file the cache reads.
        sqlite3_close(db);
        ZRSqlite::inst().Init(path);
    }

    std::vector<std::string> trace;
};

TEST_F(LogicCacheTest, InitPreCachesThenBuildsInOrder) {
    open_db("insert into t_map_item_info values('7','1','m1');");
    LogicCache::Init();
    // The whole vector is compared: 1 LoadData, 15 pre-cached tables and 5 queries make 21
    // entries. An extra, missing or reordered step therefore fails the test.
    std::vector<std::string> expected{"LoadData"};
    for (const char* t : kPreCached) expected.push_back(std::string("PreCacheTable ") + t);
    // t_skill_corps_mem_map is expected twice, once among the pre-cached tables and once as the
    // last query, since Init both caches the table and builds a map from it.
    for (const char* sql : {"select * from t_map_item_info", "select * from t_resourece_info",
                            "select * from t_skill_camp_mem_map", "select * from t_skill_affect_mem_map",
                            "select * from t_skill_corps_mem_map"})
        expected.push_back(std::string("SqlQuery ") + sql);
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(log->has(LogLevel::Info, "初始化"));
    // Emptied so that what follows is judged alone. Init has already built both maps, so a single
    // new entry would mean that a getter went back to the database.
    trace.clear();
    LogicCache::DicResConfig();
    LogicCache::GetCampSkillDic();
    EXPECT_TRUE(trace.empty()) << "built maps are reused";
}

TEST_F(LogicCacheTest, LaterRowWinsAndKeysJoinColumns) {
    // Duplicate keys are planted on purpose. Country '1' appears twice, so three rows give two
    // entries and the name is "new". The two resource rows share r_type 3 and differ in r_id, so
    // they stay apart as "3_5" and "3_6".
    open_db(
        "create table t_country(id text, name text);"
        "insert into t_country values('1','old'),('2','two'),('1','new');"
        "insert into t_resourece_info values('3','5','gold'),('3','6','wood');"
        "create table t_card_equip_upstart(position text, rarity text, starNum text, costResource text);"
        "insert into t_card_equip_upstart values('1','2','3','a'),('1','2','3','b');");
    LogicCache::Init();
    // t_country is not among the tables Init reads, so the map is built on this first call.
    auto countries = LogicCache::GetCountryConfig();
    ASSERT_EQ(countries->Count(), 2);
    EXPECT_EQ((*countries->Get("1"))["name"], "new");
    auto res = LogicCache::DicResConfig();
    EXPECT_EQ((*res->Get("3_6"))["name"], "wood");
    // Position, rarity and starNum are joined with commas into "1,2,3", and the stored value is
    // costResource. Both rows give that key, so 'b' replaces 'a'.
    EXPECT_EQ(LogicCache::GetEquipRebirthConfig()->Get("1,2,3"), "b");
    // Comparing the shared pointers compares addresses, so this holds only if the second call
    // returns the very same map; equal contents would not be enough.
    EXPECT_EQ(LogicCache::GetCountryConfig(), countries) << "shared, not rebuilt";
}

TEST_F(LogicCacheTest, TerritoryKeepsRowsWithoutAForce) {
    open_db(
        "create table t_force_info(id text, color text);"
        "insert into t_force_info values('f1','#FF0000');"
        "create table t_territory_info(id text, ownerForce text);"
        "insert into t_territory_info values('t1','f1'),('t2','nobody');");
    // There is no Init in this test: the getter builds its map on demand once open_db has given
    // ZRSqlite the path. Each territory looks up its ownerForce among the force ids to obtain
    // forceColor, so 't1' with 'f1' gets "#FF0000".
    auto territory = LogicCache::GetTerritoryConfig();
    ASSERT_EQ(territory->Count(), 2);
    EXPECT_EQ((*territory->Get("t1"))["forceColor"], "#FF0000");
    // 'nobody' matches no force, yet the row stays in the map and its colour reads as an empty
    // text. Dropping unmatched rows would make the count 1.
    EXPECT_EQ((*territory->Get("t2"))["forceColor"], "");
}

// Keys "2", "10", "1" in that table order: every map enumerates them so,
// neither sorted as texts nor as numbers.
TEST_F(LogicCacheTest, MapsEnumerateInTableOrder) {
    // Sorted as texts the keys would come out as 1, 10, 2 and sorted as numbers as 1, 2, 10, so
    // either kind of ordered container would show up here.
    const std::vector<std::string> tableOrder{"2", "10", "1"};
    auto keysOf = [](const auto& map) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : *map) {
            // Some maps have int keys and others text keys. The branch is chosen at compile time
            // because std::to_string does not accept a std::string and an int cannot be pushed
            // into the vector. The decay strips the const that the binding adds to the key type.
            if constexpr (std::is_same_v<std::decay_t<decltype(key)>, int>) keys.push_back(std::to_string(key));
            else keys.push_back(key);
        }
        return keys;
    };
    struct Case {
        const char* name;
        std::function<std::vector<std::string>()> keys;
    };
    // The getters sit inside lambdas, so filling this table before open_db runs no query.
    // GetPawnGrowConfig returns its map by value, so that case wraps it in a shared pointer to let
    // keysOf dereference it like the others.
    std::vector<Case> cases = {
        {"territory", [&] { return keysOf(LogicCache::GetTerritoryConfig()); }},
        {"camp skills", [&] { return keysOf(LogicCache::GetCampSkillDic()); }},
        {"skill affect", [&] { return keysOf(LogicCache::GetSkillAffectConfig()); }},
        {"country", [&] { return keysOf(LogicCache::GetCountryConfig()); }},
        {"card job", [&] { return keysOf(LogicCache::GetCardJobConfig()); }},
        {"resources (type_id)", [&] { return keysOf(LogicCache::DicResConfig()); }},
        {"prop value ratio groups", [&] { return keysOf(LogicCache::GetPropValueRatioConfig()); }},
        {"pawn break", [&] { return keysOf(LogicCache::GetPawnBreakConfig()); }},
        {"pawn advance", [&] { return keysOf(LogicCache::GetPawnAdvanceConfig()); }},
        {"pawn grow",
         [&] { return keysOf(std::make_shared<const LogicCache::PawnGrowMap>(LogicCache::GetPawnGrowConfig())); }},
        {"equip update rarity", [&] { return keysOf(LogicCache::GetEquipUpdateRarityConfig()); }},
        {"map item groups", [&] { return keysOf(LogicCache::DicMapItemConfig()); }},
        {"adventure map groups", [&] { return keysOf(LogicCacheNoHot::GetDicMapInfosCfgByGroup()); }},
    };
    // Some keys repeat: propType '2' comes back after '10', as do map item '2' and adventure group
    // '2' in later rows. Such a group must keep the place of its first row, so the expected order
    // is still 2, 10, 1.
    open_db(
        "create table t_force_info(id text, color text);"
        "create table t_territory_info(id text, ownerForce text);"
        "insert into t_territory_info values('2','f'),('10','f'),('1','f');"
        "insert into t_skill_affect_mem_map values('2',''),('10',''),('1','');"
        "create table t_country(id text);"
        "insert into t_country values('2'),('10'),('1');"
        "create table t_card_job(id text);"
        "insert into t_card_job values('2'),('10'),('1');"
        "insert into t_resourece_info values('2','0',''),('10','0',''),('1','0','');"
        "create table t_prop_value_ratio(propType text);"
        "insert into t_prop_value_ratio values('2'),('10'),('2'),('1');"
        "create table t_pawn_break(pawnType text, starNum text);"
        "insert into t_pawn_break values('2','1'),('10','1'),('1','1');"
        "create table t_pawn_advance(pawnType text, classNum text);"
        "insert into t_pawn_advance values('2','1'),('10','1'),('1','1');"
        "create table t_pawn_grow(pawnId text, level text);"
        "insert into t_pawn_grow values('2','1'),('10','1'),('1','1');"
        "create table t_card_equip_update_rarity(rarity text, costResource text);"
        "insert into t_card_equip_update_rarity values('2',''),('10',''),('1','');"
        "insert into t_map_item_info values('2','1',''),('10','1',''),('1','1',''),('2','2','');"
        "create table t_adv_map_info(id text, GroupId text);"
        "insert into t_adv_map_info values('a','2'),('b','10'),('c','1'),('d','2');"
        "insert into t_skill_camp_mem_map values"
        "('2','a','','1','','1','s1','0','1','',''),"
        "('10','b','','1','','1','s1','0','1','',''),"
        "('1','c','','1','','1','s1','0','1','','');");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> keys = c.keys();
        // Resource keys join two columns, giving "2_0", "10_0" and "1_0". Cutting each at the
        // underscore leaves the same three keys as in the other cases.
        if (std::string(c.name) == "resources (type_id)")
            for (auto& k : keys) k = k.substr(0, k.find('_'));
        EXPECT_EQ(keys, tableOrder);
    }
}

// A row list handed out stays whole after the maps it came from are dropped.
TEST_F(LogicCacheTest, HeldRowListsOutliveAReload) {
    open_db("insert into t_map_item_info values('7','1','m1');"
            "create table t_adv_map_info(id text, GroupId text);"
            "insert into t_adv_map_info values('1','g');");
    LogicCache::Init();
    auto items = LogicCache::GetMapItemListConfig("7");
    auto group = LogicCacheNoHot::GetDicMapInfosByGroup("g");
    auto mapItems = LogicCache::DicMapItemConfig();
    const LogicCache::GroupMap* oldMap = mapItems.get();
    // Releases the test's own hold on the whole map. Otherwise that pointer would keep the old map
    // alive through the reload, and the checks on the row lists would prove nothing about their
    // ownership.
    mapItems.reset();
    LogicCache::Init();  // drops and rebuilds every map
    // The adventure groups belong to LogicCacheNoHot, which has a Clear of its own, so they are
    // dropped explicitly while `group` is still held.
    LogicCacheNoHot::Clear();
    ASSERT_NE(items, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ((*(*items)[0])["mapId"], "m1");
    EXPECT_EQ((*(*group)[0])["id"], "1");
    EXPECT_NE(LogicCache::DicMapItemConfig().get(), oldMap) << "a reload builds new maps";
}

TEST_F(LogicCacheTest, MapItemLookups) {
    open_db("insert into t_map_item_info values('7','1','m1'),('8','1','m2'),('7','2','m3');");
    LogicCache::Init();
    auto rows = LogicCache::GetMapItemListConfig("7");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    // A group keeps its rows in table order. Item 7 owns the first and third rows of the table, so
    // index 1 is the row with sortId 2 and mapId m3.
    EXPECT_EQ((*(*rows)[1])["mapId"], "m3");
    struct Case {
        const char* id;
        const char* sortId;
        const char* mapId;  // nullptr: none
    };
    // The hits pick the second row of a two-row group and the only row of another. The misses
    // differ: 7/9 has a known id with an unknown sortId, while 99/1 has no group at all. Both must
    // give a null row.
    for (const Case& c : {Case{"7", "2", "m3"}, Case{"8", "1", "m2"}, Case{"7", "9", nullptr}, Case{"99", "1", nullptr}}) {
        auto row = LogicCache::GetMapItemOneConfig(c.id, c.sortId);
        if (c.mapId) {
            ASSERT_NE(row, nullptr) << c.id << "/" << c.sortId;
            EXPECT_EQ((*row)["mapId"], c.mapId);
        } else {
            EXPECT_EQ(row, nullptr) << c.id << "/" << c.sortId;
        }
    }
    // An unknown id gives a null pointer, not an empty list, so callers must check before they
    // dereference.
    EXPECT_EQ(LogicCache::GetMapItemListConfig("99"), nullptr);
}

TEST_F(LogicCacheTest, PawnTablesParseKeysAndGrowIsQueriedEachTime) {
    open_db(
        "create table t_pawn_break(pawnType text, starNum text, v text);"
        "insert into t_pawn_break values('1','2','a'),('1','3','b');"
        "create table t_pawn_advance(pawnType text, v text);"
        "insert into t_pawn_advance values('4','x');"
        "create table t_pawn_grow(pawnId text, level text, v text);"
        "insert into t_pawn_grow values('p','1','g');");
    auto breaks = LogicCache::GetPawnBreakConfig();
    // Break keys are parsed from text into integers, outer pawnType and inner starNum, so '1' and
    // '3' are looked up as 1 and 3. The grow map below keeps its keys as texts.
    EXPECT_EQ((*breaks->Get(1).Get(3))["v"], "b");
    EXPECT_EQ((*LogicCache::GetPawnAdvanceConfig()->Get(4).Get(0))["v"], "x") << "a missing column counts as 0";
    trace.clear();
    EXPECT_EQ((*LogicCache::GetPawnGrowConfig().Get("p").Get("1"))["v"], "g");
    LogicCache::GetPawnGrowConfig();
    // One entry comes from the lookup of "p" and one from the bare call after it. This map is not
    // kept between calls, unlike the break and advance maps.
    EXPECT_EQ(trace, (std::vector<std::string>(2, "SqlQuery select * from t_pawn_grow")));
}

TEST_F(LogicCacheTest, BadIntegerKeyFailsTheBuildAndKeepsNothing) {
    // Here classNum exists but is empty, which is a format error. That differs from the previous
    // test, where the table lacks the column and the key becomes 0.
    open_db("create table t_pawn_advance(pawnType text, classNum text);"
            "insert into t_pawn_advance values('1','');");
    EXPECT_THROW(LogicCache::GetPawnAdvanceConfig(), eng::FormatError);
    trace.clear();
    EXPECT_THROW(LogicCache::GetPawnAdvanceConfig(), eng::FormatError);
    // The trace was cleared after the first failure, so this one entry belongs to the second call.
    // No entry would mean that the failed build had left something behind to be reused.
    EXPECT_EQ(trace.size(), 1u) << "the next call tries again";
}

TEST_F(LogicCacheTest, CampSkillsByIdAndMismatchedListsAreLogged) {
    // List columns are split at semicolons, so 'i1;i2' becomes two images and '0.5;1' two ratios.
    // The second row is the faulty one: triggerCount '1;2' has two levels but there is a single
    // skill, 's1'.
    open_db(
        "insert into t_skill_camp_mem_map values"
        "('3','a','i1;i2','1','p','1;2','s1;s2','2','0.5;1','d','e'),"
        "('4','b','','2','','1;2','s1','0','1','','');");
    auto camps = LogicCache::GetCampSkillDic();
    ASSERT_EQ(camps->Count(), 2);
    const CampSkill& a = *camps->Get(3);
    EXPECT_EQ(a.ID(), 3);
    EXPECT_EQ(a.Img(), (std::vector<std::string>{"i1", "i2"}));
    EXPECT_EQ(a.TriggerCount(), (std::vector<int>{1, 2}));
    EXPECT_EQ(a.FightAddRatio(), (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(a.AffectRange(), CampSkillAffectRange::TriggerAll);
    EXPECT_EQ(a.TriggeredLevel(), -1);
    // Row 3 has two levels and two skills, so row 4 alone logs the error. The mismatch does not
    // drop the skill: camp 4 is still in the map with its one skill id.
    EXPECT_EQ(log->count(LogLevel::Error, "阵营技能配置错误！触发等级和技能列表未对应！"), 1);
    EXPECT_EQ(camps->Get(4)->PassiveSkillIds().size(), 1u);
}

TEST_F(LogicCacheTest, AdventureMapInfosByIdAndGroup) {
    open_db("create table t_adv_map_info(id text, GroupId text);"
            "insert into t_adv_map_info values('1','g'),('2','h'),('3','g');");
    EXPECT_EQ((*LogicCacheNoHot::GetDicMapInfosById("2"))["GroupId"], "h");
    auto g = LogicCacheNoHot::GetDicMapInfosByGroup("g");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->size(), 2u);
    EXPECT_EQ((*(*g)[1])["id"], "3");
    EXPECT_EQ(LogicCacheNoHot::GetDicMapInfosById("9"), nullptr);
    EXPECT_EQ(LogicCacheNoHot::GetDicMapInfosByGroup("z"), nullptr);
    EXPECT_EQ(LogicCacheNoHot::GetDicMapInfosCfgByGroup()->Count(), 2);
    // Five calls, two of them misses, share one read of the table. The lookup by id and the lookup
    // by group are thus filled together, and a miss does not trigger a rebuild.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "CacheQuery t_adv_map_info"), 1) << "built once";
}

TEST_F(LogicCacheTest, InitForgetsTheHeroGrowthConfiguration) {
    open_db("");
    std::vector<std::string> cmds;
    std::function<void(const eng::Json&)> reply;
    // The requester answers nothing by itself. It stores the success callback so that the test
    // decides when the reply arrives.
    LogicCache::SetRequester([&](const std::string& cmd, auto success, auto) {
        cmds.push_back(cmd);
        reply = std::move(success);
    });
    LogicCache::GetHeroGrowConfig([](const auto&) {});
    // All three entries must be present for the reply to be kept; their values do not matter here.
    // The second call is then served without a request, and the one after Init sends another.
    reply(eng::Json{{"config", 1}, {"addGradeConfig", 2}, {"addRarityConfig", 3}});
    LogicCache::GetHeroGrowConfig([](const auto&) {});
    EXPECT_EQ(cmds.size(), 1u);
    LogicCache::Init();
    LogicCache::GetHeroGrowConfig([](const auto&) {});
    EXPECT_EQ(cmds.size(), 2u);
    // The requester captures cmds and reply by reference, so it is removed before those locals go
    // out of scope.
    LogicCache::SetRequester({});
}

// ---------------------------------------------------------------- hero growth

struct PendingRequest {
    std::string cmd;
    std::function<void(const eng::Json&)> success;
    std::function<void(const std::string&)> error;
};

// Requests are queued with both callbacks and nothing is answered until a test calls success or
// error on one. That lets a test place further calls, or a Clear, between a request and its reply.
class HeroGrowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LogicCache::SetRequester([this](const std::string& cmd, auto success, auto error) {
            requests.push_back({cmd, std::move(success), std::move(error)});
        });
    }
    void TearDown() override {
        // The requester holds this fixture's pointer, so it is taken out while the fixture still
        // exists.
        LogicCache::SetRequester({});
        EngineTest::TearDown();
    }
    // A caller that records what it gets.
    LogicCache::CallBackDic keep(std::vector<LogicCache::HeroGrowMap>& into) {
        // The returned callback refers to the caller's vector, which must therefore outlive the
        // reply. Each map is copied into it, so its size counts the answers received.
        return [&into](const LogicCache::HeroGrowMap& dic) { into.push_back(dic); };
    }
    static eng::Json full_reply() {
        // Each entry has a different value, so a value stored under the wrong key would be
        // noticed.
        return eng::Json{{"config", {{"a", 1}}}, {"addGradeConfig", {{"b", 2}}}, {"addRarityConfig", {3, 4}}};
    }
    std::vector<PendingRequest> requests;
};

TEST_F(HeroGrowTest, OneRequestThenNoneAndEachCallerGetsItsOwnMap) {
    std::vector<LogicCache::HeroGrowMap> got;
    LogicCache::GetHeroGrowConfig(keep(got));
    LogicCache::GetHeroGrowConfig(keep(got));
    ASSERT_EQ(requests.size(), 1u) << "concurrent callers share one flight";
    EXPECT_EQ(requests[0].cmd, "main.logic_config_res_manager.on_getHeroGrowConfig");
    // One reply answers both waiting callers. The third call is answered from the cache without a
    // reply, which makes three maps from one request.
    requests[0].success(full_reply());
    LogicCache::GetHeroGrowConfig(keep(got));
    EXPECT_EQ(requests.size(), 1u);
    ASSERT_EQ(got.size(), 3u);
    for (auto& dic : got) {
        EXPECT_EQ(dic.Keys(), (std::vector<std::string>{"config", "addGradeConfig", "addRarityConfig"}));
        EXPECT_EQ(dic.Get("config"), full_reply()["config"]);
        EXPECT_EQ(dic.Get("addRarityConfig"), full_reply()["addRarityConfig"]);
    }
    // Edits the map the first caller received. A later caller must still read the configuration
    // from the reply, which fails if the cache hands out shared state.
    got[0].Set("config", "changed");
    got[0].Remove("addGradeConfig");
    std::vector<LogicCache::HeroGrowMap> later;
    LogicCache::GetHeroGrowConfig(keep(later));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].Get("config"), full_reply()["config"]) << "a caller's map is its own";
}

TEST_F(HeroGrowTest, ReplyLackingAnEntryCachesNothingAndReportsTheError) {
    std::vector<LogicCache::HeroGrowMap> got;
    std::vector<std::string> errors;
    LogicCache::GetHeroGrowConfig(keep(got), [&](const std::string& e) { errors.push_back(e); });
    // A reply counts only when complete. With one entry erased, the success path turns into an
    // error that names the missing key, sent to the caller's error callback and to the log, and
    // the map callback is not run.
    eng::Json partial = full_reply();
    partial.erase("addGradeConfig");
    requests[0].success(partial);
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("addGradeConfig"), std::string::npos);
    EXPECT_TRUE(log->has(LogLevel::Error, "addGradeConfig"));
    LogicCache::GetHeroGrowConfig(keep(got));
    EXPECT_EQ(requests.size(), 2u) << "nothing was cached, so it asks again";
}

TEST_F(HeroGrowTest, FailedRequestReachesEveryWaiter) {
    std::vector<std::string> errors;
    auto onError = [&](const std::string& e) { errors.push_back(e); };
    std::vector<LogicCache::HeroGrowMap> got;
    LogicCache::GetHeroGrowConfig(keep(got), onError);
    LogicCache::GetHeroGrowConfig(keep(got), onError);
    // The two calls share one request, so a single failure must run both error callbacks, each
    // with the same text.
    requests[0].error("timeout");
    EXPECT_EQ(errors, (std::vector<std::string>{"timeout", "timeout"}));
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(log->has(LogLevel::Error, "timeout"));
}

TEST_F(HeroGrowTest, ClearForgetsTheConfigurationAndAsksAgain) {
    std::vector<LogicCache::HeroGrowMap> got;
    LogicCache::GetHeroGrowConfig(keep(got));
    requests[0].success(full_reply());
    LogicCache::Clear();
    LogicCache::GetHeroGrowConfig(keep(got));
    ASSERT_EQ(requests.size(), 2u);
    // A reply to a flight from before a clear answers its caller but is not kept.
    LogicCache::Clear();
    // This request was sent before the second Clear. Its reply brings the answers to two, but the
    // next call has to send a third request, which shows that the late reply did not refill the
    // cache.
    requests[1].success(full_reply());
    EXPECT_EQ(got.size(), 2u);
    LogicCache::GetHeroGrowConfig(keep(got));
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(HeroGrowTest, IsNeedFromServerCopiesWhatIsThere) {
    // Copies the map into a list of pairs, so the comparisons below cover the order of the entries
    // as well as their keys and values.
    auto entries = [](const LogicCache::HeroGrowMap& m) {
        return std::vector<std::pair<std::string, eng::Json>>(m.begin(), m.end());
    };
    LogicCache::HeroGrowMap have;
    have.Set("config", 1);
    have.Set("addGradeConfig", 2);
    LogicCache::HeroGrowMap out;
    // True means that something is still missing, here addRarityConfig. The two entries that exist
    // are copied to `out` all the same.
    EXPECT_TRUE(LogicCache::IsNeedFromServerGetHeroGrowConfig(have, out));
    EXPECT_EQ(entries(out), entries(have));
    have.Set("addRarityConfig", 3);
    // Emptied so that the next comparison shows what the second call copied by itself. With all
    // three entries present it returns false and copies all three.
    out.Clear();
    EXPECT_FALSE(LogicCache::IsNeedFromServerGetHeroGrowConfig(have, out));
    EXPECT_EQ(entries(out), entries(have));
}

}  // namespace
