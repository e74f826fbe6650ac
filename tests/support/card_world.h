#pragma once
// The card screens of the development world: their rows (a fixture file
// beside the enter-game answer: the rarity, growth and job rows, skill 52 that
// card 1001 learns at level 11, troop 1's levels, the five deck slots, three
// open, and the equipment, still locked) and the answers of the card road,
// computed from one player state: the cards, the decks and the gold the enter
// answer gives, changed by the saves and the level-ups. Later worlds read and
// change the same state.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/json.h"
#include "tests/support/game_server_peer.h"

namespace testing_support::card_world {

inline constexpr const char* kSaveDeckCmd = "main.logic_card_and_group.on_saveCardgroup";
inline constexpr const char* kHeroGrowCmd = "main.logic_config_res_manager.on_getHeroGrowConfig";
inline constexpr const char* kLevelUpCmd = "main.logic_upGrade.on_heroUpgradeInUpdateDiolag";
inline constexpr const char* kCardsCmd = "main.logic_card_and_group.on_getCardsDynamic";
inline constexpr const char* kTotalFightingCmd = "main.logic_player_information.on_updatePlayerTotalFighting";
// The gold the level-ups cost (type 5, id 1) and what the enter answer gives.
inline constexpr int kGoldType = 5;
inline constexpr int kGoldId = 1;
inline constexpr int kGold = 1000;
// The slots the world opens; the pending ones say why.
inline constexpr int kOpenSlots = 3;
inline constexpr const char* kLockedSlotTip = "Lv20开放";

// The rows' SQL, run after the world's own tables exist.
std::string Sql();
// The fixture's tables as SQL: {"name", "columns", "rows"} creates a table,
// with "replace" over an existing one and "append" into one; {"name", "set",
// "where"} updates rows.
std::string TablesSql(const eng::Json& tables);

// The player's state the answers read and change; every call takes the lock.
class PlayerState {
public:
    explicit PlayerState(const eng::Json& enterAnswer);

    GameServerPeer::Rule SaveDeck(const eng::Json& data);
    GameServerPeer::Rule HeroGrow(const eng::Json& data);
    GameServerPeer::Rule LevelUp(const eng::Json& data);
    GameServerPeer::Rule Cards(const eng::Json& data);
    GameServerPeer::Rule TotalFighting(const eng::Json& data);

    // A card the player gains elsewhere (a draw), by its pcid.
    void AddCard(const eng::Json& card);

    // Read by tests.
    int Gold() const;
    eng::Json Card(const std::string& pcid) const;
    eng::Json Deck(int num) const;

private:
    mutable std::mutex m_;
    std::string pid_;
    std::map<std::string, eng::Json> cards_;  // by pcid
    std::map<int, eng::Json> decks_;          // by number: {"cardGroup", "corpList"}
    std::map<int, int> levelCost_;            // gold from a level to the next
    int gold_ = 0;
};

// Sets the answers on the world's game server, from `state`.
void Serve(GameServerPeer& game, const std::shared_ptr<PlayerState>& state);

}  // namespace testing_support::card_world
