// The local player record, its update request and level-up unlocks (with the
// UI kit's toast and battle-scene test), and the player module's row and caches.
#include <string>
#include <vector>

#include "flow/ConditionModule.h"
#include "framework/Modules.h"
#include "player/AdvPlayerData.h"
#include "player/AwardData.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/support/unlock_rows.h"
#include "services/reddot/RedDotManager.h"
#include "tests/net/rpc_fixture.h"
#include "tests/support/app_hooks.h"
#include "tests/support/config_db.h"
#include "tests/support/ui_root.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIUtils.h"

namespace {

using testing_support::ConfigTable;
using Rule = testing_support::GameServerPeer::Rule;

// The command behind Player::UpdatePlayerData, scripted on the peer and counted in its request
// list.
const char* const kUpdate = "main.logic_player_information.on_updatePlayerInfo";

// A row with both "player_id" and "_id", and with numbers and flags partly written as text, so
// that key order and conversion are both put to the test. Titles, guide id and creation time are
// left out to show the defaults.
eng::Json LocalPlayerMap() {
    return {{"player_id", "p-1"}, {"_id", "other"}, {"uid", "u-1"},          {"role_id", "r2"},
            {"sex", 1},           {"frame_id", "3"}, {"player_nickname", "阿明"}, {"petId", "pet"},
            {"total_fighting", 900}, {"total_fighting_update_time", 5}, {"player_level", 6}, {"isRobot", "false"}};
}

// Condition 10000 + i opens function "f" + i, so seven conditions give 10001 to 10007 for f1 to
// f7. The extra row 20001 lies far outside that run and is reached only by a very high level.
ConfigTable PlayerTables(int conditions) {
    ConfigTable t{"t_condition", {"id", "rule", "param", "desc"}, {}};
    for (int i = 1; i <= conditions; ++i) t.rows.push_back({std::to_string(10000 + i), "level", "f" + std::to_string(i), ""});
    t.rows.push_back({"20001", "level", "other", ""});
    return t;
}

// Holds a row for each function the conditions name, including "other" of condition 20001.
ConfigTable UnlockTable() {
    std::vector<testing_support::Cells> rows;
    for (const char* id : {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "other"}) rows.push_back(unlock_rows::Row(id));
    return unlock_rows::Table(rows);
}

// Runs the player record against a scripted game server. SetUp registers the hooks, opens the
// tables, then puts both modules in the registry before loading them. Callbacks and events write
// into one trace, so a test can compare their order and not just their number.
class PlayerTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        testing_support::RegisterAppHooks();
        testing_support::OpenConfigDb(
            device_root / "config.sqlite",
            {PlayerTables(7),
             {"t_hero_unlock", {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
              {{"r2", "1", "n", "0", "", "0", "m", "mr", "head_r2"}}},
             {"t_modelScore", {"id", "name", "score", "addtion", "image"}, {{"1", "low", "0,10", "", "img"}}},
             {"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {{"3", "f", "", "0", "frame3"}}},
             {"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {{"6", "6", "100", ""}}},
             UnlockTable()});
        // Every level's function is still closed: each unlock is reported.
        FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(
            unlock_rows::Pending({"f1", "f2", "f3", "f4", "f5", "f6", "f7", "other"}));
        // Each unlock is reported to the server, so the peer needs an answer ready; this one
        // brings no new data.
        peer.reply(FunctionUnlockManager::kShowedCmd, Rule(Rule::Kind::Now, "", eng::Json{{"newData", eng::Json::array()}}));
        condition = std::make_shared<ConditionModule>();
        playerModule = std::make_shared<PlayerModule>();
        // Both modules are registered before either one loads, so a lookup of the other during
        // OnLoad can find it.
        Modules::Add(ConditionModule::Command, condition);
        Modules::Add(PlayerModule::Command, playerModule);
        condition->OnLoad();
        playerModule->OnLoad();
        // Marks the conditions of levels 1 to 4 as done. A rise from level 4 to 6 therefore leaves
        // 10005 and 10006 to grant, which are f5 and f6.
        condition->unlockFuncLevel = {10001, 10002, 10003, 10004};
    }
    // The UI root, for the cases that read the kit's toasts or the current view.
    void StartUi() {
        ui = testing_support::StartUiRoot(device_root / "Resources");
        AlertManager::set_DefaultCanvas(ui.screen_space->get<eng::Canvas>());
    }
    // Toasts that are no longer active can still be among the instances, so only active ones with
    // a label count as shown.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (AlertBoxMini* toast : AlertBoxMini::Instances())
            if (toast->labelText && toast->owner().active_self()) out.push_back(toast->labelText->text);
        return out;
    }
    // Sends the update and waits for its end.
    void Update(Player& player) {
        // Cleared on each call, otherwise a second update in the same test would return before its
        // reply came.
        done = false;
        // The comma writes the trace entry before raising the flag, so the entry is there once the
        // wait ends.
        player.UpdatePlayerData([this] { trace.push_back("success"), done = true; },
                                [this](const std::string& e) { trace.push_back("failure:" + e), done = true; });
        // The wait gives up after five seconds without failing by itself; a missing reply shows up
        // as a missing entry in the trace. It does not suit replies that run neither callback.
        pump_until([this] { return done; }, 5.0);
    }
    // The functions reported as shown, once `count` reports reached the peer.
    std::vector<std::string> Reported(size_t count) {
        // Waits for at least this many reports, counted from the start of the test. The returned
        // list holds all that have arrived, so the ids of earlier updates come first.
        pump_until([&] { return peer.requests_for(FunctionUnlockManager::kShowedCmd).size() >= count; }, 5.0);
        std::vector<std::string> ids;
        for (const auto& r : peer.requests_for(FunctionUnlockManager::kShowedCmd))
            ids.push_back(r["data"].value("showFunctionStaticId", ""));
        return ids;
    }
    // Both handlers write to the shared trace; their entries tell which event was raised first.
    void Listen(Player& player) {
        player.OnPlayerLevelUp += eng::Delegate<void(const eng::Json&)>([this](const eng::Json&) { trace.push_back("levelUp"); });
        player.OnPlayerDataUpdate += eng::Delegate<void()>([this] { trace.push_back("dataUpdate"); });
    }
    std::shared_ptr<ConditionModule> condition;
    std::shared_ptr<PlayerModule> playerModule;
    std::vector<std::string> trace;
    bool done = false;
    testing_support::UiRootScene ui;
};

// Covers key order, defaults, conversion from text, and what a second refresh leaves as it was.
TEST_F(PlayerTest, TheRecordReadsItsKeysInOrder) {
    PlayerModel m(LocalPlayerMap());
    EXPECT_EQ(m.PlayerID, "p-1");  // "player_id" beats "_id"
    EXPECT_EQ(m.UserID, "u-1");
    EXPECT_EQ(m.Sex, 1);
    EXPECT_EQ(m.FrameId, 3);
    EXPECT_EQ(m.PlayerNickName, "阿明");
    EXPECT_EQ(m.TotalFighting, 900);
    EXPECT_EQ(m.Level, 6);
    EXPECT_EQ(m.PlayerTitles, "unkown title");
    EXPECT_EQ(m.PlayerSpecialGideId, "-1");
    EXPECT_EQ(m.NextNeedExp, 0);
    EXPECT_EQ(m.TotalDiscoveryProgress, 0);
    EXPECT_FALSE(m.IsRobot);
    EXPECT_EQ(m.FaceId(), "head_r2");

    eng::Json more = LocalPlayerMap();
    // Without "player_id" the record falls back to "_id", here "other".
    more.erase("player_id");
    more.update({{"player_titles", "王"}, {"special_guide_id", "12"}, {"total_discovery_progress", "37"},
                 {"isRobot", "TRUE"}, {"create_time", "1700000000123"}, {"finish_beginer_guidance", 1}});
    m.RefreshPlayerModel(more);
    EXPECT_EQ(m.PlayerID, "other");
    EXPECT_EQ(m.PlayerTitles, "王");
    EXPECT_EQ(m.PlayerSpecialGideId, "12");
    EXPECT_EQ(m.TotalDiscoveryProgress, 37.0f);
    EXPECT_TRUE(m.IsRobot);
    // A creation time in milliseconds does not fit into 32 bits, so this also checks the width of
    // the field.
    EXPECT_EQ(m.RoleCreateTime, 1700000000123);
    EXPECT_EQ(m.IsFinishBeginerGuidance, 1);
    // Keys such as "create_time" are optional: a refresh without one keeps the former value and
    // does not reset it.
    m.RefreshPlayerModel(LocalPlayerMap());  // no "create_time": the old value stays
    EXPECT_EQ(m.RoleCreateTime, 1700000000123);
    EXPECT_EQ(PlayerModel().FaceId(), "");  // a role without a row has no face

    // A missing required key stops the refresh where it stands.
    PlayerModel partial;
    eng::Json noSex = LocalPlayerMap();
    // Id and role are read before "sex" and the frame after it. When the read throws, the first
    // two are already set and FrameId is still 0, so a failed refresh leaves a half-filled record.
    noSex.erase("sex");
    EXPECT_THROW(partial.RefreshPlayerModel(noSex), eng::KeyNotFoundError);
    EXPECT_EQ(partial.PlayerID, "p-1");
    EXPECT_EQ(partial.RoleId, "r2");
    EXPECT_EQ(partial.FrameId, 0);
}

TEST_F(PlayerTest, TheLocalPlayerKeepsItsObjectAndSubscribers) {
    // The reference is taken before InitLocalPlayer on purpose. Initialising fills the existing
    // object, so references and event subscriptions made earlier stay good.
    Player& p = Player::LocalPlayer();
    EXPECT_EQ(p.PlayerStationStageId(), "1");
    EXPECT_EQ(p.CardAwakeLevel(), "-1");
    EXPECT_EQ(p.PlayerNickname(), "");
    Listen(p);
    Player::InitLocalPlayer(PlayerModel(LocalPlayerMap()));
    EXPECT_EQ(&Player::ForceGetLocalPlayer(), &p);
    EXPECT_EQ(p.PlayerID(), "p-1");
    // Filling in the record at login raises no event.
    EXPECT_TRUE(trace.empty());
    p.Clear();
    EXPECT_EQ(p.PlayerID(), "");
    EXPECT_EQ(p.UserID(), "");
    // Clear empties the two ids but leaves the level, so a cleared player is not the same as a new
    // one.
    EXPECT_EQ(p.Level(), 6);
    p.UpdatePlayerData(LocalPlayerMap());
    // Applying a map directly raises the data event alone; the level-up event belongs to the
    // server's update reply.
    EXPECT_EQ(trace, (std::vector<std::string>{"dataUpdate"}));
    EXPECT_EQ(p.PlayerID(), "p-1");
    EXPECT_EQ(Player("pid").PlayerID(), "pid");
}

TEST_F(PlayerTest, ALevelChangeRaisesTheEventAndGrantsTheNewLevelsUnlocks) {
    StartUi();
    Connect();
    Player& p = Player::LocalPlayer();
    // The current level goes out as "curPlayerLv", and the unlocks are those between it and the
    // level in the reply.
    p.model().Level = 4;
    Listen(p);
    // "levelChanged" comes as the text "True" here and as a real boolean further down; both have
    // to work.
    peer.reply(kUpdate, Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", "True"}, {"playerInfo", LocalPlayerMap()}}));
    Update(p);
    ASSERT_EQ(peer.requests_for(kUpdate).size(), 1u);
    EXPECT_EQ(peer.requests_for(kUpdate)[0]["data"], (eng::Json{{"curPlayerLv", 4}}));
    EXPECT_EQ(p.Level(), 6);
    // The level-up event comes first, then the data event, and the caller's success callback last.
    EXPECT_EQ(trace, (std::vector<std::string>{"levelUp", "dataUpdate", "success"}));
    EXPECT_EQ(Reported(2), (std::vector<std::string>{"f5", "f6"}));
    EXPECT_FALSE(RedDotManager::teamedit().dirty()) << "the deck-edit badge only aggregates: its check asks nothing";
    EXPECT_EQ(OpenBoxes(), 0);

    // A second change in the same login tests the same conditions again; in a
    // battle the event and unlocks still run (the award dialog tests show it stays shut).
    UIRoot::Forward("Battle");
    // The scene switch takes some frames, and an update sent too early would not test the battle
    // case.
    ASSERT_TRUE(pump_until([] { return UIUtils::IsBattleScene(); }));
    eng::Json seven = LocalPlayerMap();
    seven["player_level"] = 7;
    peer.reply(kUpdate, Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", true}, {"playerInfo", seven}}));
    trace.clear();
    Update(p);
    EXPECT_EQ(trace, (std::vector<std::string>{"levelUp", "dataUpdate", "success"}));
    // Reports add up over the test: f5 and f6 from the first update, then f5, f6 and f7 from this
    // one. The list of finished conditions was not extended in between, which is why two of them
    // repeat.
    EXPECT_EQ(Reported(5), (std::vector<std::string>{"f5", "f6", "f5", "f6", "f7"}));

    // A level far past the table walks only the conditions that exist.
    eng::Json huge = LocalPlayerMap();
    // The largest 32-bit int. Adding it to 10000 to form a condition id would overflow, and
    // counting up to it would take far too long.
    huge["player_level"] = 2147483647;
    peer.reply(kUpdate, Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", "True"}, {"playerInfo", huge}}));
    Update(p);
    // Five reports came before. Conditions 10005, 10006, 10007 and 20001 add four, with "other" at
    // the end.
    const auto all = Reported(5 + 4);
    EXPECT_EQ(all.size(), 5u + 4u);
    // EXPECT_EQ does not stop the test, so an empty list has to be kept away from back().
    if (!all.empty()) {
        EXPECT_EQ(all.back(), "other");
    }
}

TEST_F(PlayerTest, AnUpdateWithoutDataOrWithAnErrorChangesNothing) {
    StartUi();
    Connect();
    Player& p = Player::LocalPlayer();
    Listen(p);
    // With null player data neither callback runs. Update would wait in vain for its flag, so the
    // request is sent directly and the test waits for the logged warning.
    peer.reply(kUpdate, Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", "False"}, {"playerInfo", nullptr}}));
    p.UpdatePlayerData([this] { trace.push_back("success"); }, {});
    pump_until([this] { return logged(eng::LogLevel::Warning, "没有获取到数据"); });
    EXPECT_TRUE(trace.empty());
    // Zero is the level of a player that was never filled in.
    EXPECT_EQ(p.Level(), 0);

    // Without "levelChanged" the reply fails at the dispatcher, which logs it.
    peer.reply(kUpdate, Rule(Rule::Kind::Now, "", eng::Json{{"playerInfo", LocalPlayerMap()}}));
    // The reply carries full player data, yet none of it may be applied: "levelChanged" is read
    // first, and its absence ends the handling.
    p.UpdatePlayerData([this] { trace.push_back("success"); }, {});
    pump_until([this] { return logged(eng::LogLevel::Error, "levelChanged"); });
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(p.Level(), 0);

    peer.reply(kUpdate, Rule(Rule::Kind::Now, "X"));
    // An error from the server does reach the failure callback, so the waiting helper can be used
    // again.
    Update(p);
    EXPECT_EQ(trace, (std::vector<std::string>{"failure:X"}));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"X"})) << "the kit's toast shows the error";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "更新失败！"));
    EXPECT_EQ(OpenBoxes(), 0);
}

// The reply would raise the level and grant unlocks if it were handled. Once the player is
// destroyed it must run no callback and report no unlock.
TEST_F(PlayerTest, AReplyAfterThePlayerIsGoneDoesNothing) {
    Connect();
    peer.reply(kUpdate, Rule(Rule::Kind::Later, "", eng::Json{{"levelChanged", "True"}, {"playerInfo", LocalPlayerMap()}}));
    auto other = std::make_unique<Player>("p-9");
    other->UpdatePlayerData([this] { trace.push_back("success"); }, [this](const std::string&) { trace.push_back("failure"); });
    // The request has to reach the peer before the player is destroyed, otherwise there would be
    // no reply left to come late.
    ASSERT_TRUE(peer.wait_requests(1, 5));
    other.reset();
    peer.release_later(1);
    pump_until([this] { return OpenBoxes() == 0; });
    // Some more real time lets a late callback show itself before the test claims that nothing
    // happened.
    pump_real(0.2);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(peer.requests_for(FunctionUnlockManager::kShowedCmd).empty());
}

TEST_F(PlayerTest, ThePlayerModuleKeepsTheLatestRow) {
    playerModule->OnEnter();
    int changed = 0;
    playerModule->onChanged += eng::Delegate<void()>([&] { ++changed; });
    // A reply without "t_player" is not for this module and must not raise the change event.
    playerModule->ProcessDefaultRespond({{"other", 1}});
    EXPECT_EQ(changed, 0);
    // The level comes as text and the signature as null; the module has to accept both.
    const eng::Json row{{"_id", "p-1"}, {"uid", "u"},          {"role_id", "r2"}, {"frame_id", 3},
                        {"player_level", "6"}, {"petId", "pet"}, {"sex", 2},        {"last_heart_time", 99},
                        {"today_online_time", 5}, {"isRobot", "True"}, {"signature", nullptr}};
    playerModule->ProcessDefaultRespond({{"t_player", row}});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(playerModule->data->face_id(), "head_r2");
    EXPECT_TRUE(playerModule->data->isRobot);
    auto copy = playerModule->GetModel();
    // The copy leaves out last_heart_time: it reads 0 there while the module's own row keeps 99.
    EXPECT_EQ(copy->last_heart_time, 0);
    EXPECT_EQ(copy->player_level, 6);
    EXPECT_EQ(playerModule->data->last_heart_time, 99);

    eng::Json second = row;
    // A new row replaces the old one in full. The missing "petId" turns empty and does not keep
    // "pet" from before.
    second.erase("petId");
    playerModule->ProcessDefaultRespond({{"t_player", second}});
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(playerModule->data->petId, "");

    // The map dialog's record gives the map state.
    auto dialog = std::make_shared<TilemapDialog>();
    // GetAdvPlayerData joins two sources: id and sex come from the module's row, experience and
    // map id from this dialog's local player.
    dialog->LocalPlayerCtrl = std::make_shared<AdvPlayerItem>();
    dialog->LocalPlayerCtrl->data->PlayerExp = 42;
    dialog->LocalPlayerCtrl->data->CurMapId = 31;
    Dialogs::SetTilemapDialog(dialog);
    const AdvPlayerData adv = playerModule->GetAdvPlayerData();
    EXPECT_EQ(adv.Pid, "p-1");
    EXPECT_EQ(adv.sexId, 2);
    EXPECT_EQ(adv.PlayerExp, 42);
    EXPECT_EQ(adv.CurMapId, 31);

    // A row without "today_online_time" overwrites what comes before it and tells nobody.
    eng::Json broken = row;
    // The key is required and read after "_id". The throw thus leaves the new id in the data, and
    // the change event, raised only after a full read, stays at two.
    broken.erase("today_online_time");
    broken["_id"] = "p-2";
    EXPECT_THROW(playerModule->ProcessDefaultRespond({{"t_player", broken}}), eng::KeyNotFoundError);
    EXPECT_EQ(playerModule->data->_id, "p-2");
    EXPECT_EQ(changed, 2);

    // The caches.
    EXPECT_EQ(playerModule->cache_t_headFrame()->Get("3")->image, "frame3");
    EXPECT_EQ(playerModule->cache__t_player_level()->Get("6")->next_exp, 100);
    EXPECT_EQ(playerModule->cache_t_modelScore()->Length(), 1);

    // Leaving drops the row, so code that runs after OnExit must expect a null data pointer.
    playerModule->OnExit();
    EXPECT_EQ(playerModule->data, nullptr);
}

}  // namespace
