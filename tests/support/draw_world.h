#pragma once
// The card draw of the development world: the draw scene "Map_chouka" (its
// camera "DivinationAnimCamera" flying "ChoukaSceneCamera" and then
// "ChoukaSceneCamera2", 1 s each, and the two coin spatters under
// "ChouKaAwardAnimScene/content", 3 s and 2 s), the card-detail atlas, the
// debris row of card 1001, and the draw's answer, computed from one state:
// the first draw gives card 1001 as a new card "pc-3" (it joins the card
// world's cards), every later one costs 10 of common resource 2 from the
// amount the enter answer gives and brings card 1001 as owned, so as its
// debris. Card 1001 is blue (rarity 2): the client reports no orange card.
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "tests/support/card_world.h"
#include "tests/support/game_server_peer.h"

namespace testing_support::draw_world {

inline constexpr const char* kOrangeCmd = "main.logic_happy_dep.on_addOrangeCardNum";
inline constexpr int kCardId = 1001;
inline constexpr const char* kNewPcid = "pc-3";
// What a paid draw costs (type 5, id 2) and what an owned card turns into.
inline constexpr int kCoinType = 5;
inline constexpr int kCoinId = 2;
inline constexpr int kDrawCost = 10;
inline constexpr int kDebrisType = 6;
inline constexpr int kDebrisPerCard = 10;
inline constexpr float kCameraClipLength = 1.0f;
inline constexpr float kCoinTenClipLength = 3.0f;
inline constexpr float kCoinOneClipLength = 2.0f;

// Asset path -> text of the scene, its controllers and clips, and the atlas;
// the scene names its controllers by full project path (`pack` before them).
std::vector<std::pair<std::string, std::string>> Files(const std::string& pack);
// The controllers' pack, which the scene's pack opens with.
inline constexpr const char* kControllerFolder = "BuildOut/Art/Divination/";
// Card 1001's debris row (its count is kDebrisPerCard).
std::string Sql();
// The pack list: pack 1's single draw free once a day, pack 2 never free.
eng::Json Packs();
// The world's server time, in seconds (the draw's answer carries it).
int64_t ServerNow();

class DrawState {
public:
    DrawState(const eng::Json& enterAnswer, std::shared_ptr<card_world::PlayerState> cards);

    GameServerPeer::Rule Draw(const eng::Json& data);
    // The pack list with pack 1's free single draw as the draws left it.
    GameServerPeer::Rule PackList(const eng::Json& data);

    // Read by tests.
    int Coins() const;
    int Draws() const;

private:
    mutable std::mutex m_;
    std::shared_ptr<card_world::PlayerState> cards_;
    eng::Json newCard_;
    std::string pid_;
    int coins_ = 0;
    int debris_ = 0;
    int draws_ = 0;
    int64_t lastOnce_ = 0;
};

// Sets the pack list, the draw and the orange report on the world's game server.
void Serve(GameServerPeer& game, const std::shared_ptr<DrawState>& state);

}  // namespace testing_support::draw_world
