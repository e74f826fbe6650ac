#pragma once
// Network tests: a pinned tick clock that moves with the frames, so time-outs
// run on virtual time, and pumping that gives the real sockets real time.
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/platform.h"
#include "net/NetLog.h"
#include "tests/support/engine_fixture.h"

namespace net_testing {

class NetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::wall_clock::set_manual(1'700'000'000'000);
    }

    // One frame of dt seconds; the tick clock moves with it.
    void frame(float dt = 0.02f) {
        eng::wall_clock::advance_ms(std::lround(dt * 1000));
        step(1, dt);
    }
    // `seconds` of virtual time in frames of dt, without waiting.
    void advance(double seconds, float dt = 0.1f) {
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Frames of dt (the clock moving with them) and short real pauses until pred
    // holds or `real_seconds` have passed.
    bool pump_until(const std::function<bool()>& pred, double real_seconds = 5.0, float dt = 0.02f) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
        while (std::chrono::steady_clock::now() < end) {
            frame(dt);
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return pred();
    }
    // Real time passes, virtual time stands still (frames of 0 s).
    void pump_real(double real_seconds) {
        pump_until([] { return false; }, real_seconds, 0.0f);
    }

    bool logged(eng::LogLevel level, const std::string& fragment) {
        NetLog::Flush();
        return log->has(level, fragment);
    }
    int count_logged(eng::LogLevel level, const std::string& fragment) {
        NetLog::Flush();
        return log->count(level, fragment);
    }
    bool log_contains_anywhere(const std::string& fragment) {
        NetLog::Flush();
        for (const auto& e : log->entries())
            if (e.text.find(fragment) != std::string::npos) return true;
        return false;
    }
};

}  // namespace net_testing
