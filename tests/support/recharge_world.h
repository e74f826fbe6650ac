#pragma once
// The recharge shop of the development world: its row (treasure t1, 60 ingots
// for 6), its template and texts, and the answers of a recharge with delivery
// polling, computed from one state made afresh by each LocalServices: whether
// the order was delivered, and the answers the delivery checks are to get,
// held in order by a test (a check with none held is "not yet").
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/json.h"
#include "tests/support/game_server_peer.h"

namespace testing_support::recharge_world {

inline constexpr const char* kTreasureCmd = "main.logic_rechargeshop.on_getTreasureSCInfo";
inline constexpr const char* kFuliCardCmd = "main.logic_rechargeshop.on_getFuliCardInfo";
inline constexpr const char* kGiftCmd = "main.logic_rechargeshop.on_getGiftInfo";
inline constexpr const char* kOrderCmd = "main.logic_delivery.on_addDelivery";
inline constexpr const char* kCheckCmd = "main.logic_delivery.on_checkDeliverStatus";
inline constexpr const char* kPayFinishedCmd = "main.logic_pay.on_google_pay_finished";
inline constexpr const char* kTreasure = "t1";
inline constexpr const char* kTreasureName = "60元宝";
inline constexpr const char* kOrderId = "go-77";
inline constexpr const char* kCheckFailed = "DB_BUSY";

// The rows' SQL, run after the world's own tables exist.
std::string Sql();
// The recharge shop's template and atlas under `folder` as built-in store paths.
void WriteFiles(const std::filesystem::path& folder);

class DeliveryState {
public:
    // What a delivery check answers, in the order the checks come.
    enum class Check { NotYet, Failed, Delivered };
    void Hold(Check answer);

    GameServerPeer::Rule Treasures(const eng::Json& data);
    GameServerPeer::Rule Order(const eng::Json& data);
    GameServerPeer::Rule Delivery(const eng::Json& data);

    // Read by tests.
    bool Delivered() const;

private:
    mutable std::mutex m_;
    std::deque<Check> held_;
    bool delivered_ = false;
};

// Sets the answers on the world's game server, from `state`.
void Serve(GameServerPeer& game, const std::shared_ptr<DeliveryState>& state);

}  // namespace testing_support::recharge_world
