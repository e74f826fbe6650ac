// The duel from end to end against the game server on 127.0.0.1, on the
// adventure acceptance's road: the scripted login, the enter-game answer, the
// map view, then EnterPKBattle("100103","101","7"): the profile request, the
// duel scene loaded on fixed frames of 1/30 s from a fixed seed, the duel HUD
// with its start button (the deck saved), two bouts on the real engine (the
// player's one hero against the two of the battle), the settlement carrying
// the mode and the kills, the tap on the settlement's mask back to the map and
// the exit report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/core/PKBattleFieldCtrl.h"
#include "battle/setup/PKHeroManager.h"
#include "battle/view/BattleFieldPKRefereeCtrl.h"
#include "battle/view/BattleFieldPKUIController.h"
#include "tests/battle/fixtures/adventure_acceptance.h"
#include "tests/battle/fixtures/pk_world.h"

namespace battle_testing {
namespace {

using namespace adventure_acceptance;
namespace adv = adventure_world;
using Rule = testing_support::GameServerPeer::Rule;

class PKAcceptanceTest : public AdventureAcceptanceTest {
protected:
    std::vector<ConfigTable> Tables() override {
        auto tables = AdventureAcceptanceTest::Tables();
        pk_world::AddTables(tables);
        return tables;
    }
    void AddAssets(const std::filesystem::path& packed,
                   std::vector<std::pair<std::string, std::string>>& assets) override {
        pk_world::AddAssets(packed, assets);
    }
    std::string BattleId() const override { return pk_world::kBattleId; }
    void EnterTheBattle(BattleModule& module) override {
        module.EnterPKBattle(pk_world::kBattleId, adv::kMapId, adv::kTileId);
    }
    void ExpectTheRecord(const FinishMatchData& match) override {
        EXPECT_EQ(match.battleMode, BattleMode::PK);
        EXPECT_EQ(match.battleId, std::optional<std::string>(pk_world::kBattleId));
        EXPECT_EQ(match.battleSceneId, "2") << "the map's duel field";
        EXPECT_EQ(eng::Json(match.battleParamDic).dump(), pk_world::BattleParams().dump());
    }
    std::string HudStart() const override { return pk_world::kHudStart; }
    std::string EntranceClip() const override { return "cam_dantiaostar"; }
    eng::Json SettlementData(bool victory) const override {
        return pk_world::SettlementData(victory, eng::Json{{adv::kCard, 2}});
    }
};

TEST_F(PKAcceptanceTest, TheDuelIsFoughtInTwoBoutsToVictorySettledWithItsKillsAndLeftBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "", adv::SettlementAnswer()));
    Run run;
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::VICTORY);
    EXPECT_EQ(eng::Scenes::active().name(), pk_world::kScene);
    {
        // The duel field's own HUD drove the bouts: the hero beat one, then the other.
        auto field = run.field.lock();
        ASSERT_TRUE(field);
        PKBattleFieldCtrl* duel = field->PKBattleField();
        ASSERT_NE(duel, nullptr);
        ASSERT_NE(duel->pkUI(), nullptr);
        EXPECT_EQ(duel->pkUI()->boutCount(), 2);
        EXPECT_EQ(duel->KillCount, (eng::Json{{adv::kCard, 2}}));
        // The referee came on once and signalled both bouts; it gestures to the
        // winner's side when the duel goes on, after the first bout only.
        ASSERT_NE(duel->heroManager(), nullptr);
        BattleFieldPKRefereeCtrl* referee = duel->heroManager()->GetReferee();
        ASSERT_TRUE(referee && referee->gameObject && referee->animator());
        EXPECT_TRUE(referee->gameObject->active_self());
        const std::vector<std::string>& states = referee->animator()->played_states();
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.front(), "birth");
        const auto played = [&states](const char* state) { return std::count(states.begin(), states.end(), state); };
        EXPECT_EQ(played("birth"), 1);
        EXPECT_EQ(played("action"), 2);
        EXPECT_EQ(played("right_win"), 1) << "Army1's hero won";
        EXPECT_EQ(played("left_win"), 0);
    }
    ASSERT_TRUE(Wait([&] {
        return run.settlement->shown() && Modules::BattleModule()->CheckAdvBattlePassed(pk_world::kBattleId);
    }));
    ASSERT_TRUE(run.settlement->wrapper1);
    EXPECT_TRUE(run.settlement->wrapper1->victoryPanel->active_self());
    // The sound's clip loads from its pack on its own time.
    EXPECT_TRUE(Wait([] { return Plays("BattleVictoryTip") > 0; }));
    EXPECT_EQ(Plays("BattleVictoryTip"), 1);
    EXPECT_EQ(Plays("BattleDefeatTip"), 0);

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(true);
    EXPECT_EQ(exits, std::vector<std::string>{"100103 won"});
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(pk_world::kBattleId));
    ExpectTheExitMap(true);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace battle_testing
