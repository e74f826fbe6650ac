// The older battle controller: nothing starts it, so its sets exist from the
// start.
#include <gtest/gtest.h>

#include "battle/setup/BattleController.h"
#include "tests/framework/script_domain_fixture.h"

namespace {

using BattleControllerTest = testing_support::ScriptDomainTest;

// Checks the shared controller's passed and entered records, first untouched and then after one id
// is added to each, with no start call before either step.
TEST_F(BattleControllerTest, AControllerNobodyStartedAnswersFromEmptySets) {
    auto controller = BattleController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(BattleController::Instance(), controller) << "one controller";
    EXPECT_TRUE(controller->passedBattles.empty());
    EXPECT_FALSE(controller->CheckAdvBattlePassed("100101"));
    EXPECT_FALSE(controller->CheckAdvBattleEnter("100101"));
    // Each id goes into one set only, so the crossed checks below, 100102 as passed and 100101 as
    // entered, would fail if the sets were mixed.
    controller->AddPassedBattle("100101");
    controller->AddEnterBattle("100102");
    EXPECT_TRUE(controller->CheckAdvBattlePassed("100101"));
    EXPECT_FALSE(controller->CheckAdvBattlePassed("100102")) << "entered is not passed";
    EXPECT_TRUE(controller->CheckAdvBattleEnter("100102"));
    EXPECT_FALSE(controller->CheckAdvBattleEnter("100101"));
}

}  // namespace
