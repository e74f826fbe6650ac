#pragma once
// Every server command that maps and flows send, with the argument keys they
// put in and the answer keys they read. Callers take names from here only, so
// a command and its keys are spelled once.
namespace flow_commands {

// The step records of an interrupted flow come back, so it can resume.
namespace flow_start {
inline constexpr const char* kCommand = "main.logic_tilemap.on_flowStart";
inline constexpr const char* kUid = "uid";
inline constexpr const char* kFlow = "flow";
inline constexpr const char* kRecords = "records";  // answer: list of {"index", "code"}
inline constexpr const char* kIndex = "index";
inline constexpr const char* kCode = "code";
}  // namespace flow_start

namespace flow_fail {
inline constexpr const char* kCommand = "main.logic_tilemap.on_flowFail";
inline constexpr const char* kUid = "uid";
inline constexpr const char* kFlow = "flow";
}  // namespace flow_fail

// The completion batch: one part per entry, each answered under its own name.
namespace adv_flow_completed {
inline constexpr const char* kCommand = "main.logic_tilemap.on_advFlowCompleted";
inline constexpr const char* kReward = "reward";
inline constexpr const char* kChangeValue = "changeValue{0}";  // formatted with the step index
inline constexpr const char* kSwitch = "Switch";
inline constexpr const char* kCat = "Cat";
inline constexpr const char* kComplete = "complete";
inline constexpr const char* kUid = "uid";
inline constexpr const char* kFlow = "flow";
inline constexpr const char* kId = "id";
inline constexpr const char* kMap = "map";            // answer: the map state
inline constexpr const char* kErr = "err";            // answer: a part's error instead of its result
inline constexpr const char* kPrestige = "prestige";  // answer: in "complete"
}  // namespace adv_flow_completed

namespace get_flow_award {
inline constexpr const char* kCommand = "main.logic_tilemap.on_getFlowAward";
inline constexpr const char* kErr = "err";
inline constexpr const char* kReceiveRepeat = "Receive_Repeat";  // the award was taken already
}  // namespace get_flow_award

// Sent with the batch, with {"index", "value"} or with {"key", "value"}.
namespace flow_change_variable_node {
inline constexpr const char* kCommand = "main.logic_tilemap.on_flowChangeVariableNode";
inline constexpr const char* kIndex = "index";
inline constexpr const char* kKey = "key";
inline constexpr const char* kValue = "value";  // also the answer
inline constexpr const char* kErr = "err";
}  // namespace flow_change_variable_node

namespace flow_mission_node {
inline constexpr const char* kCommand = "main.logic_tilemap.on_flowMissionNode";
inline constexpr const char* kKey = "key";            // also in the answer
inline constexpr const char* kProgress = "progress";  // also in the answer
}  // namespace flow_mission_node

namespace flow_submit_node {
inline constexpr const char* kCommand = "main.logic_tilemap.on_flowSubmitNode";
inline constexpr const char* kSubres = "subres";
inline constexpr const char* kUid = "uid";
inline constexpr const char* kFlow = "flow";
inline constexpr const char* kIndex = "index";
inline constexpr const char* kCode = "code";
inline constexpr const char* kSubrewards = "subrewards";  // answer
}  // namespace flow_submit_node

namespace museum_item_activation {
inline constexpr const char* kCommand = "main.logic_museum.on_MuseumItem_Activation";
inline constexpr const char* kId = "id";  // also in the answer
inline constexpr const char* kMapId = "map_id";
inline constexpr const char* kSubRes = "subRes";  // answer
inline constexpr const char* kAreaId = "area_id";
inline constexpr const char* kLevel = "level";
}  // namespace museum_item_activation

namespace get_carnet_pass {
inline constexpr const char* kCommand = "main.logic_Carnet.on_getCarnetPass";
inline constexpr const char* kMapId = "map_id";
}  // namespace get_carnet_pass

// No answer is awaited.
namespace update_fow_info {
inline constexpr const char* kCommand = "main.logic_adventure.on_updateFOWInfo";
inline constexpr const char* kMapId = "mapId";
inline constexpr const char* kTiles = "tiles";
}  // namespace update_fow_info

// The whole answer goes to the caller.
namespace get_prestige_award {
inline constexpr const char* kCommand = "main.logic_adventure.on_getPrestigeAward";
inline constexpr const char* kMapId = "mapId";
inline constexpr const char* kAwardIndex = "awardIndex";
}  // namespace get_prestige_award

// No arguments.
namespace get_player_all_map_records {
inline constexpr const char* kCommand = "main.logic_tilemap.on_getPlayerAllMapRecords";
inline constexpr const char* kAllGroupRecord = "allGroupRecord";  // answer: list of {"group", "uid", "index"}
inline constexpr const char* kGroup = "group";
inline constexpr const char* kUid = "uid";
inline constexpr const char* kIndex = "index";
}  // namespace get_player_all_map_records

// No arguments; the answer's "mapId" is the adventure map the player left last.
namespace get_last_map_id {
inline constexpr const char* kCommand = "main.logic_tilemap.on_getLastMapId";
}  // namespace get_last_map_id

namespace update_player_total_discovery_progress {
inline constexpr const char* kCommand = "main.logic_player_information.on_updatePlayerTotalDiscoveryProgress";
inline constexpr const char* kPercent = "allGroupTotalDiscoverProgressPercent";
inline constexpr const char* kNewPlayerData = "newPlayerData";  // answer
}  // namespace update_player_total_discovery_progress

// Not sent by flows themselves: the domain steps go through the domain module,
// which sends this one.
namespace domain_advance {
inline constexpr const char* kCommand = "main.logic_domain.on_domainAdvance";
inline constexpr const char* kType = "type";
inline constexpr const char* kUid = "uid";
inline constexpr const char* kDomain = "domain";  // answer
}  // namespace domain_advance

}  // namespace flow_commands
