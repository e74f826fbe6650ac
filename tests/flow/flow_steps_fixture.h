/*
 * Prepares the world in which flow steps are tested, on top of the condition tests' fixture. Setup
 * writes templates and sounds into the resource store, gathers the configuration tables, opens the
 * database from them, loads the modules and only then creates the long-lived dialogs. A derived
 * fixture can add files and rows through one hook that runs before the database opens. The
 * remaining helpers feed resource counts in or read back what the steps left behind: submission
 * rows, played clips and the icon's grayness. Teardown clears the dialogs and the unlock manager
 * before the base fixture goes.
 */
#pragma once
// The conditions' modules (flow_conditions_fixture.h) with what the value,
// reward, submission and collection steps reach: the long-lived dialogs, the
// submission dialog's and the award dialog's templates, the resource icon
// and the sparkle, the unlock configuration, the museum items and the
// territories (through the card module).
#include <string>
#include <vector>

#include "cards/CardModule.h"
#include "engine/audio.h"
#include "flow/FlowDialogs.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/flow/flow_conditions_fixture.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/guidance_templates.h"
#include "tests/support/submit_templates.h"
#include "tests/support/unlock_rows.h"
#include "tilemap/MissionModule.h"
#include "ui/Dialogs.h"
#include "ui/effects/UIEffect.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UILabel.h"
#include "tests/support/domain_tables.h"

namespace flow_testing {

namespace tpl = testing_support::award_templates;

inline constexpr const char* kSparkle = "BuildOut/Art/EffectUI_q41/ef_ui_shanshuo.prefab";
// Written into the sparkle's template as its particle duration, so a test can time the effect
// against the same constant.
inline constexpr float kSparkleSeconds = 0.5f;

// Fills the store with stand-alone template files. It must run before anything loads from the
// store, which is why the fixture calls it ahead of the modules and the dialogs.
inline void WriteStepTemplates(const std::filesystem::path& store) {
    testing_support::WriteMaskTemplate(store);
    testing_support::WriteAwardTemplates(store);
    testing_support::WriteAwardDialogTemplates(store);
    testing_support::WriteDialogueTemplates(store);
    testing_support::guidance_templates::WriteGuidanceTemplates(store);
    testing_support::WriteSubmitTemplates(store);
    tpl::WriteTemplate(store, kSparkle, tpl::Node("ef_ui_shanshuo", {{{"type", "ParticleSystem"}, {"duration", kSparkleSeconds}}}));
    // Each sound needs two files: an asset under Sounds and the clip it names under Clips. For
    // "ui_pickup" these are BuildOut/Sounds/UI/ui_pickup.asset and
    // BuildOut/Clips/UI/ui_pickup.wav. The clip file holds a JSON length of half a second and no
    // audio data.
    for (const char* sound : {"ui_cardupgrade", "ui_pickup"}) {
        const std::string clip = std::string("BuildOut/Clips/UI/") + sound + ".wav";
        tpl::WriteFile(store / clip, R"({"length": 0.5})");
        tpl::WriteFile(store / (std::string("BuildOut/Sounds/UI/") + sound + ".asset"),
                       R"({"type":"TAudioClip","clip":")" + clip + R"(","groupTag":"UI","volume":1})");
    }
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Adventure/AdvMapItemUIUnlockTips.prefab",
                       tpl::Node("UnlockTips", {tpl::Rect(10, 10)}, {tpl::Label("UnlockTipsText")}));
}

// The territory rows' columns; the rows give id, era and level_limit.
inline testing_support::ConfigTable TerritoryTable(const std::vector<std::vector<std::string>>& rows) {
    testing_support::ConfigTable table{"t_territory_info",
                                       {"id", "era", "name", "templateImg", "templatePosition", "netLineImg",
                                        "netLinePosition", "mainLineArrow", "mainArrowTarget", "openLevel",
                                        "needOpenAdjacent", "borderOnTerriotry", "advMapId", "cloudImg", "cloudPosition",
                                        "cloudSize", "cityImg", "cityPosition", "ownerForce", "citySize", "mark",
                                        "level_limit", "icon", "icon_position", "line1", "line2"},
                                       {}};
    // Each row must have at least three cells, as they are read without a check. The row {"1001",
    // "2", "5"} gives id 1001, era 2 and level_limit 5, with "0" in the other columns.
    for (const auto& r : rows) {
        std::vector<std::string> cells(table.columns.size(), "0");
        cells[0] = r[0];
        cells[1] = r[1];
        // Column 21, counted from zero, is level_limit. The number follows the column list above,
        // so inserting a column before it means changing this index as well.
        cells[21] = r[2];
        table.rows.push_back(cells);
    }
    return table;
}

// Tests derive from this class or use it directly. The module, museum and conditions members
// filled in during setup are inherited, while the card and mission modules are added here.
class FlowStepsTest : public FlowConditionsTest {
protected:
    void SetUp() override {
        FlowConditionsTest::SetUp();
        WriteStepTemplates(device_root / "Resources");
        // The rows refer to one another: museum item 7 names dialogue d7, which the dialogue pool
        // supplies, and map 1001 also has a territory row. Changing an id in one table means
        // changing it in the other.
        std::vector<testing_support::ConfigTable> tables{
            testing_support::ConfigTable{"t_adv_map_info",
                                         {"id", "GroupId", "mapPath", "catNum", "museumNum"},
                                         {{"1001", "g1", "test/map1001", "", ""}}},
            testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {{"7", "老人"}}},
            testing_support::ConfigTable{"t_condition", {"id", "rule", "param", "desc"}, {{"c1", "1", "1", "等级1"}}},
            testing_support::ConfigTable{"t_museum_item_info",
                                         {"id", "activation_cost", "area_id", "dialogue"},
                                         {{"7", "5,2,100,5,3,50", "a1", "d7"}}},
            testing_support::ConfigTable{"t_dialogue_pool", {"id", "sort_id", "talker_name", "talk_content"},
                                         {{"d7", "1", "老人", "好物"}}},
            unlock_rows::Table({unlock_rows::Row("3"), unlock_rows::Row("49")}),
            // The notices look for their tutorial steps here.
            guidance_rows::Table({}),
            TerritoryTable({{"1001", "2", "5"}}),
            testing_support::ConfigTable{"t_card_star", {"star", "domain_addition", "level_limit"}, {}},
            testing_support::ConfigTable{"t_card_attribute", {"id", "name", "icon", "desc", "format"}, {}}};
        // These tables exist with an id column and no rows, so that a lookup finds an empty table
        // and not a missing one.
        for (const char* table : {"t_card_job", "t_hero_break", "t_card_equip_mem_map", "t_card_equip_upstart",
                                  "t_up_start_VS_herolevel", "t_skill_mem_map", "t_skill_passive_mem_map",
                                  "t_card_pawn_mem_map", "t_pawn_break", "t_pawn_grow", "t_card_rarity"})
            tables.push_back(testing_support::ConfigTable{table, {"id"}, {}});
        // Called from SetUp and not from a constructor, so a derived override is reached. The
        // tables are passed by reference and moved away on the next line, so this is the last
        // point at which rows can be added.
        AddFixtureData(device_root / "Resources", tables);
        testing_support::OpenConfigDb(device_root / "steps.db", testing_support::WithDomainTables(std::move(tables)));
        module = testing_support::LoadModule<TilemapModule>();
        museum = testing_support::LoadModule<MuseumModule>();
        conditions = testing_support::LoadModule<ConditionModule>();
        conditions->OnEnter();
        cards = testing_support::LoadModule<CardModule>();
        missions = testing_support::LoadModule<MissionModule>();
        // Comes after the templates, tables and modules, which the dialogs may draw on when they
        // are made.
        Dialogs::Init();
        step();
        // One frame has run by now, so whatever setup logged is dropped and a test counts only its
        // own lines.
        log->clear();
    }
    // The dialogs and the unlock manager are reached through static access and outlive a single
    // test, so they are emptied here, before the base fixture takes down what they may still refer
    // to.
    void TearDown() override {
        Dialogs::Clear();
        FunctionUnlockManager::Instance().Clear();
        FlowConditionsTest::TearDown();
    }
    // A derived fixture's files and configuration rows, before the tables
    // open and the long-lived dialogs are made.
    virtual void AddFixtureData(const std::filesystem::path& /*store*/, std::vector<testing_support::ConfigTable>& /*tables*/) {}
    static std::shared_ptr<SubmitResourceDialog> Submission() { return Dialogs::SubmitResourceDialog(); }
    // Resource (5, id) held at `count`.
    void Hold(int id, int64_t count) {
        // Goes in as a response row, the way a server answer would, and not through a setter.
        // Hold(2, 100) gives player p-1 a row with r_type 5, r_id 2 and r_num 100.
        resources->ProcessDefaultRespond({{"t_player_resource",
                                           {{{"player_id", "p-1"}, {"r_type", 5}, {"r_id", id}, {"r_num", count},
                                             {"r_num_max", 0}, {"s_param", ""}}}}});
    }
    static std::vector<std::string> RowTitles() {
        std::vector<std::string> out;
        UIGrid* grid = Submission()->wrapper->resources.get();
        for (int i = 0; i < grid->Count(); ++i) {
            auto row = std::dynamic_pointer_cast<SubmitResourceItem>(grid->GetItem(i));
            out.push_back(row && row->wrapper && row->wrapper->title.get() ? row->wrapper->title->content() : "<none>");
        }
        return out;
    }
    // The clips played so far, by name.
    static std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : eng::audio::played()) out.push_back(p.clip);
        return out;
    }
    static float IconGray() {
        auto* effect = Submission()->wrapper->icon->owner().get<UIEffect::PaletteEffect>();
        // Returns -1 when the icon carries no palette effect, which keeps that case apart from an
        // effect whose gray is 0.
        return effect ? effect->gray : -1;
    }

    // Both are set in SetUp after the database is open, so they are empty while AddFixtureData
    // runs.
    std::shared_ptr<CardModule> cards;
    std::shared_ptr<MissionModule> missions;
};

}  // namespace flow_testing
