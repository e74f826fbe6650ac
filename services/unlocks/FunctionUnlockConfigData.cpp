/*
 * Turns one server record map into a filled FunctionUnlockConfigData by looking up its row in the
 * local configuration table. The server supplies only the id and the unlocked flag; conditions,
 * texts and forward targets come from the row. The name tables translate the row's type cells into
 * enum values before any other cell is read. For a map monster condition Parse also asks the
 * battle module for the map id, so that module must be reachable when such rows are parsed.
 */
#include "services/unlocks/FunctionUnlockConfigData.h"

#include "battle/BattleModule.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"

namespace unlock_enums {

// Built on the first call; the returned reference stays valid afterwards. A content type without
// an entry here makes Parse return null for the rows that name it.
const std::vector<std::pair<std::string, UnlockContentType>>& ContentTypes() {
    static const std::vector<std::pair<std::string, UnlockContentType>> v = {
        {"MainCityBuilding", UnlockContentType::MainCityBuilding}, {"TeamEditCardGrid", UnlockContentType::TeamEditCardGrid},
        {"HeroBreak", UnlockContentType::HeroBreak},               {"HeroPassiveSkill", UnlockContentType::HeroPassiveSkill},
        {"HeroEquipment", UnlockContentType::HeroEquipment},       {"HeroPawn", UnlockContentType::HeroPawn},
        {"PawnUpgrade", UnlockContentType::PawnUpgrade},           {"PawnBreak", UnlockContentType::PawnBreak},
        {"PawnAdvance", UnlockContentType::PawnAdvance},           {"FunctionButton", UnlockContentType::FunctionButton}};
    return v;
}

// The value matched here also picks the branch of the switch in Parse, so a new condition needs
// both an entry here and a case there.
const std::vector<std::pair<std::string, UnlockConditinType>>& ConditionTypes() {
    static const std::vector<std::pair<std::string, UnlockConditinType>> v = {
        {"MainCityBuildingLv", UnlockConditinType::MainCityBuildingLv}, {"PlayerLv", UnlockConditinType::PlayerLv},
        {"MapMonsterId", UnlockConditinType::MapMonsterId},             {"MissionComplete", UnlockConditinType::MissionComplete},
        {"MapItem", UnlockConditinType::MapItem}};
    return v;
}

// FunctionUnlockManager::LockedButton matches unlock_content_value against these names, so the
// spelling has to agree with the configuration table.
const std::vector<std::pair<std::string, FunctionButtonType>>& FunctionButtons() {
    using F = FunctionButtonType;
    static const std::vector<std::pair<std::string, F>> v = {
        {"TeamEdit", F::TeamEdit},         {"Mission", F::Mission},
        {"Friend", F::Friend},             {"Mail", F::Mail},
        {"TeamMsg", F::TeamMsg},           {"Knapsack", F::Knapsack},
        {"DoubleSpeed", F::DoubleSpeed},   {"Retreat", F::Retreat},
        {"AutoFight", F::AutoFight},       {"Scheme", F::Scheme},
        {"NanMan", F::NanMan},             {"ForwardMainCity", F::ForwardMainCity},
        {"TerritoryMap", F::TerritoryMap}, {"Compulsory", F::Compulsory},
        {"EndlessCave", F::EndlessCave},   {"WorldBoss", F::WorldBoss},
        {"MirBuilding", F::MirBuilding},   {"Arena", F::Arena},
        {"Expedition", F::Expedition},     {"Animals", F::Animals}};
    return v;
}

// Falls back to the number as text: a value of 99 without an entry gives "99", not an empty
// string.
std::string Name(FunctionButtonType type) {
    for (const auto& [name, value] : FunctionButtons())
        if (value == type) return name;
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace unlock_enums

namespace {
// A missing column reads like an empty cell, which spares Parse a null check for each field.
std::string cell(const ZRSqliteRow& row, const std::string& column) {
    const std::string* v = row.Find(column);
    return v ? *v : std::string();
}
// Empty text counts as level 0.
int32_t level(const std::string& text) { return eng::cs::parse_int32(text.empty() ? "0" : text); }
}  // namespace

std::shared_ptr<FunctionUnlockConfigData> FunctionUnlockConfigData::Parse(const eng::Json& dynData) {
    auto data = std::make_shared<FunctionUnlockConfigData>();
    const std::string staticId = LogicUtils::TryGetString(dynData, "static_id");
    data->unlocked = LogicUtils::TryGetBool(dynData, "unlocked");
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_function_unlock_config", "id", staticId);
    if (!row) {
        eng::log::error("没有找到id:" + staticId + "的解锁配置记录");
        return nullptr;
    }
    auto content = unlock_enums::Parse(cell(*row, "unlock_content_type"), unlock_enums::ContentTypes());
    auto condition = unlock_enums::Parse(cell(*row, "unlock_condition_type"), unlock_enums::ConditionTypes());
    // A type cell that names no member cannot be read: the row counts as missing.
    if (!content || !condition) return nullptr;
    data->id = cell(*row, "id");
    data->unlockContentType = *content;
    data->unlockContentValue = cell(*row, "unlock_content_value");
    data->unlockConditionType = *condition;
    const std::string index = cell(*row, "unlock_index");
    // An empty cell keeps the default 0, which ShowFunctionUnlockTipsIcon takes as "not among the
    // upcoming functions".
    if (!index.empty()) data->unlockIndex = eng::cs::parse_int32(index);

    const std::string param = cell(*row, "unlock_condition_param");
    // Only the fields of the row's own condition are filled. The others keep their defaults, so a
    // reader has to check UnlockConditionType before trusting a level, battle or mission value.
    switch (*condition) {
        case UnlockConditinType::MainCityBuildingLv: data->unlockConditioMainCityBuildingLv = level(param); break;
        case UnlockConditinType::PlayerLv: data->unlockConditionPlayerLv = level(param); break;
        case UnlockConditinType::MapMonsterId: {
            // Without "-" there is no flag: a battle that needs no victory.
            const size_t dash = param.find('-');
            // For "1203-1" the dash is at 4 and the id is "1203". Without a dash substr receives
            // npos and keeps the whole text.
            data->unlockConditionBattleId = param.substr(0, dash);
            if (dash != std::string::npos) {
                const size_t next = param.find('-', dash + 1);
                // For "1203-1" there is no second dash: next is npos and substr cuts the oversized
                // length at the end of the text, leaving "1". For "1203-1-5" next is 6 and the
                // length is 6 - 4 - 1 = 1.
                data->unlockConditionNeedBattleSuccess = param.substr(dash + 1, next - dash - 1) == "1";
            }
            // A battle without a known map leaves the map id empty; the record itself is still
            // returned.
            data->unlockConditionMapId =
                Modules::BattleModule()->GetMapIdByBattleId(data->unlockConditionBattleId).value_or("");
            break;
        }
        case UnlockConditinType::MissionComplete: data->unlockConditionMission = param; break;
        case UnlockConditinType::MapItem: break;
    }
    // Only the exact text "1" means true; "0", an empty cell and a missing column all read as
    // false.
    data->needShowDialog = cell(*row, "show_dialog") == "1";
    data->canForward = cell(*row, "can_forward") == "1";
    data->targetSceneCommond = cell(*row, "target_scene_commond");
    data->forwardParam = cell(*row, "forward_param");
    data->functionIcon = cell(*row, "function_icon");
    data->functionTitle = cell(*row, "function_title");
    data->functionDes = cell(*row, "function_des");
    data->unlockTips = cell(*row, "unlock_tips");
    return data;
}
