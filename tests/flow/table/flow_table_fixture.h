/*
 * Sets up an engine in which the built-in flow table can be run, and lets a test parse and build
 * rows of its own. Set-up first registers the classes, then goes through the table to collect the
 * language keys that take arguments, and from the same table and a names file produces the config
 * data. The tilemap module is entered last, when the texts, the variable file and the database are
 * in place. The fixture keeps the parsed rows for as long as it lives, because built flows point
 * into them.
 */
#pragma once
// The built-in table's test fixture: language texts read as the notation
// writes them, the table's variable names as the variable configuration, and
// a map-item row for every key and sort the data files use.
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ClassRegistry.h"
#include "engine/log.h"
#include "flow/DialogNode.h"
#include "flow/FlowConditions.h"
#include "flow/core/FlowManager.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/StorySteps.h"
#include "flow/steps/ValueSteps.h"
#include "flow/table/BuiltinFlowTable.h"
#include "flow/table/FlowFactory.h"
#include "flow/table/FlowRowParser.h"
#include "framework/HotBehaviour.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/flow_table.h"
#include "tests/support/split_packs.h"
#include "tests/support/tree_paths.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TilemapModule.h"

namespace flow_table_testing {

// Language texts read as the notation writes them: key n is "T<n>", with
// "({0})" or "({0},{1})" for the keys the rows format.
inline const std::map<std::string, std::string> kFormatted = {
    {"512", "T512({0})"}, {"513", "T513({0})"}, {"514", "T514({0})"}, {"515", "T515({0})"},
    {"516", "T516({0})"}, {"568", "T568({0},{1})"}, {"621", "T621({0},{1})"}, {"640", "T640({0})"},
    {"641", "T641({0})"}, {"642", "T642({0})"}, {"643", "T643({0})"}, {"777", "买{2}"}};

// Reads a test data file without its empty lines. A file that cannot be opened fails the test but
// does not stop it; the result is then empty.
inline std::vector<std::string> Lines(const std::string& name) {
    std::ifstream in(std::string(ZR_FLOW_TABLE_TESTDATA) + "/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// The fixture's variable configuration: the table's names.
inline const std::vector<std::string>& TableVariables() {
    // Read once per process at the first call and then shared. The order counts, as a name's
    // position serves as its index in `IndexOf`.
    static const std::vector<std::string> names = Lines("variable_names.txt");
    return names;
}

class FlowTableTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        // The factory is reached through static calls and outlives a single test, so it is emptied
        // before it is filled again.
        ReflectFactory::Clear();
        ReflectFactory::Init();
        // The keys the data files format read the same way, by their arity there.
        texts = kFormatted;
        std::map<std::string, std::string>& formatted = texts;
        // Literal texts and keys without arguments need no entry, since the lookup falls back to
        // "T" and the key. `emplace` leaves existing entries alone, so those of `kFormatted` win
        // and otherwise the first use of a key decides its arity. One argument gives "({0})", more
        // give "({0},{1})".
        auto note = [&](const FlowText& t) {
            if (t.literal || t.args.empty()) return;
            formatted.emplace(std::to_string(t.key), "T" + std::to_string(t.key) + (t.args.size() == 1 ? "({0})" : "({0},{1})"));
        };
        // Calls itself for groups, so texts inside them are found as well.
        std::function<void(const std::vector<FlowRowItem>&)> walk = [&](const std::vector<FlowRowItem>& items) {
            for (const FlowRowItem& item : items) {
                if (item.group) {
                    note(item.label);
                    walk(item.items);
                    continue;
                }
                for (const FlowArg& a : item.step.args) {
                    note(a.label);
                    for (const FlowText& o : a.options) note(o);
                }
            }
        };
        for (const FlowRow& row : BuiltinFlowRows()) {
            note(row.look.name);
            walk(row.steps);
        }
        // Has to follow the walk over the table, because the lookup takes a copy of the texts as
        // they are now.
        InstallTexts();
        // Builds {"values":[{"name":"a"},{"name":"b"}]} with a comma before each entry but the
        // first. Names go in unescaped, so they must not contain quotes or backslashes.
        std::string values = R"({"values":[)";
        const std::vector<std::string>& names = TableVariables();
        for (size_t i = 0; i < names.size(); ++i) values += std::string(i ? "," : "") + R"({"name":")" + names[i] + "\"}";
        testing_support::ShipSplitPacks({{std::string(TilemapModule::ROOT_PATH) + "globalValueConfig.json", values + "]}"}});
        std::vector<std::vector<std::string>> items;
        // Nine further keys get the sorts 1 to 5, which makes 45 rows. The mark joins key and
        // sort, as in "1105001/2", so a test can tell which row was picked.
        for (const char* key : {"1105001", "1102015", "4104003", "1102014", "1110030", "1195998", "3405001", "4195001",
                                "1104022"})
            for (int sort = 1; sort <= 5; ++sort)
                items.push_back({key, std::to_string(sort), std::string(key) + "/" + std::to_string(sort), "pic/" + std::string(key)});
        for (const FlowRow& row : BuiltinFlowRows())
            if (row.look.config)
                items.push_back({row.key, row.look.sort, row.key + "/" + row.look.sort, "pic/" + row.key});
        // The two dialogue lines are stored with sort 2 ahead of sort 1, so reading them in stored
        // order gives a different result from reading them by `sort_id`.
        testing_support::OpenConfigDb(
            device_root / "config.db",
            {testing_support::ConfigTable{"t_map_item_info", {"id", "sortId", "mark", "path"}, items},
             testing_support::ConfigTable{"t_dialogue_pool", {"id", "sort_id", "talker_name", "talk_content"},
                                          {{"1050101", "2", "老人", "second"}, {"1050101", "1", "老人", "first"}}},
             testing_support::ConfigTable{"t_adv_battle_info", {"id", "battleMode"}, {{"10501", "1"}}},
             testing_support::ConfigTable{"t_adv_map_info", {"id", "GroupId", "mapPath"}, {}},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {{"T649", "T649"}}}});
        testing_support::LoadModule<TilemapModule>()->OnEnter();
    }

    // The language lookup over `texts`; a key it lacks reads "T<key>".
    void InstallTexts() {
        // The lambda owns a copy of the map. A test that changes `texts` afterwards has to call
        // this again for the change to show.
        HotBehaviour::SetLanguageLookup([texts = texts](const std::string& key) {
            auto it = texts.find(key);
            return it == texts.end() ? "T" + key : it->second;
        });
    }

    // Built flows point into their rows, which outlive them as the table's do.
    const FlowRow& Row(const std::string& line) {
        // The returned reference stays valid when more rows are parsed, because appending to a
        // deque does not move its elements.
        rows_.push_back(ParseFlowRow(line, "test.inc", 1));
        return rows_.back();
    }
    std::shared_ptr<Flow> Build(const std::string& line) { return make_flow(Row(line)); }
    // Gives the position in the names file, or -1 for a name it does not hold.
    static int IndexOf(const std::string& name) {
        const std::vector<std::string>& names = TableVariables();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        return -1;
    }

    std::map<std::string, std::string> texts;

private:
    // A vector would move its rows when it grows and leave earlier flows pointing at freed memory.
    // Flows from `Build` must not be used after the fixture is gone.
    std::deque<FlowRow> rows_;
};

}  // namespace flow_table_testing
