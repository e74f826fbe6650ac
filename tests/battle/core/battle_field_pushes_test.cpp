// The battle pushes from the real game server: registered by every battle
// field, the timer push's flags and inactive players, the main-player moves,
// and their removal when the field goes. Offline the field has entered at
// once, so a timer push saying everyone entered builds no second army.
#include <memory>
#include <string>

#include "app/ClassRegistry.h"
#include "battle/BattleModule.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRHotAppDomain.h"
#include "player/Player.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertBox.h"
#include "ui/core/UIRoot.h"

namespace {

using namespace BattleLogic;

class BattleFieldPushesTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        testing_support::use_alert_canvas();
        PlayerModel me;
        me.PlayerID = "p1";
        Player::InitLocalPlayer(me);
        Modules::Add(BattleModule::Command, std::make_shared<BattleModule>());
        BPlayerManager::Inst()->Startup("p1", {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                                               std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, false)});
        Connect();
        host = eng::SceneObject::create("BattleField");
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        field->DoStart("9001", BattleMode::Adventure, "0", eng::Json::object(), "", false);
        rpc->On(kMarker, [this](const eng::Json&) { ++markers; });
    }
    void TearDown() override {
        BPlayerManager::Inst()->Clear();
        RpcTest::TearDown();
    }
    // Sends the push, then a marker, and waits for the marker: pushes are handled
    // in order. The clock stands still meanwhile, so the battle's server time
    // reads what the push set.
    void Push(const std::string& cmd, const eng::Json& data) {
        const int before = markers;
        peer.send_push(cmd, data);
        peer.send_push(kMarker, eng::Json::object());
        ASSERT_TRUE(pump_until_frozen([&] { return markers > before; }));
    }
    static std::string AlertText() {
        AlertBox* box = AlertBox::GetInstance();
        return box && box->labelContent ? box->labelContent->text : "";
    }
    int Armies() const { return field->baseBattleFieldCtrl()->createInitialArmyCount; }

    static constexpr const char* kMarker = "TEST_PUSH_MARKER";
    eng::Ref<eng::SceneObject> host;
    std::shared_ptr<BattleFieldController> field;
    int markers = 0;
};

TEST_F(BattleFieldPushesTest, TheTimerPushEntersAndBeginsOnceAndWarnsAnInactiveLocalPlayer) {
    ASSERT_EQ(Armies(), 1) << "offline, the field entered at once";
    EXPECT_TRUE(field->haveAllEnterBattle());
    Push("BROADCAST_TIMER", {1000, 1, 0, 5, ""});
    EXPECT_EQ(Armies(), 1) << "no second army";
    EXPECT_EQ(field->baseBattleFieldCtrl()->enterCount, 1);
    EXPECT_FALSE(field->IsBattleStarted);
    EXPECT_EQ(AlertText(), "");

    // Read as the fight begins: the battle's next frame runs its clock on from
    // the local tick, and the marker may come a frame after the push.
    int64_t atStart = -1;
    auto owner = std::make_shared<int>(0);
    BGame::EventSystem().AddEventListener(
        BEventID::StartBattle, eng::Delegate<void(IParam*)>([&](IParam*) { atStart = BattleNet::Inst()->ServerTime(); }),
        owner);
    Push("BROADCAST_TIMER", {2000, 1, 1, 6, "p2,p1"});
    EXPECT_TRUE(field->IsBattleStarted);
    EXPECT_TRUE(field->haveAllBeginFight());
    EXPECT_EQ(atStart, 2000) << "the fight begins with the push's server time";
    EXPECT_EQ(Armies(), 1);
    EXPECT_EQ(AlertText(), HotBehaviour::LANG(1131));

    // Malformed lists read as no flags.
    Push("BROADCAST_TIMER", {"x", {1}, nullptr});
    Push("BROADCAST_TIMER", eng::Json::object());
    EXPECT_EQ(field->baseBattleFieldCtrl()->battleStartCount, 1) << "the fight begins once";
}

TEST_F(BattleFieldPushesTest, TheMainPlayerMovesAndThePushesGoWithTheField) {
    ASSERT_TRUE(BPlayerManager::Inst()->IsMainPlayer());
    Push("BROADCAST_CHANGE_MAIN_PLAYER", {{"newMainPid", "p2"}});
    EXPECT_FALSE(BPlayerManager::Inst()->IsMainPlayer());
    Push("BROADCAST_CHANGE_TO_ROBOT", {{"disconnectedPid", "p2"}, {"mainPid", "p1"}});
    EXPECT_TRUE(BPlayerManager::Inst()->IsMainPlayer());
    EXPECT_TRUE(BPlayerManager::Inst()->GetBattlePlayerByPid("p2")->IsRobot());

    int bridges = 0;
    rpc->On("BROADCAST_BRIDGE", [&](const eng::Json&) { ++bridges; });
    eng::destroy(*host);
    eng::run_frame(0);
    EXPECT_EQ(BattleFieldController::inst(), nullptr);
    Push("BROADCAST_CHANGE_MAIN_PLAYER", {{"newMainPid", "p2"}});
    Push("BROADCAST_CHANGE_TO_ROBOT", {{"disconnectedPid", "p1"}, {"mainPid", "p2"}});
    Push("BROADCAST_TIMER", {3000, 1, 1, 7, "p1"});
    Push("BROADCAST_BRIDGE", eng::Json::object());
    EXPECT_TRUE(BPlayerManager::Inst()->IsMainPlayer()) << "nobody listens any more";
    EXPECT_EQ(bridges, 0) << "the bridge push is removed too";
    EXPECT_EQ(AlertText(), "");
}

TEST_F(BattleFieldPushesTest, ABattleThatCannotGoOnReturnsToTheMainCity) {
    field->ReturnWithError("场景缺失", "无法继续");
    EXPECT_EQ(log->count(eng::LogLevel::Error, "场景缺失"), 1);
    ASSERT_FALSE(UIRoot::stack().empty());
    EXPECT_EQ(UIRoot::stack().back()->cmd, HotInterfaceCommand::MainCity);
    EXPECT_EQ(AlertText(), "无法继续");
    EXPECT_EQ(BPlayerManager::Inst()->LocalPlayerID(), "") << "the battle's singletons are cleared";
    Push("BROADCAST_CHANGE_MAIN_PLAYER", {{"newMainPid", "p2"}});
    EXPECT_EQ(BPlayerManager::Inst()->mainPid(), "") << "no push is heard any more";
}

}  // namespace
