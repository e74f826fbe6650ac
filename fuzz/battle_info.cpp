// Battle definition rows: input is the row's cells, NUL separated, in the
// column order of tests/support/battle/battle_rows.h (fewer cells leave the
// later columns out). Monster rows "11" and "12" exist, "13" holds a bad
// number. A row gives a whole definition or fails with BattleInfoError.
#include <filesystem>
#include <string>
#include <vector>

#include "cards/BattleInfo.h"
#include "engine/paths.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/battle/battle_rows.h"

namespace {

// Takes the names from a row built with blank arguments, so the column order follows the row
// builder and needs no second list here.
std::vector<std::string> Columns() {
    std::vector<std::string> names;
    for (const auto& [name, cell] : testing_support::BattleInfoRow("", "", "")) names.push_back(name);
    return names;
}

// Reverse of the splitting in LLVMFuzzerTestOneInput: a NUL stands between cells, not after the
// last. A cell with a NUL inside would move all later cells by one column.
std::string Join(const testing_support::Cells& row) {
    std::string s;
    for (size_t i = 0; i < row.size(); ++i) {
        if (i) s += '\0';
        s += row[i].second;
    }
    return s;
}

}  // namespace

void zr_fuzz::init() {
    quiet_engine();
    using testing_support::BattleMonsterRow;
    // Created once before the inputs, which all look up their monsters in this same table.
    testing_support::OpenConfigDb(
        std::filesystem::path(eng::paths::temporary_cache()) / "battle_info.sqlite",
        {testing_support::ConfigTable::FromCells(
            "t_adv_battle_monster",
            {BattleMonsterRow("11"), BattleMonsterRow("12", {{"boss", "1"}}), BattleMonsterRow("13", {{"card_level", "x"}})})});
}

void zr_fuzz::seeds(Seeds& out) {
    using testing_support::BattleInfoRow;
    // The id list and the number list run side by side, three against three here. The seed
    // "repeated" gives the same number twice, and "short" has two ids for one number.
    out.add("three", Join(BattleInfoRow("100102", "11;12;11", "2;1;5", {{"common_product_config", "5,1,100,5,2,200"}})));
    out.add("modes", Join(BattleInfoRow("b", "12", "1", {{"battleMode", "2;8"}, {"certain_award_res", "5,1"}})));
    out.add("repeated", Join(BattleInfoRow("b", "11;12", "3;3")));
    out.add("bad_monster", Join(BattleInfoRow("b", "13", "1")));
    out.add("short", Join(BattleInfoRow("b", "11;12", "1")));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept, since the names are the same for all of them.
    static const std::vector<std::string> names = Columns();
    const std::string_view in = zr_fuzz::text(data, size);
    testing_support::Cells cells;
    size_t start = 0;
    // Takes "a", NUL, "b" apart as follows: the first cell ends at 1 and start becomes 2; the
    // second finds no NUL, ends at the size 3, and start becomes 4, which stops the loop. The test
    // is <= so that a NUL at the very end still gives a last, empty cell. Cells beyond the known
    // columns are ignored.
    for (size_t i = 0; i < names.size() && start <= in.size(); ++i) {
        const size_t end = std::min(in.find('\0', start), in.size());
        cells.emplace_back(names[i], std::string(in.substr(start, end - start)));
        start = end + 1;
    }
    try {
        // Parse has two accepted endings, a whole definition or BattleInfoError; a null result or
        // a slot holding a null monster is reported.
        const auto info = BattleInfo::Parse(testing_support::MakeRow(cells));
        if (!info) zr_fuzz::fail("a parse gave none");
        for (const auto& [slot, monster] : info->monsters)
            if (!monster) zr_fuzz::fail("a slot without its monster");
    } catch (const BattleInfoError&) {
    }
    return 0;
}
