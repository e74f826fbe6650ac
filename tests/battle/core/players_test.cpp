// Battle participants: the registry, the main player, the two pushes that move
// that role, and the corps ids made from them.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BIdGenerator.h"
#include "battle/core/BPlayerManager.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/config_db.h"

namespace {

using namespace BattleLogic;

using Players = std::vector<std::shared_ptr<BattlePlayer>>;

// Battle participants seen from a device whose local player is p1. Cases fill the registry through
// Startup(mainPid, list) and then read the roles back by id. The list has to contain the local
// player, so p1 is in each list that is expected to succeed.
class PlayersTest : public testing_support::BattleClockFixture {
protected:
    // The local player is set before any Startup, because the registry compares the main player
    // with it: IsMainPlayer is true only while the main id is p1.
    void SetUp() override {
        BattleClockFixture::SetUp();
        PlayerModel me;
        me.PlayerID = "p1";
        Player::InitLocalPlayer(me);
    }
    static std::shared_ptr<BattlePlayer> P(const std::string& pid, BattleTeam team, bool robot = false) {
        return std::make_shared<BattlePlayer>(pid, "n-" + pid, 5, "face", team, robot);
    }
    // Fetches the instance on each call instead of keeping it, since Clear makes Inst return
    // another object and a stored pointer would go on showing the old registry.
    static std::shared_ptr<BPlayerManager> M() { return BPlayerManager::Inst(); }
};

TEST_F(PlayersTest, AMirrorCopyIsTheEnemyAndTheLocalPlayerIsMain) {
    M()->Startup("p1", {P("p1", BattleTeam::One), P("p1+", BattleTeam::Two, true)});
    EXPECT_TRUE(M()->IsMainPlayer());
    EXPECT_EQ(M()->LocalPlayerID(), "p1");
    EXPECT_EQ(M()->LocalTeam(), BattleTeam::One);
    EXPECT_EQ(M()->GetLocalPlayer()->PID(), "p1");
    ASSERT_NE(M()->GetEnemyPlayer(), nullptr);
    EXPECT_EQ(M()->GetEnemyPlayer()->PID(), "p1+");
    EXPECT_TRUE(M()->CheckMonster("p1+"));
    // The local player is not its own teammate, and an id outside the registry is neither teammate
    // nor monster.
    EXPECT_FALSE(M()->CheckTeammate("p1"));
    EXPECT_FALSE(M()->CheckTeammate("nobody"));
    EXPECT_FALSE(M()->CheckMonster("nobody"));
}

TEST_F(PlayersTest, CorpsIdsComeFromTheOwnersRole) {
    M()->Startup("p1", {P("p1", BattleTeam::One), P("mate", BattleTeam::One), P("p2", BattleTeam::Two),
                        BattlePlayer::CreateMonsterPlayer("boss", 30, "b")});
    auto& ids = BIdGenerator::Instance();
    // An id is the base of the owner's role plus the position times 100: 10000000 + 3 * 100 =
    // 10000300. The next line repeats it as a literal so that a changed base constant is noticed.
    // A teammate counts from 20000000 and the monster player from 30000000.
    EXPECT_EQ(ids.GenCorpBID("p1", 3), BIdGenerator::MAIN_BASE_ID + 300);
    EXPECT_EQ(ids.GenCorpBID("p1", 3), 10000300);
    EXPECT_EQ(ids.GenCorpBID("mate", 1), 20000100);
    EXPECT_EQ(ids.GenCorpBID(BattlePlayer::MonsterPlayerPID, 2), 30000200);
    // A human opponent is none of the three.
    EXPECT_EQ(ids.GenCorpBID("p2", 3), -1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "生成军团BID失败！PID:p2:PosIndex:3"), 1);
    // An owner missing from the registry gets the same -1 and its own error line as a registered
    // one without a role.
    EXPECT_EQ(ids.GenCorpBID("x", 3), -1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "生成军团BID失败！PID:x:PosIndex:3"), 1);
}

TEST_F(PlayersTest, ChangeToRobotNamingTheLocalMainPlayerHandsTheRoleAway) {
    M()->Startup("p1", {P("p1", BattleTeam::One), P("p2", BattleTeam::Two)});
    // p1 is both the local and the main player here, so one push has two effects: p1 turns into a
    // robot and p2 takes the main role.
    M()->OnChangeToRobot({{"disconnectedPid", "p1"}, {"mainPid", "p2"}});
    EXPECT_FALSE(M()->IsMainPlayer());
    EXPECT_TRUE(M()->GetLocalPlayer()->IsRobot());
    EXPECT_TRUE(M()->CheckMainPlayer("p2"));
    // An id the registry does not know changes only the main player.
    M()->OnChangeToRobot({{"disconnectedPid", "ghost"}, {"mainPid", "p1"}});
    EXPECT_TRUE(M()->IsMainPlayer());
    M()->OnChangeMainPlayer({{"newMainPid", "p2"}});
    EXPECT_EQ(M()->mainPid(), "p2");
}

TEST_F(PlayersTest, PushMapsWithoutUsableIdsAreLoggedAndChangeNothing) {
    M()->Startup("p1", {P("p1", BattleTeam::One), P("p2", BattleTeam::Two)});
    // Five unusable shapes: the key missing, a number, a null, an empty string, and an array in
    // place of a map. Each must add one error line, hence the 5 below.
    const std::vector<eng::Json> mainPushes = {
        eng::Json::object(), {{"newMainPid", 7}}, {{"newMainPid", nullptr}}, {{"newMainPid", ""}}, eng::Json::array()};
    for (const auto& push : mainPushes) M()->OnChangeMainPlayer(push);
    // Three of these four name p2 properly and fail only on mainPid. p2 must still not become a
    // robot, so both ids have to be checked before either is applied.
    const std::vector<eng::Json> robotPushes = {
        {{"disconnectedPid", "p2"}},
        {{"disconnectedPid", "p2"}, {"mainPid", 3}},
        {{"mainPid", "p2"}},
        {{"disconnectedPid", "p2"}, {"mainPid", ""}},
    };
    for (const auto& push : robotPushes) M()->OnChangeToRobot(push);
    EXPECT_EQ(M()->mainPid(), "p1");
    EXPECT_FALSE(M()->GetBattlePlayerByPid("p2")->IsRobot());
    EXPECT_EQ(log->count(eng::LogLevel::Error, "BROADCAST_CHANGE_MAIN_PLAYER"), 5);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "BROADCAST_CHANGE_TO_ROBOT"), 4);
}

TEST_F(PlayersTest, ABadListFailsAndKeepsTheRegistryAsItWas) {
    M()->Startup("p1", {P("p1", BattleTeam::One), P("p2", BattleTeam::Two)});
    // The first list repeats the id p1, the second lacks the local player p1. Both must be refused
    // before the registry is touched: the main id and the two players of the good Startup are
    // still there afterwards.
    EXPECT_THROW(M()->Startup("p1", {P("p1", BattleTeam::One), P("p1", BattleTeam::Two)}), eng::ArgumentError);
    EXPECT_THROW(M()->Startup("p3", {P("p3", BattleTeam::One)}), eng::KeyNotFoundError);
    EXPECT_EQ(M()->mainPid(), "p1");
    EXPECT_EQ(M()->GetBattlePlayers().size(), 2u);
    // No team Two: no enemy.
    M()->Startup("p1", {P("p1", BattleTeam::One), P("mate", BattleTeam::One)});
    EXPECT_EQ(M()->GetEnemyPlayer(), nullptr);
}

TEST_F(PlayersTest, ClearDropsTheRegistry) {
    M()->Startup("p1", {P("p1", BattleTeam::One), P("p2", BattleTeam::Two)});
    // Holding the old registry keeps its address in use, so the comparison below cannot be upset
    // by a new object placed at the same address.
    auto before = M();
    M()->Clear();
    auto fresh = M();
    EXPECT_NE(fresh, before);
    EXPECT_EQ(fresh->mainPid(), "");
    EXPECT_EQ(fresh->LocalPlayerID(), "");
    EXPECT_EQ(fresh->LocalTeam(), BattleTeam::None);
    EXPECT_TRUE(fresh->GetBattlePlayers().empty());
}

TEST_F(PlayersTest, ParseDicReadsTheServerMapAndLeavesTheTeamToTheCaller) {
    // The tables PlayerModule is loaded from. Only the hero table needs a row: role r2 has the
    // head h2002, which ParseDic must return as the face path.
    testing_support::OpenConfigDb(
        persistent_root() / "config.sqlite",
        {{"t_hero_unlock",
          {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
          {{"r2", "1", "role", "0", "", "0", "m", "m", "h2002"}}},
         {"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}},
         {"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}},
         {"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}}});
    testing_support::LoadModule<PlayerModule>();
    auto p =
        BattlePlayer::ParseDic({{"_id", "p9"}, {"player_nickname", "Nine"}, {"player_level", 12}, {"role_id", "r2"}});
    EXPECT_EQ(p->PID(), "p9");
    EXPECT_EQ(p->Nickname(), "Nine");
    EXPECT_EQ(p->Level(), 12);
    EXPECT_EQ(p->FacePath(), "h2002");
    EXPECT_EQ(p->Team(), BattleTeam::None);
    EXPECT_FALSE(p->IsRobot());
    // A missing key and a level that is not a number fail with different error types.
    EXPECT_THROW(BattlePlayer::ParseDic({{"_id", "p9"}}), eng::KeyNotFoundError);
    EXPECT_THROW(
        BattlePlayer::ParseDic({{"_id", "p9"}, {"player_nickname", "N"}, {"player_level", "x"}, {"role_id", "r2"}}),
        eng::FormatError);

    // The monster player's id is fixed whatever its name, and unlike a parsed player it comes with
    // team Two and the robot flag set.
    auto monster = BattlePlayer::CreateMonsterPlayer("Boss", 40, "b1");
    EXPECT_EQ(monster->PID(), "MonsterPlayer");
    EXPECT_EQ(monster->Team(), BattleTeam::Two);
    EXPECT_TRUE(monster->IsRobot());
}

}  // namespace
