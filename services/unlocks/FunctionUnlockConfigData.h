#pragma once
// One function-unlock record: a t_function_unlock_config row joined with the
// server's "unlocked" flag, and the enumerations by which callers name what
// they ask about.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/csnum.h"
#include "engine/json.h"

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

const std::vector<std::pair<std::string, UnlockContentType>>& ContentTypes();
const std::vector<std::pair<std::string, UnlockConditinType>>& ConditionTypes();
const std::vector<std::pair<std::string, FunctionButtonType>>& FunctionButtons();
// The member name ("NanMan"), as content values carry it.
std::string Name(FunctionButtonType type);
}  // namespace unlock_enums

class FunctionUnlockConfigData {
public:
    // A record from one server record map ("static_id": any value, its text
    // is the id; "unlocked": a truth value or its text in any case). None,
    // with an error log, when the configuration has no row of that id; none
    // when the row's type cells name no member.
    static std::shared_ptr<FunctionUnlockConfigData> Parse(const eng::Json& dynData);

    // Records are equal when their ids are: list removal and search rely on it.
    bool Equals(const FunctionUnlockConfigData& other) const { return id == other.id; }
    bool operator==(const FunctionUnlockConfigData& other) const { return Equals(other); }

    const std::string& Id() const { return id; }
    ::UnlockContentType UnlockContentType() const { return unlockContentType; }
    UnlockConditinType UnlockConditionType() const { return unlockConditionType; }
    const std::string& UnlockContentValue() const { return unlockContentValue; }
    int32_t UnlockConditioMainCityBuildingLv() const { return unlockConditioMainCityBuildingLv; }
    int32_t UnlockConditionPlayerLv() const { return unlockConditionPlayerLv; }
    const std::string& UnlockConditionMapId() const { return unlockConditionMapId; }
    const std::string& UnlockConditionBattleId() const { return unlockConditionBattleId; }
    bool UnlockConditionNeedBattleSuccess() const { return unlockConditionNeedBattleSuccess; }
    const std::string& UnlockConditionMission() const { return unlockConditionMission; }
    bool NeedShowDialog() const { return needShowDialog; }
    bool CanForward() const { return canForward; }
    const std::string& TargetSceneCommond() const { return targetSceneCommond; }
    const std::string& ForwardParam() const { return forwardParam; }
    bool Unlocked() const { return unlocked; }
    const std::string& FunctionIcon() const { return functionIcon; }
    const std::string& FunctionTitle() const { return functionTitle; }
    const std::string& FunctionDes() const { return functionDes; }
    const std::string& UnlockTips() const { return unlockTips; }
    int32_t UnlockIndex() const { return unlockIndex; }

private:
    std::string id;
    ::UnlockContentType unlockContentType = ::UnlockContentType::MainCityBuilding;
    UnlockConditinType unlockConditionType = UnlockConditinType::MainCityBuildingLv;
    std::string unlockContentValue;
    int32_t unlockConditioMainCityBuildingLv = 0;
    int32_t unlockConditionPlayerLv = 0;
    std::string unlockConditionMapId;
    std::string unlockConditionBattleId;
    bool unlockConditionNeedBattleSuccess = false;
    std::string unlockConditionMission;
    bool needShowDialog = false;
    bool canForward = false;
    std::string targetSceneCommond;
    std::string forwardParam;
    bool unlocked = false;
    std::string functionIcon;
    std::string functionTitle;
    std::string functionDes;
    std::string unlockTips;
    int32_t unlockIndex = 0;
};

using FunctionUnlockConfigDataPtr = std::shared_ptr<FunctionUnlockConfigData>;
using FunctionUnlockConfigList = std::vector<FunctionUnlockConfigDataPtr>;
