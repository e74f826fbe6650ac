// The start-up path sets every hook by which the battle and the card faces
// reach the layers above them, and the hooks that take an enumeration's
// member name refuse a name that names none.
#include <string>
#include <utility>
#include <vector>

#include "app/ClassRegistry.h"
#include "battle/BattleHooks.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "tests/support/engine_fixture.h"

namespace {

// The hooks are set by RegisterAllClasses, which runs once the engine fixture is up. The tests set
// none themselves, so an unset hook points to the start-up path.
class BattleHooksTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
    }
};

TEST_F(BattleHooksTest, RegisteringTheClassesSetsEveryHook) {
    using H = BattleHooks;
    // Each row takes the hook's name and its state at this moment. The list is written by hand: a
    // hook added to BattleHooks is not checked until it gets a row here.
    const std::vector<std::pair<const char*, bool>> hooks = {
        {H::showGuidance.Name(), H::showGuidance.IsSet()},
        {H::checkNeedShowGuidance.Name(), H::checkNeedShowGuidance.IsSet()},
        {H::guidanceTopStepId.Name(), H::guidanceTopStepId.IsSet()},
        {H::spotGuidanceClickArea.Name(), H::spotGuidanceClickArea.IsSet()},
        {H::guidanceFinished.Name(), H::guidanceFinished.IsSet()},
        {H::isLockFunctionButton.Name(), H::isLockFunctionButton.IsSet()},
        {H::unlockFunctionButtonTips.Name(), H::unlockFunctionButtonTips.IsSet()},
        {H::hasFunctionButtonRecord.Name(), H::hasFunctionButtonRecord.IsSet()},
        {H::lockedFunctionTips.Name(), H::lockedFunctionTips.IsSet()},
        {H::teamEditCardGridUnlockNum.Name(), H::teamEditCardGridUnlockNum.IsSet()},
        {H::checkKillMapMonsterUnlockFunction.Name(), H::checkKillMapMonsterUnlockFunction.IsSet()},
        {H::cardForwardParam.Name(), H::cardForwardParam.IsSet()},
        {H::teammatePid.Name(), H::teammatePid.IsSet()},
        {H::teammateDeck.Name(), H::teammateDeck.IsSet()},
        {H::showTeamHead.Name(), H::showTeamHead.IsSet()},
        {H::showAdvDialogue.Name(), H::showAdvDialogue.IsSet()},
        {H::isShowingAdvDialogue.Name(), H::isShowingAdvDialogue.IsSet()},
        {H::activityMonsterPlayer.Name(), H::activityMonsterPlayer.IsSet()},
        {H::domainStartTime.Name(), H::domainStartTime.IsSet()},
        {H::openMiniChat.Name(), H::openMiniChat.IsSet()},
        {H::closeMiniChat.Name(), H::closeMiniChat.IsSet()},
        {H::fetchText.Name(), H::fetchText.IsSet()},
        {CardStandardCardCtrl::showGuidance.Name(), CardStandardCardCtrl::showGuidance.IsSet()},
    };
    // An expectation and not an assertion, so one run names all the hooks that are unset.
    for (const auto& [name, set] : hooks) EXPECT_TRUE(set) << name;
}

TEST_F(BattleHooksTest, AMemberNameThatNamesNoneIsRefusedWithAnError) {
    // The refusal has a harmless result for the caller: the button counts as not locked, and the
    // two questions for tips give no text.
    EXPECT_FALSE(BattleHooks::isLockFunctionButton("NoSuchButton"));
    EXPECT_EQ(BattleHooks::unlockFunctionButtonTips("NoSuchButton"), std::nullopt);
    EXPECT_EQ(BattleHooks::lockedFunctionTips("NoSuchType", "1"), std::nullopt);
    // Two, because the lock question and the unlock tips each look the button up and each log the
    // error. The content type is looked up once.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "no function button is named NoSuchButton"), 2);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "no unlock content type is named NoSuchType"), 1);
}

}  // namespace
