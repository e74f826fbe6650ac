// The fast battle dialog on its template, against the real game server: the
// typed id's row decides the battle's mode, every start is a test battle, and
// the refusals start nothing.
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tools/dev/FastBattleDialogCtrl.h"

namespace {

using namespace battle_setup_testing;

class FastBattleDialogTest : public BattleSetupTest {
protected:
    std::vector<testing_support::Cells> ExtraBattleRows() override {
        std::vector<testing_support::Cells> rows;
        for (const auto& [id, mode] : std::vector<std::pair<std::string, std::string>>{
                 {"F8", "8"}, {"F9", "9"}, {"F10", "10"}, {"F11", "11"}, {"F1", "1"}, {"F6", "6"}})
            rows.push_back(BattleInfoRow(id, "m1", "1", {{"event_id", ""}, {"battleMode", mode}, {"mapId", "m2"}}));
        // The fixed duels' battle.
        rows.push_back(BattleInfoRow("10002", "m1", "1", {{"event_id", ""}, {"battleMode", "8"}}));
        return rows;
    }
    std::shared_ptr<FastBattleDialogCtrl> Open() {
        auto dialog = FastBattleDialogCtrl::GetInstance();
        if (!dialog) return nullptr;
        dialog->Show();
        step(2);
        return dialog;
    }
    // Types the id and presses OK through the UI kit.
    void Start(FastBattleDialogCtrl& dialog, const std::string& id) {
        eng::InputFieldDriver::backspace(*dialog.InputUI, 20);
        eng::InputFieldDriver::type_text(*dialog.InputUI, id);
        ClickChild(dialog, "BtnOk");
    }
    void ClickChild(FastBattleDialogCtrl& dialog, const char* name) {
        eng::Transform* button = dialog.gameObject->transform().find(name);
        ASSERT_TRUE(button);
        button->owner().get<eng::Button>()->on_click.invoke();
    }
};

TEST_F(FastBattleDialogTest, TheTypedBattleStartsInItsModeAsATestBattle) {
    struct Case {
        const char* id;
        BattleMode mode;
        std::string params;
    } cases[] = {
        {"F8", BattleMode::PK,
         R"({"battleID":"F8","challengerPid":"p1","isInEndlessCave":false,"mapId":"m2","tileId":"","IsTest":"1"})"},
        {"F11", BattleMode::WorldBoss, R"({"battleID":"F11","challengerPid":"p1","mapId":"m2","tileId":"","IsTest":"1"})"},
        // Any other mode is an adventure battle, without the row's map.
        {"F1", BattleMode::Adventure, R"({"battleID":"F1","isInEndlessCave":false,"tileId":"","mapId":"m1","IsTest":"1"})"},
        {"F6", BattleMode::Adventure, R"({"battleID":"F6","isInEndlessCave":false,"tileId":"","mapId":"m1","IsTest":"1"})"},
        // Co-operative without a full team: as the other modes.
        {"F9", BattleMode::Adventure, R"({"battleID":"F9","isInEndlessCave":false,"tileId":"","mapId":"m1","IsTest":"1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Leave();
        peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1")}}}));
        auto dialog = Open();
        ASSERT_TRUE(dialog);
        Start(*dialog, c.id);
        EXPECT_FALSE(dialog->gameObject->active_self());
        ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
        EXPECT_EQ(Battle::current()->data.battleMode, c.mode);
        EXPECT_EQ(Battle::current()->data.battleParamDic.dump(), c.params);
    }
}

TEST_F(FastBattleDialogTest, TheBestOfFiveRowGoesToItsEntry) {
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Start(*dialog, "F10");
    // The best-of-five entry refuses a deck that is not of five cards.
    EXPECT_EQ(Toasts(HotBehaviour::LANG(946)), 1);
    EXPECT_EQ(module->current, "F10");
    EXPECT_FALSE(dialog->gameObject->active_self());
}

TEST_F(FastBattleDialogTest, RefusalsStartNothing) {
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // No id: a toast, and the dialog stays.
    Start(*dialog, "");
    EXPECT_EQ(Toasts(HotBehaviour::LANG(434)), 1);
    EXPECT_TRUE(dialog->gameObject->active_self());
    // An unknown id: logged, and the dialog stays.
    Start(*dialog, "X404");
    EXPECT_TRUE(log->has(LogLevel::Error, "没有找到战斗,battleId:X404"));
    EXPECT_TRUE(dialog->gameObject->active_self());
    // Co-operative with a full team: a toast, no battle, the dialog hidden.
    JoinTeam("t1");
    Start(*dialog, "F9");
    EXPECT_EQ(Toasts(HotBehaviour::LANG(435)), 1);
    EXPECT_FALSE(dialog->gameObject->active_self());
    step(10);
    EXPECT_EQ(Battle::current(), nullptr);
    EXPECT_TRUE(module->current.empty());
    EXPECT_TRUE(PlayerRequests().empty());
}

TEST_F(FastBattleDialogTest, TheFixedButtonsGoToTheirDuelEntries) {
    Leave();
    PlayerRequests();
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1")}}}));
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    // The hero duel "10002" asks for the players (its map "101" is not in this configuration).
    ClickChild(*dialog, "BtnTestPK");
    EXPECT_EQ(module->current, "10002");
    EXPECT_TRUE(pump_until([this] { return !PlayerRequests().empty(); }));
    module->current.clear();
    // The best-of-five duel "10002" refuses a deck that is not of five cards.
    ClickChild(*dialog, "BtnTestBO5");
    EXPECT_EQ(module->current, "10002");
    EXPECT_EQ(Toasts(HotBehaviour::LANG(946)), 1);
    // Cancel hides the dialog.
    ClickChild(*dialog, "BtnNo");
    EXPECT_FALSE(dialog->gameObject->active_self());
}

}  // namespace
