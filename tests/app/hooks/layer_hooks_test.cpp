// The start-up path sets the hooks by which the player's HUD, the map's actors
// and the modes reach the conditions, the unlocks, the presence and the login
// above them; without a login platform the enter request reports that it was
// not asked, with neither callback called.
#include <string>
#include <utility>
#include <vector>

#include "app/ClassRegistry.h"
#include "app/login/LogonBase.h"
#include "app/state/LoginHooks.h"
#include "player/PlayerHooks.h"
#include "tests/support/engine_fixture.h"
#include "tilemap/MapHooks.h"

namespace {

class LayerHooksTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
    }
};

TEST_F(LayerHooksTest, RegisteringTheClassesSetsEveryHook) {
    const PlayerHooks& p = PlayerHooks::inst();
    const MapHooks& m = MapHooks::inst();
    const LoginHooks& l = LoginHooks::inst();
    const std::vector<std::pair<const char*, bool>> hooks = {
        {p.conditionRows.Name(), p.conditionRows.IsSet()},
        {p.levelConditionsMet.Name(), p.levelConditionsMet.IsSet()},
        {p.checkCondition.Name(), p.checkCondition.IsSet()},
        {p.listenFunctionUnlocks.Name(), p.listenFunctionUnlocks.IsSet()},
        {p.showFunctionUnlockTips.Name(), p.showFunctionUnlockTips.IsSet()},
        {p.syncsOtherPlayers.Name(), p.syncsOtherPlayers.IsSet()},
        {p.othersHidden.Name(), p.othersHidden.IsSet()},
        {p.hideOthers.Name(), p.hideOthers.IsSet()},
        {p.recoverOthers.Name(), p.recoverOthers.IsSet()},
        {m.enterMapSync.Name(), m.enterMapSync.IsSet()},
        {m.exitMapSync.Name(), m.exitMapSync.IsSet()},
        {m.syncMovement.Name(), m.syncMovement.IsSet()},
        {m.syncLocalPlayerState.Name(), m.syncLocalPlayerState.IsSet()},
        {m.reportLatest.Name(), m.reportLatest.IsSet()},
        {l.restoreGooglePay.Name(), l.restoreGooglePay.IsSet()},
        {l.enterGame.Name(), l.enterGame.IsSet()},
        {l.orderGoods.Name(), l.orderGoods.IsSet()},
    };
    for (const auto& [name, set] : hooks) EXPECT_TRUE(set) << name;
}

TEST_F(LayerHooksTest, WithoutALoginPlatformTheEnterIsNotAsked) {
    ASSERT_EQ(LogonBase::inst(), nullptr);
    bool called = false;
    EXPECT_FALSE(LoginHooks::inst().enterGame(ZRCallBackBool([&](bool) { called = true; }),
                                              ZRCallBackString([&](const std::string&) { called = true; })));
    EXPECT_FALSE(called);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

}  // namespace
