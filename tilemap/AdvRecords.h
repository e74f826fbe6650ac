#pragma once
// Small adventure records read from map files and server replies: a map's
// discovery entries and a dialogue line. "json" of a discovery is required:
// an entry without the step it came from fails the read.
#include <string>

#include <vector>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "framework/ZRJsonUtils.h"

// One discovery of a map: the step `json` of flow `index` of unit `uuid`.
// `type`: 1 main mission, 2 other mission, 3 reward or domain.
struct DiscoveryInfo : IZRJsonReader, IZRJsonWriter {
    int type = 0;
    std::string uuid;
    int index = 0;
    eng::Json json;

    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

// A discovery as the server lists it; every key required.
struct DiscoverySimple {
    int type = 0;
    std::string uuid;
    int index = 0;

    DiscoverySimple& Read(const eng::Json& map);
};

// The side a dialogue line's speaker stands on.
enum class HeadPos { None = -1, Left = 0, Right = 1 };
// Where a line shows: the box at the bottom, centre or top anchor, or a
// speech bubble beside a map object.
enum class DialogType { Buttom = 0, Center = 1, Top = 2, Bubble = 3 };

// One dialogue line; every key optional.
struct AdvDialogData : IZRJsonReader, IZRJsonWriter {
    std::string TalkerName;  // "#self": the player's nickname
    std::string TalkeHead;   // "" or "0": no portrait; "#self": the player
    ::HeadPos HeadPos = ::HeadPos::Left;
    bool IsHeadTurnOver = false;
    std::string Content;
    std::vector<::HeadPos> ClearHeadPos;  // portraits hidden before this line
    ::DialogType DialogType = ::DialogType::Buttom;
    std::string MapItemId;  // "0": none; "#self": the player's army
    std::string AudioPath;

    // The values as they are: no "#self" handling, no path completion.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // A `t_dialogue_pool` row: "#self#" in the content becomes the player's
    // nickname, a "#self" item talks with the "#self" head, and a sound is
    // taken from "BuildOut/Sounds/UI/NPC/".
    static AdvDialogData ParseNetRst(const ZRSqliteRow& config);
    // One line per row, in row order.
    static std::vector<AdvDialogData> ParseDialogLst(const ZRSqliteRows& rstList);
};
