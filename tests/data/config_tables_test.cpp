// The typed configuration tables: every row class against the columns its
// table has, built from row maps and from fixture databases, plus the type
// quirks of single tables and the key texts of the hash containers.
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/ConfigTables.h"
#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_db.h"

namespace {

using Value = std::variant<std::string, int32_t, float, std::vector<std::string>>;

// One property as a row object holds it: the kind is the declared one, the
// value's alternative the property's C++ type.
struct Field {
    std::string property, column;
    ConfigCell kind;
    Value value;
    bool operator==(const Field&) const = default;
};

const char* kind_text(ConfigCell kind) {
    switch (kind) {
        case ConfigCell::Text: return "text";
        case ConfigCell::Int: return "int";
        case ConfigCell::Float: return "float";
        case ConfigCell::List: return "list";
    }
    return "?";
}

void PrintTo(const Field& f, std::ostream* os) {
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

void PrintTo(const Column& c, std::ostream* os) {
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

void PrintTo(const TableCase& t, std::ostream* os) { *os << t.cls; }

// ---------------------------------------------------------------------------
// Fixture rows: row r, column j holds a value of its kind that tells both apart.

std::string cell_text(const Column& c, int r, size_t j) {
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

Value cell_value(const Column& c, int r, size_t j) {
    const int n = 100 * r + static_cast<int>(j);
    switch (c.kind) {
        case ConfigCell::Text: return cell_text(c, r, j);
        case ConfigCell::Int: return int32_t{n};
        case ConfigCell::Float: return static_cast<float>(n) + 0.25f;
        case ConfigCell::List: return std::vector<std::string>{"r" + std::to_string(r), "c" + std::to_string(j)};
    }
    return {};
}

Cells fixture_cells(const TableCase& t, int r) {
    Cells out;
    const auto columns = t.columns();
    for (size_t j = 0; j < columns.size(); ++j) out.emplace_back(columns[j].column, cell_text(columns[j], r, j));
    return out;
}

std::vector<Field> fixture_fields(const TableCase& t, int r) {
    std::vector<Field> out;
    const auto columns = t.columns();
    for (size_t j = 0; j < columns.size(); ++j)
        out.push_back({columns[j].property, columns[j].column, columns[j].kind, cell_value(columns[j], r, j)});
    return out;
}

// Replaces, adds (an unknown column) or removes (nullopt) cells.
using Overrides = std::vector<std::pair<std::string, std::optional<std::string>>>;

Cells with(Cells cells, const Overrides& overrides) {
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

std::string missing_column(const std::string& column) {
    return "KeyNotFoundException: The given key '" + column + "' was not present in the dictionary.";
}
constexpr const char* kBadNumber = "FormatException: Input string was not in a correct format.";

// A database file holding `table` with the given rows, every column untyped so
// that cells read back as written.
void write_table(const std::string& path, const std::string& table, const std::vector<Cells>& rows) {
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

std::string key_text(const std::vector<Field>& fields, const std::string& key) {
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

// Every table with its columns in order and the container the game keeps of it.
const TableCase kTables[] = {
    TABLE_CASE(config_t_card_hero_mem_map, "t_card_hero_mem_map", kUnnamed, None, "",
     "id_mem_map img face_id name dynasty:i country:i handbookShowState:i head_model personality_sfx "
     "death_sfx isMonster:i isBOSS:i flag_model:i flag_mat:i rarity:i grade:i sex:i fighting:i "
     "base_force:f base_intell:f base_hp:f base_command:f base_atk_sp:f base_move_sp:f base_grow_rate:f "
     "one_star_rate:f two_star_rate:f three_star_rate:f four_star_rate:f five_star_rate:f "
     "soldier_id_mem_map ai_id_mem_map:i activeSkill passiveSkill0 passiveSkill1 passiveSkill2 "
     "universal_passive_skill job:i scale:f outPlace:i default_equip_mem_map default_pawn_mem_map:i "
     "base_phy_dfs:f base_mag_dfs:f base_phy_pnt:f base_mag_pnt:f purpose_of_hero_design"),
    TABLE_CASE(config_t_card_pawn_mem_map, "t_card_pawn_mem_map", kNamed, Hash, "id_mem_map",
     "id_mem_map pawn_name army_type:i pawn_type:i pawn_type_img flag_model:i flag_mat:i push_move_sfx "
     "personality_sfx death_sfx face_id img sex:i base_force:f base_intell:f base_hp:f base_atk_sp:f "
     "base_move_sp:f soldier_id_mem_map:f weapon_id_mem_map:f armor_id_mem_map mount_id_mem_map "
     "corps_skill_unlock_config corps_skill_mem_map ai_id_mem_map command_use:i base_morale:f scale:f "
     "hero_equip_line_id isMonster base_phy_dfs:f base_mag_dfs:f base_phy_pnt:f base_mag_pnt:f "
     "passive_unlock_config awake_passive_config class_graw_ratio available_scheme_id pawn_des"),
    TABLE_CASE(config_t_card_job, "t_card_job", kNamed, Hash, "id",
     "id name simpleName img desc"),
    TABLE_CASE(config_t_card_rarity, "t_card_rarity", kNamed, None, "",
     "id:i name img split_award_res domain_addition max_star"),
    TABLE_CASE(config_t_card_star, "t_card_star", kNamed, None, "",
     "star:i domain_addition level_limit:i"),
    TABLE_CASE(config_t_card_attribute, "t_card_attribute", kNamed, Hash, "id",
     "id name icon desc format"),
    TABLE_CASE(config_t_hero_break, "t_hero_break", kNamed, Array, "",
     "id rarity:i job:i total:i starNum:i breakNum:i heroLevelNeed:i cost_res cost_cardebris:i "
     "cost_otherdebris attribute desc title"),
    TABLE_CASE(config_t_hero_grow, "t_hero_grow", kUnnamed, None, "",
     "id hero_level:i next_exp:i cost"),
    TABLE_CASE(config_t_pawn_break, "t_pawn_break", kNamed, Array, "",
     "id pawnType:i starNum:i levelUpLimit:i costRes attributes"),
    TABLE_CASE(config_t_pawn_grow, "t_pawn_grow", kNamed, Array, "",
     "id pawnId level:i next_exp:i cost"),
    TABLE_CASE(config_t_card_equip_mem_map, "t_card_equip_mem_map", kNamed, Array, "",
     "lineId id_mem_map rarity:i equip_type:i name img mount_id_mem_map anchor_type:i anchor model_role "
     "mat_role extra_model extra_mat add_force:f add_force_grow:f add_intell:f add_intell_grow:f add_hp:f "
     "add_hp_grow:f add_command:f add_command_grow:f add_atk_sp:f add_atk_sp_grow:f add_move_sp:f "
     "add_move_sp_grow:f atk_skill_mem_map:f passive_skill_mem_map:f weight:f block_value:f "
     "block_value_hp_add:f defense_crit:f crit_damage:f add_phy_dfs:f add_phy_dfs_grow:f add_mag_dfs:f "
     "add_mag_dfs_grow:f add_phy_pnt:f add_phy_pnt_grow:f add_mag_pnt:f add_mag_pnt_grow:f"),
    TABLE_CASE(config_t_card_equip_upstart, "t_card_equip_upstart", kNamed, Array, "",
     "id position:i rarity:i starNum:i costResource costResourceType costResourceId"),
    TABLE_CASE(config_t_up_start_VS_herolevel, "t_up_start_VS_herolevel", kNamed, Array, "",
     "position:i rarity:i star:i HeroLockLevel:i"),
    TABLE_CASE(config_t_skill_mem_map, "t_skill_mem_map", kNamed, Hash, "id_mem_map",
     "id_mem_map rarity:i name desc level_desc img showForUI:i need_action:i attack_action:i need_target:i "
     "skill_targets target_parameter issue_type:i issue_type_params target_affects_mem_map base_dps_target "
     "grow_rate_target radius min_range max_range max_tar duration cool:f issue_effect issue_sound "
     "rail_effect rail_sound suffer_effect suffer_sound wait_for_suffer pre_duration attack_mode "
     "mode_parameter ballistic ballistic_parameter"),
    TABLE_CASE(config_t_skill_passive_mem_map, "t_skill_passive_mem_map", kNamed, Hash, "id_mem_map",
     "id_mem_map name desc level_desc img showWarcry:i rarity:i showForUI:i need_action:i attack_action:i "
     "skill_trigger:i trigger_parameter need_target:i skill_targets target_parameter issue_type:i "
     "issue_type_params target_affects_mem_map base_dps_target grow_rate_target radius min_range max_range "
     "max_tar duration cool issue_effect issue_sound rail_effect rail_sound suffer_effect suffer_sound "
     "icon wait_for_suffer pre_duration attack_mode mode_parameter ballistic ballistic_parameter "
     "combine_skill_ids"),
    TABLE_CASE(config_t_HeadFrame, "t_HeadFrame", kNamed, Hash, "id",
     "id name describe unlockCondition:i image"),
    TABLE_CASE(config_t_hero_unlock, "t_hero_unlock", kNamed, Hash, "id",
     "id sort_id:i name score:i describe unlockCondition:i model model_role head"),
    TABLE_CASE(config_t_modelScore, "t_modelScore", kNamed, Array, "",
     "id:i name score addtion image"),
    TABLE_CASE(config_t_player_level, "t_player_level", kNamed, Hash, "id",
     "id player_level:i next_exp:i upgrade_award"),
    TABLE_CASE(config_t_player_prop, "t_player_prop", kNamed, Hash, "id",
     "id:i desc type:i param@params"),
    TABLE_CASE(config_t_player_prop_type, "t_player_prop_type", kNamed, None, "",
     "id:i tips key"),
    TABLE_CASE(config_t_mira_building_info, "t_mira_building_info", kUnnamed, None, "",
     "id name unlock_level:l buffs:l icon desc maxlevel:i freeCount"),
    TABLE_CASE(config_t_mira_building_upgrade_cost, "t_mira_building_upgrade_cost", kUnnamed, None, "",
     "buildId level:i cost"),
    TABLE_CASE(config_t_territory_info, "t_territory_info", kNamed, Array, "",
     "id:i era:i name templateImg templatePosition netLineImg netLinePosition mainLineArrow "
     "mainArrowTarget openLevel:i needOpenAdjacent:i borderOnTerriotry advMapId:i cloudImg cloudPosition "
     "cloudSize cityImg cityPosition ownerForce citySize mark level_limit:i icon icon_position:i line1:i "
     "line2:i"),
    TABLE_CASE(config_t_parlo_character, "t_parlo_character", kNamed, Hash, "id",
     "id name icon dynasty hobby add_message add_condition signature"),
    TABLE_CASE(config_t_parlo_event, "t_parlo_event", kNamed, Hash, "id",
     "id character unique:i weight:i"),
    TABLE_CASE(config_t_parlo_content, "t_parlo_content", kNamed, Array, "",
     "dialogue_id index:i content option1 option_content1 result1:i option2 option_content2 result2:i "
     "isAudio:i reward"),
    TABLE_CASE(config_t_condition, "t_condition", kNamed, Hash, "id",
     "id rule param desc"),
    TABLE_CASE(config_t_language_map, "t_language_map", kNamed, Hash, "id",
     "id:i desc"),
};

#undef TABLE_CASE

const TableCase& table_case(const std::string& cls) {
    for (const auto& t : kTables)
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

INSTANTIATE_TEST_SUITE_P(AllTables, ConfigTablesTest, testing::ValuesIn(kTables),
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
        const TableCase& t = *std::find_if(std::begin(kTables), std::end(kTables),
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
