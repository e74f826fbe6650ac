#pragma once
// The stored "key" of every step and condition kind, and the model's own
// texts. A kind's static Command is taken from here, so a map file written by
// one build reads in any other: never change a value.
namespace flow_keys {
// Steps.
inline constexpr const char* kDialog = "对话";
inline constexpr const char* kPlotText = "剧情文字";
inline constexpr const char* kPlotAnim = "剧情动画";
inline constexpr const char* kEmotion = "表情";
inline constexpr const char* kAlert = "提示框";
inline constexpr const char* kAddEff = "添加特效";
inline constexpr const char* kSelect = "选择";
inline constexpr const char* kJudge = "逻辑判断";
inline constexpr const char* kRandom = "随机";
inline constexpr const char* kSwitch = "修改独立开关";
inline constexpr const char* kBattle = "战斗";
inline constexpr const char* kOccupyDomain = "占领建筑";
inline constexpr const char* kCheckDomain = "查看领地";
inline constexpr const char* kMapOccupy = "地图占领";
inline constexpr const char* kChangeValue = "变量操作";
inline constexpr const char* kExpandChangeValue = "变量操作(扩展)";
inline constexpr const char* kMissionProgress = "任务进度";
inline constexpr const char* kUnlockFunction = "解锁功能";
inline constexpr const char* kReward = "获得奖励";
inline constexpr const char* kSubmit = "提交";
inline constexpr const char* kMuseum = "风物";
inline constexpr const char* kCarnet = "通关文牒";
inline constexpr const char* kTeleport = "传送";
inline constexpr const char* kOther = "其他";
inline constexpr const char* kGroup = "逻辑分支";
inline constexpr const char* kCustom = "自定义节点";

// Conditions.
inline constexpr const char* kGlobalVarsCondition = "全局变量";
inline constexpr const char* kLevelCondition = "玩家等级";
inline constexpr const char* kToggleCondition = "独立开关";
inline constexpr const char* kDomainCondition = "DomainCondition";
inline constexpr const char* kOtherCondition = "OtherCondition";
inline constexpr const char* kCustomCondition = "CustomCondition";

// Texts.
inline constexpr const char* kGroupLog = "条件分歧:{0}";
inline constexpr const char* kCustomLog = "自定义节点";
inline constexpr const char* kDefaultFlowPath = "BuildOut/Tilemap/Prefabs/Flow/FlowItem.prefab";
}  // namespace flow_keys
