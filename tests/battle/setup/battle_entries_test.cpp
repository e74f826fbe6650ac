// The battle entries against the real game server: the requests each sends
// and their order, the request record it creates the battle with (players,
// decks in insertion order, parameter keys in order, scene, ids), and the
// refusals that create nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/HotBehaviour.h"
#include "tests/battle/setup/battle_setup_fixture.h"

namespace {

using namespace battle_setup_testing;

// Runs the entries of BattleModule against scripted replies and inspects the record that the
// created battle holds. A test installs a reply for each route it needs, calls an entry, pumps the
// loop and then reads the data of Battle::current(). The waits only ask whether some battle
// exists, so Leave() has to come between two entries of one test, or the battle before would
// satisfy the wait at once. Where no battle may come, the tests pump for a fixed time or wait for
// the mask to close, and then look at requests, toasts and the log.
class BattleEntriesTest : public BattleSetupTest {};

TEST_F(BattleEntriesTest, EachEntryRequestsItsPlayersAndFillsTheRecordOfItsMode) {
    struct Case {
        const char* name;
        std::function<void(BattleModule&)> enter;
        std::vector<eng::Json> reply;
        // One string per request, with the asked ids joined by commas. The order of ids is part of
        // the check: the friend entry asks "p1,f1", the arena entry "e1,p1".
        std::vector<std::string> requested;
        BattleMode mode;
        std::optional<std::string> battleId;
        std::string scene;
        // List order in the record, which need not be reply order: the friend reply brings f1
        // before p1, yet p1 is expected first.
        std::vector<std::string> players;
        // Insertion order of the decks, independent of the player order: the co-operative battle
        // lists NONPLAYERp1 last among its players but first among its decks.
        std::vector<std::string> decks;
        // Compared as dumped text, so the same keys and values in another order fail.
        std::string params;
        // What the module keeps as current, which can differ from the record's battleId: a friend
        // battle has "FriendBattle" in the record and "f1" here.
        std::string current;
        // Whether the entry marked B1 as entered. The co-operative entry sets current to B1 but
        // leaves this false.
        bool entered;
    };
    // Adventure and co-operative are given no map, so their mapId m1 has to be looked up; the duel
    // and the world boss pass on the m2 they were called with. The duel's last argument "1" comes
    // out as IsTest.
    const std::vector<Case> cases{
        {"adventure", [](BattleModule& m) { m.EnterAdvBattle("B1", "t5"); }, {Profile("p1")}, {"p1"},
         BattleMode::Adventure, "B1", "11", {"p1:1", "MonsterPlayer:2r"}, {"p1", "MonsterPlayer"},
         R"({"battleID":"B1","isInEndlessCave":false,"tileId":"t5","mapId":"m1","IsTest":"0"})", "B1", true},
        {"duel", [](BattleModule& m) { m.EnterPKBattle("B1", "m2", "t5", "1"); }, {Profile("p1")}, {"p1"},
         BattleMode::PK, "B1", "22", {"p1:1", "MonsterPlayer:2r"}, {"p1", "MonsterPlayer"},
         R"({"battleID":"B1","challengerPid":"p1","isInEndlessCave":false,"mapId":"m2","tileId":"t5","IsTest":"1"})",
         "B1", true},
        {"world boss", [](BattleModule& m) { m.EnterWorldBossBattle("B1", "m2", "t5"); }, {Profile("p1")}, {"p1"},
         BattleMode::WorldBoss, "B1", "3", {"p1:1", "MonsterPlayer:2r"}, {"p1", "MonsterPlayer"},
         R"({"battleID":"B1","challengerPid":"p1","mapId":"m2","tileId":"t5","IsTest":"0"})", "B1", true},
        {"co-operative", [](BattleModule& m) { m.EnterCooperateBattle("B1"); }, {Profile("p1"), Profile("t1")},
         {"p1,t1"}, BattleMode::Cooperate, "B1", "11", {"p1:1", "t1:1", "NONPLAYERp1:2r"},
         {"NONPLAYERp1", "p1", "t1"}, R"({"battleID":"B1","mapId":"m1"})", "B1", false},
        {"friend", [](BattleModule& m) { m.EnterFriendBattle("f1"); }, {Profile("f1"), Profile("p1")}, {"p1,f1"},
         BattleMode::Friend, "FriendBattle", "11", {"p1:1", "f1:2r"}, {"p1", "f1"}, "{}", "f1", false},
        {"arena", [](BattleModule& m) { m.EnterArenaBattle("e1", 7, 2); }, {Profile("e1"), Profile("p1")},
         {"e1,p1"}, BattleMode::Arena, std::nullopt, "0", {"p1:1", "e1:2r"}, {"e1", "p1"}, R"({"enemyID":"e1"})",
         "", false},
        {"drill ground", [](BattleModule& m) { m.EnterJingjiBattle("e1"); }, {Profile("e1"), Profile("p1")},
         {"e1,p1"}, BattleMode::DrillGround, std::nullopt, "0", {"p1:1", "e1:2r"}, {"e1", "p1"},
         R"({"enemyID":"e1"})", "", false},
        {"test", [](BattleModule& m) { m.EnterTestBattle(); }, {}, {}, BattleMode::Test, "Test", "4",
         {"p1:1", "p1+:2r"}, {"p1", "p1+"}, "{}", "", false},
    };
    // The team stays for the whole table, though only the co-operative row needs the second
    // member.
    JoinTeam("t1");
    peer.reply(kByType, Rule(Rule::Kind::Now, "", DeckReply(9)));
    peer.reply(kByNum, Rule(Rule::Kind::Now, "", DeckReply(7)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Leave();
        // Called for its side effect: it takes out the requests seen so far, so that the check
        // below sees this row's alone.
        PlayerRequests();
        // The module outlives a row, so its marks are wiped by hand. Otherwise the arena row would
        // find "f1" left by the friend row, and the co-operative row would find B1 entered by the
        // adventure row.
        module->current.clear();
        module->enterBattles.clear();
        peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", c.reply}}));
        c.enter(*module);
        // An assertion and not an expectation, because the next line dereferences the battle.
        ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
        const FinishMatchData& data = Battle::current()->data;
        EXPECT_EQ(PlayerRequests(), c.requested);
        EXPECT_EQ(data.battleMode, c.mode);
        EXPECT_EQ(data.battleId, c.battleId);
        EXPECT_EQ(data.battleSceneId, c.scene);
        EXPECT_EQ(data.mainPid, "p1");
        EXPECT_EQ(PlayerIds(data), c.players);
        EXPECT_EQ(DeckOwners(data), c.decks);
        EXPECT_EQ(data.battleParamDic.dump(), c.params);
        EXPECT_EQ(module->current, c.current);
        // Asks about B1 for every row, also for entries that name no battle, which must then give
        // false.
        EXPECT_EQ(module->CheckAdvBattleEnter("B1"), c.entered);
    }
}

// The decks are compared as pointers, so a match means the very deck object of the manager or the
// team, not one with equal cards.
TEST_F(BattleEntriesTest, DecksComeFromTheRightPlaces) {
    auto& decks = CardGroupManager::inst();
    JoinTeam("t1");
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1"), Profile("t1")}}}));
    module->EnterCooperateBattle("B1");
    ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
    {
        const auto& data = Battle::current()->data;
        EXPECT_EQ(data.dicBattleCards.Get("p1"), decks.GetCurrentPreset());
        EXPECT_EQ(data.dicBattleCards.Get("t1"), mateDeck);
        EXPECT_EQ(data.dicBattleCards.Get("NONPLAYERp1")->Pcids.size(), 2u) << "the battle's two monsters";
        // The monsters' player is appended after the real ones, so back() finds it.
        EXPECT_EQ(data.lstPlayerDatas.back()->Nickname(), "Bandits");
        EXPECT_EQ(data.lstPlayerDatas.back()->Level(), 4) << "the first player's level";
    }
    Leave();

    peer.reply(kByNum, Rule(Rule::Kind::Now, "", DeckReply(7)));
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("e1"), Profile("p1")}}}));
    // The two numbers go different ways: 7 is the deck number asked of the server for e1, and 2
    // picks the local player's own deck.
    module->EnterArenaBattle("e1", 7, 2);
    ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
    const auto& data = Battle::current()->data;
    EXPECT_EQ(data.dicBattleCards.Get("p1"), decks.GetByNum(2)) << "the attack deck";
    EXPECT_EQ(data.dicBattleCards.Get("e1")->Num, 7);
    // One request shows that the local deck was taken from the manager and not fetched.
    const auto asked = peer.requests_for(kByNum);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["data"].dump(), R"({"pid":"e1","groupNum":7})");

    Leave();
    module->EnterTestBattle();
    // No pumping here: the test entry asks for no players, and its battle stands when the call
    // returns.
    ASSERT_NE(Battle::current(), nullptr);
    EXPECT_EQ(Battle::current()->data.dicBattleCards.Get("p1+"), decks.GetByNum(1));
}

// The counterpart of the adventure row in the table above, where another view is shown and the
// flag is false.
TEST_F(BattleEntriesTest, EndlessCaveFlagFollowsTheShownView) {
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1")}}}));
    // The view is current once its floor reply came: the flag reads the view shown at the entry.
    UIRoot::Forward("EndlessCave");
    // The model is tested before its cmd is read, as there may be none yet.
    ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == "EndlessCave" && !UIRoot::loading(); }));
    module->EnterAdvBattle("B1", "t5");
    ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
    EXPECT_EQ(Battle::current()->data.battleParamDic["isInEndlessCave"], true);
}

TEST_F(BattleEntriesTest, BestOfFiveNeedsFiveCardsAndAlwaysClosesItsMask) {
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1")}}}));
    // One below and one above five, so that both a lower and an upper limit are checked.
    for (size_t cards : {4u, 6u}) {
        SCOPED_TRACE(cards);
        CardGroupManager::inst().GetCurrentPreset()->Pcids.assign(cards, "c");
        // Toasts add up over the rounds, so the count is taken before the call and compared by
        // difference.
        const int toasts = Toasts(HotBehaviour::LANG(946));
        module->EnterBO5Battle("B1", "m2", "t5");
        // The refusal comes after the entry has noted the battle: current and the entered mark are
        // set although no battle follows.
        EXPECT_EQ(module->current, "B1");
        EXPECT_TRUE(module->CheckAdvBattleEnter("B1"));
        EXPECT_EQ(Toasts(HotBehaviour::LANG(946)), toasts + 1);
        EXPECT_EQ(OpenMasks(), 0u);
        // The card count is checked before any profile is asked for.
        EXPECT_TRUE(PlayerRequests().empty());
        EXPECT_EQ(Battle::current(), nullptr);
    }

    CardGroupManager::inst().GetCurrentPreset()->Pcids.assign(5, "c");
    module->EnterBO5Battle("B1", "m2", "t5");
    // Read before the loop is pumped, while the reply cannot have been handled yet.
    EXPECT_EQ(OpenMasks(), 1u) << "the mask is up while the profile is fetched";
    ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
    EXPECT_EQ(OpenMasks(), 0u);
    const auto& data = Battle::current()->data;
    EXPECT_EQ(data.battleMode, BattleMode::BO5);
    EXPECT_EQ(data.battleParamDic.dump(),
              R"({"battleID":"B1","challengerPid":"p1","mapId":"m2","tileId":"t5","IsTest":"0"})");
    EXPECT_EQ(data.dicBattleCards.Get("p1"), CardGroupManager::inst().GetCurrentPreset());
    Leave();

    // A failed profile fetch: no battle, and the mask is closed all the same.
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "NO_PLAYER"));
    module->EnterBO5Battle("B1", "m2", "t5");
    // With no battle to wait for, the closing of the mask shows that the failure was handled.
    ASSERT_TRUE(pump_until([] { return OpenMasks() == 0; }));
    EXPECT_EQ(Battle::current(), nullptr);
    EXPECT_TRUE(log->has(LogLevel::Error, "NO_PLAYER"));
}

TEST_F(BattleEntriesTest, RefusalsCreateNoBattle) {
    struct Case {
        const char* name;
        // Runs after the standard replies are installed, so a reply set here replaces the standard
        // one for its row.
        std::function<void()> arrange;
        std::function<void(BattleModule&)> enter;
        std::string toast;  // empty: only logged
        std::string logged;
        // False only where the entry refuses before it asks the server, as without a teammate.
        bool requested;
    };
    // Only the two replies are restored between rows. An emptied preset or a dropped team carries
    // over, so the order of rows matters when one is added.
    const std::vector<Case> cases{
        {"friend with an empty preset", [] { CardGroupManager::inst().GetCurrentPreset()->Pcids.clear(); },
         [](BattleModule& m) { m.EnterFriendBattle("f1"); }, HotBehaviour::LANG(947), "", true},
        {"a deck error", [this] { peer.reply(kByType, Rule(Rule::Kind::Now, "NO_DECK")); },
         [](BattleModule& m) { m.EnterJingjiBattle("e1"); }, "NO_DECK", "NO_DECK", true},
        {"a failed player fetch", [this] { peer.reply(kPlayers, Rule(Rule::Kind::Now, "NO_PLAYER")); },
         [](BattleModule& m) { m.EnterAdvBattle("B1", "t5"); }, "", "NO_PLAYER", true},
        {"a reply without the local player",
         [this] { peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", eng::Json::array()}})); },
         [](BattleModule& m) { m.EnterAdvBattle("B1", "t5"); }, "", "does not start with the local player", true},
        {"co-operative without a teammate", [] { testing_support::DropTeam(); },
         [](BattleModule& m) { m.EnterCooperateBattle("B1"); }, "", "no other member", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRequests();
        peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1"), Profile("f1"),
                                                                                Profile("e1")}}}));
        peer.reply(kByType, Rule(Rule::Kind::Now, "", DeckReply(9)));
        c.arrange();
        const int toasts = c.toast.empty() ? 0 : Toasts(c.toast);
        c.enter(*module);
        // The condition is never true, so this pumps for the full limit and gives an unwanted
        // battle time to appear.
        pump_until([] { return false; }, 0.3);
        EXPECT_EQ(!PlayerRequests().empty(), c.requested);
        EXPECT_EQ(Battle::current(), nullptr);
        if (!c.toast.empty()) {
            EXPECT_EQ(Toasts(c.toast), toasts + 1);
        }
        if (!c.logged.empty()) {
            // The log is not emptied between rows, so each row looks for a text that the rows
            // before it do not produce.
            EXPECT_TRUE(log->has(LogLevel::Error, c.logged));
        }
    }
}

}  // namespace
