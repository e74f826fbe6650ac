#pragma once
// Frames for tests that wait on real peers: each frame advances virtual time
// (and the pinned wall clock, when one is pinned) by the real time that passed
// since the previous one, so a slow machine only makes a wait take longer.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/runtime.h"

namespace testing_support {

inline bool run_real_time_until(const std::function<bool()>& pred, double real_seconds = 10.0,
                                const std::function<void(float dt)>& before_frame = {}) {
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::duration<double>(real_seconds);
    auto last = clock::now();
    while (clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto now = clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (before_frame) before_frame(dt);
        eng::run_frame(dt);
        if (pred()) return true;
    }
    return pred();
}

}  // namespace testing_support
