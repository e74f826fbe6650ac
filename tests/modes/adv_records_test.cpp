// The adventure records read from map replies and map files.
#include <gtest/gtest.h>

#include "engine/error.h"
#include "player/AdvPlayerData.h"
#include "tilemap/AdvRecords.h"

namespace {

using eng::json::dump;
using eng::json::parse;

TEST(AdvRecordsTest, PlayerRecordReadsItsKeysWithTheirDefaults) {
    AdvPlayerData full;
    // Text and plain numbers are mixed on purpose: the tile, frame and map ids come as text, the
    // experience and level as numbers. Read does not ask for isInTeam or isInBattle.
    full.Read(parse(R"({"playerId":"p1","locationTileId":"17","nickname":"阿明","RoleId":"5","frameId":"2",)"
                    R"("playerExp":30,"uid":"u","level":7,"mapId":"3","isTeamLeader":"true","first":true,"sex":1,)"
                    R"("petId":"pet"})"));
    EXPECT_EQ(full.Pid, "p1");
    EXPECT_EQ(full.LocationTileId, 17);
    EXPECT_EQ(full.Nickname, "阿明");
    EXPECT_EQ(full.RoleId, "5");
    EXPECT_EQ(full.FrameId, 2);
    EXPECT_EQ(full.PlayerExp, 30);
    EXPECT_EQ(full.Level, 7);
    EXPECT_EQ(full.CurMapId, 3);
    EXPECT_TRUE(full.IsTeamLeader);
    EXPECT_TRUE(full.first);
    EXPECT_EQ(full.sexId, 1);
    EXPECT_EQ(full.petId, "pet");

    AdvPlayerData empty;
    empty.Read(parse("{}"));
    EXPECT_EQ(empty.RoleId, "3");
    EXPECT_EQ(empty.sexId, 4);
    EXPECT_EQ(empty.Level, 0);
    // Being lenient covers missing keys only: a level that is no number throws and does not fall
    // back to 0.
    EXPECT_THROW(AdvPlayerData().Read(parse(R"({"level":"x"})")), eng::FormatError);
}

TEST(AdvRecordsTest, DiscoveriesAndDialogueLines) {
    DiscoveryInfo info;
    info.Read(parse(R"({"json":{"key":"k"},"index":"2","uuid":"u","type":3})"));
    // The written order is fixed whatever the order read, and the index that came as the text "2"
    // is written as a number.
    EXPECT_EQ(dump(info.Write()), R"({"type":3,"uuid":"u","index":2,"json":{"key":"k"}})");
    // "json" is the key left out here, and DiscoveryInfo does not read without it.
    EXPECT_ANY_THROW(DiscoveryInfo().Read(parse(R"({"type":1,"uuid":"u","index":0})")));

    DiscoverySimple simple;
    // Read returns the record, so the result can be used in the same expression; the next line
    // checks that the object itself was filled too.
    EXPECT_EQ(simple.Read(parse(R"({"type":"1","uuid":"u","index":"4"})")).index, 4);
    EXPECT_EQ(simple.type, 1);
    // Each text leaves out one of the three keys, and none of them has a default.
    for (const char* missing : {R"({"uuid":"u","index":1})", R"({"type":1,"index":1})", R"({"type":1,"uuid":"u"})"})
        EXPECT_THROW(DiscoverySimple().Read(parse(missing)), eng::KeyNotFoundError) << missing;

    AdvDialogData line;
    // The positions to clear are one text split at "#": "0#2" gives Left and the value 2, in that
    // order. The line gives no dialogue type and no audio, so the last two checks see the
    // defaults.
    line.Read(parse(R"({"talker_name":"老人","head_pos":"1","head_img_turn_over":true,"clear_head_pos":"0#2"})"));
    EXPECT_EQ(line.TalkerName, "老人");
    EXPECT_EQ(line.HeadPos, HeadPos::Right);
    EXPECT_TRUE(line.IsHeadTurnOver);
    EXPECT_EQ(line.ClearHeadPos, (std::vector<HeadPos>{HeadPos::Left, static_cast<HeadPos>(2)}));
    EXPECT_EQ(line.DialogType, DialogType::Buttom);
    EXPECT_EQ(line.AudioPath, "");
}

}  // namespace
