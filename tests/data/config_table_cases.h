#pragma once
// The typed configuration tables' test cases: every row class with its table,
// columns and container, behind plain function pointers, and the fixture rows
// and databases they are checked against. The cases are instantiated in two
// units of their own, so no one unit instantiates every class's containers.
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "data/ConfigTables.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "tests/support/scratch_db.h"

namespace config_table_cases {

using Value = std::variant<std::string, int32_t, float, std::vector<std::string>>;

// One property as a row object holds it: the kind is the declared one, the
// value's alternative the property's C++ type.
struct Field {
    std::string property, column;
    ConfigCell kind;
    Value value;
    bool operator==(const Field&) const = default;
};

inline const char* kind_text(ConfigCell kind) {
    switch (kind) {
        case ConfigCell::Text: return "text";
        case ConfigCell::Int: return "int";
        case ConfigCell::Float: return "float";
        case ConfigCell::List: return "list";
    }
    return "?";
}

inline void PrintTo(const Field& f, std::ostream* os) {
    *os << f.property << "(" << f.column << ", " << kind_text(f.kind) << ") = ";
    if (const auto* text = std::get_if<std::string>(&f.value)) *os << '"' << *text << '"';
    if (const auto* n = std::get_if<int32_t>(&f.value)) *os << "int " << *n;
    if (const auto* x = std::get_if<float>(&f.value)) *os << "float " << *x;
    if (const auto* list = std::get_if<std::vector<std::string>>(&f.value)) *os << testing::PrintToString(*list);
}

// A column as the table has it.
struct Column {
    std::string property, column;
    ConfigCell kind;
    bool operator==(const Column&) const = default;
};

inline void PrintTo(const Column& c, std::ostream* os) {
    *os << c.property << "(" << c.column << ", " << kind_text(c.kind) << ")";
}

// What a class declares besides its columns' values.
struct Declared {
    bool named;  // has TABLE and the factories
    std::string table;
    ConfigContainerKind container;
    std::string key;
    std::vector<Column> columns;
};

using Cells = std::vector<std::pair<std::string, std::string>>;

struct TableCase {
    const char* cls;
    const char* table;
    bool named;
    ConfigContainerKind container;
    const char* key;
    // "property[@column][:i|:f|:l]" per column in order; no suffix is text.
    const char* schema;
    std::vector<Field> (*build)(const ZRSqliteRow&);
    Declared (*declared)();
    void (*check_containers)(const TableCase&, const std::string& db_path);

    std::vector<Column> columns() const {
        std::vector<Column> out;
        std::istringstream in(schema);
        std::string token;
        while (in >> token) {
            Column c{token, token, ConfigCell::Text};
            if (auto colon = token.find(':'); colon != std::string::npos) {
                const char k = token[colon + 1];
                c.kind = k == 'i' ? ConfigCell::Int : k == 'f' ? ConfigCell::Float : ConfigCell::List;
                token.resize(colon);
                c.property = c.column = token;
            }
            if (auto at = token.find('@'); at != std::string::npos) {
                c.property = token.substr(0, at);
                c.column = token.substr(at + 1);
            }
            out.push_back(c);
        }
        return out;
    }
};

inline void PrintTo(const TableCase& t, std::ostream* os) { *os << t.cls; }

// ---------------------------------------------------------------------------
// Fixture rows: row r, column j holds a value of its kind that tells both apart.

inline std::string cell_text(const Column& c, int r, size_t j) {
    const std::string n = std::to_string(100 * r + static_cast<int>(j));
    const std::string tag = "r" + std::to_string(r) + "c" + std::to_string(j);
    switch (c.kind) {
        case ConfigCell::Text: return " " + tag + " ";  // blanks are kept
        case ConfigCell::Int: return n;
        case ConfigCell::Float: return n + ".25";
        case ConfigCell::List: return ";r" + std::to_string(r) + ";;c" + std::to_string(j) + ";";
    }
    return {};
}

inline Value cell_value(const Column& c, int r, size_t j) {
    const int n = 100 * r + static_cast<int>(j);
    switch (c.kind) {
        case ConfigCell::Text: return cell_text(c, r, j);
        case ConfigCell::Int: return int32_t{n};
        case ConfigCell::Float: return static_cast<float>(n) + 0.25f;
        case ConfigCell::List: return std::vector<std::string>{"r" + std::to_string(r), "c" + std::to_string(j)};
    }
    return {};
}

inline Cells fixture_cells(const TableCase& t, int r) {
    Cells out;
    const auto columns = t.columns();
    for (size_t j = 0; j < columns.size(); ++j) out.emplace_back(columns[j].column, cell_text(columns[j], r, j));
    return out;
}

inline std::vector<Field> fixture_fields(const TableCase& t, int r) {
    std::vector<Field> out;
    const auto columns = t.columns();
    for (size_t j = 0; j < columns.size(); ++j)
        out.push_back({columns[j].property, columns[j].column, columns[j].kind, cell_value(columns[j], r, j)});
    return out;
}

// Replaces, adds (an unknown column) or removes (nullopt) cells.
using Overrides = std::vector<std::pair<std::string, std::optional<std::string>>>;

inline Cells with(Cells cells, const Overrides& overrides) {
    for (const auto& [column, text] : overrides) {
        auto it = std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return c.first == column; });
        if (!text) {
            if (it != cells.end()) cells.erase(it);
        } else if (it != cells.end()) {
            it->second = *text;
        } else {
            cells.emplace_back(column, *text);
        }
    }
    return cells;
}

// "Type: message" of what f raises, or "(builds)".
template <class F>
std::string failure_of(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return eng::exception_text(e);
    }
    return "(builds)";
}

inline std::string missing_column(const std::string& column) {
    return "KeyNotFoundException: The given key '" + column + "' was not present in the dictionary.";
}
constexpr const char* kBadNumber = "FormatException: Input string was not in a correct format.";

// A database file holding `table` with the given rows, every column untyped so
// that cells read back as written.
inline void write_table(const std::string& path, const std::string& table, const std::vector<Cells>& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(testing_support::OpenScratchDb(path, &db), SQLITE_OK);
    std::string create = "create table \"" + table + "\"(", insert = "insert into \"" + table + "\" values(";
    for (size_t j = 0; j < rows.front().size(); ++j) {
        create += (j ? ", \"" : "\"") + rows.front()[j].first + "\"";
        insert += j ? ", ?" : "?";
    }
    ASSERT_EQ(sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (const auto& row : rows) {
        for (size_t j = 0; j < row.size(); ++j)
            sqlite3_bind_text(st, static_cast<int>(j + 1), row[j].second.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// ---------------------------------------------------------------------------
// The operations on one class, behind plain function pointers.

template <class T>
std::vector<Field> fields_of(const T& t) {
    std::vector<Field> out;
    t.ForEachField([&](const ConfigColumn& c, const auto& v) {
        out.push_back({c.property, c.column, c.kind, Value(v)});
    });
    return out;
}

template <class T>
std::vector<Field> build(const ZRSqliteRow& row) {
    return fields_of(T(row));
}

template <class T>
Declared declared() {
    Declared d{};
    d.named = ConfigTableRow<T>;
    if constexpr (ConfigTableRow<T>) {
        d.table = T::TABLE;
        static_assert(requires { T::CreateContainer(); });
        static_assert(requires(ConfigHandler<T> h) { T::CreateContainer(std::string(), h); });
    } else {
        static_assert(!requires { T::CreateContainer(); });
        static_assert(!requires(ConfigHandler<T> h) { T::CreateContainer(std::string(), h); });
    }
    d.container = T::CONTAINER;
    if constexpr (T::CONTAINER == ConfigContainerKind::Hash) d.key = T::KEY;
    for (const ConfigColumn& c : T::COLUMNS) d.columns.push_back({c.property, c.column, c.kind});
    return d;
}

inline std::string key_text(const std::vector<Field>& fields, const std::string& key) {
    for (const auto& f : fields) {
        if (f.property != key) continue;
        if (const auto* text = std::get_if<std::string>(&f.value)) return *text;
        return std::to_string(std::get<int32_t>(f.value));
    }
    ADD_FAILURE() << "no key property " << key;
    return {};
}

// Three fixture rows in a database: what a module's own query builds, and, for
// a class with factories, its array container and, where the game keeps one, its
// hash container on KEY with KeyOf.
template <class T>
void check_containers(const TableCase& t, const std::string& db_path) {
    write_table(db_path, t.table, {fixture_cells(t, 0), fixture_cells(t, 1), fixture_cells(t, 2)});
    ZRSqlite::inst().Init(db_path);
    const auto rows = ZRSqlite::inst().SqlQuery(ZRSqliteBase::SelectAllSql(t.table));
    ASSERT_EQ(rows.size(), 3u);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(fields_of(T(*rows[static_cast<size_t>(r)])), fixture_fields(t, r));
    if constexpr (ConfigTableRow<T>) {
        auto array = T::CreateContainer();
        ASSERT_EQ(array->Length(), 3);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(fields_of(*array->Get(r)), fixture_fields(t, r));
        if constexpr (T::CONTAINER == ConfigContainerKind::Hash) {
            auto hash = T::CreateContainer(T::KEY, T::KeyOf);
            EXPECT_EQ(hash->Count(), 0);
            const std::string key2 = key_text(fixture_fields(t, 2), T::KEY);
            auto second = hash->Get(key2);
            ASSERT_TRUE(second);
            EXPECT_EQ(fields_of(*second), fixture_fields(t, 2));
            EXPECT_EQ(hash->Get(key2), second);  // filed under the key it was found by
            EXPECT_FALSE(hash->Get("missing"));
            auto all = hash->GetAll();
            ASSERT_EQ(all->size(), 3u);
            EXPECT_EQ((*all)[0], second);
            for (int r : {0, 1}) {
                EXPECT_EQ(fields_of(*(*all)[static_cast<size_t>(r) + 1]), fixture_fields(t, r));
                EXPECT_EQ(hash->Get(key_text(fixture_fields(t, r), T::KEY)), (*all)[static_cast<size_t>(r) + 1]);
            }
            auto loaded = T::CreateContainer(T::KEY, T::KeyOf);
            loaded->LoadAll();
            EXPECT_EQ(loaded->Count(), 3);
            EXPECT_EQ(fields_of(*loaded->Get(key_text(fixture_fields(t, 1), T::KEY))), fixture_fields(t, 1));
        }
    }
}

constexpr bool kNamed = true;
constexpr bool kUnnamed = false;

#define TABLE_CASE(T, table, named, container, key, schema)                                  \
    TableCase{#T, table, named, ConfigContainerKind::container, key, schema,                   \
              &build<T>, &declared<T>, &check_containers<T>}

// The card, hero and skill tables, then those of the player and the world, in order.
std::span<const TableCase> CardTables();
std::span<const TableCase> PlayerTables();

}  // namespace config_table_cases
