#pragma once
// A game session with a real local game server, for the targets whose input
// arrives as the server's answers.
#include <functional>

#include "tests/support/game_server_peer.h"

namespace zr_fuzz {

struct LocalSession {
    testing_support::GameServerPeer* peer = nullptr;

    // Starts the server and connects the client's session to it (a broken
    // invariant when it cannot).
    static LocalSession& open();
    // Runs frames until `done` or 10 s of real time; whether it came.
    static bool pump_until(const std::function<bool()>& done);
};

}  // namespace zr_fuzz
