// The configuration database, the typed row containers and the key-value
// constants, over small databases built by each test.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/CommonModule.h"
#include "data/ConfigContainers.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/scene.h"
#include "framework/Modules.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_db.h"

namespace {

using eng::LogLevel;

// Each test writes its own small SQLite file, opens it through the ZRSqlite singleton, and then
// checks rows, raised texts and captured log entries. The singleton is shared by the whole
// process, so a test must open its own database before it queries. CachedTablesAnswerAfterClose
// also relies on no database being left open by an earlier test.
class ConfigDataTest : public testing_support::EngineTest {
protected:
    // A database file holding what `sql` creates.
    std::string make_db(const char* sql, const std::string& name = "config.sqlite") {
        // The name alone picks the file, so a test that needs two databases at once has to pass a
        // second name, as the reopening tests do with "other.sqlite".
        const std::string path = (persistent_root() / name).string();
        sqlite3* db = nullptr;
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and cannot be
        // used in a function that returns a string.
        EXPECT_EQ(testing_support::OpenScratchDb(path, &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // Closed before the path is handed on, so the writing connection is gone when ZRSqlite
        // opens the same file in exclusive locking mode.
        sqlite3_close(db);
        return path;
    }
    std::string open_db(const char* sql, const std::string& name = "config.sqlite") {
        return ZRSqlite::inst().Init(make_db(sql, name));
    }
    static ZRSqlite& db() { return ZRSqlite::inst(); }

    // Reading a column the row lacks raises, so a misspelt name fails the test instead of yielding
    // blanks.
    static std::vector<std::string> column(const ZRSqliteRows& rows, const std::string& name) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back((*r)[name]);
        return out;
    }
    // The text of the error f raises.
    template <class F>
    static std::string error_of(F&& f) {
        // Only std::exception is caught; anything else passes through to the test runner. When f
        // raises nothing, the fixed text "(no error)" comes back, so a comparison with an expected
        // message fails visibly.
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
};

// The ids '1', '01', '1.0' and ' 1' would largely collapse into one under numeric or trimmed
// comparison, so they show that matching is by exact text. The names a to e follow insertion
// order, which the order checks depend on.
constexpr const char* kLookupDb =
    "create table t_x(id text, name text, n integer, r real);"
    "insert into t_x values('1','a',1,1.5), ('01','b',2,0.1), ('1.0','c',3,null), (' 1','d',null,null),"
    "  (null,'e',5,1e20);"
    "create table t_y(id text, v text); insert into t_y values('1','y1');"
    "create table t_empty(id text);";

// ---------------------------------------------------------------------------
// Lookups

TEST_F(ConfigDataTest, LookupsCompareTextExactly) {
    open_db(kLookupDb);
    struct L {
        std::string column, value;
        std::vector<std::string> names;
    };
    // The integer column n is compared by its text as well: "1" finds row a, while "01" finds
    // nothing although it is the same number.
    std::vector<L> table = {
        {"id", "1", {"a"}},    {"id", "01", {"b"}}, {"id", "1.0", {"c"}}, {"id", " 1", {"d"}},
        {"id", "", {"e"}},     // NULL reads as ""
        {"n", "1", {"a"}},     {"n", "", {"d"}},    {"n", "01", {}},      {"id", "zzz", {}},
    };
    for (const auto& l : table) {
        SCOPED_TRACE(l.column + " = [" + l.value + "]");
        EXPECT_EQ(column(db().CacheQuery("t_x", l.column, l.value), "name"), l.names);
        // A miss gives a null row, which becomes "(none)" here, so the same cases cover both the
        // hit and the miss of the single-row lookup.
        auto one = db().CacheQueryOne("t_x", l.column, l.value);
        EXPECT_EQ(one ? (*one)["name"] : "(none)", l.names.empty() ? "(none)" : l.names.front());
    }
    // In-lists and column pairs keep table order.
    EXPECT_EQ(column(db().CacheQuery("t_x", "id", std::vector<std::string>{"01", "1"}), "name"),
              (std::vector<std::string>{"a", "b"}));
    // Columns and values are paired by position and all pairs must hold. Row a has id "1" and name
    // "a"; asking for "1" with "b" finds nothing, since row b has id "01".
    EXPECT_EQ(column(db().CacheQuery("t_x", {"id", "name"}, {"1", "a"}), "name"), std::vector<std::string>{"a"});
    EXPECT_TRUE(db().CacheQuery("t_x", {"id", "name"}, {"1", "b"}).empty());
    EXPECT_FALSE(db().CacheQueryOne("t_x", {"id", "name"}, {"1", "b"}));
    // Empty lists take every row, into a new list of the cached rows.
    auto all = db().CacheQuery("t_x", std::vector<std::string>{}, std::vector<std::string>{});
    auto cached = db().CacheQuery("t_x");
    ASSERT_EQ(all.size(), 5u);
    // This compares pointers, not contents: the new list refers to the very row objects that the
    // cached list holds.
    EXPECT_EQ(all[4], (*cached)[4]);
    EXPECT_EQ(cached, db().CacheQuery("t_x"));
}

TEST_F(ConfigDataTest, CellTexts) {
    open_db(kLookupDb);
    auto rows = db().SqlQuery("select n, r from t_x");
    EXPECT_EQ(column(rows, "n"), (std::vector<std::string>{"1", "2", "3", "", "5"}));
    // Reals take their shortest form, so 1e20 reads as "1e+20", and the two NULL cells in rows c
    // and d read as empty text.
    EXPECT_EQ(column(rows, "r"), (std::vector<std::string>{"1.5", "0.1", "", "", "1e+20"}));
    // Of two result columns with one name the later one is kept.
    auto join = db().SqlQueryOne("select x.name as v, y.v from t_x x join t_y y on x.id = y.id");
    // Only row a joins, giving "a" and "y1" under the single name v. The row ends up with one cell
    // holding "y1", and the source column's own name is not a key because the alias replaced it.
    ASSERT_TRUE(join);
    EXPECT_EQ(join->Count(), 1);
    EXPECT_EQ((*join)["v"], "y1");
    EXPECT_EQ(error_of([&] { (void)(*join)["name"]; }), "The given key 'name' was not present in the dictionary.");
    // Each query makes new rows.
    auto again = db().SqlQuery("select n, r from t_x");
    // Pointers differ while the cells are equal: SqlQuery bypasses the table cache and builds
    // fresh row objects.
    EXPECT_NE(again[0], rows[0]);
    EXPECT_EQ(again[0]->cells(), rows[0]->cells());
}

// SQLite ignores case in table names, so both spellings read the same table, but the cache is
// keyed by the name as written. The two lists are therefore separate objects of equal size.
TEST_F(ConfigDataTest, TableNameCaseFillsTwoEntries) {
    open_db(kLookupDb);
    auto lower = db().CacheQuery("t_x");
    auto upper = db().CacheQuery("T_X");
    EXPECT_NE(lower, upper);
    EXPECT_EQ(upper->size(), lower->size());
}

TEST_F(ConfigDataTest, LookupAssertions) {
    open_db(kLookupDb);
    // Checked before anything is read: the table does not even exist.
    EXPECT_EQ(error_of([&] { db().CacheQuery("t_missing", {"id"}, {}); }), "ASSERT ERROR: ZRAssert Error");
    // Column and value lists must have the same length; one empty list beside a filled one is a
    // mismatch, not a request for every row.
    EXPECT_EQ(error_of([&] { db().CacheQueryOne("t_missing", {}, {"1"}); }), "ASSERT ERROR: ZRAssert Error");
    // A failed statement logs its SQL, table name included, so the absence of the name shows that
    // no query was run.
    EXPECT_FALSE(log->has(LogLevel::Error, "t_missing"));
    EXPECT_EQ(error_of([&] { db().CacheQuery("t_x", "nope", "1"); }), "ASSERT ERROR: not find column:nope, tableName:t_x");
    EXPECT_EQ(error_of([&] { db().CacheQuery("t_x", {"id", "nope"}, {"01", "b"}); }),
              "ASSERT ERROR: not find column:nope, tableName:t_x");
    // A table without rows never meets the missing column.
    EXPECT_TRUE(db().CacheQuery("t_empty", "nope", "1").empty());
}

TEST_F(ConfigDataTest, UnsafeTextNeverReachesSql) {
    open_db(kLookupDb);
    // A table name becomes part of the SQL text and cannot be bound as a parameter, so its form is
    // checked first. A name like "t_x where 1" would otherwise make a valid select. The quoted
    // form is refused too, although the table exists.
    for (const char* name : {"t_x; select 1", "t_x where 1", "", "1t", "t-x", "\"t_x\""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(db().CacheQuery(name), eng::ArgumentError);
        EXPECT_THROW(db().PreCacheTable(name), eng::ArgumentError);
    }
    // One statement per call.
    EXPECT_THROW(db().SqlQuery("select 1; select 2"), SqliteException);
    EXPECT_TRUE(log->has(LogLevel::Error, "执行失败：the SQL text holds more than one statement, sql语句：select 1; select 2"));
    // A comment after the semicolon is not a second statement, so this still runs and returns its
    // one row.
    EXPECT_EQ(db().SqlQuery("select 1 as v; -- done\n").size(), 1u);
    // Values bound as parameters are data, never SQL.
    const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"01", {"b"}}, {"1' or '1'='1", {}}, {"1", {"a"}}};
    // Spliced between quotes, the second value would turn the condition true for every row; bound,
    // it is compared as one whole text and matches none.
    for (const auto& [value, names] : table)
        EXPECT_EQ(column(db().SqlQuery("select name from t_x where id = ?", {value}), "name"), names) << value;
    // Each supported parameter kind goes through SQLite and comes back as text: null as "", 7 as
    // "7", 2.5 as "2.5".
    auto row = db().SqlQueryOne("select ? as a, ? as b, ? as c, ? as d", {nullptr, 7, 2.5, "x"});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cells(), (std::vector<std::string>{"", "7", "2.5", "x"}));
    // The number of values must equal the number of placeholders; one too few here and one too
    // many in the next call both raise.
    EXPECT_THROW(db().SqlQuery("select name from t_x where id = ?"), SqliteException);
    EXPECT_THROW(db().SqlQuery("select 1", {1}), SqliteException);
}

// ---------------------------------------------------------------------------
// Lifecycle

TEST_F(ConfigDataTest, OpenAppliesTheSettingsReadOnly) {
    const std::string path = make_db(kLookupDb);
    EXPECT_EQ(db().Init(path), path);
    EXPECT_EQ(log->texts(LogLevel::Info), (std::vector<std::string>{"开始加载sqlite：" + path, "sqlite加载完毕"}));
    // SQLite reports some settings as numbers: synchronous 0 is OFF, and temp_store 2 below is
    // MEMORY.
    EXPECT_EQ((*db().SqlQueryOne("PRAGMA synchronous"))["synchronous"], "0");
    EXPECT_EQ((*db().SqlQueryOne("PRAGMA journal_mode"))["journal_mode"], "off");
    EXPECT_EQ((*db().SqlQueryOne("PRAGMA temp_store"))["temp_store"], "2");
    EXPECT_EQ((*db().SqlQueryOne("PRAGMA locking_mode"))["locking_mode"], "exclusive");
    // The client writes nothing to it.
    EXPECT_THROW(db().QueryWithoutResult("insert into t_y values('2','y2')"), SqliteException);
    EXPECT_TRUE(log->has(LogLevel::Error, "执行失败：attempt to write a readonly database, sql语句：insert into t_y"));
    EXPECT_EQ(db().SqlQuery("select * from t_y").size(), 1u);
}

TEST_F(ConfigDataTest, ARejectedStatementLogsAndRaises) {
    open_db(kLookupDb);
    // Dropping the entries from opening leaves the exact list comparison below with only what this
    // statement logs.
    log->clear();
    try {
        db().SqlQuery("select * from t_nope");
        ADD_FAILURE() << "no error";
    } catch (const SqliteException& e) {
        // The exception carries SQLite's message alone; the statement text is added only in the
        // log entry.
        EXPECT_STREQ(e.what(), "no such table: t_nope");
    }
    EXPECT_EQ(log->texts(LogLevel::Error),
              std::vector<std::string>{"执行失败：no such table: t_nope, sql语句：select * from t_nope"});
    EXPECT_THROW(db().CacheQuery("t_nope"), SqliteException);
    EXPECT_EQ(db().SqlQuery("select * from t_y").size(), 1u);  // still usable
}

TEST_F(ConfigDataTest, CachedTablesAnswerAfterClose) {
    EXPECT_THROW(db().SqlQuery("select 1"), eng::InvalidOperationError);  // never opened
    open_db(kLookupDb);
    // Loads t_x into the cache while the database is open, which is what lets the lookup after
    // Destroy succeed. t_y is not loaded, so asking for it then needs the closed database and
    // raises.
    db().PreCacheTable("t_x");
    log->clear();
    db().Destroy();
    EXPECT_FALSE(db().IsOpen());
    EXPECT_EQ(log->texts(LogLevel::Info), std::vector<std::string>{"释放Sqlite完成！"});
    EXPECT_EQ(column(db().CacheQuery("t_x", "id", "01"), "name"), std::vector<std::string>{"b"});
    EXPECT_THROW(db().CacheQuery("t_y"), eng::InvalidOperationError);
    EXPECT_THROW(db().SqlQuery("select 1"), eng::InvalidOperationError);
    // Querying a closed database raises without logging an error, unlike a statement that SQLite
    // rejects.
    EXPECT_FALSE(log->has(LogLevel::Error, ""));
}

TEST_F(ConfigDataTest, AMissingFileLeavesTheOldDatabase) {
    open_db(kLookupDb);
    db().PreCacheTable("t_y");
    const std::string missing = (persistent_root() / "9.9-cn.sqlite").string();
    EXPECT_EQ(error_of([&] { db().Init(missing); }), "NO_SQLITE_PATH：" + missing);
    // A directory exists but is not a file, so it is refused with the same text as a missing path.
    EXPECT_EQ(error_of([&] { db().Init(persistent_root().string()); }), "NO_SQLITE_PATH：" + persistent_root().string());
    EXPECT_TRUE(db().IsOpen());
    EXPECT_EQ(db().SqlQuery("select * from t_x").size(), 5u);
    EXPECT_EQ(db().CacheQuery("t_y")->size(), 1u);
}

TEST_F(ConfigDataTest, ReopeningDropsTheCaches) {
    open_db(kLookupDb);
    // The row and the table list are held through pointers of their own, so dropping the cache on
    // reopening does not destroy them.
    auto kept = db().CacheQueryOne("t_y", "id", "1");
    auto old_table = db().CacheQuery("t_y");
    open_db("create table t_y(id text, v text); insert into t_y values('1','new'), ('2','two');", "other.sqlite");
    EXPECT_EQ((*db().CacheQueryOne("t_y", "id", "1"))["v"], "new");
    EXPECT_EQ(db().CacheQuery("t_y")->size(), 2u);
    // What callers kept from before stays readable.
    EXPECT_EQ((*kept)["v"], "y1");
    EXPECT_EQ(old_table->size(), 1u);
    // The new file has no t_x, so this fails rather than answering from the database that was open
    // before.
    EXPECT_THROW(db().CacheQuery("t_x"), SqliteException);
}

TEST_F(ConfigDataTest, NotADatabaseFailsTheOpen) {
    const std::string path = (persistent_root() / "broken.sqlite").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Init reads it.
    std::ofstream(path) << "this is not a database file, only some text that is long enough";
    EXPECT_THROW(db().Init(path), SqliteException);
    // SQLite does not read the header when a handle is opened, only when a statement first needs
    // the file, so the failure is logged in the form of a failed statement.
    EXPECT_TRUE(log->has(LogLevel::Error, "执行失败：file is not a database"));
}

// A file that cannot replace the open database leaves it, its path and its
// cache as they were.
TEST_F(ConfigDataTest, AFailedReopenKeepsTheOpenDatabase) {
    open_db(kLookupDb);
    const std::string good = db().Path();
    db().PreCacheTable("t_y");
    const std::string broken = (persistent_root() / "broken.sqlite").string();
    std::ofstream(broken) << "this is not a database file, only some text that is long enough";
    const std::string other = make_db("create table t_y(id text, v text);", "other.sqlite");
    struct Case {
        std::string path;
        std::vector<std::string> required;
        std::string error;
    };
    // The first file fails as a database. The second opens well and has t_y, but lacks t_x from
    // its required list, so it too must be turned down before the switch.
    const Case cases[] = {
        {broken, {}, "file is not a database"},
        {other, {"t_y", "t_x"}, "no such table: t_x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(error_of([&] { db().Init(c.path, c.required); }), c.error);
        EXPECT_TRUE(db().IsOpen());
        EXPECT_EQ(db().Path(), good);
        EXPECT_EQ(db().SqlQuery("select * from t_x").size(), 5u);
        // The candidate's t_y is empty, so a size of 1 can only come from the cache of the
        // database that stayed open.
        EXPECT_EQ(db().CacheQuery("t_y")->size(), 1u);
    }
    // With what it needs, the other file replaces it.
    db().Init(other, {"t_y"});
    EXPECT_EQ(db().Path(), other);
    EXPECT_TRUE(db().CacheQuery("t_y")->empty());
}

TEST_F(ConfigDataTest, TheQuitGuardClosesTheDatabase) {
    open_db(kLookupDb);
    open_db(kLookupDb, "again.sqlite");
    auto guards = eng::Scenes::persistent().roots();
    // Two opens leave one guard object, so opening again must not add another.
    ASSERT_EQ(guards.size(), 1u);
    EXPECT_EQ(guards[0]->name(), "ZRSqliteAutoDestroy");
    ASSERT_TRUE(guards[0]->get<ZRSqliteAutoDestroy>());
    // Destroying the guard stands in for the application quitting; its teardown closes the
    // database and logs the release.
    eng::destroy_now(*guards[0]);
    EXPECT_FALSE(db().IsOpen());
    EXPECT_TRUE(log->has(LogLevel::Info, "释放Sqlite完成！"));
}

// ---------------------------------------------------------------------------
// Row classes and containers

struct config_t_item : ConfigRow<config_t_item> {
    static constexpr const char* TABLE = "t_item";
    // Every cell is parsed while the members are initialised, so a malformed or missing cell
    // raises and no half-built row object can exist.
    explicit config_t_item(const ZRSqliteRow& row)
        : id(Text(row, "id")), level(Int(row, "level")), rate(Float(row, "rate")), tags(List(row, "tags")) {}
    std::string id;
    int32_t level;
    float rate;
    std::vector<std::string> tags;
};

// The column name finds rows in the table, and the function gives the key a built row is filed
// under, so both must refer to the same value. Each call makes a separate container with its own
// cache.
std::shared_ptr<ConfigHashContainer<config_t_item>> by_id() {
    return config_t_item::CreateContainer("id", [](const config_t_item& t) { return t.id; });
}

std::vector<std::string> ids(const std::vector<std::shared_ptr<const config_t_item>>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r->id);
    return out;
}

// Numbers are stored as text so that the row class has to parse them. Id 7 occurs twice with
// levels 5 and 9, which shows which duplicate a container keeps.
constexpr const char* kItemDb =
    "create table t_item(id text, level text, rate text, tags text);"
    "insert into t_item values('3','1','0.5','a'), ('7',' 5 ','2e3',';a;;b;'), ('5','2','1,000.5',''),"
    "  ('7','9','1','dup');";

TEST_F(ConfigDataTest, CellParsing) {
    // The cells under test come from bound parameters, so the table's contents do not matter; a
    // database merely has to be open.
    open_db("create table t(x text);");
    struct P {
        std::string level, rate, tags;
        std::string error;  // "" when the row builds
        int32_t want_level = 0;
        float want_rate = 0;
        std::vector<std::string> want_tags = {};
    };
    // Integers allow outer blanks and a sign but no fraction, exponent or empty text; 2147483648
    // is one past the Int32 maximum and gets the range message instead of the format one. Floats
    // also take exponents and thousands separators. Lists split at ';' and drop empty pieces but
    // keep blanks, so "a; b ;" gives "a" and " b ".
    std::vector<P> table = {
        {" 5 ", "2e3", ";a;;b;", "", 5, 2000.f, {"a", "b"}},
        {"-2147483648", "1,000.5", "", "", INT32_MIN, 1000.5f, {}},
        {"+0", " -0.25 ", "a; b ;", "", 0, -0.25f, {"a", " b "}},
        {"1.5", "1", "", "Input string was not in a correct format."},
        {"", "1", "", "Input string was not in a correct format."},
        {"1e3", "1", "", "Input string was not in a correct format."},
        {"2147483648", "1", "", "Value was either too large or too small for an Int32."},
        {"1", "", "", "Input string was not in a correct format."},
        {"1", "1.5.", "", "Input string was not in a correct format."},
    };
    for (const auto& p : table) {
        SCOPED_TRACE("level [" + p.level + "] rate [" + p.rate + "]");
        auto row = db().SqlQueryOne("select ' 5 ' as id, ? as level, ? as rate, ? as tags", {p.level, p.rate, p.tags});
        if (!p.error.empty()) {
            EXPECT_EQ(error_of([&] { config_t_item item(*row); }), p.error);
            continue;
        }
        config_t_item item(*row);
        EXPECT_EQ(item.id, " 5 ");  // text keeps its blanks
        EXPECT_EQ(item.level, p.want_level);
        // Exact comparison is sound because 2000, 1000.5 and -0.25 are all exactly representable
        // as floats.
        EXPECT_EQ(item.rate, p.want_rate);
        EXPECT_EQ(item.tags, p.want_tags);
    }
    auto missing = db().SqlQueryOne("select '1' as id, '1' as level, '1' as rate");
    // An absent tags column raises, whereas an empty tags cell gives an empty list.
    EXPECT_THROW(config_t_item item(*missing), eng::KeyNotFoundError);
}

TEST_F(ConfigDataTest, HashContainerOrderAndSnapshot) {
    open_db(kItemDb);
    auto c = by_id();
    EXPECT_EQ(c->Count(), 0);
    auto seven = c->Get("7");
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->level, 5);  // the first row of the key
    EXPECT_EQ(c->Get("7"), seven);
    auto all = c->GetAll();
    // Rows already cached come first, then the rest in table order. Get cached 7, so the walk over
    // 3, 7, 5, 7 adds 3, skips 7, adds 5 and skips the second 7.
    EXPECT_EQ(ids(*all), (std::vector<std::string>{"7", "3", "5"}));  // duplicate key: the first one cached wins
    EXPECT_EQ((*all)[0], seven);
    EXPECT_EQ(c->GetAll(), all);
    EXPECT_EQ(c->Count(), 3);
    // A miss is not cached.
    EXPECT_FALSE(c->Get("07"));
    EXPECT_FALSE(c->Get("07"));
    EXPECT_EQ(c->Count(), 3);
    // A query's row comes back through the cache.
    EXPECT_EQ(c->SqlQuery("select * from t_item where id = '5'"), c->Get("5"));
    EXPECT_EQ(c->SqlQuery("select * from t_item where id = ?", {"3"}), c->Get("3"));
    EXPECT_FALSE(c->SqlQuery("select * from t_item where id = 'none'"));
    // Two containers of one table share nothing.
    EXPECT_NE(by_id()->Get("7"), seven);
}

TEST_F(ConfigDataTest, HashContainerFirstGetThenMisses) {
    open_db(kItemDb);
    auto c = by_id();
    EXPECT_FALSE(c->Get("x"));
    EXPECT_EQ(c->Count(), 0);
    // The earlier miss left nothing in the cache, so the order is plain table order, unlike the
    // previous test, where 7 had been fetched first.
    EXPECT_EQ(ids(*c->GetAll()), (std::vector<std::string>{"3", "7", "5"}));
}

TEST_F(ConfigDataTest, LoadAllStopsAtADuplicateKey) {
    open_db(kItemDb);
    auto c = by_id();
    // LoadAll raises on a repeated key where GetAll skips it. The second 7 is the fourth row, so
    // the three rows before it are already cached and stay usable.
    EXPECT_EQ(error_of([&] { c->LoadAll(); }), "An item with the same key has already been added.");
    EXPECT_EQ(c->Count(), 3);
    EXPECT_EQ(c->Get("5")->rate, 1000.5f);
}

TEST_F(ConfigDataTest, BadRowsAreNeverHandedOut) {
    open_db("create table t_item(id text, level text, rate text, tags text);"
            "insert into t_item values('1','1','1',''), ('2','x','1',''), ('3','3','3','');");
    auto c = by_id();
    // Rows are built in table order: the first is cached, then level 'x' in the second raises,
    // which leaves a count of 1.
    EXPECT_THROW(c->GetAll(), eng::FormatError);
    EXPECT_EQ(c->Count(), 1);
    EXPECT_THROW(c->GetAll(), eng::FormatError);  // no snapshot was kept
    EXPECT_THROW(c->Get("2"), eng::FormatError);
    EXPECT_THROW(c->Get("2"), eng::FormatError);
    // Get builds only the row it looks for, so the bad second row does not block the third.
    EXPECT_EQ(c->Get("3")->level, 3);
    // The array container builds all rows when it is created, so one bad row means no container at
    // all.
    EXPECT_THROW(config_t_item::CreateContainer(), eng::FormatError);
    // A key column the table lacks.
    auto by_code = config_t_item::CreateContainer("code", [](const config_t_item& t) { return t.id; });
    EXPECT_EQ(error_of([&] { by_code->Get("1"); }), "ASSERT ERROR: not find column:code, tableName:t_item");
    // GetAll fails differently from Get: it reads the key cell from each row directly, so the
    // absent column surfaces as a missing dictionary key.
    EXPECT_THROW(by_code->GetAll(), eng::KeyNotFoundError);
}

TEST_F(ConfigDataTest, ArrayContainer) {
    open_db(kItemDb);
    auto a = config_t_item::CreateContainer();
    EXPECT_EQ(a->Length(), 4);
    // Unlike the hash container, the array has no keys and keeps both rows with id 7, in table
    // order.
    EXPECT_EQ(ids(a->Array()), (std::vector<std::string>{"3", "7", "5", "7"}));
    EXPECT_EQ(a->Get(3)->tags, std::vector<std::string>{"dup"});
    EXPECT_THROW(a->Get(4), eng::IndexOutOfRangeError);
    EXPECT_THROW(a->Get(-1), eng::IndexOutOfRangeError);
    auto is7 = [](const config_t_item& t) { return t.id == "7"; };
    EXPECT_EQ(a->Find(is7), a->Get(1));
    const std::vector<std::shared_ptr<const config_t_item>> sevens = {a->Get(1), a->Get(3)};
    // The lists hold pointers, so equality here means that FindAll returns the container's own row
    // objects, not copies.
    EXPECT_EQ(a->FindAll(is7), sevens);
    EXPECT_TRUE(a->Exist(is7));
    auto none = [](const config_t_item& t) { return t.level > 100; };
    EXPECT_FALSE(a->Find(none));
    EXPECT_TRUE(a->FindAll(none).empty());
    EXPECT_FALSE(a->Exist(none));
}

TEST_F(ConfigDataTest, EmptyTable) {
    open_db("create table t_item(id text, level text, rate text, tags text);");
    EXPECT_EQ(config_t_item::CreateContainer()->Length(), 0);
    // The result is dereferenced: an empty table gives an empty list, not a null one.
    EXPECT_TRUE(by_id()->GetAll()->empty());
}

// ---------------------------------------------------------------------------
// Key-value constants

constexpr const char* kConfigDb =
    "create table t_config(key text, value text);"
    "insert into t_config values('baseFightingCapacity','250'), ('baseGrowKValue','250'),"
    "  ('baseFightingCapacityK1','250'), ('baseFightingCapacityK2','250'), ('baseGrowB1','250'),"
    "  ('baseGrowB2','250'), ('commandK1','250'), ('growRatioAdd','250'), ('note','1.50');";

TEST_F(ConfigDataTest, CommonModuleConstants) {
    // The constants are static and outlive any one module object, so this holds only while no load
    // has filled them, or after they have been reset.
    EXPECT_EQ(CommonModule::baseGrowKValue, 0.f);
    open_db(kConfigDb);
    CommonModule m;
    EXPECT_EQ(m.key(), "CommonModule");
    m.OnLoad();
    struct K {
        float value;
        float expected;
    };
    // Every source cell is 250, so the expected value shows the scaling: baseFightingCapacity and
    // commandK1 are taken as they are, the other six are divided by 100 to give 2.5.
    const K table[] = {{CommonModule::baseFightingCapacity, 250.f}, {CommonModule::baseGrowKValue, 2.5f},
                       {CommonModule::baseFightingCapacityK1, 2.5f}, {CommonModule::baseFightingCapacityK2, 2.5f},
                       {CommonModule::baseGrowB1, 2.5f},             {CommonModule::baseGrowB2, 2.5f},
                       {CommonModule::commandK1, 250.f},             {CommonModule::growRatioAdd, 2.5f}};
    for (size_t i = 0; i < std::size(table); ++i) EXPECT_EQ(table[i].value, table[i].expected) << "constant " << i;
    EXPECT_EQ(m.GetValueByKey("note"), "1.50");
    EXPECT_FALSE(log->has(LogLevel::Error, ""));
    // Keys are case-sensitive. A miss returns no value and logs the key rather than raising.
    EXPECT_EQ(m.GetValueByKey("NOTE"), std::nullopt);
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{"config表中没有此key:NOTE"});
}

TEST_F(ConfigDataTest, CommonModuleLoads) {
    CommonModule m;
    // Before a load there is no key cache at all, which is logged with a different text from that
    // of an unknown key.
    EXPECT_EQ(m.GetValueByKey("note"), std::nullopt);
    EXPECT_EQ(log->texts(LogLevel::Error), std::vector<std::string>{"错误：配置表不存在！"});

    open_db(kConfigDb);
    m.OnLoad();
    // A new pack: a malformed constant fails the load, the constants after it
    // keep their values, the key cache is the new one.
    open_db("create table t_config(key text, value text);"
            "insert into t_config values('baseFightingCapacity','10'), ('baseGrowKValue','x'), ('fresh','1');",
            "next.sqlite");
    // Constants are assigned one by one: baseFightingCapacity becomes 10, then 'x' for
    // baseGrowKValue raises, so that one keeps 2.5 from the first load. The key cache is filled
    // before the constants are parsed, which is why "fresh" is found afterwards.
    EXPECT_THROW(m.OnLoad(), eng::FormatError);
    EXPECT_EQ(CommonModule::baseFightingCapacity, 10.f);
    EXPECT_EQ(CommonModule::baseGrowKValue, 2.5f);
    EXPECT_EQ(m.GetValueByKey("fresh"), "1");
    EXPECT_EQ(m.GetValueByKey("note"), std::nullopt);
    // A missing constant fails the load too.
    open_db("create table t_config(key text, value text); insert into t_config values('commandK1','1');", "few.sqlite");
    // The lookup logs the missing key and returns nothing, and the load turns that into an
    // exception instead of falling back to zero.
    EXPECT_THROW(m.OnLoad(), eng::ArgumentNullError);
    EXPECT_TRUE(log->has(LogLevel::Error, "config表中没有此key:baseFightingCapacity"));
    // A duplicate key fails at its row; the rows before it are cached.
    open_db("create table t_config(key text, value text);"
            "insert into t_config values('a','1'), ('b','2'), ('a','3'), ('c','4');", "dup.sqlite");
    // Rows a and b are stored, the third row repeats a and raises, and c is never reached. The
    // first value of a is not overwritten.
    EXPECT_THROW(m.OnLoad(), eng::ArgumentError);
    EXPECT_EQ(m.GetValueByKey("b"), "2");
    EXPECT_EQ(m.GetValueByKey("a"), "1");
    EXPECT_EQ(m.GetValueByKey("c"), std::nullopt);
}

TEST_F(ConfigDataTest, CommonModuleFromTheRegistry) {
    // Asking the registry for a module that has not been added raises rather than returning null,
    // so Add has to come first.
    EXPECT_THROW(Modules::CommonModule(), eng::KeyNotFoundError);
    auto m = std::make_shared<CommonModule>();
    Modules::Add(CommonModule::Command, m);
    EXPECT_EQ(Modules::CommonModule(), m);
}

}  // namespace
