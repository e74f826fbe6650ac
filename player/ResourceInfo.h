#pragma once
// Catalogue entries of the resource module (one per configuration row, shared
// and read-only), and the player's holding of one resource.
#include <cstdint>
#include <optional>
#include <string>

#include "data/ZRSqlite.h"
#include "engine/json.h"

// Base of every catalogue entry.
class ResourceInfo {
public:
    virtual ~ResourceInfo() = default;
    int type = 0;  // a ResourceType value
    int id = 0;    // the id within the type
};

// The entry of one t_resourece_info row.
class RewardInfo : public ResourceInfo {
public:
    int rarity = 0;
    std::string name;
    std::string desc;
    std::string image_0;                 // the large image: the first ";" piece of img
    std::optional<std::string> image_1;  // the small image: the second piece, none without ";"
    bool canUse = false;                 // not filled from the row
    std::string forward;

    // A missing column or a number that does not parse fails the parse.
    static RewardInfo Parse(const ZRSqliteRow& row);
};

// One row of t_player_resource.
class ResourceModel {
public:
    std::string player_id;
    int r_type = 0;
    int r_id = 0;
    int64_t r_num = 0;      // the amount owned
    int64_t r_num_max = 0;  // the cap
    std::string s_param;

    // All six keys are required and read through their text form; anything
    // that is not a map, lacks a key or holds a number that does not parse
    // fails.
    void Read(const eng::Json& map);
};
