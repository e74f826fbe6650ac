// Keyword search and expansion, the static JSON store and the shared constants.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigKeyword.h"
#include "data/DataDef.h"
#include "data/EnumHelper.h"
#include "data/LogicCache.h"
#include "data/StaticJsonManager.h"
#include "data/ZRClientLanguage.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "framework/ZRUtilFile.h"
#include "modes/ResourcePointManager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_db.h"

namespace {

using eng::LogLevel;
namespace fs = std::filesystem;

// Fixture for the tests below. open_db fills one scratch database and hands its path to the shared
// ZRSqlite instance, building then makes rows through that instance, and write lays out files for
// the JSON store. A test that uses building or SqlQueryOne calls open_db first.
class KeywordTest : public testing_support::EngineTest {
protected:
    void open_db(const std::string& sql) {
        const std::string path = (persistent_root() / "config.sqlite").string();
        sqlite3* db = nullptr;
        ASSERT_EQ(testing_support::OpenScratchDb(path, &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // The scratch connection is closed before ZRSqlite opens the same path, so the shared
        // instance finds a finished file.
        sqlite3_close(db);
        ZRSqlite::inst().Init(path);
    }
    // One producing-building row with the three columns Process reads.
    ZRSqliteRowPtr building(const std::string& res, const std::string& interval) {
        // The values are bound, not pasted into the SQL, so an empty string arrives as empty text.
        // The fixed itemId '7' ties each row to the t_map_item_info rows with id 7 that the tests
        // insert.
        return ZRSqlite::inst().SqlQueryOne("select ? as certainAwardRes, ? as interval, '7' as itemId",
                                            {res, interval});
    }
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the helper returns.
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(KeywordTest, KeywordSearch) {
    struct Case {
        const char* content;
        std::vector<std::string> keywords;
    };
    // A closing # is used up by its keyword: in "#one# x #two" it cannot also open "# x #". A
    // keyword may have an empty body but cannot span a line break: in "#a\nb#c#" the first # finds
    // no partner on its line, so the search goes on and the second # opens "#c#".
    const Case cases[] = {
        {"a #one# b #two# c", {"#one#", "#two#"}},
        {"#one# x #two", {"#one#"}},
        {"#a\nb# c", {}},
        {"#a\nb#c#", {"#c#"}},
        {"##", {"##"}},
        {"no keyword", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> heard;
        EXPECT_EQ(ConfigKeyword::GetKeyword(c.content, [&](const std::string& k) { heard.push_back(k); }), c.keywords)
            << c.content;
        // The callback hears the same keywords in the same order as the returned list, and is not
        // called when there are none.
        EXPECT_EQ(heard, c.keywords);
        EXPECT_EQ(ConfigKeyword::GetKeywordOne(c.content), c.keywords.empty() ? "" : c.keywords[0]);
    }
}

TEST_F(KeywordTest, ProcessExpandsTheTwoKeywords) {
    // Item 7 has two map rows. The expected rate of 2 fits sortId 1, which is map m1: p1 lies on
    // m1 and p2 has map '0', each with 0.5 for resource 3,9, so 1 + 0.5 + 0.5 = 2. The 10 of p3 on
    // m2 must stay out, as must p1's second addition, which pairs with 3,8.
    open_db("create table t_map_item_info(id text, sortId text, mapId text);"
            "insert into t_map_item_info values('7','1','m1'),('7','2','m2');"
            "create table t_adv_res_info(id text, itemId text, level text, level_limit text, map text, res text,"
            " addition text);"
            "insert into t_adv_res_info values('p1','i1','1','1','m1','3,9;3,8','0.5,10'),"
            "('p2','i2','1','1','0','3,9','0.5'),('p3','i3','1','1','m2','3,9','10');");
    // The points the server's hang-up state names as occupied.
    eng::Json points = eng::Json::array();
    // The level and level_limit given here equal those in the t_adv_res_info rows.
    for (const char* id : {"p1", "p2", "p3"}) points.push_back({{"id", id}, {"level", "1"}, {"level_limit", "1"}});
    ResourcePointManager::Instance().Startup({{"respoints", points}});
    struct Case {
        const char* res;
        const char* interval;
        const char* keyword;
        // nullopt means that Process has no value to give, which differs from returning an empty
        // string.
        std::optional<std::string> value;
    };
    // An award is a group of three numbers, and the index picks the group, written either as [0]
    // or as _1_. The third number is multiplied by 60 and divided by the interval: 100 * 60 / 3600
    // is about 1.67 and becomes 2. In the second case 60 * 60 / 3600 = 1, and the rate doubles it
    // to 2.
    const Case cases[] = {
        {"1,1,100", "3600", "certainAwardRes[0]", "2"},       // 6000 / 3600 taken up
        {"1,1,100,3,9,60", "3600", "certainAwardRes_1_", "2"},  // rate 2 (map m1 and every map)
        {"", "3600", "certainAwardRes[0]", std::nullopt},
        {"1,1,100", "3600", "interval", "3600"},
        {"1,1,100", "", "interval", std::nullopt},
        {"1,1,100", "3600", "other", std::nullopt},
    };
    for (const auto& c : cases) {
        auto row = building(c.res, c.interval);
        EXPECT_EQ(ConfigKeyword::Process(*row, c.keyword), c.value) << c.res << " " << c.keyword;
    }
}

TEST_F(KeywordTest, ProcessRejectsBadInput) {
    open_db("create table t_map_item_info(id text, sortId text, mapId text);"
            "insert into t_map_item_info values('7','1','m1');");
    struct Case {
        const char* res;
        const char* interval;
        const char* keyword;
        const char* errorType;
    };
    // Zero and negative intervals are refused as out of range, while text that is not a number is
    // a format error. The single group makes index 1 too large. In the last case 2000000000 still
    // fits a 32-bit int, but times 60 and divided by 1 it gives 120000000000, which does not.
    const Case cases[] = {
        {"1,1,100", "0", "certainAwardRes[0]", "ArgumentOutOfRangeException"},
        {"1,1,100", "-60", "certainAwardRes[0]", "ArgumentOutOfRangeException"},
        {"1,1,100", "3600", "certainAwardRes[1]", "IndexOutOfRangeException"},
        {"1,1,100", "3600", "certainAwardRes[x]", "FormatException"},
        {"1,1,lots", "3600", "certainAwardRes[0]", "FormatException"},
        {"1,1,100", "1h", "certainAwardRes[0]", "FormatException"},
        {"1,1,2000000000", "1", "certainAwardRes[0]", "OverflowException"},
    };
    for (const auto& c : cases) {
        auto row = building(c.res, c.interval);
        try {
            ConfigKeyword::Process(*row, c.keyword);
            // Reached only when Process returns normally. ADD_FAILURE records the failure without
            // throwing, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.res << " / " << c.interval << " / " << c.keyword;
        } catch (const eng::Exception& e) {
            // Catching the base class lets one handler serve all the cases; the type name then
            // tells the errors apart.
            EXPECT_EQ(e.type_name(), c.errorType) << c.res << " / " << c.interval << " / " << c.keyword;
        }
    }
    // Item 99 has no row in t_map_item_info, so no map can be found for it.
    auto noItem = ZRSqlite::inst().SqlQueryOne("select '1,1,1' as certainAwardRes, '60' as interval, '99' as itemId");
    EXPECT_THROW(ConfigKeyword::Process(*noItem, "certainAwardRes[0]"), eng::ArgumentOutOfRangeError);
    // This row lacks the certainAwardRes column altogether, which is an error, unlike the empty
    // value in the test above, which yields nullopt.
    auto lacking = ZRSqlite::inst().SqlQueryOne("select '60' as interval");
    EXPECT_THROW(ConfigKeyword::Process(*lacking, "certainAwardRes[0]"), eng::KeyNotFoundError);
}

TEST_F(KeywordTest, StaticJsonLoadsJsonFilesAndTheLaterFolderWins) {
    const fs::path root = persistent_root() / "static";
    write(root / "a.json", R"({"v": 1})");
    // The extension is matched by case: UPPER.JSON is not loaded, as the lookup of "UPPER" below
    // shows.
    write(root / "UPPER.JSON", R"({"v": 2})");
    write(root / "note.txt", "x");
    write(root / "sub1" / "same.json", R"([1])");
    write(root / "sub2" / "same.json", R"([2, 3])");
    // The sub-folders come in the file system's order: the one visited later wins.
    std::vector<std::string> visited;
    // Walks the same tree beforehand to learn the order on this machine. Returning true keeps the
    // walk going after each file.
    ZRUtilFile::ProcessAllFiles(root.string(), [&](const std::string& path) {
        if (fs::path(path).filename() == "same.json") visited.push_back(fs::path(path).parent_path().filename().string());
        return true;
    });
    ASSERT_EQ(visited.size(), 2u);
    const eng::Json later = visited[1] == "sub1" ? eng::Json::array({1}) : eng::Json::array({2, 3});
    StaticJsonManager::Init(root.string());
    EXPECT_EQ(StaticJsonManager::GetJsonDic("a"), (eng::Json{{"v", 1}}));
    // Files are stored by bare name without their folder, so the two same.json files compete for
    // one entry.
    EXPECT_EQ(StaticJsonManager::GetJsonList("same"), later);
    // The typed getters return nullopt when the entry exists but holds the other kind: "a" is an
    // object and "same" a list.
    EXPECT_EQ(StaticJsonManager::GetJsonList("a"), std::nullopt);
    EXPECT_EQ(StaticJsonManager::GetJsonDic("same"), std::nullopt);
    // Clearing here keeps anything logged by the earlier calls out of the exact comparison below.
    log->clear();
    EXPECT_EQ(StaticJsonManager::GetJsonObject("UPPER"), std::nullopt);
    EXPECT_EQ(StaticJsonManager::GetJsonObject("note"), std::nullopt);
    EXPECT_EQ(log->texts(LogLevel::Error), (std::vector<std::string>{"JSON NOT FOUND: UPPER", "JSON NOT FOUND: note"}));
}

TEST_F(KeywordTest, StaticJsonParseErrorKeepsTheEarlierFiles) {
    const fs::path root = persistent_root() / "static";
    write(root / "a.json", R"({"v": 1})");
    write(root / "sub" / "broken.json", "{not json");
    // The expectations rely on a folder's own files being visited before its sub-folders: a.json
    // comes before sub, and broken.json before zlater.
    write(root / "sub" / "zlater" / "c.json", "[]");
    try {
        StaticJsonManager::Init(root.string());
        ADD_FAILURE() << "no error";
    } catch (const eng::Exception& e) {
        // The message carries the file's name without folder or extension.
        EXPECT_EQ(e.message(), "JSON PARSE FAILED: broken");
    }
    EXPECT_EQ(log->count(LogLevel::Error), 1);
    EXPECT_TRUE(StaticJsonManager::GetJsonObject("a").has_value());
    EXPECT_EQ(StaticJsonManager::GetJsonObject("c"), std::nullopt) << "the walk ended at the broken file";
}

TEST_F(KeywordTest, StaticJsonInitReplacesTheStore) {
    const fs::path one = persistent_root() / "one";
    const fs::path two = persistent_root() / "two";
    // A bare number is a whole JSON document, and GetJsonObject returns an entry of whatever kind.
    write(one / "a.json", "1");
    write(two / "b.json", "2");
    StaticJsonManager::Init(one.string());
    StaticJsonManager::Init(two.string());
    EXPECT_EQ(StaticJsonManager::GetJsonObject("b"), eng::Json(2));
    EXPECT_EQ(StaticJsonManager::GetJsonObject("a"), std::nullopt);
}

enum class Action { Idle, Walk, Attack, Die };
}  // namespace

// A specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed above and reopened below. It must also come before the first use of
// Count<Action>.
template <>
struct EnumTraits<Action> {
    // Written by hand, so it has to change together with the enumerators of Action.
    static constexpr int count = 4;
};

namespace {
TEST_F(KeywordTest, EnumCountsAndConstants) {
    // Both counts are compile-time constants; a wrong one stops the build instead of failing the
    // test.
    static_assert(EnumHelper::Count<Action>() == 4);
    static_assert(EnumHelper::Count<Language>() == 3);
    EXPECT_STREQ(DataDef::RED, "<color=#FF0000>");
    EXPECT_EQ(std::string(DataDef::RED) + "x" + DataDef::COLOR_END, "<color=#FF0000>x</color>");
    EXPECT_STREQ(DataDef::kLoadingClientTimeoutFlag, "timeout!");
    EXPECT_STREQ(DataDef::NOMAL_BATTLE_TIME, "nomal_battle_time");
    EXPECT_EQ(DataDef::PATH_REMOTE_ROOT.size(), 1u);
}
}  // namespace
