// The battle view opened by an entry: the match screen's enter report, its
// guarded steps and side names, the battle's events reaching the dialogs and
// the command monitor, and leaving back to the calling view.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/EventDef.h"
#include "battle/setup/InitBattle.h"
#include "cards/MonsterInfo.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/battle_effect_templates.h"
#include "tests/support/dev_options.h"

namespace {

using namespace battle_setup_testing;
namespace tpl = testing_support::award_templates;

// Route of the enter report. The first test looks it up in the peer's recorded requests, so it
// must match the sent route letter for letter.
constexpr const char* kEnter = "main.logic_multiplayerSync.on_UpdatePlayerEnterBattle";

class BattleViewTest : public BattleSetupTest {
protected:
    // Both prefabs are stored before anything can open a battle view. The home view is forwarded
    // last, so a battle entered by a test has a calling view to go back to.
    void SetUp() override {
        BattleSetupTest::SetUp();
        // The script's two fields refer to the ids "blue" and "red", which the labels below carry
        // as their second argument. This lets a test read the side names through the script's own
        // fields. A renamed id has to change in both places.
        tpl::WriteTemplate(store(), std::string(MatchScene::kPath) + ".prefab",
                      tpl::Node("matchingUI",
                           {tpl::Rect(), tpl::Script("MatchScene", {{"BlueTeamName", tpl::Ref("blue")}, {"RedTeamName", tpl::Ref("red")}})},
                           {tpl::Label("BlueTeamName", "blue"), tpl::Label("RedTeamName", "red")}));
        tpl::WriteTemplate(store(), std::string(BMonitorComp::kPath) + ".prefab",
                           testing_support::battle_effect_templates::Monitor());
        UIRoot::Forward(HomeView::Command);
    }
    // Gives null when the current view is of another kind or there is none, so callers assert on
    // the result before using it.
    static std::shared_ptr<BattleView> View() { return std::dynamic_pointer_cast<BattleView>(UIRoot::current()); }
    // The adventure battle B1, entered from the home view.
    std::shared_ptr<BattleView> EnterAdventure() {
        // The rule for the players request is set before the entry starts, because the entry asks
        // for the profiles on its own while the loop is pumped.
        peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1")}}}));
        module->EnterAdvBattle("B1", "t5");
        // The entry finishes over several pumps, not within the call. A timeout is only recorded
        // here and the helper still returns, which is why each caller checks the view for null.
        EXPECT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
        return View();
    }
};

TEST_F(BattleViewTest, TheAdventureEntryOpensTheViewWhichClosesBackWithNoMaskLeft) {
    auto view = EnterAdventure();
    ASSERT_NE(view, nullptr);
    auto scene = MatchScene::Inst();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(view->scene, scene);
    EXPECT_EQ(scene->gameObject->parent(), view->gameObject.get());
    EXPECT_EQ(scene->BlueTeamName->text, "n-p1");
    EXPECT_EQ(scene->RedTeamName->text, "Bandits");
    // The report may leave later than the view opens, so it is waited for. The assertion also
    // guards front(), which needs a non-empty list.
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kEnter).empty(); }));
    const auto report = peer.requests_for(kEnter).front();
    EXPECT_EQ(report["needBack"], "0");
    EXPECT_TRUE(report["data"].is_null()) << report.dump();
    ASSERT_NE(BPlayerManager::Inst()->GetLocalPlayer(), nullptr) << "the players were started";
    EXPECT_EQ(BPlayerManager::Inst()->GetLocalPlayer()->Team(), BattleTeam::One);
    EXPECT_NE(BattleCardManager::Inst().GetCardgroup("MonsterPlayer"), nullptr) << "the roster was started";
    for (const auto& dialog : std::vector<std::shared_ptr<UIDialog>>{
             view->BattleSettlementDialog, view->BossWarningDialog, view->BattleSummonDialog}) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->shown()) << "created hidden";
    }

    // This pointer, like view and scene above, keeps the script object alive after the view lets
    // go of it. Without it there would be nothing left on which to check that the scene object is
    // gone.
    auto settlement = view->BattleSettlementDialog;
    Leave();
    EXPECT_EQ(UIRoot::model()->cmd, HomeView::Command);
    EXPECT_EQ(MatchScene::Inst(), nullptr) << "leaving closed the open match screen";
    EXPECT_TRUE(scene->gameObject.is_none());
    EXPECT_TRUE(settlement->gameObject.is_none()) << "the dialogs were disposed";
    EXPECT_EQ(BPlayerManager::Inst()->GetLocalPlayer(), nullptr) << "the battle was cleared";
    // A mask left over from opening or closing would still cover the home view, so the count has
    // to be back at zero.
    EXPECT_EQ(OpenMasks(), 0u);
}

TEST_F(BattleViewTest, AFailedPlayerStepToastsClearsAndSkipsTheRest) {
    FinishMatchData data;
    data.battleMode = BattleMode::Test;
    data.battleId = "Test";
    data.battleSceneId = "4";
    auto me = std::make_shared<BattlePlayer>("p1", "me", 1, "f", BattleTeam::One, false);
    // The same player is listed twice on purpose: the first "p1" is added, the second meets the
    // existing key and makes the player step fail.
    data.lstPlayerDatas = {me, me};
    // The roster has cards for "p1", so the missing card group checked below can only come from
    // the skipped step and not from missing input.
    data.dicBattleCards.Add("p1", CardGroupManager::inst().GetCurrentPreset());
    Battle::CreateBattle<TestBattle>(std::move(data));
    // The guard puts the step's code, here 1001, before the exception's message. The checks follow
    // without pumping, so the failure has to be reported within CreateBattle itself.
    const std::string toast =
        "Error Code：1001:Message:An item with the same key has already been added. Key: p1";
    EXPECT_EQ(Toasts(toast), 1);
    EXPECT_TRUE(log->has(LogLevel::Error, "An item with the same key has already been added. Key: p1\n"))
        << "the message, a line break and the stack";
    EXPECT_EQ(MatchScene::Inst(), nullptr) << "the clean-up closed the screen";
    EXPECT_EQ(BattleCardManager::Inst().GetCardgroup("p1"), nullptr) << "the roster step never ran";
    // 1002 would be the code of a later step. Its absence from the log shows that the sequence
    // stopped at the first failure.
    EXPECT_FALSE(log->has(LogLevel::Info, "Error Code：1002"));
    // The way back to the city runs later than the clean-up. The model can be null in between,
    // hence the test before cmd is read.
    EXPECT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == "MainCity"; }));
}

TEST_F(BattleViewTest, TheBattlesEventsReachTheirDialogsAndTheMonitor) {
    auto view = EnterAdventure();
    ASSERT_NE(view, nullptr);
    auto battle = Battle::current();
    auto boss = std::make_shared<MonsterInfo>();
    boss->boss = true;
    auto plain = std::make_shared<MonsterInfo>();

    // Only a boss summoned on the local side is announced.
    battle->GetEvent<EVENT_DEF::ON_BATTLE_SUMMON>().Call(boss, CardFaction::Army2);
    // Each of these two calls misses one condition: the first has a boss on the other side, the
    // second has the right side but no boss.
    battle->GetEvent<EVENT_DEF::ON_BATTLE_SUMMON>().Call(plain, CardFaction::Army1);
    // The condition is never true, so this pumps for the full 0.2. Checking at once would prove
    // nothing, because a summon dialog opens with a delay and would still be hidden.
    pump_until([] { return false; }, 0.2);
    EXPECT_FALSE(view->BattleSummonDialog->shown());
    battle->GetEvent<EVENT_DEF::ON_BATTLE_SUMMON>().Call(boss, CardFaction::Army1);
    EXPECT_TRUE(pump_until([&] { return view->BattleSummonDialog->shown(); }));

    battle->GetEvent<EVENT_DEF::ON_BATTLE_BOSS_WARNING>().Call(boss);
    EXPECT_TRUE(pump_until([&] { return view->BossWarningDialog->shown(); }));

    auto settled = std::make_shared<BSettlementData>();
    battle->GetEvent<EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG>().Call(settled);
    EXPECT_TRUE(view->BattleSettlementDialog->shown()) << "a modal show is at once";
    // Compares pointers: the dialog has to hold the very object sent with the event, not an equal
    // one.
    EXPECT_EQ(view->BattleSettlementDialog->bsData, settled);

    battle->GetEvent<EVENT_DEF::COMMAND_MONITOR_BATTLE_BATCH_NET>().Call("3");
    // The text has two sections, the batch count and the commands. The first event fills only the
    // upper one with "3". The second event then fills the lower one with "sync 7" and must leave
    // the "3" in place.
    EXPECT_EQ(view->MonitorComp->textAll->text, "网络桥接命令监测：\n\n命令交互个数及批次：\n3\n命令交互：\n");
    battle->GetEvent<EVENT_DEF::COMMAND_MONITOR_BATTLE_NET>().Call("sync 7");
    EXPECT_EQ(view->MonitorComp->textAll->text,
              "网络桥接命令监测：\n\n命令交互个数及批次：\n3\n命令交互：\nsync 7");
}

TEST_F(BattleViewTest, TheMonitorShowsOnlyWithTheDeveloperOption) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Set before Create, as the monitor's visibility is checked right after its creation with
        // no frame in between.
        testing_support::DevOptions()->showBattleMonitor = on;
        auto monitor = BMonitorComp::Create(&ui.panel->transform());
        ASSERT_NE(monitor, nullptr);
        EXPECT_EQ(monitor->monitorBg->owner().active_self(), on);
        EXPECT_EQ(monitor->textAll->owner().active_self(), on);
        EXPECT_FLOAT_EQ(monitor->monitorBg->color.a, 0.5f);
        monitor->MonitorBattleNet("n");
        // No batch was reported to this monitor, so the upper section stays empty and only "n"
        // appears below.
        EXPECT_EQ(monitor->textAll->text, "网络桥接命令监测：\n\n命令交互个数及批次：\n\n命令交互：\nn")
            << "a hidden monitor still takes its reports";
    }
}

TEST_F(BattleViewTest, TheTestSceneScriptPutsTheBattleFieldInOneFrameLater) {
    // Stored before the component is added, since the script loads the field from this path by
    // itself once it runs.
    tpl::WriteTemplate(store(), std::string(InitBattle::kPath) + ".prefab", tpl::Node("Field", {tpl::Rect()}));
    auto host = eng::SceneObject::create("TestScene");
    HotGameObjectExt::AddHotComponent<InitBattle>(*host);
    frame();
    EXPECT_EQ(eng::Scenes::find("BattleField"), nullptr) << "waits a frame first";
    // The first frame is used up by the wait. Two more give the script time to resume and put the
    // field in before the scene is searched again.
    frame();
    frame();
    EXPECT_NE(eng::Scenes::find("BattleField"), nullptr);
}

}  // namespace
