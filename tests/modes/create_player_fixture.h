#pragma once
// Role creation against the real game server: a logged-in platform on a
// session, the configuration of one hero card (1001) with the rows of
// t_create_player, the login's 3D scene loaded as the login leaves it, the
// book's and the hero list's templates, and an adventure scene whose map
// request is refused (the forward to the beginners' map still completes).
#include <string>
#include <vector>

#include "app/login/LoginView.h"
#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/scene.h"
#include "modes/adventure/AdventureView.h"
#include "modes/createplayer/CreatePlayerSceneCtrl.h"
#include "modes/createplayer/CreatePlayerView.h"
#include "modes/createplayer/CreateRoleSteps.h"
#include "tests/app/login_fixture.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/createplayer_templates.h"
#include "ui/core/UIRoot.h"

namespace createplayer_testing {

using Rule = testing_support::GameServerPeer::Rule;
namespace cp = testing_support::createplayer_templates;
namespace tpl = testing_support::award_templates;

class CreatePlayerTest : public login_testing::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        const auto store = device_root / "Resources";
        cp::WriteBookTemplates(store);
        cp::WriteHeroPanel(store, 3);
        // The map missions and flow values read at enter-game: none.
        const std::string mapConfig = "BuildOut/Tilemap/Config/";
        tpl::WriteFile(store / (mapConfig + "mission.json"), R"({"missions":[]})");
        tpl::WriteFile(store / (mapConfig + "globalValueConfig.json"), R"({"values":[]})");
        tpl::WriteFile(store / (mapConfig + "globalToggleConfig.json"), R"({"toggles":[]})");
        tpl::WriteFile(store / UIWrapper::UIWrapper_AdventureScene::PATH,
                       tpl::TemplateText(testing_support::adventure_templates::AdventureScene()));
        tpl::WriteFile(store / LoginView::kMapScenePath, cp::MapPlayerScene());
        OpenConfig(3);
        ASSERT_TRUE(LogIn());
        Connect();
        game.reply(AdventureView::kMapDataCmd, Rule(Rule::Kind::Now, "map closed"));
        game.reply(LogonBase::kEnterCmd, Rule(Rule::Kind::Now, "", eng::Json{{"state", "ERROR_NOT_EXISTED"}}));
        // The scene as a pack brings it, loaded as the login loads it.
        eng::Scenes::register_scene(CreatePlayerView::kScene, [](eng::Scene& scene) {
            auto asset = eng::assets::BuiltIn::load("BuildOut/Scenes/Map_Player");
            if (auto* file = dynamic_cast<eng::assets::TemplateAsset*>(asset.get())) file->instantiate_into(scene);
        });
        ASSERT_NE(eng::Scenes::load(CreatePlayerView::kScene, eng::LoadMode::Additive), nullptr);
        log->clear();
    }

    // The card configuration and `roles` rows of t_create_player.
    void OpenConfig(int roles) {
        hero_db::Config cfg;
        cfg.common.emplace_back("isIOSVerify", "1");
        cfg.common = hero_db::WithCells(cfg.common, {{"ArmsBasicsCombat", "100"}, {"ArmsAddCombat", "10"}, {"ArmsAdd0", "1.5"}});
        testing_support::ConfigTable table{"t_create_player", {}, {}};
        const auto rows = cp::Roles(roles);
        const auto columns = cp::Roles(1);
        for (const auto& cell : columns[0]) table.columns.push_back(cell.first);
        for (const auto& row : rows) {
            std::vector<std::string> cells;
            for (const auto& cell : row) cells.push_back(cell.second);
            table.rows.push_back(cells);
        }
        cfg.extra = {table, testing_support::ConfigTable{"t_adv_map_info", {"id", "GroupId", "mapPath"}, {}}};
        cfg.Open(device_root / "config.db");
    }

    // An enter-game answer of a player who owns `pcids` (hero 1001 each).
    static eng::Json EnterAnswer(const std::vector<std::string>& pcids) {
        // These cards in place of the world's, with no deck.
        eng::Json answer = testing_support::LocalServices::EnterGameAnswer();
        answer["myCards"] = eng::Json::array();
        answer["myGroups"] = {{"dicCardGroups", eng::Json::object()}, {"dicCorpList", eng::Json::object()}};
        for (const std::string& pcid : pcids) answer["myCards"].push_back(hero_db::Record(pcid));
        return answer;
    }

    // The book view shown, its selection revealed.
    std::shared_ptr<CreatePlayerView> ShowBook() {
        UIRoot::Show(CreatePlayerView::Command);
        EXPECT_TRUE(pump_until([] { return Book() && !UIRoot::loading(); }));
        advance_seconds(CreatePlayerView::kRevealDelay + 0.1);
        return Book();
    }
    static std::shared_ptr<CreatePlayerView> Book() {
        return std::dynamic_pointer_cast<CreatePlayerView>(UIRoot::current());
    }
    static void PressEnter(CreatePlayerView& view) {
        std::shared_ptr<UIButton> enter = view.wrapper ? view.wrapper->Btn_enter.lock() : nullptr;
        ASSERT_TRUE(enter) << "no enter button";
        enter->onClick().invoke();
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        LoginTest::TearDown();
    }

    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const auto& r : game.requests()) out.push_back(r.value("rpcCmd", ""));
        return out;
    }
    size_t Sent(const std::string& cmd) const { return game.requests_for(cmd).size(); }
    static bool HasToast(const std::string& text) {
        for (const std::string& t : Toasts())
            if (t == text) return true;
        return false;
    }
    static size_t OpenMasks() {
        AlertLoading* l = AlertLoading::Instance();
        return l ? l->OpenIds().size() : 0;
    }
};

}  // namespace createplayer_testing
