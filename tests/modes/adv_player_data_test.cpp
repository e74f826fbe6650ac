// The adventure player record: the reply reader's lenient and strict keys, the
// map-state reader, the local player's record, and the two written forms.
#include <gtest/gtest.h>

#include "engine/error.h"
#include "player/AdvPlayerData.h"
#include "player/Player.h"
#include "player/PlayerModel.h"
#include "tests/support/engine_fixture.h"
#include "tilemap/TilemapData.h"

namespace {

using eng::json::parse;

// The reply constructor throws when one of these three flags is missing, so each reply built here
// carries them and a test only spells out the keys it is about.
constexpr const char* kFlags = R"("isTeamLeader":false,"isInTeam":false,"isInBattle":false)";

// The comma goes in only when there are keys: Reply("") gives an object with just the flags, where
// a leading comma would not parse as JSON.
eng::Json Reply(const std::string& keys) { return parse("{" + keys + (keys.empty() ? "" : ",") + kFlags + "}"); }

class AdvPlayerDataTest : public testing_support::EngineTest {};

TEST_F(AdvPlayerDataTest, TheReplyReaderTakesItsDefaultsForMissingAndNullKeys) {
    const AdvPlayerData missing(Reply(""));
    EXPECT_EQ(missing.RoleId, "3");
    EXPECT_EQ(missing.sexId, 4);
    EXPECT_FALSE(missing.first);
    EXPECT_EQ(missing.Pid, "");
    // Comparing with "" does not settle whether the text is null, so that is checked on its own: a
    // missing playerId gives an empty text, while a default-built record writes null for it.
    EXPECT_FALSE(missing.Pid.isNull);
    EXPECT_EQ(missing.Level, 0);
    // The map host only takes -1 as "no tile yet, use the spawner": a record
    // without a location stands on tile 0.
    EXPECT_EQ(missing.LocationTileId, 0);

    // A key that is present with null does not count as missing: RoleId becomes empty and not "3",
    // sex becomes 0 and not 4.
    const AdvPlayerData nulls(Reply(R"("RoleId":null,"sex":null,"level":null,"first":null)"));
    EXPECT_EQ(nulls.RoleId, "");
    EXPECT_EQ(nulls.sexId, 0);
    EXPECT_EQ(nulls.Level, 0);

    // Numbers may come as text ("35" is read as 35) or as plain numbers, and the flags as booleans
    // or as text in either case: "TRUE" is true, "false" is false.
    const AdvPlayerData full(parse(R"({"playerId":"p9","locationTileId":"35","nickname":"阿明","RoleId":"5",)"
                                   R"("frameId":2,"playerExp":"30","uid":"u9","level":7,"mapId":"195",)"
                                   R"("isTeamLeader":"TRUE","isInTeam":true,"isInBattle":"false","first":true,)"
                                   R"("sex":1,"petId":"pet"})"));
    EXPECT_EQ(full.Pid, "p9");
    EXPECT_EQ(full.LocationTileId, 35);
    EXPECT_EQ(full.Nickname, "阿明");
    EXPECT_EQ(full.PlayerExp, 30);
    EXPECT_EQ(full.CurMapId, 195);
    EXPECT_TRUE(full.IsTeamLeader);
    EXPECT_TRUE(full.IsInTeam);
    EXPECT_FALSE(full.IsInBattle);
    EXPECT_TRUE(full.first);
    EXPECT_EQ(full.petId, "pet");
}

TEST_F(AdvPlayerDataTest, TheReplyReaderFailsOnAMissingOrMalformedFlagOrNumber) {
    struct Case {
        const char* reply;
        bool fails;
    };
    // Only the strict reader of the constructor is tested here. A flag must be a boolean or a text
    // that spells one, so "yes", null and 1 fail, and a level of "12a" fails as a whole and is not
    // cut to 12.
    const Case cases[] = {
        {R"({"isTeamLeader":false,"isInBattle":false})", true},                    // "isInTeam" missing
        {R"({"isTeamLeader":false,"isInTeam":"yes","isInBattle":false})", true},   // no boolean
        {R"({"isTeamLeader":false,"isInTeam":null,"isInBattle":false})", true},    // null is no boolean
        {R"({"isTeamLeader":1,"isInTeam":false,"isInBattle":false})", true},       // nor is a number
        {R"({"isTeamLeader":"TRUE","isInTeam":"false","isInBattle":true})", false},
        {R"({"level":"12a","isTeamLeader":false,"isInTeam":false,"isInBattle":false})", true},
        {R"([1,2])", true},  // no map: the flags are missing
    };
    for (const Case& c : cases) {
        if (c.fails) {
            // The text is parsed inside the checked statement, so a case has to be valid JSON to
            // test the reader and not the parser.
            EXPECT_THROW(AdvPlayerData{parse(c.reply)}, eng::Exception) << c.reply;
        } else {
            EXPECT_NO_THROW(AdvPlayerData{parse(c.reply)}) << c.reply;
        }
    }
}

TEST_F(AdvPlayerDataTest, TheMapStateReaderKeepsTheTeamAndBattleFlags) {
    AdvPlayerData record;
    // Each flag starts as the opposite of what the reader could put there: the reply says true for
    // isInTeam and false for isInBattle, so an overwrite of either one would show. IsTeamLeader
    // starts true to show that the missing key resets it.
    record.IsInTeam = false;
    record.IsInBattle = true;
    record.IsTeamLeader = true;
    record.Read(parse(R"({"isInTeam":true,"isInBattle":false,"playerId":"p1"})"));
    EXPECT_FALSE(record.IsInTeam);
    EXPECT_TRUE(record.IsInBattle);
    EXPECT_FALSE(record.IsTeamLeader);  // lenient: missing is false
    EXPECT_EQ(record.Pid, "p1");
    EXPECT_EQ(record.RoleId, "3");

    // The map state carries the record the same way.
    TilemapData map;
    // This text has none of the three flags. The constructor would throw on it, but Read accepts
    // it.
    EXPECT_NO_THROW(map.player.Read(parse(R"({"playerId":"p1","mapId":"195"})")));
    EXPECT_EQ(map.player.LocationTileId, 0);
    EXPECT_EQ(map.player.CurMapId, 195);
}

TEST_F(AdvPlayerDataTest, AnEmptyRecordWritesFifteenKeysInOrderWithNullTexts) {
    const AdvPlayerData empty;
    // The comparison is on the whole text, so a changed key order, an added key or a space between
    // tokens fails here.
    EXPECT_EQ(empty.ToJson(),
              R"({"playerId":null,"locationTileId":0,"nickname":null,"RoleId":null,"frameId":0,"playerExp":0,)"
              R"("uid":null,"level":0,"mapId":0,"isTeamLeader":false,"isInTeam":false,"isInBattle":false,)"
              R"("first":false,"sex":0,"petId":null})");
    // The map-state form has thirteen keys: the fifteen of ToJson without isInTeam and isInBattle.
    // The keys are gathered by iteration, so their order is checked too.
    const eng::Json written = empty.Write();
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"playerId", "locationTileId", "nickname", "RoleId", "frameId",
                                              "playerExp", "uid", "level", "mapId", "isTeamLeader", "first", "sex",
                                              "petId"}));
}

TEST_F(AdvPlayerDataTest, WriteAndReadKeepTheThirteenFields) {
    AdvPlayerData record(Reply(R"("playerId":"p2","locationTileId":12,"nickname":"n","RoleId":"7","frameId":3,)"
                               R"("playerExp":40,"uid":"u2","level":9,"mapId":101,"first":true,"sex":2,"petId":"c1")"));
    // Set by hand because Reply has already given all three flags as false. One of the two is part
    // of the map state and has to survive the round trip, the other is not and must not.
    record.IsTeamLeader = true;
    record.IsInTeam = true;
    AdvPlayerData back;
    back.Read(record.Write());
    // Comparing the two written forms covers all thirteen keys at once. A field that Write left
    // out would go unnoticed here, which is why single fields are checked after it.
    EXPECT_EQ(back.Write(), record.Write());
    EXPECT_EQ(back.Nickname, "n");
    EXPECT_EQ(back.LocationTileId, 12);
    EXPECT_TRUE(back.IsTeamLeader);
    EXPECT_FALSE(back.IsInTeam);  // not part of the map state
    // The flag is still set in the source record, and only ToJson carries it.
    EXPECT_EQ(parse(record.ToJson())["isInTeam"], true);
}

TEST_F(AdvPlayerDataTest, TheLocalPlayersRecordTakesItsIdentityAndLeavesThePlace) {
    // The values differ from the reader's defaults (RoleId "4" and not "3", sex 1 and not 4) and
    // the numbers from each other, except where swapped fields would still show by their key.
    PlayerModel model;
    model.PlayerID = "p7";
    model.PlayerNickName = "七";
    model.RoleId = "4";
    model.FrameId = 5;
    model.Experience = 60;
    model.UserID = "u7";
    model.Level = 11;
    model.Sex = 1;
    model.petId = "cat";
    Player::InitLocalPlayer(model);
    // The record is built from the local player, so InitLocalPlayer has to run first. The model
    // sets no tile, map or team state here, and the record keeps 0 and false for them.
    const AdvPlayerData record(Player::LocalPlayer());
    EXPECT_EQ(parse(record.ToJson()),
              parse(R"({"playerId":"p7","locationTileId":0,"nickname":"七","RoleId":"4","frameId":5,"playerExp":60,)"
                    R"("uid":"u7","level":11,"mapId":0,"isTeamLeader":false,"isInTeam":false,"isInBattle":false,)"
                    R"("first":false,"sex":1,"petId":"cat"})"));
}

}  // namespace
