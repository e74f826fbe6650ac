#pragma once
// The client's copy of the game server's clock, set by one heartbeat of the
// real peer and waited for without game time passing.
#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/runtime.h"
#include "net/RpcClient.h"
#include "tests/support/game_server_peer.h"

namespace testing_support {

// True once the client's server time reads `seconds` (within 5 s of real time).
// The heartbeat goes to the peer's newest connection: on a loaded machine the
// peer may not have taken the client's yet, and one sent to none is lost.
inline bool set_server_clock(GameServerPeer& peer, int64_t seconds) {
    if (!peer.wait_accepted(1, 5.0)) return false;
    peer.send_heartbeat(seconds * 1000);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (RpcClient::inst()->ServerTime() != seconds && std::chrono::steady_clock::now() < end) {
        eng::run_frame(0);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return RpcClient::inst()->ServerTime() == seconds;
}

}  // namespace testing_support
