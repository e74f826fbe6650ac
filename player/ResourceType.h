#pragma once
// Everything the player can own is addressed by (resource type, resource id).
// The lower-cased member names of ResourceType ("common", "card",
// "carddebris") key the lists of resource-change records.
enum class ResourceType : int {
    CARD = 1,
    COMMON = 5,
    CardDebris = 6,
    SKILLBOOK = 7,
    EquipMaterial = 8,
    BreakMaterial = 9,
    AwardBox = 10,
    Mission = 11,
    HangUpBox = 12,
    MuseumItem = 13,
    Carnet = 20,
};

// Ids of the common resources (type 5), in declaration order.
enum class ResourceCommonID : int {
    Ingot = 1,
    Gold = 2,
    Wood = 3,
    PlayerExp = 4,
    ActionPoint = 5,
    HeroCardExp = 6,
    Prestige = 7,
    ShenJiangLing = 8,
    WuXunZhi = 13,
    Sycamore = 14,
    Gem = 15,
    HeroExp = 9,
    PawnExp = 109,
};

// The keys of the resource-change records inside replies.
struct ResourceOperationKey {
    static constexpr const char* ADD = "addResource";
    static constexpr const char* SUB = "subResource";
    static constexpr const char* PREVIEW = "previewResource";
};
