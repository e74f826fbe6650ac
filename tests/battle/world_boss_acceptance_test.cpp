// The world boss from end to end against the game server on 127.0.0.1, on
// the adventure acceptance's rig (the scripted login, the enter-game answer,
// the map view, fixed frames of 1/30 s from a fixed seed): the map flow's
// battle step opens the boss's dialog for battle 300001 (mode 11), which asks
// for the challenges left; its start is tapped, the server checks the
// battle, a challenge is spent, and the boss is fought on the real engine
// under the world-boss HUD, whose damage bar lets out the boxes. The
// settlement panel reports the boxes, replays the bar and leaves back to the
// map, which reports the exit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BaseBattleDialog.h"
#include "battle/WorldBossBattleDialog.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/units/ArmyManager.h"
#include "battle/view/BattleFieldWorldBossUIController.h"
#include "battle/view/BattleSettlementWorldBossCtrl.h"
#include "flow/core/Flow.h"
#include "flow/steps/BattleNode.h"
#include "player/ResourceData.h"
#include "tests/battle/fixtures/adventure_acceptance.h"
#include "tests/battle/fixtures/world_boss_world.h"
#include "tests/support/adv_battle_templates.h"

namespace battle_testing {
namespace {

using namespace adventure_acceptance;
namespace world = adventure_world;
namespace boss = world_boss_world;
using Rule = testing_support::GameServerPeer::Rule;
using Hud = BattleLogic::BattleFieldWorldBossUIController;
using Panel = BattleLogic::BattleSettlementWorldBossCtrl;

constexpr const char* kInfo = WorldBossBattleDialog::kInfoCommand;
constexpr const char* kCheck = WorldBossBattleDialog::kCheckCommand;
constexpr const char* kChallenge = WorldBossBattleDialog::kChallengeCommand;
constexpr const char* kPlayerEnter = Panel::kEnterCommand;
constexpr const char* kSettle = Panel::kSettleCommand;
constexpr const char* kBossHudStart =
    "UIRoot/ScreenSpace/UIPanel/BattleUI(Clone)/BattleFieldWorldBossUI/StartBattleBtn";

// The map flow that runs the battle step: the step reads no more of it.
struct WorldBossStepRunner : IStepRunner {
    mutable Flow running;
    Flow* flow() const override { return &running; }
    int current() const override { return 0; }
    void PopToNext(int) override {}
};

// The scene path of `obj`, as a tap finds it.
std::string WorldBossPathOf(const eng::SceneObject& obj) {
    std::string path = obj.name();
    for (const eng::SceneObject* o = obj.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

class WorldBossAcceptanceTest : public AdventureAcceptanceTest {
protected:
    std::vector<ConfigTable> Tables() override {
        auto tables = AdventureAcceptanceTest::Tables();
        boss::AddTo(tables);
        return tables;
    }
    std::string HudStart() const override { return kBossHudStart; }
    void AddAssets(const std::filesystem::path& packed, std::vector<std::pair<std::string, std::string>>&) override {
        testing_support::adv_battle_templates::WriteTemplates(packed);
    }
    void SetUp() override {
        AdventureAcceptanceTest::SetUp();
        // As the login screen does: the awards of the boxes read the resources.
        UtilResManager::InitResManager();
    }
    void TearDown() override {
        BGame::EventSystem().RemoveEventListenerOfObj(_listening);
        AdventureAcceptanceTest::TearDown();
    }

    // The HUD names the enemy's hero the boss; every hit on it is counted,
    // and the HUD's boxes and summary are read as the battle finishes.
    void BeforeTheStart(Run&) override {
        auto field = BattleFieldController::inst();
        ASSERT_TRUE(field);
        hud = dynamic_cast<Hud*>(field->BUIController());
        ASSERT_NE(hud, nullptr) << "the world-boss HUD";
        for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies())
            if (unit->model()->Faction == CardFaction::Army2 && unit->model()->CardType == CardType::Hero) bossBid = bid;
        ASSERT_NE(bossBid, 0);
        EXPECT_EQ(hud->_bossBid, bossBid);
        BGame::EventSystem().AddEventListener(BEventID::AfterArmyDmg, eng::Delegate<void(IParam*)>([this](IParam* p) {
                                                  auto* hit = dynamic_cast<AfterArmyDmgEvtParam*>(p);
                                                  if (hit && hit->victimBID == bossBid) hits.push_back(hit->damage);
                                              }),
                                              _listening);
        BGame::EventSystem().AddEventListener(BEventID::FinishBattle, eng::Delegate<void(IParam*)>([this](IParam*) {
                                                  boxesAtFinish = hud->_boxCount;
                                                  summaryAtFinish = hud->GetAwardsInfo();
                                              }),
                                              _listening);
    }

    Hud* hud = nullptr;
    int bossBid = 0;
    std::vector<float> hits;
    int boxesAtFinish = -1;
    eng::Json summaryAtFinish;

private:
    std::shared_ptr<int> _listening = std::make_shared<int>(0);
};

TEST_F(WorldBossAcceptanceTest, TheBossIsReachedFromTheMapsBattleStepFoughtSettledAndLeftBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(kInfo, Rule(Rule::Kind::Now, "", boss::CountAnswer()));
    peer.reply(kCheck, Rule(Rule::Kind::Now, "", boss::CheckAnswer()));
    peer.reply(kSettle, Rule(Rule::Kind::Now, "", eng::Json::object()));
    peer.reply(kBattlePlayers, Rule(Rule::Kind::Now, "", world::BattlePlayers()));
    peer.reply(kSaveDeck, Rule(Rule::Kind::Now, "", world::SavedDeck()));
    auto module = Modules::BattleModule();
    module->onBattleExit += [this](const std::string& battleId, bool won) {
        exits.push_back(battleId + (won ? " won" : " lost"));
    };

    // The map flow's battle step opens the boss's dialog, which asks for the challenges left.
    BattleNode step;
    step.battleId = boss::kBattleId;
    WorldBossStepRunner runner;
    step.Start(&runner);
    ASSERT_EQ(step.status, Node::EStatus::RUNNING);
    auto dialog = std::dynamic_pointer_cast<WorldBossBattleDialog>(BaseBattleDialog::Shown());
    ASSERT_TRUE(dialog && dialog->gameObject) << "mode 11 opens the world boss's dialog";
    EXPECT_EQ(dialog->battleMode, BaseBattleDialog::kWorldBossMode);
    EXPECT_EQ(dialog->battleId, boss::kBattleId);
    EXPECT_EQ(dialog->TxtTitle->text, "Giant");
    ASSERT_TRUE(Wait([&] { return dialog->_hadTimes == boss::kChallenges; }));
    EXPECT_EQ(dialog->_maxTimes, boss::kChallenges);
    EXPECT_EQ(peer.requests_for(kInfo).at(0)["data"], (eng::Json{{"battleId", boss::kBattleId}}));

    // The start is tapped: the check, the challenge spent, then the profile.
    eng::Transform* start = dialog->gameObject->transform().find("BtnStart");
    ASSERT_NE(start, nullptr);
    const std::string startPath = WorldBossPathOf(start->owner());
    ASSERT_TRUE(Wait([&] { return UIDriver::CanClick(startPath); })) << "the start reaches " << TopAt(startPath.c_str());
    ASSERT_TRUE(UIDriver::Click(startPath));
    ASSERT_TRUE(Wait([] { return Battle::current() != nullptr; }));
    EXPECT_EQ(module->current, boss::kBattleId);
    EXPECT_EQ(step.status, Node::EStatus::RUNNING) << "starting the battle does not end the step";
    EXPECT_EQ(peer.requests_for(kCheck).at(0)["data"], (eng::Json{{"battleId", boss::kBattleId}}));
    const auto challenges = peer.requests_for(kChallenge);
    ASSERT_EQ(challenges.size(), 1u);
    EXPECT_TRUE(challenges[0]["data"].is_null() || challenges[0]["data"].empty()) << challenges[0]["data"].dump();

    Run run;
    run.battle = Battle::current();
    const FinishMatchData& match = run.battle->data;
    EXPECT_EQ(match.battleMode, BattleMode::WorldBoss);
    EXPECT_EQ(match.battleId, std::optional<std::string>(boss::kBattleId));
    EXPECT_EQ(match.battleSceneId, boss::kBossScene);
    EXPECT_EQ(eng::Json(match.battleParamDic).dump(), boss::BattleParams().dump());
    ASSERT_EQ(match.lstPlayerDatas.size(), 2u);
    EXPECT_EQ(match.lstPlayerDatas[0]->PID(), world::kPid);
    EXPECT_EQ(match.lstPlayerDatas[1]->PID(), BattlePlayer::MonsterPlayerPID);
    EXPECT_EQ(match.dicBattleCards.Keys(), (std::vector<std::string>{world::kPid, BattlePlayer::MonsterPlayerPID}));
    ASSERT_NO_FATAL_FAILURE(LoadAndFight(run));
    EXPECT_EQ(run.result, BattleResult::LOSE) << "the boss outlasts the player's corps";

    // The boxes the hits on the boss earned are the HUD's, and its summary the settlement's.
    ASSERT_FALSE(hits.empty()) << "the boss was hit";
    const int boxes = boss::BoxesFor(hits);
    ASSERT_GE(boxes, 1) << "the fight earns boxes";
    EXPECT_EQ(boxesAtFinish, boxes);
    ASSERT_TRUE(summaryAtFinish.is_object());
    EXPECT_EQ(summaryAtFinish["boxCount"], boxes);
    EXPECT_EQ(summaryAtFinish["damageArr"], eng::Json::array({40, 60, 90}));
    float total = 0;
    for (float hit : hits) total += hit;
    EXPECT_EQ(summaryAtFinish["totalDamage"], static_cast<int>(total));

    // The world boss's panel reports the boxes and replays the bar to the exit.
    ASSERT_TRUE(Wait([&] { return run.settlement->shown() && run.settlement->wrapper; }));
    auto panel = run.settlement->wrapper;
    EXPECT_EQ(run.settlement->wrapper1, nullptr);
    ASSERT_TRUE(panel->_BSData);
    EXPECT_EQ(panel->_BSData->dicParams["AwardInfo"].dump(), summaryAtFinish.dump());
    ASSERT_TRUE(Wait([&] { return !panel->_isInAnimation && panel->ExitBtn->active_self(); }))
        << "the replay ends with the exit shown";
    EXPECT_EQ(panel->_currentBoxCount, boxes);
    EXPECT_EQ(panel->BoxCount->text, std::to_string(boxes));
    int earned = 0;
    for (int box = 0; box < boxes; ++box) earned += boss::StepOf(box);
    EXPECT_EQ(panel->Damage->text, std::to_string(static_cast<int>(total) - earned) + "/" + std::to_string(boss::StepOf(boxes)))
        << "the damage past the earned boxes, on the next box's bar";
    // The settlement goes out as the panel opens, and on a busy machine the
    // replay can end before the peer has read it.
    ASSERT_TRUE(Wait([&] { return !peer.requests_for(kSettle).empty(); }));
    const auto settled = peer.requests_for(kSettle);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0]["data"], (eng::Json{{"boxCount", boxes}}));
    const auto entered = peer.requests_for(kPlayerEnter);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["data"], (eng::Json{{"battleId", boss::kBattleId}}));

    // The exit back to the map, which tells the step how the battle went; the
    // panel first grows to its size, the button moving with it.
    eng::Transform* content = panel->gameObject->transform().find("content");
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(Wait([&] { return content->local_scale() == run.settlement->gameObject->transform().local_scale(); }));
    const std::string exitPath = WorldBossPathOf(*panel->ExitBtn);
    ASSERT_TRUE(Wait([&] { return UIDriver::CanClick(exitPath); })) << "the exit reaches " << TopAt(exitPath.c_str());
    ASSERT_TRUE(UIDriver::Click(exitPath));
    ASSERT_TRUE(Wait([this] {
        return UIDriver::CurrentView() == AdvAcceptanceMapView::Command && !UIRoot::loading() &&
               Battle::current() == nullptr && !peer.requests_for(kExitReport).empty();
    })) << "view " << UIDriver::CurrentView() << ", loading " << UIRoot::loading() << ", battle "
        << (Battle::current() != nullptr);
    Flush();

    EXPECT_EQ(Since(from), (Commands{kInfo, kCheck, kChallenge, kBattlePlayers, kEnterReport, kSaveDeck, kPlayerEnter,
                                     kSettle, kExitReport}));
    EXPECT_EQ(peer.requests_for(kBattlePlayers).at(0)["data"], (eng::Json{{"player_ids", world::kPid}}));
    ASSERT_TRUE(UIRoot::model()->objParam.holds<eng::Json>());
    EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>().dump(),
              (eng::Json{{"isFromBattle", true}, {"battleId", boss::kBattleId}}).dump());
    EXPECT_EQ(exits, std::vector<std::string>{std::string(boss::kBattleId) + " lost"})
        << "the map tells the module what was passed";
    EXPECT_EQ(step.status, Node::EStatus::SUCCESS);
    EXPECT_EQ(runner.running.group, std::string(boss::kBattleId) + "_失败");
    EXPECT_FALSE(dialog->gameObject) << "the boss's dialog went with the map it was opened on";
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace battle_testing
