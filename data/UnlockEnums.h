#pragma once
// The enumerations by which callers name a function unlock, and their members
// by name or number, as configuration cells name them.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/csnum.h"

// What an unlock opens; unlock_content_value names the item within its type.
enum class UnlockContentType : int32_t {
    MainCityBuilding = 0,  // building type and sequence, "17,1"
    TeamEditCardGrid = 1,  // the deck slots open once through, integer text
    HeroBreak = 2,
    HeroPassiveSkill = 3,
    HeroEquipment = 4,
    HeroPawn = 5,  // while locked, an owned hero leads no soldiers
    PawnUpgrade = 6,
    PawnBreak = 7,
    PawnAdvance = 8,
    FunctionButton = 9,  // a FunctionButtonType member name, "ForwardMainCity"
};

// What unlocks it; unlock_condition_param by kind.
enum class UnlockConditinType : int32_t {
    MainCityBuildingLv = 1,  // the main-city level
    PlayerLv = 2,            // the player level
    MapMonsterId = 3,        // battle id, "-", "1" when it must be won
    MissionComplete = 4,     // the mission id
    MapItem = 5,             // none: a map event unlocks it
};

enum class FunctionButtonType : int32_t {
    TeamEdit = 0, Mission = 1, Friend = 2, Mail = 3, TeamMsg = 4, Knapsack = 5, DoubleSpeed = 6, Retreat = 7,
    AutoFight = 8, Scheme = 9, NanMan = 10, ForwardMainCity = 11, TerritoryMap = 12, Compulsory = 13,
    EndlessCave = 14, WorldBoss = 15, MirBuilding = 16, Arena = 17, Expedition = 18, Animals = 19,
};

namespace unlock_enums {
// A member by its name or by its number; none for text that names no member.
template <class E>
std::optional<E> Parse(const std::string& text, const std::vector<std::pair<std::string, E>>& members) {
    for (const auto& [name, value] : members)
        if (text == name) return value;
    int32_t number = 0;
    try {
        number = eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    for (const auto& [name, value] : members)
        if (static_cast<int32_t>(value) == number) return value;
    return std::nullopt;
}
}  // namespace unlock_enums
