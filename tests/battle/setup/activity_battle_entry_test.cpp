// The activity battle entry against the real game server: the one start
// request and its keys, the record it creates the battle with, the defaults
// of a reply without the boss values, and the refusals that create nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/HotBehaviour.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "ui/alerts/AlertBox.h"

namespace {

using namespace battle_setup_testing;

// Scripts the server's reply to the start request, calls EnterActivityBattle, then checks both
// ends: the request the peer received and the data of the battle that is now current. The request
// is answered while frames are pumped, so the tests that expect a battle wait for
// Battle::current(), and the refusals pump for a fixed time instead. The battle's map lives in the
// ActivityManager singleton, which the fixture fills before a test and empties after it.
constexpr const char* kStart = "main.logic_battle.on_startActivityBattle";

class ActivityBattleEntryTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        SetUpMap();
    }
    // The activity places battle B1 on map m1.
    static void SetUpMap() {
        auto property = std::make_shared<AdvActivityBattleBasicProperty>();
        property->Id = "B1";
        property->Name = "Ogre";
        property->BattleFaceId = "07";
        auto battle = std::make_shared<AdvActivityBattleData>();
        // Both ids are B1, the same value the tests pass to EnterActivityBattle and expect as
        // battleItemId, battleID and npcCorpsID.
        battle->ItemId = battle->BattleStaticId = "B1";
        battle->Property = property;
        auto map = std::make_shared<ActivityMapData>();
        // EnterActivityBattle takes no map id, yet m1 leads the request's battleParams and is the
        // record's mapID, so the battle has to be filed under that id.
        map->targetMapId = "m1";
        map->AddBattle(battle);
        ActivityManager::Instance().RefreshNewMapData(map);
    }
    void TearDown() override {
        // The singleton outlives the fixture; without this the map would still be there for
        // whichever test runs next.
        ActivityManager::Instance().activityMapDataDic.clear();
        BattleSetupTest::TearDown();
    }
    static eng::Json Reply(eng::Json players) { return {{"battlePlayers", std::move(players)}}; }
};

TEST_F(ActivityBattleEntryTest, StartsTheTeamsBattleWithTheServersValues) {
    JoinTeam("t1");
    // A marker value: the activity entry must leave the module's current battle as it was, which
    // the last line of the test checks.
    module->current = "earlier";
    // The levels differ so that the monster's level shows its source: 6 comes from p1, 3 would
    // mean the teammate.
    eng::Json reply = Reply({Profile("p1", 6), Profile("t1", 3)});
    // One value is sent as text and the other as a number; the record must hold both as numbers,
    // 50 and 20.
    reply["bossTotalHp"] = "50";
    reply["bossRemainHp"] = 20;
    reply["isBoss"] = true;
    peer.reply(kStart, Rule(Rule::Kind::Now, "", reply));
    module->EnterActivityBattle("B1", "t5", "A9", 2);
    ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
    EXPECT_EQ(OpenMasks(), 0u);

    const auto asked = peer.requests_for(kStart);
    ASSERT_EQ(asked.size(), 1u);
    // The comparison is on the dumped text, so it fixes the order of the keys too. battleParams
    // joins map, tile, battle and activity with commas.
    EXPECT_EQ(asked[0]["data"].dump(),
              R"({"playerIds":"p1,t1","mainPid":"p1","battleItemId":"B1","battleParams":"m1,t5,B1,A9"})");
    EXPECT_TRUE(PlayerRequests().empty()) << "the server sends the profiles with the start";

    const FinishMatchData& data = Battle::current()->data;
    EXPECT_EQ(data.battleMode, BattleMode::Activity);
    EXPECT_EQ(data.battleId, "B1");
    EXPECT_EQ(data.battleSceneId, "0");
    EXPECT_EQ(data.mainPid, "p1");
    // The opponent's id is NONPLAYER followed by the local player's id, and it comes last, which
    // is why back() below is the monster.
    EXPECT_EQ(PlayerIds(data), (std::vector<std::string>{"p1:1", "t1:1", "NONPLAYERp1:2r"}));
    EXPECT_EQ(DeckOwners(data), (std::vector<std::string>{"NONPLAYERp1", "p1", "t1"}));
    EXPECT_EQ(data.dicBattleCards.Get("p1"), CardGroupManager::inst().GetByNum(2)) << "the chosen deck";
    EXPECT_EQ(data.dicBattleCards.Get("t1"), mateDeck);
    EXPECT_EQ(data.dicBattleCards.Get("NONPLAYERp1")->Pcids.size(), 2u) << "the battle's two monsters";
    EXPECT_EQ(data.battleParamDic.dump(),
              R"({"mapID":"m1","battleID":"B1","tileID":"t5","npcCorpsID":"B1","activityID":"A9",)"
              R"("bossRemainHp":20,"bossTotalHp":50,"isBoss":true})");
    const auto& monster = *data.lstPlayerDatas.back();
    EXPECT_EQ(monster.Nickname(), "Ogre");
    // The face path is csmonster_ followed by the property's BattleFaceId, 07.
    EXPECT_EQ(monster.FacePath(), "csmonster_07");
    EXPECT_EQ(monster.Level(), 6) << "the first player's level";
    EXPECT_EQ(module->current, "earlier");
}

TEST_F(ActivityBattleEntryTest, AReplyWithoutTheBossValuesGivesTenAndNoBoss) {
    JoinTeam("t1");
    peer.reply(kStart, Rule(Rule::Kind::Now, "", Reply({Profile("p1"), Profile("t1")})));
    module->EnterActivityBattle("B1", "t5", "A9", 1);
    ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
    const eng::Json& params = Battle::current()->data.battleParamDic;
    EXPECT_EQ(params["bossTotalHp"], 10);
    EXPECT_EQ(params["bossRemainHp"], 10);
    EXPECT_EQ(params["isBoss"], false);
}

TEST_F(ActivityBattleEntryTest, RefusalsCreateNoBattle) {
    // One refusal: arrange spoils a setup that would otherwise succeed, logged is text the error
    // log must contain, and requested tells whether the start request still goes out. Only the
    // missing teammate is noticed before asking the server.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string logged;
        bool requested;
        bool alert;
    };
    const std::vector<Case> cases{
        {"no teammate", [] { testing_support::DropTeam(); }, "no other member", false, false},
        {"an empty player list", [this] { peer.reply(kStart, Rule(Rule::Kind::Now, "", Reply(eng::Json::array()))); },
         "does not hold the local player", true, false},
        {"a list without the local player",
         [this] { peer.reply(kStart, Rule(Rule::Kind::Now, "", Reply({Profile("e1")}))); },
         "does not hold the local player", true, false},
        {"a player that cannot be read",
         [this] { peer.reply(kStart, Rule(Rule::Kind::Now, "", Reply({{{"_id", "p1"}}}))); }, "cannot be read", true,
         false},
        {"a battle the map does not hold",
         [] { ActivityManager::Instance().activityMapDataDic.clear(); }, "not among the battles of map m1", true,
         false},
        {"the server refuses", [this] { peer.reply(kStart, Rule(Rule::Kind::Now, "TEAM_BUSY")); }, "开始活动战斗失败！",
         true, true},
    };
    // The cases share one fixture, so team, map and reply are rebuilt every time; otherwise the
    // dropped team or the cleared map would leak into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JoinTeam("t1");
        ActivityManager::Instance().activityMapDataDic.clear();
        SetUpMap();
        peer.reply(kStart, Rule(Rule::Kind::Now, "", Reply({Profile("p1"), Profile("t1")})));
        c.arrange();
        // The peer keeps the requests of earlier cases, so only growth past this count belongs to
        // the current one.
        const size_t before = peer.requests_for(kStart).size();
        module->EnterActivityBattle("B1", "t5", "A9", 1);
        // The condition is never true, so this pumps for the whole 0.3 s and gives a wrongly
        // created battle time to appear.
        pump_until([] { return false; }, 0.3);
        EXPECT_EQ(peer.requests_for(kStart).size() > before, c.requested);
        EXPECT_EQ(Battle::current(), nullptr);
        EXPECT_EQ(OpenMasks(), 0u);
        EXPECT_TRUE(log->has(LogLevel::Error, c.logged));
        if (c.alert) {
            AlertBox* box = AlertBox::GetInstance();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->labelContent->text, HotBehaviour::LANG(948));
        }
    }
}

}  // namespace
