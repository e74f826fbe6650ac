#pragma once
// Configuration data for card and player tests: rows made in memory, and
// small SQLite configuration files built from (table, columns, rows).
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "framework/Modules.h"

namespace testing_support {

using Cells = std::vector<std::pair<std::string, std::string>>;

// One row with these columns, in this order.
ZRSqliteRow MakeRow(const Cells& cells);
// `base` with the cells of `changes` replaced or appended, and the columns
// named in `removed` left out.
Cells WithCells(Cells base, const Cells& changes, const std::vector<std::string>& removed = {});

struct ConfigTable {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;

    // A table whose columns are those of `rows.front()`, every row listing
    // the same columns in the same order.
    static ConfigTable FromCells(std::string name, const std::vector<Cells>& rows);
};

// t_config with the eight card constants (all "1" unless `extra` names them)
// and the other `extra` keys after them.
ConfigTable CommonConfig(const Cells& extra = {});

// Writes the tables into a new SQLite file (every column TEXT; a table without
// columns gets one, "id") and opens it as the configuration database.
void OpenConfigDb(const std::filesystem::path& file, const std::vector<ConfigTable>& tables);

// The registered T (registered first if absent), loaded from the open
// configuration; a test that reopens its database loads the same module again.
template <class T>
std::shared_ptr<T> LoadModule() {
    std::shared_ptr<T> module;
    try {
        module = Modules::Get<T>();
    } catch (const eng::KeyNotFoundError&) {
        module = std::static_pointer_cast<T>(Modules::Add(T::Command, std::make_shared<T>()));
    }
    module->OnLoad();
    return module;
}

// LoadModule for CommonModule.
void LoadCommonModule();

}  // namespace testing_support
