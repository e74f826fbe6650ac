// The battle module against the real game server: the request record's
// defaults, the battle mode, the passed and entered battles, the engine's
// one-shot hooks, the exit event and its report, the heroes' statistics
// tables, the map of a battle and the battle players.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/setup/FinishMatchData.h"
#include "engine/error.h"
#include "player/PlayerModule.h"
#include "sdk/OutsideServices.h"
#include "tests/support/battle/battle_module_rig.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/battle/tiny_battle.h"

namespace {

using namespace BattleLogic;
using eng::LogLevel;
using testing_support::BattleInfoRow;
using testing_support::BattleMonsterRow;
using testing_support::ConfigTable;
using Rule = testing_support::GameServerPeer::Rule;

// Takes BattleModule through its session: enter-game data, the mode of the current battle, the
// hooks, the exit and the statistics. Most of it turns on module->current, which the tests set by
// hand and which the exit clears, and on the battle field, which can supply the mode while it
// exists. SetUp opens a small configuration before it takes the module; tests that need other
// tables open their own in its place. Those that reach the server call Connect() first and read
// what arrived at the peer.
constexpr const char* kExit = "main.logic_multiplayerSync.on_UpdatePlayerExitBattle";
constexpr const char* kPlayers = "main.logic_player.on_getBattlePlayer";

class BattleModuleTest : public testing_support::BattleModuleRig {
protected:
    void SetUp() override {
        BattleModuleRig::SetUp();
        // Three kinds of mode column: the row builder's default, a list of two, and a text that is
        // no mode.
        OpenConfig({ConfigTable::FromCells("t_adv_battle_info",
                                           {BattleInfoRow("100102", "11", "1"),
                                            BattleInfoRow("200201", "11", "1", {{"battleMode", "2;9"}}),
                                            BattleInfoRow("300301", "11", "1", {{"battleMode", "x"}})}),
                    ConfigTable::FromCells("t_adv_battle_monster", {BattleMonsterRow("11")})});
        module = Module();
    }
    // The exit reports at the peer once `n` have arrived (each is sent at once, in order).
    std::vector<eng::Json> ExitReports(size_t n) {
        // A timeout is recorded but does not stop the test, so callers check the size before they
        // index. Waiting for at least n lets a surplus report show up in that size.
        EXPECT_TRUE(pump_until([&] { return peer.requests_for(kExit).size() >= n; }));
        return peer.requests_for(kExit);
    }
    std::shared_ptr<BattleModule> module;
};

// An unset battleId is no value, while the scene starts as the text "0".
TEST_F(BattleModuleTest, ANewRequestRecordHoldsItsDefaults) {
    const FinishMatchData data;
    EXPECT_FALSE(data.battleId.has_value());
    EXPECT_EQ(data.battleMode, BattleMode::None);
    EXPECT_EQ(data.battleSceneId, "0");
    // The local player's id is filled in at construction.
    EXPECT_EQ(data.mainPid, "p1");
    EXPECT_EQ(data.dicBattleCards.Count(), 0);
    EXPECT_TRUE(data.lstPlayerDatas.empty());
    // An empty object and not null, so an entry without parameters dumps as "{}".
    EXPECT_EQ(data.battleParamDic, eng::Json::object());
    EXPECT_FALSE(data.PVEServiceId.has_value());
    EXPECT_EQ(data.playerGroupIndex, 1);
}

TEST_F(BattleModuleTest, TheBattleModeOfTheCurrentBattle) {
    struct Case {
        const char* current;
        // No value means that no battle field exists while the mode is asked for.
        std::optional<BattleMode> field;
        BattleMode want;
    };
    // An empty current gives Test even with a Cooperate field present, so current is looked at
    // before the field.
    const std::vector<Case> cases{
        {"", std::nullopt, BattleMode::Test},
        {"", BattleMode::Cooperate, BattleMode::Test},
        {"100102", std::nullopt, BattleMode::Adventure},
        // A row that offers a choice: the first mode without a field, the
        // chosen one (the field's) during the battle.
        {"200201", std::nullopt, BattleMode::Adventure},
        {"200201", BattleMode::Cooperate, BattleMode::Cooperate},
        // A friend battle's current is the friend's player id: no row.
        {"friend-pid", std::nullopt, BattleMode::None},
        {"friend-pid", BattleMode::Friend, BattleMode::Friend},
        {"300301", std::nullopt, BattleMode::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + (c.field ? " with a field" : ""));
        std::shared_ptr<BattleFieldController> field;
        if (c.field) field = Field(*c.field);
        module->current = c.current;
        EXPECT_EQ(module->GetBattleMode(), c.want);
        // The field has to be gone before the next row, since a row without one would otherwise
        // read this row's mode.
        if (field) eng::destroy_now(*field->gameObject);
    }
    // Each battle without a mode is logged once.
    EXPECT_EQ(module->GetBattleMode(), BattleMode::None);
    EXPECT_EQ(log->count(LogLevel::Warning, "no battle mode for the current battle: friend-pid"), 1);
    EXPECT_EQ(log->count(LogLevel::Warning, "no battle mode for the current battle: 300301"), 1);
}

TEST_F(BattleModuleTest, PassedAndEnteredBattles) {
    // Entered before the enter-game data arrives, to show that Startup empties this set too.
    module->AddEnterBattle("9");
    // One id is text and the other a number; both are kept as text, "1" and "2".
    module->Startup(eng::Json::array({{{"battleId", "1"}}, {{"battleId", 2}}}));
    EXPECT_EQ(module->passedBattles, (std::set<std::string>{"1", "2"}));
    EXPECT_TRUE(module->enterBattles.empty());
    EXPECT_TRUE(module->CheckAdvBattlePassed("2"));
    EXPECT_FALSE(module->CheckAdvBattlePassed("3"));

    module->AddPassedBattle("3");
    // A battle passed twice counts once: with "1" and "2" from above the set holds three.
    module->AddPassedBattle("3");
    module->AddEnterBattle("4");
    EXPECT_EQ(module->passedBattles.size(), 3u);
    EXPECT_TRUE(module->CheckAdvBattleEnter("4"));

    // A second enter-game replaces both sets: "3" stays only if named again.
    module->Startup(eng::Json::array({{{"battleId", "1"}}}));
    EXPECT_EQ(module->passedBattles, std::set<std::string>{"1"});
    EXPECT_FALSE(module->CheckAdvBattleEnter("4"));

    // No list, or entries without an id: nothing passed, nothing raised.
    module->Startup(nullptr);
    EXPECT_TRUE(module->passedBattles.empty());
    // Three entries, one usable: the number 5 is no object and the second has no battleId, so only
    // "8" is taken.
    module->Startup(eng::Json::array({5, {{"id", "7"}}, {{"battleId", "8"}}}));
    EXPECT_EQ(module->passedBattles, std::set<std::string>{"8"});
}

TEST_F(BattleModuleTest, EngineHooksFireOnceAndClear) {
    module->current = "100102";
    std::vector<std::string> calls;
    module->onBattleEnter = [&](const std::string& id) { calls.push_back("enter " + id); };
    module->onBattleStart = [&](const std::string& id) {
        calls.push_back("start " + id);
        // One set from inside the running call goes with it.
        module->onBattleStart = [&](const std::string& next) { calls.push_back("start again " + next); };
    };
    module->onBattleEnd = [&](bool won) { calls.push_back(won ? "end won" : "end lost"); };
    // The second round has to add nothing, as the first used up all three hooks.
    for (int round = 0; round < 2; ++round) {
        module->OnBattleEnter();
        module->OnBattleStart();
        module->OnBattleEnd(true);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"enter 100102", "start 100102", "end won"}));
    EXPECT_FALSE(module->onBattleEnter || module->onBattleStart || module->onBattleEnd);
}

// The order inside the exit matters: subscribers and analytics still get the id 100102, and only
// then is current emptied.
TEST_F(BattleModuleTest, ExitTellsTheSubscribersAnalyticsAndTheServer) {
    Connect();
    module->current = "100102";
    std::vector<std::string> heard;
    // Unlike the three hooks, the exit event takes several subscribers and calls them in the order
    // they were added.
    module->onBattleExit += [&](const std::string& id, bool won) { heard.push_back("a " + id + (won ? " won" : "")); };
    module->onBattleExit += [&](const std::string& id, bool won) { heard.push_back("b " + id + (won ? " won" : "")); };
    module->OnBattleExit(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a 100102 won", "b 100102 won"}));
    EXPECT_EQ(outside::Outside().analytics.lastArgs("Track"),
              (eng::Json{{"event", "battle"}, {"properties", {{"battle_id", "100102"}}}}));
    EXPECT_EQ(module->current, "");
    // The subscriber list is emptied by the exit, so a view has to subscribe again for each
    // battle.
    EXPECT_TRUE(module->onBattleExit.empty());
    auto reports = ExitReports(1);
    ASSERT_EQ(reports.size(), 1u);
    // The report asks for no answer, whereas the player request further down sends "1" and waits
    // for one.
    EXPECT_EQ(reports[0]["needBack"], "0");
    EXPECT_TRUE(reports[0]["data"].is_null()) << reports[0].dump();

    // Shown again without a battle: nobody left to tell, no analytics, the
    // report all the same.
    module->OnBattleExit(false);
    EXPECT_EQ(heard.size(), 2u);
    // Analytics are tied to a current battle, which the first exit has cleared; the server report
    // is not.
    EXPECT_EQ(outside::Outside().analytics.count("Track"), 1u);
    // The peer's list covers the whole test, so the second report makes two.
    EXPECT_EQ(ExitReports(2).size(), 2u);
}

// One faulty subscriber must not keep the others from being told, nor stop the clean-up and the
// report that come after them.
TEST_F(BattleModuleTest, AThrowingExitSubscriberIsLoggedAndTheExitStillFinishes) {
    Connect();
    module->current = "100102";
    std::vector<std::string> heard;
    module->onBattleExit += [&](const std::string&, bool) { heard.push_back("a"); };
    // Placed in the middle, so that a call before it and one after it can both be checked.
    module->onBattleExit += [&](const std::string&, bool) -> void { throw eng::InvalidOperationError("stale view"); };
    module->onBattleExit += [&](const std::string&, bool) { heard.push_back("c"); };
    module->OnBattleExit(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"})) << "the ones after the throw are told too";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "stale view"));
    EXPECT_EQ(module->current, "");
    EXPECT_TRUE(module->onBattleExit.empty());
    EXPECT_EQ(ExitReports(1).size(), 1u);
    EXPECT_EQ(outside::Outside().analytics.count("Track"), 1u);
    // The next exit calls nobody of the last battle.
    module->OnBattleExit(false);
    // Still two entries: the list was emptied in spite of the throw.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(ExitReports(2).size(), 2u);
}

// An empty current is passed on as an empty id, so a subscriber has to cope with one. Only
// analytics are skipped.
TEST_F(BattleModuleTest, ExitWithoutACurrentBattleStillCallsTheSubscribers) {
    Connect();
    std::vector<std::string> heard;
    module->onBattleExit += [&](const std::string& id, bool won) { heard.push_back("[" + id + "]" + (won ? "1" : "0")); };
    module->OnBattleExit(false);
    // "[]0" reads as an empty id between the brackets and a battle not won.
    EXPECT_EQ(heard, std::vector<std::string>{"[]0"});
    EXPECT_EQ(outside::Outside().analytics.count("Track"), 0u);
    EXPECT_EQ(ExitReports(1).size(), 1u);
}

// In a duel each call adds at most one name: Army1 goes to the own table, Army2 to the enemy
// table, and a Teammate to neither.
TEST_F(BattleModuleTest, DuelStatisticsCountTheNamedArmiesOfTheTwoSides) {
    module->OnEnter();
    // Outside a battle there is no mode to go by: nothing is added.
    module->InitBattleData("guan_1", CardFaction::Army1);
    EXPECT_EQ(module->ownBattleData.Count(), 0);
    // The field is held to the end of the test because the statistics take the mode from it.
    auto field = Field(BattleMode::PK);
    module->InitBattleData("guan_1", CardFaction::Army1);
    module->InitBattleData("lu_1", CardFaction::Army2);
    module->InitBattleData("mate_2", CardFaction::Teammate);
    // A number other than the starting zero, so that a reset by the repeated call would show.
    module->ownBattleData.Find("guan_1")->Set("Damage", 40);
    // A second call for a name already there keeps its numbers.
    module->InitBattleData("guan_1", CardFaction::Army1);
    EXPECT_EQ(module->ownBattleData.Keys(), std::vector<std::string>{"guan_1"});
    EXPECT_EQ(module->enemyBattleData.Keys(), std::vector<std::string>{"lu_1"});
    EXPECT_EQ(*module->ownBattleData.Find("guan_1")->Find("Damage"), 40);
    // A new session empties both.
    module->OnEnter();
    EXPECT_EQ(module->ownBattleData.Count() + module->enemyBattleData.Count(), 0);
}

// A single call fills both tables from the corps on the field, so these have to stand before it is
// made.
TEST_F(BattleModuleTest, OtherModesTakeEveryHeroAtOnce) {
    auto field = Field(BattleMode::Cooperate);
    testing_support::TinyBattle battle;
    auto own = battle.AddCorps(CardFaction::Army1, "p1", 2);
    auto mate = battle.AddCorps(CardFaction::Teammate, "p2", 1);
    auto enemy = battle.AddCorps(CardFaction::Army2, "MonsterPlayer");
    module->OnEnter();
    // The name and faction given are not read in these modes.
    module->InitBattleData("ignored", CardFaction::Undefined);
    EXPECT_EQ(module->ownBattleData.Keys(), std::vector<std::string>{"hero1_1"});
    // The teammate's hero is expected here beside the Army2 one: in this mode the tables divide
    // Army1 from the rest.
    EXPECT_EQ(module->enemyBattleData.Keys(), (std::vector<std::string>{"hero2_2", "hero3_3"}));
    for (const auto* table : {&module->ownBattleData, &module->enemyBattleData})
        for (const auto& [name, values] : *table) {
            // A new entry holds these four counters in this order, all at zero.
            EXPECT_EQ(values.Keys(), (std::vector<std::string>{"AddHp", "ReduceHp", "Damage", "KillCount"})) << name;
            for (const auto& [key, value] : values) EXPECT_EQ(value, 0) << name << " " << key;
        }
}

// A battle leads to its map through its own item or, without one, through the item of a mission
// that mentions it.
TEST_F(BattleModuleTest, TheMapOfABattle) {
    // This replaces the configuration of SetUp under the module already taken, and the lookups
    // read the new tables.
    OpenConfig({ConfigTable::FromCells("t_adv_battle_info",
                                       {BattleInfoRow("b1", "11", "1", {{"itemId", "i1"}}),
                                        BattleInfoRow("b2", "11", "1", {{"itemId", "i-none"}}),
                                        BattleInfoRow("12", "11", "1"), BattleInfoRow("b4", "11", "1"),
                                        BattleInfoRow("b%", "11", "1")}),
                ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"},
                            {{"i1", "1", "101"}, {"i1", "2", "109"}, {"i7", "1", "107"}}},
                ConfigTable{"t_mission_info", {"id", "mission", "itemId"},
                            {{"m1", "3,123,1", "i7"}, {"m2", "3,12,1", "i1"}, {"m3", "3,b4,1", "i-none"}}}});
    // For b1 the item i1 has two rows, and the one with sortId 1 gives 101, not 109. For 12
    // mission m1 wins with "3,123,1", so the answer is 107 through i7, although m2 names 12
    // exactly and would lead to 101.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"b1", "101"},
        // No map-item rows for the item.
        {"b2", std::nullopt},
        // Through the missions, by containment: ",12" is found in ",123" first.
        {"12", "107"},
        // A mission names the battle, but its item has no row.
        {"b4", std::nullopt},
        // The id is a value, never a pattern.
        {"b%", std::nullopt},
        {"nope", std::nullopt},
    };
    for (const auto& [id, want] : cases) EXPECT_EQ(module->GetMapIdByBattleId(id), want) << id;
}

// The players are matched by position, so the callback has to get p1 and p2 as the reply lists
// them.
TEST_F(BattleModuleTest, BattlePlayersComeInReplyOrder) {
    // The player module's tables are opened before it is loaded. Only the hero table needs a row:
    // role 1 leads to the face head01 checked below.
    OpenConfig({{"t_hero_unlock",
                 {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
                 {{"1", "1", "n", "0", "", "0", "m", "mr", "head01"}}},
                {"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}},
                {"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}},
                {"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}}});
    testing_support::LoadModule<PlayerModule>();
    Connect();
    // One level is the text "12", the other the number 3, and both must come out as whole numbers.
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "",
                              eng::Json{{"dataList",
                                         {{{"_id", "p1"}, {"player_nickname", "Tester"}, {"player_level", "12"},
                                           {"role_id", "1"}},
                                          {{"_id", "p2"}, {"player_nickname", "Mate"}, {"player_level", 3},
                                           {"role_id", "9"}}}}}));
    std::vector<std::shared_ptr<BattlePlayer>> got;
    bool called = false;
    // Boxes are counted from here, since connecting may already have shown some.
    const size_t boxesBefore = boxes.size();
    BattleModule::GetBattlePlayers("p1,p2", [&](std::vector<std::shared_ptr<BattlePlayer>> players) {
        called = true;
        got = std::move(players);
    });
    ASSERT_TRUE(pump_until([&] { return called; }));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->PID(), "p1");
    EXPECT_EQ(got[0]->Nickname(), "Tester");
    EXPECT_EQ(got[0]->Level(), 12);
    EXPECT_EQ(got[0]->FacePath(), "head01");
    // The reply says nothing of teams, so a fetched player starts without one and the caller has
    // to assign it.
    EXPECT_EQ(got[0]->Team(), BattleTeam::None);
    EXPECT_EQ(got[1]->PID(), "p2");
    EXPECT_EQ(got[1]->Level(), 3);
    const auto sent = peer.requests_for(kPlayers);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"player_ids", "p1,p2"}}));
    EXPECT_EQ(sent[0]["needBack"], "1");
    // The wait box must be closed by the time the callback has run, or it would stay over the
    // screen.
    EXPECT_EQ(OpenBoxes(), 0);
    EXPECT_EQ(boxes.size(), boxesBefore + 1) << "the wait box shows until the reply";
}

// A caller gets no signal of failure through the callback; all that shows is the log and the
// closed box.
TEST_F(BattleModuleTest, AFailedOrUnreadableReplyNeverCallsBack) {
    Connect();
    int calls = 0;
    auto count = [&](std::vector<std::shared_ptr<BattlePlayer>>) { ++calls; };
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "玩家不存在"));
    BattleModule::GetBattlePlayers("p9", count);
    // The log is the only event to wait for, as no callback comes.
    ASSERT_TRUE(pump_until([&] { return log->has(LogLevel::Error, "玩家不存在"); }));

    // The server accepts this request, but the entry holds nothing beside its id, so the failure
    // lies in reading the reply.
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {{{"_id", "p9"}}}}}));
    BattleModule::GetBattlePlayers("p9", count);
    ASSERT_TRUE(pump_until([&] { return log->has(LogLevel::Error, "reply cannot be read"); }));
    // Checked after both failures have been logged, so it covers the refused request and the
    // unreadable reply together.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(OpenBoxes(), 0);
}

}  // namespace
