/*
 * Turns test data held as strings into configuration rows and tables, then into an SQLite file
 * that the process-wide ZRSqlite instance reads. Cells become a single row through MakeRow or a
 * whole ConfigTable through FromCells, and CommonConfig supplies the card constants. OpenConfigDb
 * creates the file, writes the tables, closes its own connection and only then hands the path to
 * ZRSqlite. Modules load from that open configuration, so open it before calling LoadCommonModule.
 */
#include "tests/support/config_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "data/CommonModule.h"
#include "framework/Modules.h"
#include "tests/support/scratch_db.h"

namespace testing_support {

ZRSqliteRow MakeRow(const Cells& cells) {
    auto columns = std::make_shared<ZRSqliteRow::Columns>();
    std::vector<std::string> values;
    for (const auto& [name, value] : cells) {
        // The size before the push is this cell's position. If a name occurs twice, both values
        // stay but the index points to the later one.
        columns->index[name] = columns->names.size();
        columns->names.push_back(name);
        values.push_back(value);
    }
    return ZRSqliteRow(std::move(columns), std::move(values));
}

// Changes are applied before removals, so a name in both lists ends up absent.
Cells WithCells(Cells base, const Cells& changes, const std::vector<std::string>& removed) {
    for (const auto& change : changes) {
        auto it = std::find_if(base.begin(), base.end(), [&](const auto& c) { return c.first == change.first; });
        if (it == base.end()) base.push_back(change);
        else it->second = change.second;
    }
    std::erase_if(base, [&](const auto& c) { return std::find(removed.begin(), removed.end(), c.first) != removed.end(); });
    return base;
}

ConfigTable ConfigTable::FromCells(std::string name, const std::vector<Cells>& rows) {
    ConfigTable table{std::move(name), {}, {}};
    if (rows.empty()) return table;
    for (const auto& cell : rows.front()) table.columns.push_back(cell.first);
    for (const auto& row : rows) {
        std::vector<std::string> values;
        for (const auto& cell : row) values.push_back(cell.second);
        table.rows.push_back(std::move(values));
    }
    return table;
}

ConfigTable CommonConfig(const Cells& extra) {
    ConfigTable table{"t_config", {"key", "value"}, {}};
    for (const char* key : {"baseFightingCapacity", "baseGrowKValue", "baseFightingCapacityK1", "baseFightingCapacityK2",
                            "baseGrowB1", "baseGrowB2", "commandK1", "growRatioAdd"})
        table.rows.push_back({key, "1"});
    // The search also covers rows appended here, so a key repeated in extra keeps one row with its
    // last value.
    for (const auto& [key, value] : extra) {
        auto constant = std::find_if(table.rows.begin(), table.rows.end(),
                                     [&key = key](const auto& row) { return row[0] == key; });
        if (constant != table.rows.end()) (*constant)[1] = value;
        else table.rows.push_back({key, value});
    }
    return table;
}

namespace {

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "sqlite error";
        sqlite3_free(message);
        throw std::runtime_error(text + " in " + sql);
    }
}

void Insert(sqlite3* db, ConfigTable table) {
    if (table.columns.empty()) table.columns = {"id"};  // a table without rows and columns
    // The quotes let a column be named by an SQL keyword such as key.
    std::string sql = "create table \"" + table.name + "\"(";
    for (size_t i = 0; i < table.columns.size(); ++i) sql += (i ? ", \"" : "\"") + table.columns[i] + "\" TEXT";
    Exec(db, sql + ")");
    std::string insert = "insert into \"" + table.name + "\" values(";
    for (size_t i = 0; i < table.columns.size(); ++i) insert += i ? ",?" : "?";
    insert += ")";
    for (const auto& row : table.rows) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        // SQLite numbers parameters from 1. A row shorter than the columns leaves the rest NULL.
        for (size_t i = 0; i < row.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), row[i].c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        // Finalize before a throw: sqlite3_close refuses a connection that still has statements.
        // The step's error stays readable through sqlite3_errmsg.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    }
}

}  // namespace

void OpenConfigDb(const std::filesystem::path& file, const std::vector<ConfigTable>& tables) {
    // An old file would still hold its tables and make create table fail; a missing file is no
    // error here.
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    if (OpenScratchDb(file.string(), &db) != SQLITE_OK) throw std::runtime_error("cannot create " + file.string());
    try {
        // One transaction for every table and row.
        Exec(db, "BEGIN");
        for (const auto& table : tables) Insert(db, table);
        Exec(db, "COMMIT");
    } catch (...) {
        // Closing rolls back the unfinished transaction before the error goes on to the caller.
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    ZRSqlite::inst().Init(file.string());
}

void LoadCommonModule() { LoadModule<CommonModule>(); }

}  // namespace testing_support
