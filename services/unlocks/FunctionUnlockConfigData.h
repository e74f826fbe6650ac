#pragma once
// One function-unlock record: a t_function_unlock_config row joined with the
// server's "unlocked" flag; the enumerations by which callers name what they
// ask about are data/UnlockEnums.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/UnlockEnums.h"
#include "engine/json.h"

namespace unlock_enums {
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
