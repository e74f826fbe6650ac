#pragma once
// The endless cave of the development world: its rows, its two floor maps
// and its templates (shipped in the world's packs whatever the variant), and
// the answers of the cave variant (LocalServices::Cave), served from one run
// state that the cave's requests change.
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "engine/json.h"
#include "tests/support/game_server_peer.h"

namespace testing_support::cave_world {

// The post the road enters the cave from, and its cave entry.
inline constexpr const char* kPostBuilding = "13#1";
inline constexpr const char* kPostEntry = "Btn_EndlessCave";
// The campsite (floor 0) and the first dig floor.
inline constexpr int kCampsiteMap = 190;
inline constexpr int kFloorMap = 191;
// The campsite's tiles: the army stands on the campsite tile the client puts
// it on, the ladder, the entrance and the award book beside it.
inline constexpr int kCampsiteTile = 532;
inline constexpr int kCampLadderTile = 531;
inline constexpr int kCampEntranceTile = 533;
inline constexpr int kBookTile = 556;
// The dig floor: the army on 2, the nine dig tiles in the floor's order, the
// ladder, the entrance and the box. 18 is a mine, 12 a resource, 8 a choice
// battle; the rest are plain.
inline constexpr int kFloorArmyTile = 2;
inline constexpr const char* kFloorTiles = "16,17,18,11,12,13,6,7,8";
inline constexpr int kFloorLadderTile = 0;
inline constexpr int kFloorEntranceTile = 4;
inline constexpr int kBoxTile = 22;
inline constexpr int kMineTile = 18;
inline constexpr int kResourceTile = 12;
inline constexpr int kBattleTile = 8;
inline constexpr const char* kChoiceBattle = "cb1";
inline constexpr const char* kBattleId = "6001";

// The SQL of the cave's rows, run into the world's database after its own
// tables (t_endless_cave_floor_config, t_map_item_info, t_config,
// t_adv_map_info and t_adv_battle_info exist by then).
std::string Sql();
// The cave's files (map files, templates, atlas) written under `folder` as
// built-in store paths.
void WriteFiles(const std::filesystem::path& folder);

// The run the variant answers from: the floor, the deepest floor, the dug
// tiles, the box and the book.
class Run {
public:
    explicit Run(std::string localPid);

    GameServerPeer::Rule Floor(const eng::Json& data);
    GameServerPeer::Rule NextFloor(const eng::Json& data);
    GameServerPeer::Rule Dig(const eng::Json& data);
    GameServerPeer::Rule Box(const eng::Json& data);
    GameServerPeer::Rule Book(const eng::Json& data);
    GameServerPeer::Rule ClaimBook(const eng::Json& data);
    // A won battle of the choice on the battle tile takes it off the floor.
    GameServerPeer::Rule Settle(const eng::Json& data, const eng::Json& answer);

private:
    // Under m.
    eng::Json Reply() const;
    eng::Json Tiles() const;

    std::mutex m;
    std::string local;
    int floor = 0;
    int deepest = 0;
    bool boxOpen = false;
    bool bookReceived = false;
    bool battleWon = false;
    std::set<int> dug;
};

// Sets the variant's answers on the world's game server; `others` is the
// standing answer of the map's presence query, kept for every map but the
// cave's, and `settlement` that of every adventure settlement.
void Serve(GameServerPeer& game, const eng::Json& enterAnswer, const eng::Json& others, const eng::Json& settlement);

}  // namespace testing_support::cave_world
