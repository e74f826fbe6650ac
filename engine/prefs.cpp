#include "engine/prefs.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <map>
#include <variant>

#include "engine/error.h"
#include "engine/keep_aside.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace eng {
namespace {

using Value = std::variant<int32_t, float, std::string>;

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

struct Store {
    sqlite3* db = nullptr;
    bool tried = false;  // an open was attempted since start-up
    bool memory_only = false;  // the file is not usable: values live in memory for the run
    std::string failure;  // why the last open failed
    std::map<std::string, Value, std::less<>> values;

    ~Store() { close(); }
    void close() {
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

Store& store() {
    static Store s;
    static const bool registered = [] {
        // A restart of the client: memory goes, the file stays.
        Engine::instance().on_reset([] {
            Store& st = store();
            st.close();
            st.tried = false;
            st.memory_only = false;
            st.failure.clear();
            st.values.clear();
        });
        return true;
    }();
    (void)registered;
    return s;
}

std::string file_path() {
    return (std::filesystem::path(paths::persistent_data()) / Prefs::kFileName).string();
}

bool load_values(Store& s) {
    Statement q;
    if (sqlite3_prepare_v2(s.db, "SELECT key, value FROM prefs", -1, &q.stmt, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(q.stmt, 0)));
        switch (sqlite3_column_type(q.stmt, 1)) {
            case SQLITE_INTEGER:
                s.values[key] = static_cast<int32_t>(sqlite3_column_int64(q.stmt, 1));
                break;
            case SQLITE_FLOAT:
                s.values[key] = static_cast<float>(sqlite3_column_double(q.stmt, 1));
                break;
            case SQLITE_NULL:
                break;
            default: {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 1));
                s.values[key] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(q.stmt, 1)));
            }
        }
    }
    return rc == SQLITE_DONE;
}

// Whether the file itself is not a database we can read (garbage, truncated),
// as opposed to storage that refuses us for now (locked, full, read-only).
bool not_a_database(sqlite3* db) {
    if (!db) return false;
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

bool try_open(Store& s, const std::string& file) {
    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // WAL with full sync: each write is one durable commit. Deleted values are
    // overwritten, so a removed secret leaves no bytes behind.
    if (rc == SQLITE_OK) sqlite3_busy_timeout(s.db, 2000);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(s.db,
                          "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA secure_delete=ON;"
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && load_values(s)) return true;
    s.failure = "The preferences file " + file + " is not usable: " +
                (s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc));
    return false;
}

// Opens (creating when needed) and reads the whole file into memory. A file
// that is not a database is kept aside and replaced by a new one: the player
// loses the stored values (signs in again) but the client starts.
bool open(Store& s) {
    s.tried = true;
    s.values.clear();
    const std::string file = file_path();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (try_open(s, file)) return true;
    if (not_a_database(s.db)) {
        const std::string why = sqlite3_errmsg(s.db);
        s.close();
        s.values.clear();
        const std::string aside = keep_aside(file);
        if (!aside.empty()) {
            log::error("The preferences file " + file + " was not a usable database (" + why + "); it is kept as " +
                       aside + " and a new one was made");
            if (try_open(s, file)) return true;
        }
    }
    s.close();
    s.values.clear();
    return false;
}

// The first use after start-up. A file that cannot be opened at all (locked by
// another process, unreadable, not a file) leaves the values in memory for
// this run, with one warning; the data folder itself was checked at start.
void open_once(Store& s) {
    if (s.tried) return;
    if (open(s)) return;
    s.memory_only = true;
    log::warning(s.failure + "; the preferences are kept in memory for this run");
}

const Value* find(std::string_view key) {
    Store& s = store();
    open_once(s);
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &it->second;
}

int bind_text(sqlite3_stmt* q, int index, std::string_view text) {
    if (text.size() > INT_MAX) return SQLITE_TOOBIG;
    return sqlite3_bind_text(q, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs one statement, its parameters bound by `bind`; the write is committed
// when this returns.
template <class Bind>
void write(const char* sql, Bind&& bind) {
    Store& s = store();
    open_once(s);
    if (s.memory_only) return;
    if (!s.db && !open(s)) throw IOError(s.failure);
    Statement q;
    int rc = sqlite3_prepare_v2(s.db, sql, -1, &q.stmt, nullptr);
    if (rc == SQLITE_OK) rc = bind(q.stmt);
    if (rc == SQLITE_OK) rc = sqlite3_step(q.stmt);
    if (rc != SQLITE_DONE) throw IOError("Could not write the preferences: " + std::string(sqlite3_errmsg(s.db)));
}

void set(std::string_view key, Value value) {
    write("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", [&](sqlite3_stmt* q) {
        int rc = bind_text(q, 1, key);
        if (rc != SQLITE_OK) return rc;
        if (auto* i = std::get_if<int32_t>(&value)) return sqlite3_bind_int64(q, 2, *i);
        if (auto* f = std::get_if<float>(&value)) return sqlite3_bind_double(q, 2, *f);
        return bind_text(q, 2, std::get<std::string>(value));
    });
    auto& values = store().values;
    auto it = values.find(key);
    if (it == values.end()) values.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

template <class T>
T get(std::string_view key, T default_value) {
    const Value* v = find(key);
    if (v)
        if (auto* x = std::get_if<T>(v)) return *x;
    return default_value;
}

}  // namespace

bool Prefs::has_key(std::string_view key) { return find(key) != nullptr; }

bool Prefs::kept_in_memory() {
    Store& s = store();
    open_once(s);
    return s.memory_only;
}

int32_t Prefs::get_int(std::string_view key, int32_t default_value) { return get(key, default_value); }
float Prefs::get_float(std::string_view key, float default_value) { return get(key, default_value); }
std::string Prefs::get_text(std::string_view key, std::string_view default_value) {
    return get(key, std::string(default_value));
}

void Prefs::set_int(std::string_view key, int32_t value) { set(key, value); }
void Prefs::set_float(std::string_view key, float value) { set(key, value); }
void Prefs::set_text(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void Prefs::delete_key(std::string_view key) {
    write("DELETE FROM prefs WHERE key = ?1", [&](sqlite3_stmt* q) { return bind_text(q, 1, key); });
    auto& values = store().values;
    if (auto it = values.find(key); it != values.end()) values.erase(it);
}

void Prefs::delete_all() {
    write("DELETE FROM prefs", [](sqlite3_stmt*) { return SQLITE_OK; });
    store().values.clear();
}

void Prefs::save() {
    // Every write is already committed. The log goes into the file and is
    // emptied, so earlier versions of deleted values leave the log too.
    Store& s = store();
    if (s.db) sqlite3_exec(s.db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
}

}  // namespace eng
