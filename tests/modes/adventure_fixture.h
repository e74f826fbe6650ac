#pragma once
// The adventure view against the real game server: the UI root, the
// long-lived dialogs, the scene, cloud and map host templates, the map files
// and rows (each map its own group), the territory and building rows, the
// battle and map modules, and the language texts "L<id>".
#include <set>
#include <string>

#include "battle/BattleModule.h"
#include "engine/ui/canvas.h"
#include "framework/CallRecord.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/adventure/AdventureView.h"
#include "player/HeadManager.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/footer_templates.h"
#include "tests/support/hud_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/map_host_templates.h"
#include "tests/support/ui_root.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "tests/support/announced_points.h"

namespace adventure_testing {

using Rule = testing_support::GameServerPeer::Rule;
namespace tpl = testing_support::award_templates;
using testing_support::adventure_templates::AdventureScene;
using testing_support::adventure_templates::CloudAnimDialogTemplate;

class AdventureViewTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        points = std::make_unique<testing_support::AnnouncedPoints>();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        tpl::WriteFile(store / (std::string(UIWrapper::UIWrapper_AdventureScene::PATH)),
                       tpl::TemplateText(AdventureScene()));
        tpl::WriteFile(store / "BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab",
                       tpl::TemplateText(CloudAnimDialogTemplate()));
        // The city some cases go back to, with no building.
        testing_support::maincity_templates::WriteMainCityScene(store);
        for (const auto& [path, text] : testing_support::footer_templates::FooterFiles()) tpl::WriteFile(store / path, text);
        peer.reply("main.logic_main_city.on_getMainCityScene",
                   Rule(Rule::Kind::Now, "", eng::Json{{"playerMainCityData", {{"buildings", eng::Json::object()}}}}));
        peer.reply("main.logic_adv_miracle_building.On_miracle_building_reddot",
                   Rule(Rule::Kind::Now, "", eng::Json{{"reddot", false}}));
        // The map dialog builds every map it is handed from its file.
        testing_support::map_host_templates::WriteTemplates(store);
        std::vector<std::vector<std::string>> maps;
        for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
                 {"101", "旧地图"}, {"195", "新手村"}, {"187", "洞"}, {"188", "洞"}, {"189", "洞"}}) {
            const std::string path = "adventure/map" + id;
            // 195 is big enough for the tutorial's camera move to stay on the map.
            const int size = id == "195" ? 40 : 8;
            tpl::WriteFile(store / (std::string(TilemapModule::ROOT_PATH) + path + ".json"), MapFileOf(id, size));
            maps.push_back({id, id, path, name});
        }
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        std::vector<testing_support::ConfigTable> tables{
            {{"t_adv_map_info", {"id", "GroupId", "mapPath", "mapName"}, maps},
             {"t_language_map", {"id", "desc"}, {}},
             {"t_adv_map_group", {"id", "name", "awardUnlockPrestigeRate", "awardRes"}, {}},
             {"t_map_item_info", {"id", "sortId", "mapId"}, {}},
             {"t_territory_info",
              {"id", "name", "ownerForce", "advMapId", "openLevel", "borderOnTerriotry", "openPrestige", "openBuilding"},
              {{"11", "北原", "", "301", "12", "11,12", "500", "3,2;9,1;3,5"}}},
             {"t_force_info", {"id", "color"}, {}},
             {"t_resourece_forward",
              {"id", "forward_type", "params", "forward_desc", "forward_title", "unlock_condition"},
              {{"7", "Adventure", "301,9", "", "", ""}}},
             {"t_main_city_building", {"type", "level", "name"}, {{"3", "1", "金矿"}, {"9", "1", "占卜"}, {"9", "2", "占卜"}}}}};
        for (testing_support::ConfigTable& table : ExtraTables()) tables.push_back(std::move(table));
        testing_support::OpenConfigDb(device_root / "config.db", tables);
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        battles = testing_support::LoadModule<BattleModule>();
        testing_support::LoadModule<TilemapModule>();
        // The bar's counters read the resource module; no rows are needed.
        Modules::Add(ResourceModule::Command, std::make_shared<ResourceModule>());
        Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>());
        // The HUD bar the banner routine sets up, as the login makes it.
        testing_support::WriteHudTemplates(store);
        HeadBannerHelper::Startup();
        Dialogs::Init();
        step();
        Connect();
        log->clear();
    }

    // Rows a case's fixture adds to the configuration.
    virtual std::vector<testing_support::ConfigTable> ExtraTables() const { return {}; }
    // The file of a map, `size` tiles square, with its spawner on tile 11.
    virtual std::string MapFileOf(const std::string& id, int size) const {
        return testing_support::map_host_templates::MapFile(id, size, size, 11);
    }

    static eng::Json MapData(int mapId, int playerMap) { return testing_support::adventure_templates::MapData(mapId, playerMap); }
    void AnswerMap(int mapId, int playerMap = 101) {
        peer.reply(AdventureView::kMapDataCmd, Rule(Rule::Kind::Now, "", MapData(mapId, playerMap)));
    }

    bool Pump(const std::function<bool()>& until, double seconds = 5) { return pump_until(until, seconds); }
    std::shared_ptr<AdventureView> View() { return std::dynamic_pointer_cast<AdventureView>(UIRoot::current()); }
    // The view being entered, before the change completes.
    static std::shared_ptr<AdventureView> Entering() {
        eng::SceneObject* go = eng::Scenes::find("UIRoot/ScreenSpace/UIPanel/View-Adventure");
        return go ? HotGameObjectExt::GetHotComponent<AdventureView>(*go) : nullptr;
    }
    // Forward and wait until the view is current and the change is over.
    std::shared_ptr<AdventureView> Enter(const eng::Json& param) {
        UIRoot::Forward(AdventureView::Command, param);
        EXPECT_TRUE(Pump([&] { return View() && !UIRoot::loading(); }));
        return View();
    }
    static std::vector<std::string> Open() { return AlertLoading::Instance() ? AlertLoading::Instance()->OpenIds() : std::vector<std::string>{}; }
    // The view's own tutorial points (the footer's are its own tests').
    std::vector<std::string> Shown() const {
        static const std::set<std::string> footer{"TaskMiniItem", "MainCityFooter", "DomainGhrryUI", "FinishAni"};
        std::vector<std::string> shown;
        for (const std::string& point : points->points())
            if (!footer.count(point)) shown.push_back(point);
        return shown;
    }

    void TearDown() override {
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        RpcTest::TearDown();
    }
    testing_support::UiRootScene ui;
    // What the screens announce to the tutorial's top step.
    std::unique_ptr<testing_support::AnnouncedPoints> points;
    std::shared_ptr<BattleModule> battles;
};

}  // namespace adventure_testing
