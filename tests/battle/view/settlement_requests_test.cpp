// The settlement panel's requests at the real game server: one per battle,
// the mode's command with its arguments in order, the parameter map sent
// whole (the expedition's ratios written into it first); the modes that send
// nothing; the sections each reply shows; the errors; and the exit.
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/setup/BFRecordMgr.h"
#include "engine/graphics.h"
#include "tests/battle/view/settlement_fixture.h"
#include "tests/support/battle/tiny_battle.h"

namespace {

using namespace settlement_testing;
using testing_support::TinyBattle;

// Adventure, PK and BO5 battles are settled by this one command; the battleMode in the data, 2, 8
// or 10, tells them apart.
constexpr const char* kAdventure = BattleSettlementCtrl::kAdventure;

class SettlementRequestTest : public SettlementTest {};

// Retreat, time-out and defeat are sent alike as isVictory false. The drill ground and the arena
// send only the result and the parameter map, without the player's level and cards. The drill
// ground's map has no cardHpDic here and must arrive unchanged.
TEST_F(SettlementRequestTest, EachModeSendsItsOneRequestWithItsArgumentsInOrder) {
    // The ids of the two cards that Record puts into every settlement, in the same order.
    const Json pcids = Json::array({"c1", "c2"});
    struct Case {
        const char* name;
        BattleMode mode;
        BattleResult result;
        Json params;
        const char* cmd;
        Json data;
    } cases[] = {
        {"adventure", BattleMode::Adventure, BattleResult::VICTORY, {{"battleID", "B1"}, {"IsTest", "0"}}, kAdventure,
         {{"isVictory", true}, {"playerLevel", 12}, {"pcIdArray", pcids},
          {"battleParams", {{"battleID", "B1"}, {"IsTest", "0"}}}, {"battleMode", 2}}},
        {"pk", BattleMode::PK, BattleResult::VICTORY, {{"KillInfo", {{"c1", 2}}}}, kAdventure,
         {{"isVictory", true}, {"playerLevel", 12}, {"pcIdArray", pcids}, {"battleParams", {{"KillInfo", {{"c1", 2}}}}},
          {"battleMode", 8}}},
        {"bo5 lost", BattleMode::BO5, BattleResult::LOSE, {{"WinInfo", {{"c2", 1}}}}, kAdventure,
         {{"isVictory", false}, {"playerLevel", 12}, {"pcIdArray", pcids}, {"battleParams", {{"WinInfo", {{"c2", 1}}}}},
          {"battleMode", 10}}},
        {"drill ground without hp", BattleMode::DrillGround, BattleResult::RETREAT, {{"x", 1}},
         BattleSettlementCtrl::kDrillGround, {{"isVictory", false}, {"battleParamDic", {{"x", 1}}}}},
        {"arena", BattleMode::Arena, BattleResult::TIMEOUT, {{"enemyID", "e1"}}, BattleSettlementCtrl::kArena,
         {{"isVictory", false}, {"battleParams", {{"enemyID", "e1"}}}}},
        {"cooperate", BattleMode::Cooperate, BattleResult::VICTORY, {{"battleID", "B1"}}, BattleSettlementCtrl::kCooperate,
         {{"isVictory", true}, {"playerLevel", 12}, {"pcIdArray", pcids}, {"battleParams", {{"battleID", "B1"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer must be in place before the panel is made, because showing the panel sends
        // the request. The empty second argument means that there is no error.
        peer.reply(c.cmd, Rule(Rule::Kind::Now, "", Json::object()));
        // The peer keeps the requests of the earlier cases, so the new one is recognised by the
        // count growing by exactly one.
        const size_t before = Settlements().size();
        auto panel = Panel(Record(c.mode, c.result, c.params));
        auto sent = Settlements();
        ASSERT_EQ(sent.size(), before + 1) << "exactly one request";
        EXPECT_EQ(sent.back()["rpcCmd"], c.cmd);
        // Comparing the dumped text checks the written form as well as the values, so a number
        // sent as text would fail.
        EXPECT_EQ(sent.back()["data"].dump(), c.data.dump());
    }
}

// The record's map arrives with an outdated cardHpDic. Before sending, the panel replaces it by
// the ratios of the heroes alive on the field, of both sides, and adds the cooldowns and the
// team's card ids. The dead hero is left out of both maps.
TEST_F(SettlementRequestTest, TheExpeditionWritesTheLivingHeroesRatiosIntoTheMapItSends) {
    TinyBattle battle;
    auto own = battle.AddCorps(CardFaction::Army1, "p1");
    auto enemy = battle.AddCorps(CardFaction::Army2, "MonsterPlayer");
    auto dead = battle.AddCorps(CardFaction::Army1, "p1");
    // The hit takes 50 health from the own hero, which is expected to leave a ratio of 0.5; the
    // enemy is untouched and stays at 1.0.
    TinyBattle::Hit(enemy.hero, own.hero, -50);
    // The army is taken through the regular death handling, so the test also shows that a hero
    // removed this way gets no entry.
    BattleLogic::ArmyManager::Inst().ProcessArmyDead(dead.hero);
    peer.reply(BattleSettlementCtrl::kExpedition, Rule(Rule::Kind::Now, "", Json::object()));
    // Mercenaries travel in the map as their card records.
    auto record = Record(BattleMode::Expedition, BattleResult::TIMEOUT,
                         {{"lstMercenaryCards", {{{"pcid", "m1"}, {"card_id", 1001}}}}, {"cardHpDic", {{"old", 1}}}});
    auto panel = Panel(record);
    auto sent = Settlements();
    ASSERT_EQ(sent.size(), 1u);
    const std::string own_pcid = own.hero->model()->Pcid, enemy_pcid = enemy.hero->model()->Pcid;
    // What was in the map keeps its place: the mercenaries stay first, and cardHpDic is replaced
    // where it stood, without the "old" entry. The cooldowns and the team list are new and follow
    // at the end.
    const Json params = {{"lstMercenaryCards", {{{"pcid", "m1"}, {"card_id", 1001}}}},
                         {"cardHpDic", {{own_pcid, 0.5}, {enemy_pcid, 1.0}}},
                         {"cardCdDic", {{own_pcid, 0.0}, {enemy_pcid, 0.0}}},
                         {"myTeamPcidList", {"c1", "c2"}}};
    EXPECT_EQ(sent[0]["rpcCmd"], BattleSettlementCtrl::kExpedition);
    // The time-out is sent twice over, as isVictory false and as battleResult 4, so the server can
    // tell it from a plain defeat.
    EXPECT_EQ(sent[0]["data"].dump(), (Json{{"isVictory", false}, {"battleMode", 7}, {"playerLevel", 12},
                                            {"battleResult", 4}, {"battleParamDic", params}})
                                          .dump());
    EXPECT_EQ(record->dicParams.dump(), params.dump()) << "the record's own map was written";
}

// The old map with 0.1 gives way to the living hero's full ratio of 1.0. Unlike the expedition,
// nothing else is added: no cooldowns and no team list. A map without cardHpDic stays as it is,
// which the case "drill ground without hp" above covers.
TEST_F(SettlementRequestTest, TheDrillGroundReplacesTheHpMapOnlyWhenItHasOne) {
    TinyBattle battle;
    auto own = battle.AddCorps(CardFaction::Army1, "p1");
    peer.reply(BattleSettlementCtrl::kDrillGround, Rule(Rule::Kind::Now, "", Json::object()));
    auto panel = Panel(Record(BattleMode::DrillGround, BattleResult::VICTORY, {{"cardHpDic", {{"old", 0.1}}}}));
    auto sent = Settlements();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["battleParamDic"].dump(), (Json{{"cardHpDic", {{own.hero->model()->Pcid, 1.0}}}}).dump());
}

// Hero and pawn damage are added up per side of the count: 100 + 20 = 120 for the player p1, and
// 30 + 5 = 35 for p2, another player in the same Army1. The 500 of p3, whose faction is Teammate,
// goes into neither sum, and nor does the enemy's 1000.
TEST_F(SettlementRequestTest, TheActivityCountsOwnAndTeammateDamageOnly) {
    TinyBattle battle;
    auto mine = battle.AddCorps(CardFaction::Army1, "p1");
    auto mate = battle.AddCorps(CardFaction::Army1, "p2");
    auto helper = battle.AddCorps(CardFaction::Teammate, "p3");
    auto foe = battle.AddCorps(CardFaction::Army2, "p4");
    mine.record()->HeroOutputDamage = 100;
    mine.record()->PawnOutputDamage = 20;
    mate.record()->HeroOutputDamage = 30;
    mate.record()->PawnOutputDamage = 5;
    helper.record()->HeroOutputDamage = 500;
    foe.record()->HeroOutputDamage = 1000;
    peer.reply(BattleSettlementCtrl::kActivity, Rule(Rule::Kind::Now, "", Json::object()));
    auto panel = Panel(Record(BattleMode::Activity, BattleResult::VICTORY, {{"mapID", "m1"}}));
    auto sent = Settlements();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"].dump(),
              (Json{{"isVictory", true}, {"playerLevel", 12}, {"battleParams", {{"mapID", "m1"}}},
                    {"pcIdArray", {"c1", "c2"}}, {"battleId", "B1"}, {"MainPlayerOutput", 120},
                    {"TeamMenberOutput", 35}})
                  .dump());
}

// There are three outcomes here. Test and friend battles show their result straight away. A mode
// without a settlement shows no section, toasts L492 and logs an error. A battle flagged IsTest,
// or one of a player who is not the main one, shows no section and gives only a toast.
TEST_F(SettlementRequestTest, ModesWithoutARequestSendNothingAndShowAtOnce) {
    struct Case {
        const char* name;
        BattleMode mode;
        BattleResult result;
        Json params;
        bool mainPlayer;
        std::vector<std::string> shown;
        const char* toast;  // none: no toast
        bool unsettled;     // the error "未处理此模式战斗结算"
    } cases[] = {
        {"test victory", BattleMode::Test, BattleResult::VICTORY, Json::object(), true,
         {"victoryPanel", "DefaultVictoryAwardPanel"}, nullptr, false},
        {"friend defeat", BattleMode::Friend, BattleResult::LOSE, Json::object(), true,
         {"FailurePanel", "BtnsAnchor"}, nullptr, false},
        {"world boss here", BattleMode::WorldBoss, BattleResult::VICTORY, Json::object(), true, {}, "L492", true},
        {"no mode", BattleMode::None, BattleResult::VICTORY, Json::object(), true, {}, "L492", true},
        {"test flag", BattleMode::Adventure, BattleResult::VICTORY, {{"IsTest", "1"}}, true, {}, "L491", false},
        // Nothing fills a non-main player's end data: a failed settlement.
        {"activity teammate", BattleMode::Activity, BattleResult::VICTORY, Json::object(), false, {}, "L497", false},
        {"cooperate teammate", BattleMode::Cooperate, BattleResult::VICTORY, Json::object(), false, {}, "L493", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for every case, because the checks below look for messages that an
        // earlier case may have left.
        log->clear();
        auto record = Record(c.mode, c.result, c.params);
        // This flag alone keeps the two teammate cases from sending: Activity and Cooperate do
        // send for the main player in the tests above.
        record->isMainPlayer = c.mainPlayer;
        auto panel = Panel(record);
        EXPECT_TRUE(Settlements().empty());
        // There is no wait before this check, so the sections must be there when Show returns.
        EXPECT_EQ(Shown(*panel), c.shown);
        // The clips are missing here: a play shows as the failed load of its asset.
        const bool test = c.toast && std::string(c.toast) == "L491";
        // Only the IsTest battle is silent. The cases that end in the toasts L492, L493 and L497
        // still try to play their sound.
        EXPECT_EQ(log->has(LogLevel::Error, "BuildOut/Sounds/SFX_Battle/"), !test) << "no sound for a test battle";
        // Only a victory asks for the victory clip; the other results take the defeat clip.
        EXPECT_EQ(log->has(LogLevel::Error, c.result == BattleResult::VICTORY ? "BattleVictoryTip" : "BattleDefeatTip"),
                  !test);
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
        }
        // The error belongs to the modes that have no settlement, WorldBoss and None, and must not
        // appear for the others.
        EXPECT_EQ(log->has(LogLevel::Error, "未处理此模式战斗结算"), c.unsettled);
        eng::destroy_now(*panel->gameObject);
    }
}

// The mode, the result and the reply together choose the sections. A reply can overrule the
// result: an activity victory with killedByOthers shows the failure panel, and a lost boss fight
// shows OverPanel with the boss's health. A reply that is an array and no map counts as one
// without data. The expected names follow the order of SectionNames, not the order in which they
// appear.
TEST_F(SettlementRequestTest, RepliesShowTheirSections) {
    struct Case {
        const char* name;
        BattleMode mode;
        BattleResult result;
        const char* cmd;
        Json reply;
        std::vector<std::string> shown;
    } cases[] = {
        {"adventure won", BattleMode::Adventure, BattleResult::VICTORY, kAdventure, Json::object(),
         {"victoryPanel", "DefaultVictoryAwardPanel"}},
        {"adventure lost", BattleMode::Adventure, BattleResult::LOSE, kAdventure, Json::object(),
         {"FailurePanel", "BtnsAnchor"}},
        {"retreat is a defeat", BattleMode::PK, BattleResult::RETREAT, kAdventure, Json::object(),
         {"FailurePanel", "BtnsAnchor"}},
        {"data no map", BattleMode::Adventure, BattleResult::VICTORY, kAdventure, Json::array({1, 2}),
         {"victoryPanel", "DefaultVictoryAwardPanel"}},
        {"expedition time-out", BattleMode::Expedition, BattleResult::TIMEOUT, BattleSettlementCtrl::kExpedition,
         Json::object(), {"TimeOutPannel"}},
        {"arena lost", BattleMode::Arena, BattleResult::LOSE, BattleSettlementCtrl::kArena, Json::object(),
         {"FailurePanel", "BtnsAnchor", "ArenaVictoryPanel"}},
        {"activity boss after a loss", BattleMode::Activity, BattleResult::LOSE, BattleSettlementCtrl::kActivity,
         {{"is_boss", true}, {"bossHp", 0.456}}, {"OverPanel", "AvtivityVictoryAwardPanel", "ActivityBloodGo"}},
        // A value that cannot be read is left out; the result still shows.
        {"activity boss flag no flag", BattleMode::Activity, BattleResult::VICTORY, BattleSettlementCtrl::kActivity,
         {{"is_boss", "yes"}}, {"victoryPanel", "AvtivityVictoryAwardPanel"}},
        {"activity boss hp no number", BattleMode::Activity, BattleResult::LOSE, BattleSettlementCtrl::kActivity,
         {{"is_boss", true}, {"bossHp", "full"}}, {"OverPanel", "AvtivityVictoryAwardPanel", "ActivityBloodGo"}},
        {"activity killed by others", BattleMode::Activity, BattleResult::VICTORY, BattleSettlementCtrl::kActivity,
         {{"killedByOthers", 1}}, {"FailurePanel", "BtnsAnchor"}},
        {"activity won", BattleMode::Activity, BattleResult::VICTORY, BattleSettlementCtrl::kActivity,
         Json::object(), {"victoryPanel", "AvtivityVictoryAwardPanel"}},
        {"cooperate main", BattleMode::Cooperate, BattleResult::VICTORY, BattleSettlementCtrl::kCooperate,
         Json::object(), {"victoryPanel", "DefaultVictoryAwardPanel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.reply(c.cmd, Rule(Rule::Kind::Now, "", c.reply));
        auto panel = Panel(Record(c.mode, c.result, {{"battleID", "B1"}}));
        EXPECT_TRUE(Shown(*panel).empty()) << "nothing before the reply";
        // The sections are filled by the reply, so the test waits until no request is pending.
        Replied(panel);
        EXPECT_EQ(Shown(*panel), c.shown);
        if (std::string(c.name) == "activity boss after a loss") {
            // The bar takes the value as sent, and the text turns it into whole per cent: 0.456 is
            // 45.6, shown as 46.
            EXPECT_FLOAT_EQ(panel->bloodSlider->value(), 0.456f);
            EXPECT_EQ(panel->bloodText->text, "46 %");
        }
        if (std::string(c.name) == "activity boss flag no flag") {
            // The text "yes" is not read as true. The flag is logged and dropped, and the reply
            // then counts as an ordinary activity victory.
            EXPECT_TRUE(log->has(eng::LogLevel::Error, "settlement: \"is_boss\" left out"));
        }
        if (std::string(c.name) == "activity boss hp no number") {
            // Only the health is dropped here. The boss flag was readable, so the boss sections
            // still show, with 0 as the health.
            EXPECT_TRUE(log->has(eng::LogLevel::Error, "settlement: \"bossHp\" left out"));
            EXPECT_EQ(panel->bloodText->text, "0 %");
        }
        if (std::string(c.name) == "expedition time-out") {
            // A time-out uses the same advice rows as a defeat but puts them into its own
            // container, so the defeat list must stay empty.
            EXPECT_EQ(ChildCount(panel->timeOutItemCon), 2) << "the advice rows shown, in the time-out list";
            EXPECT_EQ(ChildCount(panel->failItemCon), 0);
        }
        eng::destroy_now(*panel->gameObject);
    }
}

// A battle is recorded as passed only after the server has accepted a victory, and only for the
// modes that keep such a record: an adventure and a co-operative victory count, an arena victory
// does not.
TEST_F(SettlementRequestTest, AnAcceptedVictoryRecordsThePassedBattleAndADefeatOrErrorDoesNot) {
    struct Case {
        const char* name;
        BattleMode mode;
        BattleResult result;
        const char* cmd;
        const char* errmsg;
        bool passed;
    } cases[] = {
        {"adventure won", BattleMode::Adventure, BattleResult::VICTORY, kAdventure, "", true},
        {"adventure lost", BattleMode::Adventure, BattleResult::LOSE, kAdventure, "", false},
        {"adventure error", BattleMode::Adventure, BattleResult::VICTORY, kAdventure, "X", false},
        {"cooperate won", BattleMode::Cooperate, BattleResult::VICTORY, BattleSettlementCtrl::kCooperate, "", true},
        {"arena won", BattleMode::Arena, BattleResult::VICTORY, BattleSettlementCtrl::kArena, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the id P7, so an entry left from an earlier victory would make the later
        // ones look passed.
        module->passedBattles.clear();
        peer.reply(c.cmd, Rule(Rule::Kind::Now, c.errmsg, Json::object()));
        // The id in the parameter map is P7 while the record's own battleID is B1, so the check
        // below shows that the map's id is the one recorded.
        auto panel = Panel(Record(c.mode, c.result, {{"battleID", "P7"}}));
        Replied(panel);
        EXPECT_EQ(module->CheckAdvBattlePassed("P7"), c.passed);
        eng::destroy_now(*panel->gameObject);
    }
}

// The toast depends on the mode and not on the error. Adventure, BO5 and Cooperate share L493; the
// other four modes have a text of their own.
TEST_F(SettlementRequestTest, AFailedRequestToastsTheModesTextAndShowsNothing) {
    struct Case {
        BattleMode mode;
        const char* cmd;
        const char* toast;
    } cases[] = {
        {BattleMode::Adventure, kAdventure, "L493"},
        {BattleMode::BO5, kAdventure, "L493"},
        {BattleMode::Cooperate, BattleSettlementCtrl::kCooperate, "L493"},
        {BattleMode::Expedition, BattleSettlementCtrl::kExpedition, "L494"},
        {BattleMode::DrillGround, BattleSettlementCtrl::kDrillGround, "L495"},
        {BattleMode::Arena, BattleSettlementCtrl::kArena, "L496"},
        {BattleMode::Activity, BattleSettlementCtrl::kActivity, "L497"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        // Three cases expect the same L493 exactly once, so the messages of the case before must
        // be gone.
        log->clear();
        peer.reply(c.cmd, Rule(Rule::Kind::Now, "refused", Json::object()));
        auto panel = Panel(Record(c.mode, BattleResult::VICTORY));
        Replied(panel);
        EXPECT_EQ(Toasts(c.toast), 1);
        // The server's own message goes to the log, while the player sees just the mode's text.
        EXPECT_TRUE(log->has(LogLevel::Error, "refused"));
        // The result was a victory, yet no section shows: without an accepted reply the panel has
        // nothing to present.
        EXPECT_TRUE(Shown(*panel).empty());
        eng::destroy_now(*panel->gameObject);
    }
}

// Leaving goes back to the view that was open before the battle's, which the fixture arranged by
// forwarding to HomeView first and EndlessCave second. The result travels along as the view's
// parameter, and isVictory follows the battle's result even when the request failed.
TEST_F(SettlementRequestTest, TheExitReturnsTheResultMapAndClearsTheFrameKeepingDepth) {
    struct Case {
        BattleResult result;
        const char* errmsg;
        bool victory;
    } cases[] = {
        {BattleResult::RETREAT, "", false},
        {BattleResult::TIMEOUT, "", false},
        {BattleResult::VICTORY, "", true},
        // Kept: a failed request still reports the result to the calling view.
        {BattleResult::VICTORY, "X", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        peer.reply(kAdventure, Rule(Rule::Kind::Now, c.errmsg, Json::object()));
        auto panel = Panel(Record(BattleMode::Adventure, c.result));
        Replied(panel);
        // The list of clears grows over the whole test, so the count is taken just before the
        // click.
        const size_t clears = eng::graphics::clears().size();
        panel->OnClickExitBtn();
        // The clear happens within the click, before the view changes, and exactly once.
        ASSERT_EQ(eng::graphics::clears().size(), clears + 1);
        EXPECT_EQ(eng::graphics::clears().back().color, (eng::Color{0, 0, 0, 1}));
        // Only the colour is cleared, to opaque black; the depth buffer must be left alone.
        EXPECT_FALSE(eng::graphics::clears().back().clear_depth);
        // The view change takes a while, so the parameter can be read only once HomeView has
        // become the current one.
        ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == HomeView::Command; }));
        const eng::rt::Any& param = UIRoot::model()->objParam;
        // The parameter can hold a value of various types, so the type is checked before the value
        // is taken out as Json.
        ASSERT_TRUE(param.holds<Json>());
        EXPECT_EQ(param.get<Json>().dump(),
                  (Json{{"isFromBattle", true}, {"isVictory", c.victory}, {"battleId", "B1"}}).dump());
        eng::destroy_now(*panel->gameObject);
        // The next case needs a view to leave again. The wait lets this change finish first;
        // otherwise the next exit could start while it is still under way.
        UIRoot::Forward(EndlessCaveSceneCtrl::Command);
        ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == EndlessCaveSceneCtrl::Command; }));
    }
}

}  // namespace
