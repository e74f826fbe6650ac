// The player's hooks into the map above it: while unset each call logs an
// error and answers as if no map were shown; the dialogue wait flag the
// level-up dialog sets is the one the flows' dialogue step reads.
#include <optional>

#include "app/ClassRegistry.h"
#include "flow/DialogNode.h"
#include "player/PlayerMapHooks.h"
#include "tests/support/engine_fixture.h"

namespace {

class PlayerMapHooksTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        saved_ = PlayerMapHooks::inst();
    }
    void TearDown() override {
        PlayerMapHooks::inst() = saved_;
        DialogueWait() = false;
        EngineTest::TearDown();
    }

private:
    PlayerMapHooks saved_;
};

TEST_F(PlayerMapHooksTest, TheStartUpSetsEveryHookAndNoMapAnswersNone) {
    const PlayerMapHooks& hooks = PlayerMapHooks::inst();
    ASSERT_TRUE(hooks.currentMapId);
    ASSERT_TRUE(hooks.mapPlayerData);
    ASSERT_TRUE(hooks.renameMapPlayer);
    EXPECT_EQ(PlayerMapHooks::CurrentMapId(), std::nullopt);
    EXPECT_EQ(PlayerMapHooks::MapPlayerData(), nullptr);
    PlayerMapHooks::RenameMapPlayer("new name");
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

TEST_F(PlayerMapHooksTest, UnsetHooksLogAndAnswerNoMap) {
    PlayerMapHooks::inst() = {};
    EXPECT_EQ(PlayerMapHooks::CurrentMapId(), std::nullopt);
    EXPECT_EQ(PlayerMapHooks::MapPlayerData(), nullptr);
    PlayerMapHooks::RenameMapPlayer("new name");
    EXPECT_EQ(log->count(eng::LogLevel::Error, "player: no map registered"), 3);
}

TEST_F(PlayerMapHooksTest, TheDialogueStepReadsTheFlagTheDialogSets) {
    DialogueWait() = true;
    EXPECT_TRUE(DialogNode::wait());
    DialogueWait() = false;
    EXPECT_FALSE(DialogNode::wait());
}

}  // namespace
