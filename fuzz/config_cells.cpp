// Configuration cells read by the typed row classes: input is the class (first
// byte) and its cells, NUL separated, in column order; fewer cells than columns
// leave the rest out of the row. A row builds or fails with the system's error.
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "data/ConfigTables.h"
#include "engine/error.h"
#include "fuzz/fuzz_support.h"

namespace {

// Lists each column once, in order of first appearance, because two fields of a class may read the
// same column: columns A, B, A give the names A, B. A row has one cell per name, not per field.
std::vector<std::string> column_names(const ConfigColumn* columns, size_t count) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        bool seen = false;
        for (const auto& n : names) seen = seen || n == columns[i].column;
        if (!seen) names.emplace_back(columns[i].column);
    }
    return names;
}

template <class T>
std::vector<std::string> names_of() {
    return column_names(T::COLUMNS, std::size(T::COLUMNS));
}

// Pairs cells with names by position up to the shorter of the two. With five names and two cells
// the row has two columns, and the other three are absent from its index, which is not the same as
// being present but empty. With two names and five cells the last three cells are dropped.
ZRSqliteRow make_row(const std::vector<std::string>& names, std::vector<std::string> cells) {
    auto columns = std::make_shared<ZRSqliteRow::Columns>();
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i) {
        columns->index[names[i]] = i;
        columns->names.push_back(names[i]);
    }
    // Makes the cells as many as the names, so every position in the index is valid. It has to
    // come before the return, where `columns` is moved away.
    cells.resize(columns->names.size());
    return ZRSqliteRow(std::move(columns), std::move(cells));
}

// Runs one class over the cells: the constructor reads them and may throw the system's error,
// which is an accepted ending. One instance per class gives kBuilders plain function pointers of a
// single type.
template <class T>
void build(std::vector<std::string> cells) {
    const ZRSqliteRow row = make_row(names_of<T>(), std::move(cells));
    try {
        const T typed(row);
        size_t n = 0;
        typed.ForEachField([&](const ConfigColumn&, const auto&) { ++n; });
        // Compares with the size of COLUMNS and not with the number of names, since fields that
        // share a column are visited separately.
        if (n != std::size(T::COLUMNS)) zr_fuzz::fail("a row lost a field");
    } catch (const eng::Exception&) {
    }
}

using Builder = void (*)(std::vector<std::string>);
// The position in this table is the first byte of an input. seeds() adds the classes in the same
// order, so a new class goes at the end of both lists; one put in the middle would make existing
// inputs read as another class.
const Builder kBuilders[] = {
    &build<config_t_card_hero_mem_map>,
    &build<config_t_card_pawn_mem_map>,
    &build<config_t_card_job>,
    &build<config_t_card_rarity>,
    &build<config_t_card_star>,
    &build<config_t_card_attribute>,
    &build<config_t_hero_break>,
    &build<config_t_hero_grow>,
    &build<config_t_pawn_break>,
    &build<config_t_pawn_grow>,
    &build<config_t_card_equip_mem_map>,
    &build<config_t_card_equip_upstart>,
    &build<config_t_up_start_VS_herolevel>,
    &build<config_t_skill_mem_map>,
    &build<config_t_skill_passive_mem_map>,
    &build<config_t_HeadFrame>,
    &build<config_t_hero_unlock>,
    &build<config_t_modelScore>,
    &build<config_t_player_level>,
    &build<config_t_player_prop>,
    &build<config_t_player_prop_type>,
    &build<config_t_mira_building_info>,
    &build<config_t_mira_building_upgrade_cost>,
    &build<config_t_territory_info>,
    &build<config_t_parlo_character>,
    &build<config_t_parlo_event>,
    &build<config_t_parlo_content>,
    &build<config_t_condition>,
    &build<config_t_language_map>,
};

}  // namespace

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    // Every class with plausible cells for its kinds, and one with a bad number.
    const auto cells_of = [](const ConfigColumn* columns, size_t count, bool bad) {
        std::string s;
        for (size_t i = 0; i < count; ++i) {
            if (i) s += '\0';
            // Each kind gets a text that its reader has to work on: spaces around a negative
            // number, a comma between thousands, an empty item in a list. The bad number goes only
            // into an Int that is the last column, so the cells before it are good.
            switch (columns[i].kind) {
                case ConfigCell::Text: s += "文本 text"; break;
                case ConfigCell::Int: s += bad && i + 1 == count ? "12x" : " -42 "; break;
                case ConfigCell::Float: s += "1,000.5"; break;
                case ConfigCell::List: s += "a;;b;c"; break;
            }
        }
        return s;
    };
    // The tag carries the class as a value, so that a generic lambda can take it as an argument;
    // no row object is built here. The index becomes the first byte and, being below the table's
    // size, picks exactly its own builder.
    const auto add = [&](auto tag, uint8_t index) {
        using T = typename decltype(tag)::type;
        out.add("row" + std::to_string(index), std::string(1, char(index)) + cells_of(T::COLUMNS, std::size(T::COLUMNS), false));
        out.add("bad" + std::to_string(index), std::string(1, char(index)) + cells_of(T::COLUMNS, std::size(T::COLUMNS), true));
    };
    // Counts up in step with kBuilders, so the order of the calls below matters.
    uint8_t i = 0;
    add(std::type_identity<config_t_card_hero_mem_map>{}, i++);
    add(std::type_identity<config_t_card_pawn_mem_map>{}, i++);
    add(std::type_identity<config_t_card_job>{}, i++);
    add(std::type_identity<config_t_card_rarity>{}, i++);
    add(std::type_identity<config_t_card_star>{}, i++);
    add(std::type_identity<config_t_card_attribute>{}, i++);
    add(std::type_identity<config_t_hero_break>{}, i++);
    add(std::type_identity<config_t_hero_grow>{}, i++);
    add(std::type_identity<config_t_pawn_break>{}, i++);
    add(std::type_identity<config_t_pawn_grow>{}, i++);
    add(std::type_identity<config_t_card_equip_mem_map>{}, i++);
    add(std::type_identity<config_t_card_equip_upstart>{}, i++);
    add(std::type_identity<config_t_up_start_VS_herolevel>{}, i++);
    add(std::type_identity<config_t_skill_mem_map>{}, i++);
    add(std::type_identity<config_t_skill_passive_mem_map>{}, i++);
    add(std::type_identity<config_t_HeadFrame>{}, i++);
    add(std::type_identity<config_t_hero_unlock>{}, i++);
    add(std::type_identity<config_t_modelScore>{}, i++);
    add(std::type_identity<config_t_player_level>{}, i++);
    add(std::type_identity<config_t_player_prop>{}, i++);
    add(std::type_identity<config_t_player_prop_type>{}, i++);
    add(std::type_identity<config_t_mira_building_info>{}, i++);
    add(std::type_identity<config_t_mira_building_upgrade_cost>{}, i++);
    add(std::type_identity<config_t_territory_info>{}, i++);
    add(std::type_identity<config_t_parlo_character>{}, i++);
    add(std::type_identity<config_t_parlo_event>{}, i++);
    add(std::type_identity<config_t_parlo_content>{}, i++);
    add(std::type_identity<config_t_condition>{}, i++);
    add(std::type_identity<config_t_language_map>{}, i++);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no class to pick, and size - 1 below would wrap around.
    if (size == 0) return 0;
    std::vector<std::string> cells;
    std::string_view rest = zr_fuzz::text(data + 1, size - 1);
    // Ends when a cell takes up all that is left, which means no NUL remained. "a", NUL, "b" gives
    // "a" (1 of 3 bytes), then "b" (1 of 1) and stops. A NUL at the end leaves an empty rest,
    // which still becomes one last, empty cell, so there is at least one cell even when only the
    // class byte was given.
    for (;;) {
        auto [cell, tail] = zr_fuzz::split(rest, '\0');
        cells.emplace_back(cell);
        if (cell.size() == rest.size()) break;
        rest = tail;
    }
    // The remainder keeps any byte inside the table: with 29 builders, 28 picks the last, 29 the
    // first again, and 255 picks index 23, config_t_territory_info.
    kBuilders[data[0] % std::size(kBuilders)](std::move(cells));
    return 0;
}
