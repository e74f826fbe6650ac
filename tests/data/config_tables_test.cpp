// The typed configuration tables: every row class against the columns its
// table has, built from row maps and from fixture databases, plus the type
// quirks of single tables and the key texts of the hash containers.
#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/ConfigTables.h"
#include "data/ZRSqlite.h"
#include "tests/data/config_table_cases.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace config_table_cases;

// Every table, in order.
const std::vector<TableCase>& AllTables() {
    static const std::vector<TableCase> all = [] {
        std::vector<TableCase> out;
        for (std::span<const TableCase> part : {CardTables(), PlayerTables()}) out.insert(out.end(), part.begin(), part.end());
        return out;
    }();
    return all;
}

const TableCase& table_case(const std::string& cls) {
    for (const auto& t : AllTables())
        if (cls == t.cls) return t;
    throw std::invalid_argument("no table case " + cls);
}

class ConfigTablesTest : public testing_support::EngineTest, public testing::WithParamInterface<TableCase> {};

TEST_P(ConfigTablesTest, DeclaresItsTableColumnsAndContainer) {
    const TableCase& t = GetParam();
    const Declared d = t.declared();
    EXPECT_EQ(d.named, t.named);
    EXPECT_EQ(d.table, t.named ? std::string(t.table) : "");
    EXPECT_EQ(d.container, t.container);
    EXPECT_EQ(d.key, t.key);
    EXPECT_EQ(d.columns, t.columns());
}

TEST_P(ConfigTablesTest, ACompleteRowBuilds) {
    const TableCase& t = GetParam();
    EXPECT_EQ(t.build(testing_support::MakeRow(fixture_cells(t, 1))), fixture_fields(t, 1));
    // Columns the class does not read are ignored.
    EXPECT_EQ(t.build(testing_support::MakeRow(with(fixture_cells(t, 1), {{"extra", "x"}}))), fixture_fields(t, 1));
}

TEST_P(ConfigTablesTest, EveryColumnIsRequired) {
    const TableCase& t = GetParam();
    for (const Column& c : t.columns()) {
        const ZRSqliteRow row = testing_support::MakeRow(with(fixture_cells(t, 0), {{c.column, std::nullopt}}));
        EXPECT_EQ(failure_of([&] { t.build(row); }), missing_column(c.column));
    }
}

TEST_P(ConfigTablesTest, OnlyNumericCellsMustParse) {
    const TableCase& t = GetParam();
    const auto columns = t.columns();
    for (size_t j = 0; j < columns.size(); ++j) {
        const Column& c = columns[j];
        for (const std::string text : {"x", ""}) {
            SCOPED_TRACE(c.column + " = [" + text + "]");
            const ZRSqliteRow row = testing_support::MakeRow(with(fixture_cells(t, 0), {{c.column, text}}));
            if (c.kind == ConfigCell::Int || c.kind == ConfigCell::Float) {
                EXPECT_EQ(failure_of([&] { t.build(row); }), kBadNumber);
                continue;
            }
            auto want = fixture_fields(t, 0);
            if (c.kind == ConfigCell::Text)
                want[j].value = text;
            else
                want[j].value = text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
            EXPECT_EQ(t.build(row), want);
        }
    }
}

TEST_P(ConfigTablesTest, BuildsFromItsTableAndContainers) {
    const TableCase& t = GetParam();
    t.check_containers(t, (persistent_root() / "config.sqlite").string());
}

INSTANTIATE_TEST_SUITE_P(AllTables, ConfigTablesTest, testing::ValuesIn(AllTables()),
                         [](const testing::TestParamInfo<TableCase>& info) { return std::string(info.param.cls); });

// ---------------------------------------------------------------------------
// Columns whose type differs from what their name suggests, and cells that
// hold lists.

struct Quirk {
    const char* cls;
    Overrides cells;  // applied to a complete fixture row
    const char* property;
    std::optional<Value> value;  // none: the row fails with `error`
    std::string error = {};
};

using Texts = std::vector<std::string>;

const Quirk kQuirks[] = {
    // Float-typed id columns.
    {"config_t_card_pawn_mem_map", {{"soldier_id_mem_map", "1001"}}, "soldier_id_mem_map", 1001.f},
    {"config_t_card_pawn_mem_map", {{"weapon_id_mem_map", ""}}, "weapon_id_mem_map", std::nullopt, kBadNumber},
    {"config_t_card_equip_mem_map", {{"atk_skill_mem_map", "30001"}}, "atk_skill_mem_map", 30001.f},
    {"config_t_card_equip_mem_map", {{"weight", "2e3"}}, "weight", 2000.f},
    // The pawn's monster flag is text, the hero's an integer; the ids the other way round.
    {"config_t_card_pawn_mem_map", {{"isMonster", ""}}, "isMonster", std::string()},
    {"config_t_card_hero_mem_map", {{"isMonster", ""}}, "isMonster", std::nullopt, kBadNumber},
    {"config_t_card_pawn_mem_map", {{"ai_id_mem_map", "a1"}}, "ai_id_mem_map", std::string("a1")},
    {"config_t_card_hero_mem_map", {{"soldier_id_mem_map", ""}}, "soldier_id_mem_map", std::string()},
    // Text-typed numbers: their readers parse them.
    {"config_t_card_rarity", {{"max_star", "5"}}, "max_star", std::string("5")},
    {"config_t_card_rarity", {{"domain_addition", "0.5"}}, "domain_addition", std::string("0.5")},
    {"config_t_card_star", {{"domain_addition", "x"}}, "domain_addition", std::string("x")},
    {"config_t_card_star", {{"star", " 5 "}}, "star", int32_t{5}},
    {"config_t_card_attribute", {{"id", "012"}}, "id", std::string("012")},
    {"config_t_card_rarity", {{"id", "1.5"}}, "id", std::nullopt, kBadNumber},
    {"config_t_language_map", {{"desc", " 5 "}}, "desc", std::string(" 5 ")},
    // cool is a float in the active table and text in the passive one.
    {"config_t_skill_mem_map", {{"cool", ""}}, "cool", std::nullopt, kBadNumber},
    {"config_t_skill_passive_mem_map", {{"cool", ""}}, "cool", std::string()},
    // One integer: a cell listing an attack action per attack does not build.
    {"config_t_skill_mem_map", {{"attack_action", "1,2"}}, "attack_action", std::nullopt, kBadNumber},
    {"config_t_skill_passive_mem_map", {{"attack_action", "1,2"}}, "attack_action", std::nullopt, kBadNumber},
    {"config_t_skill_mem_map", {{"attack_action", "3"}}, "attack_action", int32_t{3}},
    // param is read from "params" only.
    {"config_t_player_prop", {{"params", "1;2"}}, "param", std::string("1;2")},
    {"config_t_player_prop", {{"params", std::nullopt}, {"param", "1;2"}}, "param", std::nullopt,
     missing_column("params")},
    // The only list properties: pieces between ";", empty ones dropped, none trimmed.
    {"config_t_mira_building_info", {{"unlock_level", "1;;3"}}, "unlock_level", Texts{"1", "3"}},
    {"config_t_mira_building_info", {{"buffs", ""}}, "buffs", Texts{}},
    {"config_t_mira_building_info", {{"buffs", ";101,102;;103;"}}, "buffs", Texts{"101,102", "103"}},
    {"config_t_mira_building_info", {{"unlock_level", " 1 ; 2"}}, "unlock_level", Texts{" 1 ", " 2"}},
    {"config_t_mira_building_info", {{"freeCount", "1;;2"}}, "freeCount", std::string("1;;2")},
    // Lists and pairs other than those stay one text.
    {"config_t_card_pawn_mem_map", {{"corps_skill_unlock_config", "1,3,5"}}, "corps_skill_unlock_config",
     std::string("1,3,5")},
    {"config_t_modelScore", {{"score", "10,20"}}, "score", std::string("10,20")},
    {"config_t_pawn_break", {{"attributes", ""}}, "attributes", std::string()},
    {"config_t_condition", {{"param", ""}}, "param", std::string()},
    {"config_t_card_equip_mem_map", {{"extra_model", ""}}, "extra_model", std::string()},
    {"config_t_card_equip_mem_map", {{"add_force_grow", ""}}, "add_force_grow", std::nullopt, kBadNumber},
    {"config_t_parlo_content", {{"option1", ""}, {"option2", ""}}, "option2", std::string()},
    {"config_t_territory_info", {{"mainLineArrow", ""}}, "mainLineArrow", std::string()},
};

class ConfigTableQuirksTest : public testing_support::EngineTest {};

TEST_F(ConfigTableQuirksTest, CellTypesOfSingleTables) {
    for (const Quirk& q : kQuirks) {
        const TableCase& t = table_case(q.cls);
        SCOPED_TRACE(std::string(q.cls) + "." + q.property);
        const ZRSqliteRow row = testing_support::MakeRow(with(fixture_cells(t, 0), q.cells));
        if (!q.value) {
            EXPECT_EQ(failure_of([&] { t.build(row); }), q.error);
            continue;
        }
        const auto fields = t.build(row);
        auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.property == q.property; });
        ASSERT_NE(it, fields.end());
        EXPECT_EQ(it->value, *q.value);
    }
}

// A hash container finds a row by the exact text of its key cell and files it
// under KeyOf's text: for an integer key the decimal form, which need not be the
// cell's text.
class ConfigTableKeysTest : public testing_support::EngineTest {
protected:
    template <class T>
    void check(bool decimal) {
        SCOPED_TRACE(T::TABLE);
        const TableCase& t = *std::find_if(AllTables().begin(), AllTables().end(),
                                           [](const TableCase& c) { return std::string(c.table) == T::TABLE; });
        const std::string path = (persistent_root() / (std::string(T::TABLE) + ".sqlite")).string();
        write_table(path, t.table,
                    {with(fixture_cells(t, 0), {{T::KEY, "7"}}), with(fixture_cells(t, 1), {{T::KEY, "08"}})});
        ZRSqlite::inst().Init(path);
        auto c = T::CreateContainer(T::KEY, T::KeyOf);
        auto seven = c->Get("7");
        ASSERT_TRUE(seven);
        EXPECT_EQ(T::KeyOf(*seven), "7");
        EXPECT_FALSE(c->Get("07"));
        EXPECT_FALSE(c->Get(" 7"));
        auto eight = c->Get("08");
        ASSERT_TRUE(eight);
        EXPECT_EQ(T::KeyOf(*eight), decimal ? "8" : "08");
        if (decimal)
            EXPECT_EQ(c->Get("8"), eight);  // no row holds "8": the cache answers
        else
            EXPECT_FALSE(c->Get("8"));
    }
};

TEST_F(ConfigTableKeysTest, IntegerKeysAreFiledUnderTheirDecimalText) {
    check<config_t_language_map>(true);
    check<config_t_player_prop>(true);
}

TEST_F(ConfigTableKeysTest, TextKeysAreFiledUnderTheirCellText) {
    check<config_t_HeadFrame>(false);
    check<config_t_parlo_event>(false);
}

}  // namespace
