/*
 * Runs SQL against one SQLite file opened read-only and turns each result row into an immutable
 * set of text cells. All SQL goes through Query, which compiles, checks, binds and steps one
 * statement; lookups by column value instead scan whole tables that FillCache loads once and keeps
 * in _tableCache. Init puts a new connection in place and drops that cache only after its checks
 * pass, while Destroy closes the connection and keeps the cache. A shared instance adds a file
 * check before opening and a guard component that closes the database when it is destroyed.
 */
#include "data/ZRSqlite.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/ZRUtils.h"

namespace {

// Only ASCII letters, digits and underscores pass, and a digit cannot lead: "item_2" is accepted,
// "2item" and "a b" are not. The empty check comes first because front() needs a character.
bool is_identifier(const std::string& name) {
    auto head = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto tail = [&](char c) { return head(c) || (c >= '0' && c <= '9'); };
    return !name.empty() && head(name.front()) && std::all_of(name.begin() + 1, name.end(), tail);
}

// Finalizes the statement on each way out of Query, a throw included; finalizing a null statement
// is a no-op in SQLite.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Integers as plain digits; reals in the shortest text that reads back to the
// same double (the number parse accepts "1e+20" and "Infinity").
std::string cell_text(sqlite3_stmt* st, int column) {
    // Holds the longest outputs: 20 characters for the lowest int64_t, 24 for a double. to_chars
    // writes no terminator, so the strings are cut at r.ptr.
    char buf[32];
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER: {
            auto r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(sqlite3_column_int64(st, column)));
            return std::string(buf, r.ptr);
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(st, column);
            if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
            // A real 3.0 becomes "3", the same text as the integer 3, so a cached lookup for "3"
            // matches both.
            auto r = std::to_chars(buf, buf + sizeof buf, d);
            return std::string(buf, r.ptr);
        }
        default: {
            // The text is fetched before its length, since converting a cell to text can change
            // its byte count. A zero-length blob gives a null pointer, hence the fallback; the
            // explicit length keeps embedded zero bytes.
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
            return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, column)));
        }
    }
}

int bind(sqlite3_stmt* st, int index, const ZRSqliteParam& param) {
    const auto& v = param.value();
    if (std::holds_alternative<std::nullptr_t>(v)) return sqlite3_bind_null(st, index);
    if (auto* i = std::get_if<int64_t>(&v)) return sqlite3_bind_int64(st, index, *i);
    if (auto* d = std::get_if<double>(&v)) return sqlite3_bind_double(st, index, *d);
    const auto& t = std::get<std::string>(v);
    if (t.size() > INT_MAX) return SQLITE_TOOBIG;
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the parameter need not outlive this
    // call.
    return sqlite3_bind_text(st, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

}  // namespace

// ---------------------------------------------------------------------------
// ZRSqliteRow

const std::string* ZRSqliteRow::Find(const std::string& column) const {
    auto it = columns_->index.find(column);
    // Null means there is no such column; a NULL cell gives a pointer to an empty string instead.
    // The pointer lasts as long as the row.
    return it == columns_->index.end() ? nullptr : &cells_[it->second];
}

const std::string& ZRSqliteRow::operator[](const std::string& column) const {
    if (const std::string* cell = Find(column)) return *cell;
    throw eng::KeyNotFoundError("The given key '" + column + "' was not present in the dictionary.");
}

// ---------------------------------------------------------------------------
// ZRSqliteBase

ZRSqliteBase::~ZRSqliteBase() { sqlite3_close_v2(_connection); }

void ZRSqliteBase::Init(const ZRSqliteConnection& connection) {
    // A path that happens to look like a URI stays a path.
    std::string path = connection.dataSource;
    // For example "file:a.db" is opened as "./file:a.db".
    if (path.rfind("file:", 0) == 0) path = "./" + path;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when the open fails, to carry the error text. The
        // message is copied before the close, which frees it.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        throw SqliteException(message);
    }
    // The new file is set up and checked while the current one stays open: a
    // file that is no database, or lacks a table its readers need, changes
    // nothing.
    sqlite3* previous = _connection;
    _connection = db;
    try {
        // SQLite reads the file lazily, so a file that is no database is rejected by these
        // statements rather than by the open.
        QueryWithoutResult("PRAGMA SYNCHRONOUS = OFF");
        QueryWithoutResult("PRAGMA JOURNAL_MODE = OFF");
        QueryWithoutResult("PRAGMA TEMP_STORE = MEMORY");
        QueryWithoutResult("PRAGMA LOCKING_MODE = EXCLUSIVE");
        std::set<std::string> tables;
        // Views are left out, so a view cannot stand in for a required table. Names are compared
        // exactly, letter case included.
        for (const auto& row : Query("select name from sqlite_master where type = 'table'", nullptr))
            tables.insert((*row)["name"]);
        for (const std::string& t : connection.requiredTables)
            if (!tables.count(t)) throw SqliteException("no such table: " + t);
    } catch (...) {
        // Drops the new handle and puts the old one back before rethrowing; _tableCache and _path
        // have not been touched yet.
        sqlite3_close_v2(db);
        _connection = previous;
        throw;
    }
    _tableCache.clear();
    sqlite3_close_v2(previous);  // never two connections at once past this point
    // Keeps the path as the caller gave it, without the "./" prefix.
    _path = connection.dataSource;
}

void ZRSqliteBase::QueryWithoutResult(const std::string& sql) { Query(sql, nullptr); }

ZRSqliteRows ZRSqliteBase::SqlQuery(const std::string& sql) { return Query(sql, nullptr); }

ZRSqliteRowPtr ZRSqliteBase::SqlQueryOne(const std::string& sql) {
    // The whole result is read before its first row is taken, so a broad statement costs as much
    // here as in SqlQuery.
    auto rows = SqlQuery(sql);
    return rows.empty() ? nullptr : rows.front();
}

ZRSqliteRows ZRSqliteBase::SqlQuery(const std::string& sql, const std::vector<ZRSqliteParam>& params) {
    return Query(sql, &params);
}

ZRSqliteRowPtr ZRSqliteBase::SqlQueryOne(const std::string& sql, const std::vector<ZRSqliteParam>& params) {
    auto rows = SqlQuery(sql, params);
    return rows.empty() ? nullptr : rows.front();
}

ZRSqliteRows ZRSqliteBase::Query(const std::string& sql, const std::vector<ZRSqliteParam>* params) {
    if (!_connection) throw eng::InvalidOperationError("The configuration database is not open.");
    // Logs and throws, so the code after a call to it can rely on success. The SQLite message is
    // copied into a string before the statement is finalized.
    auto fail = [&](const std::string& message) {
        eng::log::error("执行失败：" + message + ", sql语句：" + sql);
        throw SqliteException(message);
    };
    // SQLite takes the length as an int; the limit keeps the casts below from overflowing.
    if (sql.size() >= INT_MAX) fail("string or blob too big");
    Statement q;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(_connection, sql.c_str(), static_cast<int>(sql.size()), &q.stmt, &tail) != SQLITE_OK)
        fail(sqlite3_errmsg(_connection));
    // One statement per call: text after it (other than blanks and comments)
    // would otherwise run unseen.
    {
        Statement rest;
        // The tail points into the buffer of sql, just past the first statement, and is only
        // compiled, not run. "select 1; select 2" leaves " select 2", which gives a statement and
        // is refused; "select 1; -- note" leaves none and passes.
        const char* end = sql.c_str() + sql.size();
        if (sqlite3_prepare_v2(_connection, tail, static_cast<int>(end - tail), &rest.stmt, nullptr) != SQLITE_OK ||
            rest.stmt)
            fail("the SQL text holds more than one statement");
    }
    ZRSqliteRows rows;
    if (!q.stmt) return rows;  // blanks or comments only
    const int expected = sqlite3_bind_parameter_count(q.stmt);
    // SQLite treats an unbound parameter as NULL, so a missing value would quietly change the
    // result. Calls without a parameter list count as giving zero values.
    const int given = params ? static_cast<int>(params->size()) : 0;
    if (expected != given)
        fail(fmt::format("the statement has {} parameters, {} given", expected, given));
    for (int i = 0; i < given; ++i)
        if (bind(q.stmt, i + 1, (*params)[static_cast<size_t>(i)]) != SQLITE_OK) fail(sqlite3_errmsg(_connection));

    auto columns = std::make_shared<ZRSqliteRow::Columns>();
    const int count = sqlite3_column_count(q.stmt);
    // Maps each result column to its cell. For columns id, name, id the names are {id, name} and
    // the slots {0, 1, 0}, so the third column overwrites cell 0 and the later value stays.
    std::vector<size_t> slot(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* n = sqlite3_column_name(q.stmt, i);
        std::string name = n ? n : "";
        auto [it, added] = columns->index.emplace(name, columns->names.size());
        if (added) columns->names.push_back(std::move(name));
        slot[static_cast<size_t>(i)] = it->second;
    }
    std::shared_ptr<const ZRSqliteRow::Columns> shared = columns;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        // Cells are copied out before the next step, which invalidates SQLite's column memory.
        std::vector<std::string> cells(shared->names.size());
        for (int i = 0; i < count; ++i) cells[slot[static_cast<size_t>(i)]] = cell_text(q.stmt, i);
        rows.push_back(std::make_shared<const ZRSqliteRow>(shared, std::move(cells)));
    }
    // The loop also ends on an error; the rows read so far are then discarded.
    if (rc != SQLITE_DONE) fail(sqlite3_errmsg(_connection));
    return rows;
}

std::string ZRSqliteBase::SelectAllSql(const std::string& tableName) {
    // A table name cannot be bound as a parameter, so it is checked before it joins the SQL text.
    if (!is_identifier(tableName)) throw eng::ArgumentError("Invalid table name: " + tableName);
    return "select * from " + tableName;
}

// The reference points into _tableCache: adding other tables leaves it valid, a successful Init
// ends it. Tables already loaded are served even while the database is closed; loading a new one
// then throws.
const ZRSqliteTable& ZRSqliteBase::FillCache(const std::string& tableName) {
    auto it = _tableCache.find(tableName);
    if (it != _tableCache.end()) return it->second;
    // A failed load throws before anything is stored, so the next lookup tries again. An empty
    // table is cached like others.
    auto rows = std::make_shared<const ZRSqliteRows>(SqlQuery(SelectAllSql(tableName)));
    return _tableCache.emplace(tableName, std::move(rows)).first->second;
}

// Loads ahead of time without raising cacheLookups.
void ZRSqliteBase::PreCacheTable(const std::string& tableName) { FillCache(tableName); }

namespace {
// Runs per row, so a wrong column name goes unnoticed while the table is empty.
const std::string& column_of(const ZRSqliteRow& row, const std::string& column, const std::string& tableName) {
    const std::string* cell = row.Find(column);
    if (!cell) ZRUtils::Assert(false, "not find column:" + column + ", tableName:" + tableName);
    return *cell;
}
}  // namespace

// Scans the table in its loaded order. The result shares the cached rows instead of copying them.
template <class Keep>
ZRSqliteRows ZRSqliteBase::Filter(const std::string& tableName, Keep&& keep) {
    ++cacheLookups;
    // Copying the shared pointer keeps the list alive during the scan, whatever happens to the
    // cache entry.
    const ZRSqliteTable table = FillCache(tableName);
    ZRSqliteRows out;
    for (const auto& row : *table)
        if (keep(*row)) out.push_back(row);
    return out;
}

ZRSqliteRows ZRSqliteBase::CacheQuery(const std::string& tableName, const std::string& whereColumn,
                                      const std::string& value) {
    // A NULL cell reads as "", so looking for "" finds NULL and empty text alike.
    return Filter(tableName, [&](const ZRSqliteRow& r) { return column_of(r, whereColumn, tableName) == value; });
}

ZRSqliteRows ZRSqliteBase::CacheQuery(const std::string& tableName, const std::string& whereColumn,
                                      const std::vector<std::string>& inValues) {
    // Rows come in table order, not in the order of inValues, and a repeated value does not repeat
    // a row. An empty list matches nothing.
    return Filter(tableName, [&](const ZRSqliteRow& r) {
        const std::string& cell = column_of(r, whereColumn, tableName);
        return std::find(inValues.begin(), inValues.end(), cell) != inValues.end();
    });
}

ZRSqliteTable ZRSqliteBase::CacheQuery(const std::string& tableName) {
    // Counted here because this form does not pass through Filter.
    ++cacheLookups;
    return FillCache(tableName);
}

ZRSqliteRows ZRSqliteBase::CacheQuery(const std::string& tableName, const std::vector<std::string>& whereColumns,
                                      const std::vector<std::string>& equalValues) {
    // The lists are paired by position, so equalValues must have an entry for each index the loop
    // uses.
    ZRUtils::Assert(whereColumns.size() == equalValues.size());
    return Filter(tableName, [&](const ZRSqliteRow& r) {
        // All pairs must match; with two empty lists each row passes.
        for (size_t i = 0; i < whereColumns.size(); ++i)
            if (column_of(r, whereColumns[i], tableName) != equalValues[i]) return false;
        return true;
    });
}

ZRSqliteRowPtr ZRSqliteBase::CacheQueryOne(const std::string& tableName, const std::string& whereColumn,
                                           const std::string& value) {
    // CacheQuery does the counting, so nothing is added here. The first match in table order wins.
    auto rows = CacheQuery(tableName, whereColumn, value);
    return rows.empty() ? nullptr : rows.front();
}

ZRSqliteRowPtr ZRSqliteBase::CacheQueryOne(const std::string& tableName, const std::vector<std::string>& whereColumns,
                                           const std::vector<std::string>& equalValues) {
    auto rows = CacheQuery(tableName, whereColumns, equalValues);
    return rows.empty() ? nullptr : rows.front();
}

void ZRSqliteBase::Destroy() {
    if (_connection) {
        sqlite3_close_v2(_connection);
        // The null pointer makes IsOpen false and Query throw, and keeps a second Destroy from
        // closing the handle again.
        _connection = nullptr;
    }
    SlowRecords.clear();
    eng::log::info("释放Sqlite完成！");
}

// ---------------------------------------------------------------------------
// ZRSqlite

ZRSqlite& ZRSqlite::inst() {
    static std::unique_ptr<ZRSqlite> instance;
    // Registers the reset hook once, on the first call. A reset deletes the object, so references
    // from earlier calls end there, and the next call makes a new, unopened one.
    static const bool registered = [] {
        eng::Engine::instance().on_reset([] { instance.reset(); });
        return true;
    }();
    (void)registered;
    if (!instance) instance = std::make_unique<ZRSqlite>();
    return *instance;
}

std::string ZRSqlite::Init(const std::string& sqliteLocalPath, const std::vector<std::string>& requiredTables) {
    eng::log::info("开始加载sqlite：" + sqliteLocalPath);
    // The error_code form reports an unreadable path as false instead of throwing a filesystem
    // error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sqliteLocalPath, ec))
        throw eng::Exception("Exception", "NO_SQLITE_PATH：" + sqliteLocalPath);
    ZRSqliteAutoDestroy::CheckAppQuit();
    // Read before the open, since IsOpen is true after any successful one.
    const bool replacing = IsOpen();
    ZRSqliteBase::Init(ZRSqliteConnection{sqliteLocalPath, requiredTables});
    if (replacing) {
        SlowRecords.clear();
        eng::log::info("释放Sqlite完成！");
    }
    eng::log::info("sqlite加载完毕");
    return sqliteLocalPath;
}

// ---------------------------------------------------------------------------
// ZRSqliteAutoDestroy

eng::Ref<ZRSqliteAutoDestroy> ZRSqliteAutoDestroy::_inst;

void ZRSqliteAutoDestroy::CheckAppQuit() {
    // An existing guard is reused, so repeated opens do not add more.
    if (!eng::App::is_playing() || _inst) return;
    auto holder = eng::SceneObject::create("ZRSqliteAutoDestroy");
    eng::keep_across_loads(*holder);
    _inst = &holder->add<ZRSqliteAutoDestroy>();
}

// If no database object exists, inst() makes an unopened one and Destroy has no connection to
// close.
void ZRSqliteAutoDestroy::on_destroy() { ZRSqlite::inst().Destroy(); }
