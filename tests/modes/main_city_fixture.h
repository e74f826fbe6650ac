/*
 * Builds a running client around the main city for tests to act on. SetUp first puts the
 * templates, atlases and config tables under the test's device root, then registers the modules
 * and starts the banner and dialogs, and only after that connects and tells the peer what to
 * answer. A test can then call Enter, which forwards to the city view and pumps until the scene
 * holds its buildings. The remaining helpers read state that the process shares, such as the open
 * loading masks and the recorded calls, without changing it.
 */
#pragma once
// The main city against a local game server: the UI root, the city's
// templates, tables and pictures, the footer and head banner, and the peer
// answering the city's scene request with the small city.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "modes/maincity/MainCityView.h"
#include "player/HeadManager.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "services/reddot/RedDotManager.h"
#include "services/SessionManagers.h"
#include "services/unlocks/FunctionUnlockConfigData.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/chat_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/footer_templates.h"
#include "tests/support/hud_templates.h"
#include "tests/support/maincity_templates.h"
#include "tests/support/ui_root.h"
#include "tests/support/unlock_rows.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIRoot.h"

namespace modes_testing {

namespace tpl = testing_support::award_templates;
namespace city = testing_support::maincity_templates;
using Rule = testing_support::GameServerPeer::Rule;


class MainCityFixture : public net_testing::RpcTest {
protected:
    // Files and tables come before the code that starts on them, and the peer's answers are in
    // place before a test forwards to a view. A derived fixture calls this first and then adds to
    // it.
    void SetUp() override {
        RpcTest::SetUp();
        store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        // The loop writes BuildOut/SpriteAtlas/CommonAtlas.spriteatlas and the same path for
        // CardAtlas, a small piece of JSON in place of pictures.
        for (const char* atlas : {"CommonAtlas", "CardAtlas"})
            tpl::WriteFile(store / ("BuildOut/SpriteAtlas/" + std::string(atlas) + ".spriteatlas"), R"({"any_name": true})");
        city::WriteMainCityScene(store);
        for (const auto& [path, text] : testing_support::footer_templates::FooterFiles()) tpl::WriteFile(store / path, text);
        tpl::WriteFile(store / "BuildOut/ScenePrefabs/Adventure/AdvPlayerExtraUI.prefab",
                       tpl::TemplateText(city::AdvPlayerExtraUI()));
        auto alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        // The two handbook tables spell out their columns because they have no rows from which the
        // names could be taken.
        std::vector<testing_support::ConfigTable> tables = {
            testing_support::ConfigTable::FromCells("t_main_city_building", city::CityBuildings()),
             testing_support::ConfigTable::FromCells("t_main_city_building_multi", city::CityPlacements()),
             unlock_rows::Table({unlock_rows::Row("1", "FunctionButton", "ForwardMainCity"),
                                 unlock_rows::Row("2", "MainCityBuilding", "ForwardMainCity"),
                                 unlock_rows::Row("3", "MainCityBuilding", "3,1"),
                                 unlock_rows::Row("4", "MainCityBuilding", "17,1"),
                                 unlock_rows::Row("5", "FunctionButton", "Arena")}),
             // The handbook's tables, empty: the handbook building opens a handbook of no cards.
             testing_support::ConfigTable{"t_card_pawn_mem_map", {"army_type", "pawn_type", "pawn_type_img"}, {}},
             testing_support::ConfigTable{
                 "t_card_hero_mem_map", {"id_mem_map", "default_pawn_mem_map", "handbookShowState"}, {}}};
        // A test's own tables, set before SetUp.
        tables.insert(tables.end(), extraTables.begin(), extraTables.end());
        testing_support::OpenConfigDb(device_root / "config.db", tables);
        Modules::Add(ResourceModule::Command, std::make_shared<ResourceModule>());
        Modules::Add(PlayerModule::Command, std::make_shared<PlayerModule>());
        testing_support::WriteHudTemplates(store);
        testing_support::WriteMiniChatTemplates(store);
        HeadBannerHelper::Startup();
        Dialogs::Init();
        step();
        Connect();
        // The second argument of Rule is the error text and the third the answer's data; the
        // campaign test fills the second with "no map" to make a request fail.
        peer.reply("main.logic_lobby.on_getActInHome", Rule(Rule::Kind::Now, "", eng::Json{{"rst", eng::Json::array()}}));
        // The mini chat the city shows starts chat.
        for (const auto& [command, answer] : testing_support::chat_templates::MiniChatStartAnswers())
            peer.reply(command, Rule(Rule::Kind::Now, "", answer));
        peer.reply(HuangLingNode::kCmd, Rule(Rule::Kind::Now, "", eng::Json{{"reddot", true}}));
        peer.reply(MainCityTMSceneCtrl::kSceneCmd, Rule(Rule::Kind::Now, "", city::CityScene()));
        // Start-up writes to the log too, so it is emptied last and a test searches only what it
        // caused itself.
        log->clear();
    }
    // Only a failed test prints, and only entries of Warning or above. It does so before the
    // base's TearDown, while the log is certainly still there.
    void TearDown() override {
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        RpcTest::TearDown();
    }

    // Null when there is no current view or it is of another class, so the result also tells
    // whether the city is showing.
    static std::shared_ptr<MainCityView> View() { return std::dynamic_pointer_cast<MainCityView>(UIRoot::current()); }
    // Forwards to the city and waits for its buildings.
    MainCityTMSceneCtrl* Enter(const eng::Json& param = nullptr) {
        // With no param the one-argument Forward runs, so the view is entered without a parameter
        // instead of with a JSON null.
        if (param.is_null()) UIRoot::Forward(MainCityView::Command);
        else UIRoot::Forward(MainCityView::Command, param);
        // The order inside the condition matters: inst() is tested before dicBuilding is read
        // through it. Running out of time records a failure but does not stop the test, so the
        // pointer returned below can be null.
        EXPECT_TRUE(pump_until([&] {
            return View() && !UIRoot::loading() && MainCityTMSceneCtrl::inst() && MainCityTMSceneCtrl::inst()->dicBuilding;
        }));
        return MainCityTMSceneCtrl::inst();
    }
    static std::vector<std::string> OpenMasks() {
        return AlertLoading::Instance() ? AlertLoading::Instance()->OpenIds() : std::vector<std::string>{};
    }
    // calls and args are parallel lists, so index i of one belongs to index i of the other. A
    // string argument comes out bare, since dump() would put quotes round it; a number 5 comes out
    // as "5". Repeated calls stay, in the order they were made.
    static std::vector<std::string> Noted(const std::string& call) {
        std::vector<std::string> out;
        const auto& r = zr_calls::record();
        for (size_t i = 0; i < r.calls.size(); ++i)
            if (r.calls[i] == call) out.push_back(r.args[i].is_string() ? r.args[i].get<std::string>() : r.args[i].dump());
        return out;
    }
    // The buildings showing the upgrade-finished effect, once per effect.
    static std::vector<std::string> Played(const MainCityTMSceneCtrl& scene) {
        return testing_support::maincity_templates::PlayedUpgradeEffects(scene);
    }
    static std::shared_ptr<FunctionUnlockConfigData> Unlock(const std::string& id) {
        return FunctionUnlockConfigData::Parse({{"static_id", id}, {"unlocked", true}});
    }
    // A member, not a local of SetUp, so the UI root it holds lasts through the test body.
    testing_support::UiRootScene ui;
    std::filesystem::path store;
    // Fill this before SetUp runs. The tables go behind the fixture's own without a check for
    // equal names, so a repeated name is in the list twice.
    std::vector<testing_support::ConfigTable> extraTables;
};

}  // namespace modes_testing
