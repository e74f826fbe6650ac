// The adventure battle from end to end against the game server on 127.0.0.1:
// a scripted login through the login service, the enter-game answer holding
// the battle passed before, the map view, then EnterAdvBattle("100102","7"):
// the profile request, the load on fixed frames of 1/30 s from a fixed seed,
// the HUD's start button (the deck saved), the fight on the real engine, the
// settlement with the server, the tap on the settlement's mask back to the
// map and the exit report. Variants: a battle that runs out of time, and a
// settlement the server refuses.
#include <gtest/gtest.h>

#include "tests/battle/fixtures/adventure_acceptance.h"

namespace battle_testing {
namespace {

using namespace adventure_acceptance;
namespace world = adventure_world;
using Rule = testing_support::GameServerPeer::Rule;

TEST_F(AdventureAcceptanceTest, TheBattleIsFoughtToVictorySettledAndLeftBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "", world::SettlementAnswer()));
    Run run;
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::VICTORY);
    ASSERT_TRUE(Wait([&] {
        return run.settlement->shown() && Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId);
    }));
    ASSERT_TRUE(run.settlement->wrapper1);
    EXPECT_TRUE(run.settlement->wrapper1->victoryPanel->active_self());
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    EXPECT_EQ(Plays("BattleVictoryTip"), 1);
    EXPECT_EQ(Plays("BattleDefeatTip"), 0);

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(true);
    EXPECT_EQ(exits, std::vector<std::string>{"100102 won"});
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kPassedBefore));
    ExpectTheExitMap(true);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The same road with three seconds to fight: the sides never meet, the
// battle runs out of time, the settlement asks as a defeat and shows the
// one piece of advice of the two rows that is to be shown; nothing is passed.
class AdventureTimeoutAcceptanceTest : public AdventureAcceptanceTest {
protected:
    std::string BattleTime() const override { return "3"; }
};

TEST_F(AdventureTimeoutAcceptanceTest, TheBattleRunsOutOfTimeAndIsSettledAsADefeatWithTheShownAdvice) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "", world::SettlementAnswer()));
    Run run;
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::TIMEOUT);
    ASSERT_TRUE(Wait([&] { return run.settlement->shown() && run.settlement->wrapper1; }));
    auto& panel = *run.settlement->wrapper1;
    ASSERT_TRUE(Wait([&] { return panel.FailurePanel && panel.FailurePanel->active_self(); }));
    EXPECT_FALSE(panel.victoryPanel->active_self());
    ASSERT_TRUE(panel.failItemCon);
    ASSERT_EQ(panel.failItemCon->transform().child_count(), 1u) << "one of the two rows is shown";
    auto* title = panel.failItemCon->transform().child(0).owner().transform().find("Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->owner().get<eng::Text>(), nullptr);
    EXPECT_EQ(title->owner().get<eng::Text>()->text, "Train");
    EXPECT_EQ(Plays("BattleDefeatTip"), 1);
    EXPECT_EQ(Plays("BattleVictoryTip"), 0);

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(false);
    EXPECT_EQ(exits, std::vector<std::string>{"100102 lost"});
    EXPECT_FALSE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    ExpectTheExitMap(false);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The server refuses the settlement: its error is logged, the toast of 493
// shows, no section of the panel does and nothing is passed; the tap on the
// mask still leads back to the map.
TEST_F(AdventureAcceptanceTest, ARefusedSettlementToastsAndTheExitStillReturnsToTheMap) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "X"));
    Run run;
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::VICTORY);
    ASSERT_TRUE(Wait([&] { return run.settlement->shown() && HasToast("L493"); }));
    ASSERT_TRUE(run.settlement->wrapper1);
    for (const char* name : testing_support::settlement_templates::SectionNames()) {
        eng::Transform* section = run.settlement->wrapper1->gameObject->transform().find(name);
        ASSERT_NE(section, nullptr) << name;
        EXPECT_FALSE(section->owner().active_self()) << name;
    }
    EXPECT_FALSE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(true);
    EXPECT_EQ(exits, std::vector<std::string>{"100102 lost"}) << "the map tells the module what was passed";
    EXPECT_FALSE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    ExpectTheExitMap(true);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{"X"});
}

}  // namespace
}  // namespace battle_testing
