// The battle entries against the real game server: the requests each sends
// and their order, the request record it creates the battle with (players,
// decks in insertion order, parameter keys in order, scene, ids), and the
// refusals that create nothing.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/core/Battle.h"
#include "battle/setup/BattleView.h"
#include "cards/CardGroupManager.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "player/PlayerModule.h"
#include "services/SessionManagers.h"
#include "tests/cards/card_module_fixture.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/current_map.h"
#include "tests/support/ui_root.h"
#include "tilemap/TilemapDialog.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"

namespace {

using namespace BattleLogic;
using card_testing::Rule;
using eng::LogLevel;
using testing_support::BattleInfoRow;
using testing_support::BattleMonsterRow;
using testing_support::ConfigTable;

constexpr const char* kPlayers = "main.logic_player.on_getBattlePlayer";
constexpr const char* kByType = "main.logic_card_and_group.on_getPlayerCardgroupByType";
constexpr const char* kByNum = "main.logic_card_and_group.on_getCardGroupByNum";

eng::Json Profile(const std::string& pid, int level = 4) {
    return {{"_id", pid}, {"player_nickname", "n-" + pid}, {"player_level", level}, {"role_id", "1"}};
}

// A deck reply of one card in slot 2.
eng::Json DeckReply(int num) {
    return {{"cards", {hero_db::Record("X" + std::to_string(num), 2)}},
            {"cardGroup", {{"cardgroup_num", num}, {"cardgroup_name", "d"}, {"is_current", "0"}, {"type", 0},
                           {"fighting", 1}}},
            {"corpList", {{{"pcid", "X" + std::to_string(num)}, {"pos", 1}, {"formation", 2}, {"scheme", 1},
                           {"pawn_num", 0}}}}};
}

// The endless cave, and a map view the battle view is left for.
class CaveView : public UIView {
    ZR_CLASS(CaveView, UIView, "EntriesTest.CaveView")

public:
    static constexpr const char* Command = "EndlessCave";
};
class HomeView : public UIView {
    ZR_CLASS(HomeView, UIView, "EntriesTest.HomeView")

public:
    static constexpr const char* Command = "EntriesHome";
};

void CaveView::RegisterMembers(eng::rt::ClassBuilder<CaveView>& c) { c.static_field("Command", &CaveView::Command); }
void HomeView::RegisterMembers(eng::rt::ClassBuilder<HomeView>& c) { c.static_field("Command", &HomeView::Command); }

class BattleEntriesTest : public card_testing::OwnedCardsTest {
protected:
    void SetUp() override {
        OwnedCardsTest::SetUp();
        config.extra = {
            ConfigTable::FromCells("t_adv_battle_info", {BattleInfoRow("B1", "m1;m2", "1;2", {{"event_id", ""}})}),
            ConfigTable::FromCells("t_adv_battle_monster",
                                   {BattleMonsterRow("m1"), BattleMonsterRow("m2", {{"boss", "1"}})}),
            ConfigTable{"t_adv_map_info",
                        {"id", "GroupId", "mapPath", "battleFieldMap", "pkFieldMap"},
                        {{"m1", "m1", "m1", "11", "12"}, {"m2", "m2", "m2", "21", "22"}}},
            ConfigTable{"t_language_map", {"id", "desc"}, {}},
            ConfigTable{"t_battle_event_map", {"id", "event_type", "event_params"}, {}}};
        Open();
        module = testing_support::LoadModule<BattleModule>();
        auto player = std::make_shared<PlayerModule>();
        player->data = std::make_shared<PlayerData>();
        Modules::Add(PlayerModule::Command, player);
        PlayerModel me;
        me.PlayerID = "p1";
        me.Level = 9;
        Player::InitLocalPlayer(me);
        eng::rt::register_class<BattleView>();
        eng::rt::register_class<CaveView>();
        eng::rt::register_class<HomeView>();
        ui = testing_support::StartUiRoot(device_root / "Resources");
        testing_support::HoldCurrentMap(device_root / "Resources", "m1");
        AddDeck(2, {"c3"});
        AddDeck(1, {"c1", "c2"})->IsCurrent = true;
    }
    void TearDown() override {
        if (auto battle = Battle::current()) battle->Dispose();
        TeamManager::Instance().CurrenTeamCtrl = nullptr;
        OwnedCardsTest::TearDown();
    }
    // Leaves the battle view, which disposes the battle.
    void Leave() {
        UIRoot::Forward(HomeView::Command);
        ASSERT_TRUE(pump_until([] { return Battle::current() == nullptr; }));
    }
    std::shared_ptr<CardGroupModel> AddDeck(int num, std::vector<std::string> pcids) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = num;
        deck->Pcids = std::move(pcids);
        CardGroupManager::inst().AddCardGroup(deck, CardGroupType::Preset);
        return deck;
    }
    void JoinTeam(const std::string& mate) {
        auto team = std::make_shared<TeamCtrl>();
        for (const std::string& pid : {std::string("p1"), mate}) {
            auto member = std::make_shared<AdvPlayerData>();
            member->Pid = pid;
            team->members.push_back(member);
        }
        team->TeammateCardGroupDic[mate] = mateDeck;
        TeamManager::Instance().CurrenTeamCtrl = team;
    }
    static std::vector<std::string> DeckOwners(const FinishMatchData& data) { return data.dicBattleCards.Keys(); }
    static std::vector<std::string> PlayerIds(const FinishMatchData& data) {
        std::vector<std::string> ids;
        for (const auto& p : data.lstPlayerDatas) ids.push_back(p->PID() + ":" + std::to_string(int(p->Team())) +
                                                                (p->IsRobot() ? "r" : ""));
        return ids;
    }
    // The player ids of the profile requests sent since the last call.
    std::vector<std::string> PlayerRequests() {
        std::vector<std::string> ids;
        for (const auto& r : Sent())
            if (r["rpcCmd"] == kPlayers) ids.push_back(r["data"]["player_ids"].get<std::string>());
        std::vector<std::string> fresh(ids.begin() + static_cast<long>(std::min(_seen, ids.size())), ids.end());
        _seen = ids.size();
        return fresh;
    }
    // A toast logs its text as a line of its own.
    int Toasts(const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == LogLevel::Info && e.text == text;
        return n;
    }
    static size_t OpenMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds().size() : 0;
    }

    std::shared_ptr<BattleModule> module;
    testing_support::UiRootScene ui;
    std::shared_ptr<CardGroupModel> mateDeck = std::make_shared<CardGroupModel>();

private:
    size_t _seen = 0;
};

TEST_F(BattleEntriesTest, EachEntryRequestsItsPlayersAndFillsTheRecordOfItsMode) {
    struct Case {
        const char* name;
        std::function<void(BattleModule&)> enter;
        std::vector<eng::Json> reply;
        std::vector<std::string> requested;
        BattleMode mode;
        std::optional<std::string> battleId;
        std::string scene;
        std::vector<std::string> players;
        std::vector<std::string> decks;
        std::string params;
        std::string current;
        bool entered;
    };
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
    JoinTeam("t1");
    peer.reply(kByType, Rule(Rule::Kind::Now, "", DeckReply(9)));
    peer.reply(kByNum, Rule(Rule::Kind::Now, "", DeckReply(7)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Leave();
        PlayerRequests();
        module->current.clear();
        module->enterBattles.clear();
        peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", c.reply}}));
        c.enter(*module);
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
        EXPECT_EQ(module->CheckAdvBattleEnter("B1"), c.entered);
    }
}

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
        EXPECT_EQ(data.lstPlayerDatas.back()->Nickname(), "Bandits");
        EXPECT_EQ(data.lstPlayerDatas.back()->Level(), 4) << "the first player's level";
    }
    Leave();

    peer.reply(kByNum, Rule(Rule::Kind::Now, "", DeckReply(7)));
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("e1"), Profile("p1")}}}));
    module->EnterArenaBattle("e1", 7, 2);
    ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
    const auto& data = Battle::current()->data;
    EXPECT_EQ(data.dicBattleCards.Get("p1"), decks.GetByNum(2)) << "the attack deck";
    EXPECT_EQ(data.dicBattleCards.Get("e1")->Num, 7);
    const auto asked = peer.requests_for(kByNum);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["data"].dump(), R"({"pid":"e1","groupNum":7})");

    Leave();
    module->EnterTestBattle();
    ASSERT_NE(Battle::current(), nullptr);
    EXPECT_EQ(Battle::current()->data.dicBattleCards.Get("p1+"), decks.GetByNum(1));
}

TEST_F(BattleEntriesTest, EndlessCaveFlagFollowsTheShownView) {
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1")}}}));
    UIRoot::Forward("EndlessCave");
    module->EnterAdvBattle("B1", "t5");
    ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
    EXPECT_EQ(Battle::current()->data.battleParamDic["isInEndlessCave"], true);
}

TEST_F(BattleEntriesTest, BestOfFiveNeedsFiveCardsAndAlwaysClosesItsMask) {
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1")}}}));
    for (size_t cards : {4u, 6u}) {
        SCOPED_TRACE(cards);
        CardGroupManager::inst().GetCurrentPreset()->Pcids.assign(cards, "c");
        const int toasts = Toasts(HotBehaviour::LANG(946));
        module->EnterBO5Battle("B1", "m2", "t5");
        EXPECT_EQ(module->current, "B1");
        EXPECT_TRUE(module->CheckAdvBattleEnter("B1"));
        EXPECT_EQ(Toasts(HotBehaviour::LANG(946)), toasts + 1);
        EXPECT_EQ(OpenMasks(), 0u);
        EXPECT_TRUE(PlayerRequests().empty());
        EXPECT_EQ(Battle::current(), nullptr);
    }

    CardGroupManager::inst().GetCurrentPreset()->Pcids.assign(5, "c");
    module->EnterBO5Battle("B1", "m2", "t5");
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
    ASSERT_TRUE(pump_until([] { return OpenMasks() == 0; }));
    EXPECT_EQ(Battle::current(), nullptr);
    EXPECT_TRUE(log->has(LogLevel::Error, "NO_PLAYER"));
}

TEST_F(BattleEntriesTest, RefusalsCreateNoBattle) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void(BattleModule&)> enter;
        std::string toast;  // empty: only logged
        std::string logged;
        bool requested;
    };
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
        {"co-operative without a teammate", [] { TeamManager::Instance().CurrenTeamCtrl = nullptr; },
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
        pump_until([] { return false; }, 0.3);
        EXPECT_EQ(!PlayerRequests().empty(), c.requested);
        EXPECT_EQ(Battle::current(), nullptr);
        if (!c.toast.empty()) {
            EXPECT_EQ(Toasts(c.toast), toasts + 1);
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(log->has(LogLevel::Error, c.logged));
        }
    }
}

}  // namespace
