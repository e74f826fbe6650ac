#pragma once
// The chapter map of the development world: map 105 with the built-in
// table's chapter units (tagged 1105001 … 1105010 and the two passages
// 4105001 and 4105002), a minimal map 106 as the passage's target, their
// rows, lines, battles and texts (shipped in the world's packs whatever the
// variant, inert in the default world: no unit of map 195 carries a table
// key), and the answers of the chapter variant (LocalServices::Chapter),
// whose player's last adventure map is 105.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/json.h"
#include "tests/support/game_server_peer.h"

namespace testing_support::chapter_world {

inline constexpr int kMap = 105;
inline constexpr int kNextMap = 106;
// Map 105 is 5 rows of 12 tiles (id = column + 12 × row, row 0 at the
// bottom), small enough for the map camera to show most of it: the army
// starts on the spawner at 27 (row 2, column 3); the passage on to 106 stands
// on 25, and 24 behind it, at the row's west end, is reached only through it
// (the tiles above and below both are blocked); the story units stand two
// columns apart, 1 … 5 on the top row from column 3 eastwards, 6 … 10 on the
// bottom row from column 11 westwards; the passage back to 104 stands on 0.
inline constexpr int kColumns = 12;
inline constexpr int kRows = 5;
inline constexpr int kSpawnerTile = 27;
inline constexpr int kGateTile = 25;
inline constexpr int kBehindGateTile = 24;
inline constexpr int kBackTile = 0;
inline constexpr int StoryTile(int n) { return n <= 5 ? 4 * kColumns + 1 + 2 * n : 23 - 2 * n; }
inline std::string StoryKey(int n) { return "11050" + std::string(n < 10 ? "0" : "") + std::to_string(n); }
inline constexpr const char* kGateKey = "4105002";
inline constexpr const char* kBackKey = "4105001";
// Where the passage puts the army on map 106 (row 11, column 26), a map of
// 12 rows of 27 tiles.
inline constexpr const char* kNextMapTile = "11_26";
inline constexpr int kNextMapRows = 12;
inline constexpr int kNextMapColumns = 27;
// The alert the closed passage shows (text 650 looked up in the map language).
inline constexpr const char* kGateAlert = "此路尚未打通，先平定本地";
// The function the chapter's last item unlocks, and its title.
inline constexpr const char* kUnlockedFunction = "41";
inline constexpr const char* kUnlockedTitle = "名将谱";
// A line of the chapter's dialogue pool as the player reads it.
inline std::string Line(const std::string& id) { return "第" + id + "句"; }
inline constexpr const char* kTalker = "乡老";

// The table keys on map 105, in table order.
std::vector<std::string> Keys();
// The SQL of the chapter's rows, run into the world's database after its own
// tables (t_adv_map_info, t_adv_map_group, t_map_item_info with mark and
// path, t_map_pickup_item, t_adv_battle_info with the NPC battle, t_language_common,
// t_language_map and t_function_unlock_config exist by then).
std::string Sql();
// The chapter's files (the two map files, the units' pictures, the overlays
// and boxes the run shows) written under `folder` as built-in store paths.
void WriteFiles(const std::filesystem::path& folder);
// The map missions the game reads at enter-game: the main story "main",
// one step per story item of the chapter (the mission steps of the table
// advance it); inert in the default world, whose player has no "main" mission.
std::string MissionFile();
// Sets the variant's answers on the world's game server: `enterAnswer` with
// function 41 pending, the last map 105, each map asked for answered with the
// army where the client puts it and nobody else on it, every battle start
// allowed, and the report of function 41's unlock taken.
void Serve(GameServerPeer& game, eng::Json enterAnswer);

}  // namespace testing_support::chapter_world
