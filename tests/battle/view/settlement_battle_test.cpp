// A whole adventure battle settled against the real game server: the entry,
// the battle view, a forced victory, the settlement request with the battle's
// parameters, the passed battle, the exit map back to the map view, the
// module's exit and its report; no loading mask stays open.
#include <memory>
#include <string>

#include "battle/BattleModule.h"
#include "cards/CardGroupManager.h"
#include "engine/ui/canvas.h"
#include "player/PlayerModule.h"
#include "ui/alerts/AlertManager.h"
#include "battle/core/BattleFieldController.h"
#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "framework/ReflectFactory.h"
#include "tests/support/client_factory.h"
#include "tests/battle/view/settlement_fixture.h"
#include "tests/support/battle_scene.h"
#include "ui/alerts/RenderWidgets.h"

namespace {

using namespace settlement_testing;

constexpr const char* kExit = "main.logic_multiplayerSync.on_UpdatePlayerExitBattle";

// The map view: every time it is entered it tells the module the battle is over.
class SettleMapView : public UIView {
    ZR_CLASS(SettleMapView, UIView, "SettlementTest.SettleMapView")

public:
    // The key the view is shown by: the test forwards to it and compares the current model's cmd
    // with it.
    static constexpr const char* Command = "SettleMap";
    // Static, so the count does not depend on which instance of the view is entered; the fixture
    // resets it.
    static inline int exits = 0;

protected:
    void OnEnter(Done callback) override {
        // Without a battle module there is nothing to report, and the entry is not counted.
        if (auto module = Modules::BattleModule()) {
            ++exits;
            // The result is looked up as an argument, so current is read before OnBattleExit runs;
            // after the exit the test finds it empty.
            module->OnBattleExit(module->CheckAdvBattlePassed(module->current));
        }
        // Run after the report, so the module has been told by the time the view counts as
        // entered. An empty callback is skipped.
        if (callback) callback();
    }
};
void SettleMapView::RegisterMembers(eng::rt::ClassBuilder<SettleMapView>& c) {
    c.static_field("Command", &SettleMapView::Command);
}

class SettlementBattleTest : public SettlementTest {
protected:
    // The order matters: the class is registered first, then the factory is cleared and filled
    // again so that it knows the view, and the templates are written before any scene load can ask
    // for them.
    void SetUp() override {
        SettlementTest::SetUp();
        eng::rt::register_class<SettleMapView>();
        // Views are made by key: the factory takes the new view in again.
        ReflectFactory::Clear();
        testing_support::FillFactoryWithClientClasses();
        tpl::WriteFile(store() / "BuildOut/Scenes/battle_test.unity", testing_support::BattleSceneFile().dump());
        tpl::WriteFile(store() / "BuildOut/BattlePrefabs/BattleHUD.prefab", testing_support::BattleHudTemplate().dump());
        // Loading the scene by name builds it from the template written above. If the asset is not
        // a template, the scene gets no objects from it.
        eng::Scenes::register_scene("battle_test", [](eng::Scene& scene) {
            auto asset = eng::assets::BuiltIn::load("BuildOut/Scenes/battle_test");
            if (auto* file = dynamic_cast<eng::assets::TemplateAsset*>(asset.get())) file->instantiate_into(scene);
        });
        // A static outlives the test object, so it is set back for each test.
        SettleMapView::exits = 0;
        // The loading masks' canvas outlives the battle scene's single load, as the UI root does.
        alerts = eng::SceneObject::create("AlertCanvas");
        alerts->add<eng::LayoutRect>();
        AlertManager::set_DefaultCanvas(&alerts->add<eng::Canvas>());
        eng::keep_across_loads(*alerts);
        // The level and the single hero card come back in the settlement request as playerLevel 12
        // and pcIdArray ["c1"].
        Modules::Get<PlayerModule>()->data->player_level = 12;
        CardGroupManager::inst().GetCurrentPreset()->Heros = {Card("c1")};
    }
    eng::Ref<eng::SceneObject> alerts;
};

TEST_F(SettlementBattleTest, AWonAdventureIsSettledRecordedAndLeftBackToTheMap) {
    // The map is opened first, so there is a view to go back to when the battle ends.
    UIRoot::Forward(SettleMapView::Command);
    ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == SettleMapView::Command; }));
    // The first entry has already called OnBattleExit once, so later checks count from here and
    // not from zero.
    const int entered = SettleMapView::exits;
    Sent();
    // A baseline as well: the end of the test expects exactly one more exit report.
    const size_t reports = peer.requests_for(kExit).size();
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", Json{{"dataList", {Profile("p1", 12)}}}));
    // An award with no resources and 50 experience that stays within level 12: no level is added
    // and the ratio goes from 0.1 to 0.3.
    const Json award = {{"awardRes", {{"addResource", Json::object()}}},
                        {"playerExpUpInfoDic",
                         {{"beginNum", 12}, {"addPlayerLevel", 0}, {"addPlayerExp", 50}, {"beginRatio", 0.1}, {"endRatio", 0.3}}}};
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "", award));
    // Both replies are queued by now, so the requests made during the battle find their answers
    // waiting.
    module->EnterAdvBattle("B1", "t5");
    ASSERT_TRUE(pump_until([] { return BattleLogic::BattleFieldController::inst() != nullptr; }, 20));
    auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
    ASSERT_NE(view, nullptr);
    auto field = BattleLogic::BattleFieldController::inst();
    // Either sign will do: the battle has started by itself, or its state machine has left the
    // loading state.
    ASSERT_TRUE(pump_until([&] { return field->IsBattleStarted || Battle::current()->machine->index() != Battle::LOAD; }, 20));
    Battle::current()->StartBattle();
    // The victory is forced, so the test does not depend on how a fight would turn out.
    field->ExcuteVictory();
    auto dialog = view->BattleSettlementDialog;
    ASSERT_TRUE(pump_until([&] { return dialog->shown(); }, 20)) << "the settlement opened";
    // The dialog can open before the reply is handled, so the record of the passed battle gets its
    // own wait.
    const bool passed = pump_until([&] { return module->CheckAdvBattlePassed("B1"); }, 10);
    ASSERT_TRUE(passed) << "the reply recorded the battle";

    auto sent = Settlements();
    // Exactly one: a victory handled twice would send a second request.
    ASSERT_EQ(sent.size(), 1u);
    const Json& data = sent[0]["data"];
    EXPECT_EQ(data["isVictory"], true);
    EXPECT_EQ(data["playerLevel"], 12);
    EXPECT_EQ(data["pcIdArray"], Json::array({"c1"}));
    EXPECT_EQ(data["battleMode"], 2);
    EXPECT_EQ(data["battleParams"]["battleID"], "B1");
    EXPECT_EQ(data["battleParams"]["IsTest"], "0");
    // Collected in the order they stand in the request, so the comparison checks the order of the
    // arguments as well as their names.
    std::vector<std::string> keys;
    for (const auto& [k, v] : data.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"isVictory", "playerLevel", "pcIdArray", "battleParams", "battleMode"}));
    ASSERT_NE(dialog->wrapper1, nullptr);
    EXPECT_TRUE(dialog->wrapper1->victoryPanel->active_self());

    // A tap on the modal mask hides the dialog, whose exit leaves the battle.
    auto mask = HotGameObjectExt::GetHotComponentInChildren<UIMask>(*dialog->gameObject, false);
    ASSERT_NE(mask, nullptr);
    // The click handler is invoked directly, without going through pointer input.
    mask->onClick().invoke();
    ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == SettleMapView::Command; }, 20));
    // Compared as text, so the key order of the parameter passed to the map counts too.
    EXPECT_EQ(UIRoot::model()->objParam.get<Json>().dump(),
              (Json{{"isFromBattle", true}, {"isVictory", true}, {"battleId", "B1"}}).dump());
    // Waited for separately, since the map can become the current view before the battle object is
    // gone.
    ASSERT_TRUE(pump_until([] { return Battle::current() == nullptr; }, 10)) << "leaving the view ended the battle";
    EXPECT_EQ(SettleMapView::exits, entered + 1) << "the map view told the module";
    // Leaving clears the battle's id, so another entry of the map would not find B1 as the current
    // battle.
    EXPECT_EQ(module->current, "");
    Sent();
    EXPECT_EQ(peer.requests_for(kExit).size(), reports + 1) << "the exit report";
    EXPECT_EQ(OpenMasks(), 0u) << "no loading mask left open";
    EXPECT_EQ(module->ownBattleData.Count(), 0) << "emptied with the dialog";
}

}  // namespace
