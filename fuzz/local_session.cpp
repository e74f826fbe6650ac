/*
 * Keeps one game server and one client session for the whole process. The first call to open
 * starts the server, asks RpcClient to connect, and runs engine frames through pump_until until
 * the callback sets its flag; later calls return the same session.
 */
#include "fuzz/local_session.h"

#include <chrono>
#include <thread>

#include "engine/runtime.h"
#include "fuzz/fuzz_support.h"
#include "net/RpcClient.h"

namespace zr_fuzz {

LocalSession& LocalSession::open() {
    static LocalSession session;
    if (session.peer) return session;
    session.peer = new testing_support::GameServerPeer();
    // A long run keeps nothing it answered.
    session.peer->set_recording(false);
    bool connected = false;
    RpcClient::inst()->CreateTcpClient(session.peer->host(), session.peer->port(), "cn", [&connected] { connected = true; },
                                       nullptr);
    if (!pump_until([&connected] { return connected; })) fail("no session with the local game server");
    return session;
}

bool LocalSession::pump_until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        eng::run_frames(1, 0.02f);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Looks once more after the deadline, as done may have turned true during the last sleep.
    return done();
}

}  // namespace zr_fuzz
