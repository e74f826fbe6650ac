#pragma once
// The common shop of the development world: its rows (shop 1 "杂货铺" selling
// with (5,2), its two goods, the keeper's tips, the box's catalogue row, the
// shop building of the city and the texts the shop road shows), its templates
// and pictures, and the answers of the shop road, computed from one state
// made afresh by each LocalServices: the currency, e1's stock and the goods
// the player owns, changed by the purchases.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/json.h"
#include "tests/support/game_server_peer.h"

namespace testing_support::shop_world {

inline constexpr const char* kResetTimeCmd = "main.logic_shop.on_getShopResetTime";
inline constexpr const char* kShopInfoCmd = "main.logic_shop.on_getCommonShopInfo";
inline constexpr const char* kBuyCmd = "main.logic_shop.on_buyCommonGood";
inline constexpr const char* kGoodsListCmd = "main.logic_knapsack.on_getGoodsListByType";
inline constexpr const char* kPlayerResCmd = "main.logic_res.on_getPlayerRes";
inline constexpr const char* kBuilding = "16#1";
inline constexpr const char* kBuildingType = "16";
inline constexpr const char* kShopId = "1";
inline constexpr const char* kShopName = "杂货铺";
// The shop's currency and what the enter answer gives of it.
inline constexpr int kCurrencyType = 5;
inline constexpr int kCurrencyId = 2;
inline constexpr int kCurrency = 100;
// e1: the box (10,3001) for 99 at 0.8, so 79; e2: hero 1001's debris, sold out.
inline constexpr const char* kBoxEntry = "e1";
inline constexpr const char* kDebrisEntry = "e2";
inline constexpr int kBoxType = 10;
inline constexpr int kBoxId = 3001;
inline constexpr const char* kBoxName = "宝箱";
inline constexpr int kBoxPrice = 79;
inline constexpr int kBoxStock = 1;
// The reset hours at +8.
inline constexpr int kResetZoneHours = 8;

// The rows' SQL, run after the world's own tables (the catalogue, the texts,
// the city's building tables) exist.
std::string Sql();
// The shop's and the inventory's templates and the pictures they show, under
// `folder` as built-in store paths.
void WriteFiles(const std::filesystem::path& folder);
// The city scene answer with the shop building.
eng::Json CityScene(eng::Json city);
// The next 00:00 or 12:00 at +8 after `now` (Unix seconds).
int64_t NextReset(int64_t now);

// The player's shop state; every call takes the lock.
class ShopState {
public:
    explicit ShopState(const eng::Json& enterAnswer);

    GameServerPeer::Rule ResetTime(const eng::Json& data);
    GameServerPeer::Rule ShopInfo(const eng::Json& data);
    GameServerPeer::Rule Buy(const eng::Json& data);
    GameServerPeer::Rule GoodsList(const eng::Json& data);
    GameServerPeer::Rule PlayerRes(const eng::Json& data);

    // Read by tests.
    int64_t Amount(int type, int id) const;
    int Stock() const;

private:
    // Under m_.
    eng::Json Entries() const;

    mutable std::mutex m_;
    std::string pid_;
    std::map<std::pair<int, int>, int64_t> held_;  // (type, id) -> amount
    int stock_ = kBoxStock;
};

// Sets the answers on the world's game server, from `state`.
void Serve(GameServerPeer& game, const std::shared_ptr<ShopState>& state);

}  // namespace testing_support::shop_world
