/*
 * Writes templates, a map file and a config database under the test's device root, then starts the
 * UI, modules, dialogs and flows on top of them and connects to a peer that answers by command.
 * SetUp keeps that order because the later steps read what the earlier ones wrote. A derived case
 * then sets its run-state and reset answers and calls Enter, which forwards to the view and pumps
 * until it is ready. Afterwards the helpers read results back from the shared log, the peer's
 * request list and the live dialogs.
 */
#pragma once
// The expedition view against the real game server: the UI root, the
// long-lived dialogs, the scene, cloud, footer, HUD and map host templates,
// the expedition map 198 built by the real map dialog from its file, the
// expedition's tiles and dialogue rows, and the language texts "L<id>". The
// run state, map and reset answers are the peer's, set per case.
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "engine/ui/canvas.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/expedition/ExpeditionAdventureSceneCtrl.h"
#include "modes/expedition/ExpeditionBuffDialogs.h"
#include "player/HeadManager.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/flow_templates.h"
#include "tests/support/expedition_templates.h"
#include "tests/support/footer_templates.h"
#include "tests/support/hud_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/map_file_builder.h"
#include "tests/support/map_host_templates.h"
#include "tests/support/skill_rows.h"
#include "tests/support/ui_root.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"

namespace expedition_testing {

using Rule = testing_support::GameServerPeer::Rule;
namespace tpl = testing_support::award_templates;
using eng::Json;

// These are the view's own command constants, so the peer's rules follow the client when a command
// changes its name.
inline constexpr const char* kRunState = ExpeditionAdventureSceneCtrl::kRunStateCmd;
inline constexpr const char* kMap = ExpeditionAdventureSceneCtrl::kMapDataCmd;
inline constexpr const char* kReset = ExpeditionAdventureSceneCtrl::kResetTimeCmd;

// The scene with the children its binding takes; the title starts inactive.
inline Json SceneTemplate() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    // The last two arguments are the node's reference id, none here, and its active flag.
    // GO_MapName below is switched off in the same way.
    Json effect = Node("Text_effect", {Rect(600, 80), {{"type", "Text"}, {"font_size", 40}, {"text", ""}}}, {}, nullptr,
                       false);
    Json buff = Node("Btn_Buff", {Rect(), tpl::Type("Image"), tpl::Type("Button")}, {Label("Text_BuffNum")});
    // The label starts with a recognisable text, so a case can tell whether the view has written a
    // reset time over it.
    Json reset = Node("Text_ResetTime", {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", "template"}}});
    return Node("ExpeditionAdventureScene", {Rect(1920, 1080)},
                {Plain("GO_miniChatAnchor"),
                 Node("Content", {Rect(1920, 1080)},
                      {Node("TileEffect", {Rect()}, {effect}),
                       Node("GO_TopContainer", {Rect()},
                            {Node("Btn_DiamondBG", {Rect(), tpl::Type("Image"), tpl::Type("Button")}),
                             Node("GO_MapName", {Rect()}, {Label("Text_mapName"), buff}, nullptr, false),
                             Node("goPrestige", {Rect()}, {reset})})}),
                 Plain("GO_FootBtnAnchor")});
}

// The exhibition of picked buffs.
inline Json ExhibitionTemplate() {
    using tpl::Node;
    using tpl::Ref;
    using tpl::Rect;
    // Each Ref in the script's fields must match the id given to one of the nodes below: mask,
    // grid, close and title. A changed id has to be changed in both places.
    return Node("ExpeditionBuffExhibitionDialog",
                {Rect(800, 600), tpl::Script("ExpeditionBuffExhibitionDialogCtrl",
                                             {{"MaskBtn", Ref("mask")}, {"BuffContainerGo", Ref("grid")},
                                              {"Btn_close", Ref("close")}, {"TitleText", Ref("title")}})},
                {Node("MaskBtn", {Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, "mask"),
                 tpl::Plain("BuffContainerGo", "grid"),
                 Node("Btn_close", {Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, "close"),
                 tpl::Label("TitleText", "title")},
                "root");
}

// A run-state entry of a won tile.
inline Json KilledEntry(const std::string& tile, bool award = false) {
    // With award left at false the tile is won but its award is still to be taken, which is the
    // state a buff pick starts from.
    return {{"tileId", tile}, {"isKilled", true}, {"isVisible", true}, {"isGetAward", award}};
}

// The buff list defaults to an empty array and not to a null value, so the answer always carries a
// list under that field unless a case passes something else.
inline Json RunState(Json tiles, Json buffs = Json::array()) {
    return {{"expeditionPlayerTileInfos", std::move(tiles)}, {"playerBuffList", std::move(buffs)}};
}

// The map-data answer of the expedition map.
inline Json MapReply() {
    Json reply = testing_support::adventure_templates::MapData(198, 198);
    // The name differs from the one in the map table row, so a shown title tells whether it came
    // from the server's answer or from the table.
    reply["mapData"]["mapName"] = "远征之地";
    return reply;
}

// A buff: a passive skill named "buff<id>".
inline testing_support::Cells Buff(const std::string& id) {
    // Starts from the shared passive skill row and sets its name cell, so a case can read the id
    // back from a displayed text: id 203 shows as buff203.
    return testing_support::WithCells(skill_rows::Passive(id), {{"name", "buff" + id}});
}

// A derived SetUp calls this one first, then adds its own answers, then enters. The base leaves
// the map and flow answers in place but sets none for the run state or the reset.
class ExpeditionSceneTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        tpl::WriteTemplate(store, UIWrapper::UIWrapper_ExpeditionAdventureScene::PATH, SceneTemplate());
        tpl::WriteFile(store / "BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab",
                       tpl::TemplateText(testing_support::adventure_templates::CloudAnimDialogTemplate()));
        // The path constant carries no extension, so it is added here. The cloud template above
        // has its full file name written out.
        tpl::WriteTemplate(store, std::string(ExpeditionBuffExhibitionDialogCtrl::kPath) + ".prefab", ExhibitionTemplate());
        testing_support::WriteCardScreenTemplates(store);
        testing_support::expedition_templates::WriteBuffTemplates(store);
        tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Common/FlyEffectDialog.prefab",
                           tpl::Node("FlyEffectDialog", {tpl::Rect(800, 600)}, {tpl::Plain("OccupyPoint_TF")}));
        testing_support::maincity_templates::WriteMainCityScene(store);
        for (const auto& [path, text] : testing_support::footer_templates::FooterFiles()) tpl::WriteFile(store / path, text);
        peer.reply("main.logic_main_city.on_getMainCityScene",
                   Rule(Rule::Kind::Now, "", Json{{"playerMainCityData", {{"buildings", Json::object()}}}}));
        peer.reply("main.logic_adv_miracle_building.On_miracle_building_reddot",
                   Rule(Rule::Kind::Now, "", Json{{"reddot", false}}));
        testing_support::map_host_templates::WriteTemplates(store);
        testing_support::WriteFlowTemplates(store);
        testing_support::WriteMapItemOverlayTemplates(store);
        testing_support::expedition_templates::WriteBattleTemplates(store);
        testing_support::expedition_templates::WriteCardTemplates(store);
        // WinEffect is virtual and asked here, so a derived class that returns false gets a store
        // without this template and can test the view when the effect is missing.
        if (WinEffect())
            tpl::WriteTemplate(store, ExpeditionAdventureSceneCtrl::kWinEffect,
                               tpl::Node("gwzs", {{{"type", "ParticleSystem"}, {"duration", kWinEffectSeconds}}}));
        // The node is named after the last part of the path, so a path ending in /x gives a node
        // x. The temporary string behind c_str lives until the whole call has finished, which is
        // long enough for the template to be written.
        for (const char* effect : {ExpeditionAdventureSceneCtrl::kHealArmyEffect,
                                   ExpeditionAdventureSceneCtrl::kHealFountainEffect})
            tpl::WriteTemplate(store, std::string(effect) + ".prefab",
                               tpl::Node(std::filesystem::path(effect).filename().string().c_str(), {tpl::Rect()}));
        testing_support::MapFileBuilder map("198", 8, 8);
        map.Spawner(11);
        // Units returns the tile first and the item second, while Plain takes them the other way
        // round. The call is virtual, so a derived class can place other units before the map is
        // written.
        for (const auto& [tile, item] : Units()) map.Plain(item, tile);
        // This path must stay equal to the mapPath cell of the t_adv_map_info row below, since
        // that row is what leads from map 198 to its file.
        map.Write(store, "adventure/map198");
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        // Some rows have deliberate gaps. EB4 names tile 23, where the default Units places
        // nothing, D9 of tile 22 has no row in the dialogue table, and the text of D1 has an empty
        // part between its two separators.
        std::vector<testing_support::ConfigTable> tables{
            {"t_adv_map_info", {"id", "GroupId", "mapPath", "mapName"}, {{"198", "198", "adventure/map198", "远征"}}},
            {"t_language_map", {"id", "desc"}, {}},
            {"t_map_item_info", {"id", "sortId", "mapId", "mark", "path"}, MapItemRows()},
            {"t_map_pickup_item", {"itemId", "award"}, {}},
            {"t_expedition_battle_info",
             {"id", "tileId", "battleType", "itemId", "dialogPoolId", "battleFaceId", "certain_award_res"},
             {{"EB1", "20", "0", "5198001", "D1", "face1", ""},
              {"EB2", "21", "1", "5198002", "", "face2", ""},
              {"EB3", "22", "2", "5198003", "D9", "face3", ""},
              {"EB4", "23", "0", "5198004", "", "face4", ""}}},
            {"t_expedition_battle_dialogue", {"id", "dialogPool"}, {{"D1", "a;;b"}}},
            {"t_skill_affect_mem_map", {"id_mem_map"}, {}},
            // Buffs in this table order: 203, 201, 202.
            testing_support::ConfigTable::FromCells(
                "t_skill_passive_mem_map",
                {Buff("203"), Buff("201"), Buff("202")})};
        // The database is opened before the modules load and the dialogs start, so the tables are
        // there for whatever reads them from then on.
        testing_support::OpenConfigDb(device_root / "config.db", tables);
        // Texts come back as the key behind an "L", which lets the cases check a language key
        // without any language rows; the table for them is empty.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        battles = testing_support::LoadModule<BattleModule>();
        testing_support::LoadModule<TilemapModule>();
        Modules::Add(ResourceModule::Command, std::make_shared<ResourceModule>());
        Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>());
        testing_support::WriteHudTemplates(store);
        HeadBannerHelper::Startup();
        Dialogs::Init();
        // The flows start from the login's record; here with none.
        FlowManager::Instance();
        step();
        FlowManager::Instance()->Startup(Json::array());
        step();
        Connect();
        // The map and flow answers are set after connecting but before any case enters the view. A
        // derived SetUp can still replace one by calling reply again for the same command.
        peer.reply(kMap, Rule(Rule::Kind::Now, "", MapReply()));
        peer.reply(flow_commands::get_player_all_map_records::kCommand,
                   Rule(Rule::Kind::Now, "", Json{{flow_commands::get_player_all_map_records::kAllGroupRecord, Json::array()}}));
        // A completed flow reports the map's discovery.
        peer.reply("main.logic_player_information.on_updatePlayerTotalDiscoveryProgress",
                   Rule(Rule::Kind::Now, "", Json::object()));
        peer.reply(flow_commands::flow_start::kCommand, Rule(Rule::Kind::Now, "", Json{{"records", Json::array()}}));
        peer.reply(flow_commands::flow_fail::kCommand, Rule(Rule::Kind::Now, "", Json::object()));
        peer.reply(flow_commands::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", Json::object()));
        // Cleared last, so the lines written during start-up do not count in Toasts or in a case's
        // log checks.
        log->clear();
    }
    void TearDown() override {
        // Warnings and errors are printed for failed cases only. This runs before the base
        // TearDown, while the log is still in use by the fixture.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        RpcTest::TearDown();
    }

    // The units: the battle tiles (ordinary 20, buff 21, building 22), a
    // fountain, the two teleporters and the shop; tile and map-item id.
    virtual std::vector<std::pair<int, std::string>> Units() const {
        return {{20, "5198001"}, {21, "5198002"}, {22, "5198003"}, {30, "3198105"},
                {40, "4198001"}, {41, "4198002"}, {42, "1198099"}};
    }
    // The rows of their map items: the buff tile and the fountain have two.
    static std::vector<std::vector<std::string>> MapItemRows() {
        // The list is not virtual, so a derived Units should place ids that have a row here. The
        // second rows, with sortId 2, hold the look after use: the won buff tile, which alone has
        // a path, and the spent fountain.
        return {{"5198001", "1", "198", "普通", ""},       {"5198002", "1", "198", "增益", ""},
                {"5198002", "2", "198", "增益已胜", "npc/oldman"}, {"5198003", "1", "198", "兵营", ""},
                {"5198004", "1", "198", "无处", ""},       {"3198105", "1", "198", "泉", ""},
                {"3198105", "2", "198", "泉已用", ""},     {"4198001", "1", "198", "传送甲", ""},
                {"4198002", "1", "198", "传送乙", ""},     {"1198099", "1", "198", "商店", ""}};
    }
    // Used as the duration of the win effect's particle system, so a case that waits for the
    // effect to end can take its time from here.
    static constexpr float kWinEffectSeconds = 0.3f;
    // Whether the won tiles' effect template is there.
    virtual bool WinEffect() const { return true; }

    static std::shared_ptr<ExpeditionAdventureSceneCtrl> View() {
        // The cast gives null while another screen is current, which lets a wait loop poll this
        // without further checks.
        return std::dynamic_pointer_cast<ExpeditionAdventureSceneCtrl>(UIRoot::current());
    }
    // The view being entered, before the change completes.
    static std::shared_ptr<ExpeditionAdventureSceneCtrl> Entering() {
        // Looks the object up by its place in the scene and not through UIRoot::current, so it
        // finds the view while the change is still running. It returns null when no such object
        // exists.
        eng::SceneObject* go = eng::Scenes::find("UIRoot/ScreenSpace/UIPanel/View-Expedition");
        return go ? HotGameObjectExt::GetHotComponent<ExpeditionAdventureSceneCtrl>(*go) : nullptr;
    }
    // Forwards and waits until the map has loaded and the cover is gone.
    std::shared_ptr<ExpeditionAdventureSceneCtrl> Enter(const eng::rt::Any& param = {}) {
        UIRoot::Forward(ExpeditionAdventureSceneCtrl::Command, param);
        // The view is tested first because the later conditions dereference it. The open overlays
        // are waited for, not the pending requests, so a reset that is never answered does not
        // hold this up.
        EXPECT_TRUE(pump_until([&] {
            auto v = View();
            return v && !UIRoot::loading() && v->wrapper->GO_TopContainer->active_self() && Open().empty();
        }));
        // After a wait that ran out this may be null, since EXPECT only records the failure.
        // Callers assert the result before they use it.
        return View();
    }
    static std::vector<std::string> Open() {
        // Before the loading alert exists there is nothing open, so a missing instance gives an
        // empty list.
        return AlertLoading::Instance() ? AlertLoading::Instance()->OpenIds() : std::vector<std::string>{};
    }
    // The live dialog of class T made last, or none.
    template <class T>
    static std::shared_ptr<T> Live() {
        std::shared_ptr<T> found;
        // The registry holds weak pointers, so a dialog that is gone locks to null and fails the
        // cast, and IsNone drops one whose object was destroyed. Each match overwrites the last,
        // so the final one in the registry's order is returned.
        for (const auto& [id, dialog] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<T>(dialog.lock()); d && !IsNone(d)) found = d;
        return found;
    }
    // A toast logs its text as a line of its own.
    int Toasts(const std::string& text) const {
        int n = 0;
        // The comparison covers the whole line at Info level, so a toast L187buff202 does not
        // count for L187. Each match adds 1, which lets a case tell one toast from a repeated one.
        for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text == text;
        return n;
    }
    // The commands the client sent, in order, from those named.
    std::vector<std::string> Sent(const std::vector<std::string>& of) const {
        std::vector<std::string> out;
        // Repeats are kept: a command sent twice appears twice. A case can thus check both the
        // order and the number of the requests it names, with the others left out.
        for (const Json& r : peer.requests()) {
            const std::string cmd = r["rpcCmd"].get<std::string>();
            if (std::find(of.begin(), of.end(), cmd) != of.end()) out.push_back(cmd);
        }
        return out;
    }

    // Cases attach their own objects under this root's panel, as the pick-up text case does with
    // its anchor.
    testing_support::UiRootScene ui;
    std::shared_ptr<BattleModule> battles;
};

}  // namespace expedition_testing
