#pragma once
// The built-in table end to end: units tagged with table keys on map "101"
// (12 x 12), shown from its file through the map host dialog, their table
// flows run one step per frame with the real step kinds against the real game
// server. The configuration holds what the keys under test read: map-item
// rows (mark "<key>/<sort>"), dialogue lines, battles, the language texts
// (505 "胜利", 506 "失败" and the payments' success labels) and map-language
// rows whose id and desc are the texts the choices and notices show; the variable configuration names the
// table's variables. The server starts flows with no records, echoes mission
// progress and the completion's values, and takes hand-ins and failures.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/LogicCache.h"
#include "data/ZRClientLanguage.h"
#include "flow/table/FlowFactory.h"
#include "tests/flow/flow_choice_fixture.h"
#include "tests/flow/flow_steps_fixture.h"
#include "tests/flow/table/flow_table_fixture.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/cave_campsite.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/flow_table.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/map_host_templates.h"
#include "tilemap/TilemapDialog.h"
#include "ui/core/UIUtils.h"

namespace flow_table_testing {

class BuiltinTableFixture : public flow_testing::FlowStepsTest {
protected:
    static constexpr const char* kMap = "101";
    static constexpr int kSize = 12;  // rows and columns; tile id = column + 12 x row
    static constexpr int kSpawnerTile = 0;

    // The keys shown on the map, one unit each, on tile 14 + 2i for the i-th.
    virtual std::vector<std::string> TableKeys() const {
        return {"4195001", "1102014", "4104003", "1102015", "1102017"};
    }
    // t_language_common beside 505 and 506. The texts the choices and the
    // notices look up are map-language ids, so those keys have no row here
    // and read as their digits; the success labels read as the titles they
    // follow with "_是", so that the payments' groups meet.
    virtual std::map<std::string, std::string> LanguageTexts() const {
        return {{"626", "625_是"}, {"636", "635_是"}, {"642", "641_是"}};
    }

    // The rows of the keys under test, in table order.
    std::vector<FlowRow> RowsUnderTest() const {
        const std::vector<std::string> keys = TableKeys();
        std::vector<FlowRow> out;
        for (const FlowRow& row : BuiltinFlowRows())
            if (std::find(keys.begin(), keys.end(), row.key) != keys.end()) out.push_back(row);
        return out;
    }
    // A language text as the fixture's t_language_common gives it.
    std::string Text(const FlowText& t) const {
        if (t.literal) return t.text;
        const auto texts = LanguageTexts();
        auto it = texts.find(std::to_string(t.key));
        std::string text = it == texts.end() ? std::to_string(t.key) : it->second;
        for (size_t i = 0; i < t.args.size(); ++i) {
            const std::string mark = "{" + std::to_string(i) + "}";
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), std::to_string(t.args[i]));
        }
        return text;
    }
    std::string Uid(const std::string& key) const { return map_.Uid(key); }

    void AddFixtureData(const std::filesystem::path& store, std::vector<testing_support::ConfigTable>& tables) override {
        namespace tpl = testing_support::award_templates;
        flow_testing::WriteChoiceTemplates(store);
        testing_support::map_host_templates::WriteTemplates(store);
        const auto [avatarPath, avatarText] = testing_support::map_host_templates::AvatarTemplate("m1");
        tpl::WriteFile(store / avatarPath, avatarText);
        const std::string config = TilemapModule::ROOT_PATH;
        std::string values = R"({"values":[)";
        const std::vector<std::string>& names = TableVariables();
        for (size_t i = 0; i < names.size(); ++i) values += std::string(i ? "," : "") + R"({"name":")" + names[i] + "\"}";
        tpl::WriteFile(store / (config + "globalValueConfig.json"), values + "]}");
        tpl::WriteFile(store / (config + "globalToggleConfig.json"), R"({"toggles":[]})");
        tpl::WriteFile(store / (config + "mission.json"), R"({"missions":[]})");
        map_.Spawner(kSpawnerTile);
        const std::vector<std::string> keys = TableKeys();
        for (size_t i = 0; i < keys.size(); ++i) map_.Unit(keys[i], 14 + 2 * static_cast<int>(i), FlowTrigger::Touch);
        map_.Write(store, "test/map101");
        for (const std::string& key : keys)
            tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/pic/" + key + ".prefab", tpl::Node("look", {tpl::Rect(64, 64)}));

        std::vector<std::vector<std::string>> items, lines, languageMap;
        std::vector<testing_support::Cells> battles;
        std::set<std::string> seen;
        auto once = [&seen](const std::string& what) { return seen.insert(what).second; };
        for (const FlowRow& row : RowsUnderTest()) {
            testing_support::ForEachReference(row, [&](const testing_support::FlowRowReference& ref) {
                using Kind = testing_support::FlowRowReference::Kind;
                if (ref.kind == Kind::MapItem && once("item " + row.key + "/" + ref.id))
                    items.push_back({row.key, ref.id, kMap, row.key + "/" + ref.id, "pic/" + row.key});
                if (ref.kind == Kind::Dialogue && once("dialogue " + ref.id))
                    lines.push_back({ref.id, "1", "老人", "line " + ref.id});
                if (ref.kind == Kind::Battle && once("battle " + ref.id))
                    battles.push_back(testing_support::BattleInfoRow(ref.id, "m1", "1", {{"battleMode", "2"}}));
                if (ref.kind == Kind::MapText && !ref.text->literal && once("map " + Text(*ref.text)))
                    languageMap.push_back({Text(*ref.text), Text(*ref.text)});
            });
        }
        // A unit takes the table's flows only when its tag has map-item rows,
        // which a building's literal look does not read.
        for (const std::string& key : keys)
            if (once("item " + key + "/1")) items.push_back({key, "1", kMap, key + "/1", "pic/" + key});
        std::vector<std::vector<std::string>> common = {{"505", "胜利"}, {"506", "失败"}};
        for (const auto& [key, name] : LanguageTexts()) common.push_back({key, name});
        auto add = [&tables](testing_support::ConfigTable table) {
            // Rows join a table of the same columns; otherwise the table is ours.
            for (auto& have : tables) {
                if (have.name != table.name) continue;
                if (have.columns == table.columns) have.rows.insert(have.rows.end(), table.rows.begin(), table.rows.end());
                else have = std::move(table);
                return;
            }
            tables.push_back(std::move(table));
        };
        add({"t_adv_map_info", {"id", "GroupId", "mapPath", "catNum", "museumNum"}, {{kMap, "g1", "test/map101", "", ""}}});
        add({"t_language_map", {"id", "desc"}, languageMap});
        add({"t_map_item_info", {"id", "sortId", "mapId", "mark", "path"}, items});
        add({"t_map_pickup_item", {"id", "itemId"}, {}});
        add({"t_dialogue_pool", {"id", "sort_id", "talker_name", "talk_content"}, lines});
        add({"t_language_common", {"key", "name"}, common});
        add(testing_support::ConfigTable::FromCells("t_adv_battle_info", battles));
        add(testing_support::ConfigTable::FromCells("t_adv_battle_monster", {testing_support::BattleMonsterRow("m1")}));
        // The endless cave's view, which a teleport of the table enters, at its campsite.
        testing_support::cave_campsite::AddMissingTables(tables);
        add({"t_hero_unlock",
             {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
             {{"3", "1", "a", "0", "", "0", "m1", "m1", "h1"}}});
    }

    void SetUp() override {
        FlowStepsTest::SetUp();
        // The map and map-item caches may hold an earlier database's rows.
        LogicCache::Clear();
        LogicCacheNoHot::Clear();
        ZRClientLanguage::Initialize();
        module->OnEnter();
        battles = testing_support::LoadModule<BattleModule>();
        testing_support::cave_campsite::Prepare(device_root / "Resources", peer);
        using Rule = testing_support::GameServerPeer::Rule;
        namespace cmd = flow_commands;
        peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"records", eng::Json::array()}}));
        peer.reply(cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(cmd::flow_submit_node::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"subrewards", eng::Json::object()}}));
        // on_flowMissionNode and on_advFlowCompleted: the request comes back.
        log->clear();
        ShowMap();
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        FlowStepsTest::TearDown();
    }

    // Shows map "101" through the map host dialog, as the map screens do.
    void ShowMap() {
        auto state = std::make_shared<TilemapData>();
        state->Read({{"id", kMap}, {"toggles", eng::Json::array()}, {"tiles", "0"}, {"explored", false},
                     {"records", eng::Json::array()},
                     {"player", {{"playerId", "p1"}, {"locationTileId", "-1"}, {"nickname", "甲"}}},
                     {"awardRecords", "0"}, {"findCatNum", 0}, {"findMuseumNum", 0}});
        host = Dialogs::TilemapDialog();
        eng::rt::Args args{eng::rt::Any::boxed(state, eng::rt::type_of<TilemapData>()), eng::rt::Any(),
                           eng::rt::Any::list(eng::rt::type_of<std::vector<std::shared_ptr<ZRCallBackVoid>>>(), {})};
        UIUtils::Show(host, &args);
        step();
    }
    std::shared_ptr<TileUnitItem> UnitOf(const std::string& key) const { return host ? host->Find(Uid(key)) : nullptr; }
    // The unit's live flow: its index in the key's list from 1, 0 for none.
    int LiveIndex(const std::string& key) const {
        auto unit = UnitOf(key);
        FlowBaseItem* runner = unit ? unit->current() : nullptr;
        if (!runner) return 0;
        const auto& items = unit->items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].get() == runner) return static_cast<int>(i) + 1;
        return 0;
    }
    // Refreshes every unit, as the end of a flow does.
    void RefreshUnits() { host->CheckAllUnits(); }
    // The unit's live flow started, as the army's arrival starts it.
    void Start(const std::string& key) {
        auto unit = UnitOf(key);
        ASSERT_TRUE(unit) << key;
        unit->DoHandler();
        step();
    }
    // Through the open choice's text to its options (kept in `offered`),
    // then the option at `row`.
    bool Choose(int row) {
        auto choice = [] { return Dialogs::MultiOptionsDialog(); };
        if (!pump_until([&] { return choice() && choice()->shown(); })) return false;
        choice()->OnContinue();
        choice()->OnContinue();
        UIGrid* rows = choice()->wrapper->options.get();
        offered.clear();
        for (int i = 0; rows && i < rows->Count(); ++i)
            offered.push_back(UIWrapper::UIWrapper_OptionItem::BindValue(*rows->GetItem(i)->gameObject)->title->content());
        auto button = rows && row < rows->Count() ? std::dynamic_pointer_cast<UIButton>(rows->GetItem(row)) : nullptr;
        if (!button) return false;
        button->onClick().invoke();
        return true;
    }
    // The open dialogue box's lines, read to its end.
    std::vector<std::string> ReadLines() {
        std::vector<std::string> out;
        if (!pump_until([] { return !testing_support::LiveDialogueBoxes().empty(); })) return out;
        auto box = testing_support::LiveDialogueBoxes().front();
        for (const auto& line : box->lines()) out.push_back(line.Content);
        testing_support::ReadDialogue(box);
        return out;
    }
    bool Released() {
        return pump_until_frozen([&] { return FlowManager::current() == nullptr && FlowManager::idle(); });
    }
    std::vector<eng::Json> Sent(const std::string& command) { return peer.requests_for(command); }

    std::shared_ptr<TilemapDialog> host;
    std::vector<std::string> offered;  // the options the last choice showed

private:
    testing_support::MapFileBuilder map_{kMap, kSize, kSize};
};

}  // namespace flow_table_testing
