#pragma once
// Frames for a whole client against the local services: each frame is as long
// as the real time that passed, and while the client is idle (no transfer and
// no session request out, and the session up once one is expected) virtual
// time may run ahead in steps of `kIdleStep`, so the client's own waits
// (retries, delays, tweens) pass quickly while a peer's answer is still waited
// for in real time.
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/http.h"
#include "engine/runtime.h"
#include "net/RpcClient.h"
#include "sdk/OutsideServices.h"

namespace testing_support {

struct ClientPump {
    static constexpr float kIdleStep = 0.05f;
    // A case timing the client's own waits to a fraction of a second takes finer steps.
    float idleStep = kIdleStep;
    // Set once the client is to hold a session: until it connects it is not idle.
    bool expectSession = false;

    bool Idle() const {
        if (eng::http::in_flight() != 0) return false;
        RpcClient* rpc = RpcClient::inst();
        if (rpc && rpc->PendingCount() != 0) return false;
        return !expectSession || (rpc && rpc->isConnected());
    }

    bool Pump(const std::function<bool()>& pred, double realSeconds = 20) const {
        using clock = std::chrono::steady_clock;
        const auto end = clock::now() + std::chrono::duration<double>(realSeconds);
        auto last = clock::now();
        while (clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (Idle()) dt = std::max(dt, idleStep);
            // The social SDK's set-up, which a device finishes by itself.
            outside::Outside().facebook.FinishInit();
            eng::run_frame(dt);
            if (pred()) return true;
        }
        return pred();
    }
};

}  // namespace testing_support
