#pragma once
// The arena of the development world: its rows, map file and templates
// (shipped in the world's packs whatever the variant) and the answers of the
// arena variant (LocalServices::Arena), served from one ladder state that a
// won settlement changes.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "engine/json.h"
#include "tests/support/game_server_peer.h"

namespace testing_support::arena_world {

inline constexpr const char* kBuilding = "15#1";
inline constexpr const char* kBuildingType = "15";
inline constexpr const char* kMapId = "1002";
inline constexpr const char* kMapName = "擂台一";
inline constexpr const char* kMapPath = "arena/map1002";
// The battle scene row arena fights use.
inline constexpr const char* kBattleSceneRow = "0";
// The ladder's players: p2, p3 (the weak deck, power 900), the local player
// at 5, and three more. The opponent a road challenges.
inline constexpr const char* kWeakOpponent = "p3";
inline constexpr int kWeakPower = 900;
inline constexpr int kLocalRank = 5;

inline constexpr const char* kInfoCmd = "main.logic_arena.on_getArenaInfo";
inline constexpr const char* kDeckCmd = "main.logic_card_and_group.on_getCardGroupByNum";
inline constexpr const char* kBeginCmd = "main.logic_arena.On_beginArenaBattle";
inline constexpr const char* kSettlementCmd = "main.logic_battle_settlement.on_handleSettlement_Arena";
inline constexpr const char* kHighestAwardCmd = "main.logic_arena.on_GetHighestRankUpAward";
inline constexpr const char* kRankCmd = "main.logic_rank.on_getArenaRank";

// The SQL of the arena's rows, run into the world's database after its own
// tables (t_adv_map_info, t_battle_map_config, t_hero_unlock and the city's
// building tables exist by then).
std::string Sql();
// The arena's files (map file, templates, atlases, pictures) written under
// `folder` as built-in store paths.
void WriteFiles(const std::filesystem::path& folder);
// The city scene answer with the arena building.
eng::Json CityScene(eng::Json city);

// A defence deck of `heroes` of the world's card 1001 at the given card and
// troop levels, as the deck request answers it; p3's is one hero at 20 and 7.
eng::Json DefenceDeck(const std::string& pid, int num, int heroes, int cardLevel, int pawnLevel);

// The ladder state the variant answers from.
class Ladder {
public:
    explicit Ladder(std::string localPid);

    GameServerPeer::Rule Info(const eng::Json& data);
    GameServerPeer::Rule Deck(const eng::Json& data);
    GameServerPeer::Rule Settle(const eng::Json& data);
    GameServerPeer::Rule HighestAward(const eng::Json& data);
    GameServerPeer::Rule Rank(const eng::Json& data);
    GameServerPeer::Rule BattlePlayers(const eng::Json& data);

private:
    // Under m.
    eng::Json Entry(const std::string& pid) const;
    eng::Json Players() const;

    std::mutex m;
    std::string local;
    std::map<std::string, int> ranks;
    int best = kLocalRank;
    int lastBest = kLocalRank;
};

// Sets the variant's answers on the world's game server.
void Serve(GameServerPeer& game, const eng::Json& enterAnswer, const eng::Json& city);

}  // namespace testing_support::arena_world
