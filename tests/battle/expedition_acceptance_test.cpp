// The expedition battle from end to end against the game server on
// 127.0.0.1, on the adventure acceptance's rig (the scripted login, the
// enter-game answer, the map view, fixed frames of 1/30 s from a fixed seed):
// the expedition's battle dialog for a tile asks for the player's own team,
// its start creates the battle with the tile's opponent (a player's copied
// deck) and the kept health and cool-downs; the battle is fought on the real
// engine, and the settlement reports the living heroes' fractions in the
// expedition's request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modes/expedition/ExpeditionBattleInfoDialogCtrl.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "tests/battle/fixtures/adventure_acceptance.h"
#include "tests/support/expedition_templates.h"

namespace battle_testing {
namespace {

using namespace adventure_acceptance;
namespace world = adventure_world;
namespace exp_tpl = testing_support::expedition_templates;
using Rule = testing_support::GameServerPeer::Rule;

constexpr const char* kTeam = ExpeditionBattleInfoDialogCtrl::kTeamCmd;
constexpr const char* kEnemyCard = "e-c1";

class ExpeditionAcceptanceTest : public AdventureAcceptanceTest {
protected:
    std::vector<ConfigTable> Tables() override {
        auto tables = AdventureAcceptanceTest::Tables();
        // The expedition fights on scene "0".
        for (auto& t : tables)
            if (t.name == "t_battle_map_config") t.rows.push_back({"0", world::kScene});
        tables.push_back(ConfigTable{"t_expedition_battle_info",
                                     {"id", "tileId", "battleType", "itemId", "dialogPoolId", "battleFaceId",
                                      "certain_award_res"},
                                     {{world::kBattleId, world::kTileId, "0", "5198001", "", "m01", ""}}});
        tables.push_back(ConfigTable{"t_expedition_battle_dialogue", {"id", "dialogPool"}, {}});
        return tables;
    }
    void AddAssets(const std::filesystem::path& packed, std::vector<std::pair<std::string, std::string>>&) override {
        exp_tpl::WriteBattleTemplates(packed);
    }
    void SetUp() override {
        AdventureAcceptanceTest::SetUp();
        eng::rt::register_class<ExpeditionBattleInfoDialogCtrl>();
        eng::rt::register_class<ExpeditionCardItemCtrl>();
    }

    // The own team: the world's strong card, at full health.
    static eng::Json OwnTeam() {
        return {{"myTeamCardHpDic", {{world::kCard, 1}}},
                {"myTeamCardCdDic", {{world::kCard, 0}}},
                {"cardgroup",
                 {{"cards", eng::Json::array({world::CardRecord()})},
                  {"cardgroup", {{"cardgroup_num", 1}, {"cardgroup_name", "exp"}, {"is_current", "0"}, {"type", 5},
                                 {"fighting", 0}}},
                  {"corpList", eng::Json::array({{{"pcid", world::kCard}, {"pos", 1}, {"formation", 3}, {"scheme", 1},
                                                  {"pawn_num", 4}}})},
                  {"mercenaryCards", eng::Json::array()}}},
                {"formReddotFlag", false}};
    }
};

TEST_F(ExpeditionAcceptanceTest, TheDialogsStartFightsTheTilesOpponentAndTheSettlementReportsTheLivingsFractions) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(kTeam, Rule(Rule::Kind::Now, "", OwnTeam()));
    peer.reply(kSaveDeck, Rule(Rule::Kind::Now, "", world::SavedDeck()));
    peer.reply(BattleSettlementCtrl::kExpedition, Rule(Rule::Kind::Now, "", eng::Json::object()));

    // A weak opponent nearly down; his card's cool-down is half spent.
    auto record = std::make_shared<ExpeditionBattleTileInfo>(
        exp_tpl::LiveEntry(world::kTileId, "e1", {kEnemyCard}, {{kEnemyCard, 0.05}}, {{kEnemyCard, 0.5}}));
    auto dialog = ExpeditionBattleInfoDialogCtrl::Show(world::kTileId, record, nullptr);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Wait([&] { return dialog->myCardgroup != nullptr; })) << "the own team's answer";
    EXPECT_EQ(peer.requests_for(kTeam).size(), 1u);
    dialog->OnClickBattle();
    ASSERT_TRUE(Battle::current());

    Run run;
    run.battle = Battle::current();
    const FinishMatchData& match = run.battle->data;
    EXPECT_EQ(match.battleMode, BattleMode::Expedition);
    EXPECT_EQ(match.battleSceneId, "0");
    ASSERT_EQ(match.lstPlayerDatas.size(), 2u);
    EXPECT_EQ(match.lstPlayerDatas[0]->PID(), world::kPid);
    EXPECT_EQ(match.lstPlayerDatas[1]->PID(), "e1");
    EXPECT_TRUE(match.lstPlayerDatas[1]->IsRobot());
    EXPECT_EQ(match.dicBattleCards.Keys(), (std::vector<std::string>{"e1", world::kPid}));
    ASSERT_NO_FATAL_FAILURE(LoadAndFight(run));
    EXPECT_EQ(run.result, BattleResult::VICTORY) << "the strong card beats the weak one";

    // The expedition's settlement request: the record's parameters with the
    // living heroes' fractions written over them.
    ASSERT_TRUE(Wait([&] { return !peer.requests_for(BattleSettlementCtrl::kExpedition).empty(); }));
    const auto settled = peer.requests_for(BattleSettlementCtrl::kExpedition);
    ASSERT_EQ(settled.size(), 1u);
    const eng::Json& data = settled[0]["data"];
    EXPECT_EQ(data["isVictory"], true);
    EXPECT_EQ(data["battleMode"], 7);
    EXPECT_EQ(data["playerLevel"], world::kLevel);
    const eng::Json& params = data["battleParamDic"];
    EXPECT_EQ(params["tileId"], world::kTileId);
    EXPECT_EQ(params["battleId"], world::kBattleId);
    EXPECT_EQ(params["mapId"], 198);
    EXPECT_EQ(params["myTeamPcidList"], eng::Json::array({world::kCard}));
    ASSERT_TRUE(params["cardHpDic"].is_object());
    ASSERT_TRUE(params["cardHpDic"].contains(world::kCard)) << params.dump();
    const double hp = params["cardHpDic"][world::kCard].get<double>();
    EXPECT_GT(hp, 0);
    EXPECT_LE(hp, 1);
    EXPECT_FALSE(params["cardHpDic"].contains(kEnemyCard)) << "the fallen enemy is not among the living";
    ASSERT_TRUE(params["cardCdDic"].is_object());
    EXPECT_TRUE(params["cardCdDic"].contains(world::kCard));
    EXPECT_TRUE(IsNone(dialog)) << "the dialog closed at the start";
}

}  // namespace
}  // namespace battle_testing
