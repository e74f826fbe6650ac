#pragma once
// The static configuration database: one SQLite file, opened read-only (the
// client never writes to it), queried with SQL, every cell read as text.
//
// Whole tables are cached on first lookup and scanned in memory with exact text
// comparison; the cache lives until the next open, also while the database is
// closed. Rows and cached lists are shared and immutable, so a caller may keep
// them across a reopen.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/error.h"
#include "engine/scene.h"

struct sqlite3;

// An error the SQLite library reported.
struct SqliteException : eng::Exception {
    explicit SqliteException(std::string message) : eng::Exception("SqliteException", std::move(message)) {}
};

// One result row: column name to cell text, in result order. Of two result
// columns with one name the later one's cell is kept. A NULL cell reads "".
class ZRSqliteRow {
public:
    // The column names of one result, shared by all its rows.
    struct Columns {
        std::vector<std::string> names;                 // distinct, in result order
        std::unordered_map<std::string, size_t> index;  // name to position in `names`
    };

    ZRSqliteRow(std::shared_ptr<const Columns> columns, std::vector<std::string> cells)
        : columns_(std::move(columns)), cells_(std::move(cells)) {}

    int Count() const { return static_cast<int>(cells_.size()); }
    bool ContainsKey(const std::string& column) const { return Find(column) != nullptr; }
    const std::string* Find(const std::string& column) const;
    // The cell of `column`; KeyNotFoundError when the row has no such column.
    const std::string& operator[](const std::string& column) const;

    const std::vector<std::string>& column_names() const { return columns_->names; }
    const std::vector<std::string>& cells() const { return cells_; }

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<std::string> cells_;  // parallel to columns_->names
};

using ZRSqliteRowPtr = std::shared_ptr<const ZRSqliteRow>;
using ZRSqliteRows = std::vector<ZRSqliteRowPtr>;
using ZRSqliteTable = std::shared_ptr<const ZRSqliteRows>;

// A value bound to a "?" parameter of a statement; never spliced into SQL text.
class ZRSqliteParam {
public:
    using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

    ZRSqliteParam(std::nullptr_t) : value_(nullptr) {}
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
    ZRSqliteParam(I v) : value_(static_cast<int64_t>(v)) {}
    ZRSqliteParam(double v) : value_(v) {}
    ZRSqliteParam(std::string v) : value_(std::move(v)) {}
    ZRSqliteParam(std::string_view v) : value_(std::string(v)) {}
    ZRSqliteParam(const char* v) : value_(std::string(v)) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

// The connection settings of an open: a data source path and the tables the
// readers of the database need.
struct ZRSqliteConnection {
    std::string dataSource;
    std::vector<std::string> requiredTables = {};
};

class ZRSqliteBase {
public:
    ZRSqliteBase() = default;
    virtual ~ZRSqliteBase();
    ZRSqliteBase(const ZRSqliteBase&) = delete;
    ZRSqliteBase& operator=(const ZRSqliteBase&) = delete;

    // Opens the connection read-only and applies the settings, in order:
    // synchronous off, journal off, temporary storage in memory, exclusive
    // locking; then checks that it is a database holding the required tables.
    // Only then are the previous connection closed and the table cache dropped:
    // a failure raises SqliteException and leaves both as they were.
    void Init(const ZRSqliteConnection& connection);
    // A statement without rows; a rejection is logged and raised.
    void QueryWithoutResult(const std::string& sql);

    // New rows, never cached. The text must hold a single statement.
    virtual ZRSqliteRows SqlQuery(const std::string& sql);
    // The first row, or null.
    virtual ZRSqliteRowPtr SqlQueryOne(const std::string& sql);
    // The same with values bound to the statement's "?" parameters in order:
    // the form for values that come from replies or the player.
    ZRSqliteRows SqlQuery(const std::string& sql, const std::vector<ZRSqliteParam>& params);
    ZRSqliteRowPtr SqlQueryOne(const std::string& sql, const std::vector<ZRSqliteParam>& params);

    // Cached lookups: rows of the whole-table cache whose cells equal the values
    // exactly (no trimming, case folding or number normalisation).
    virtual ZRSqliteRowPtr CacheQueryOne(const std::string& tableName, const std::string& whereColumn,
                                         const std::string& value);
    virtual ZRSqliteRowPtr CacheQueryOne(const std::string& tableName, const std::vector<std::string>& whereColumns,
                                         const std::vector<std::string>& equalValues);
    virtual ZRSqliteRows CacheQuery(const std::string& tableName, const std::string& whereColumn,
                                    const std::string& value);
    // Rows whose cell equals any of `inValues`.
    virtual ZRSqliteRows CacheQuery(const std::string& tableName, const std::string& whereColumn,
                                    const std::vector<std::string>& inValues);
    // The cached list itself.
    virtual ZRSqliteTable CacheQuery(const std::string& tableName);
    virtual ZRSqliteRows CacheQuery(const std::string& tableName, const std::vector<std::string>& whereColumns,
                                    const std::vector<std::string>& equalValues);

    // Brace lists pick these forms: a braced pair of texts would otherwise also
    // read as one text built from two pointers.
    ZRSqliteRows CacheQuery(const std::string& tableName, const std::string& whereColumn,
                            std::initializer_list<std::string> inValues) {
        return CacheQuery(tableName, whereColumn, std::vector<std::string>(inValues));
    }
    ZRSqliteRows CacheQuery(const std::string& tableName, std::initializer_list<std::string> whereColumns,
                            std::initializer_list<std::string> equalValues) {
        return CacheQuery(tableName, std::vector<std::string>(whereColumns), std::vector<std::string>(equalValues));
    }
    ZRSqliteRowPtr CacheQueryOne(const std::string& tableName, std::initializer_list<std::string> whereColumns,
                                 std::initializer_list<std::string> equalValues) {
        return CacheQueryOne(tableName, std::vector<std::string>(whereColumns), std::vector<std::string>(equalValues));
    }

    void PreCacheTable(const std::string& tableName);
    // Closes the database; the table cache stays.
    void Destroy();

    bool IsOpen() const { return _connection != nullptr; }
    // The data source of the last successful open.
    const std::string& Path() const { return _path; }

    // "select * from " + the table name, after checking that the name is a plain
    // identifier; ArgumentError otherwise.
    static std::string SelectAllSql(const std::string& tableName);

    // Cached lookups served so far (every CacheQuery and CacheQueryOne call,
    // each counted once): tests count a reader's trips to the database by it.
    uint64_t cacheLookups = 0;

    // Query statistics for the developer options; nothing fills them yet.
    float _totalExpendMM = 0;
    float _totalCount = 0;
    std::vector<std::string> SlowRecords;

private:
    const ZRSqliteTable& FillCache(const std::string& tableName);
    ZRSqliteRows Query(const std::string& sql, const std::vector<ZRSqliteParam>* params);
    template <class Keep>
    ZRSqliteRows Filter(const std::string& tableName, Keep&& keep);

    sqlite3* _connection = nullptr;
    std::string _path;
    std::unordered_map<std::string, ZRSqliteTable> _tableCache;
};

class ZRSqlite : public ZRSqliteBase {
public:
    // The one database object, made (unopened) on first use.
    static ZRSqlite& inst();

    using ZRSqliteBase::Init;
    // Opens the file at the path, closing the previous one; a missing file
    // raises "NO_SQLITE_PATH：" + path and changes nothing, as does a file that
    // is no database or lacks one of `requiredTables`. Gives the path.
    std::string Init(const std::string& sqliteLocalPath, const std::vector<std::string>& requiredTables = {});
};

// Closes the database when the engine destroys it at application quit. Lives
// on the persistent object "ZRSqliteAutoDestroy".
class ZRSqliteAutoDestroy : public eng::Behaviour {
public:
    // Makes sure the guard object exists while the application runs.
    static void CheckAppQuit();
    static eng::Ref<ZRSqliteAutoDestroy> _inst;

protected:
    void on_destroy() override;
};
