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

// One dialogue line; every key optional.
struct AdvDialogData : IZRJsonReader {
    std::string talker_name;
    int head_pos = 0;
    bool head_img_turn_over = false;
    std::string talk_content;
    std::string clear_head_pos;  // head positions joined by "#"
    int dialog_type = 0;
    std::string map_item_id;
    std::string talker_head;
    std::string audio_path;

    void Read(const eng::Json& reader) override;
    // The keys in the order Read lists them.
    eng::Json Write() const;
    // One line per `t_dialogue_pool` row, in order: "#self#" in the content
    // becomes the player's nickname, a "#self" item talks with the "#self"
    // head, and a sound path is taken below "BuildOut/Sounds/UI/NPC/".
    static std::vector<AdvDialogData> ParseDialogLst(const ZRSqliteRows& rows);
};
