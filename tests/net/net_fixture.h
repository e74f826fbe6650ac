#pragma once
// Network tests: a pinned tick clock that moves with the frames, so time-outs
// run on virtual time, and pumping that gives the real sockets real time.
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "engine/http.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "net/NetLog.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/real_time.h"

namespace net_testing {

class NetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::wall_clock::set_manual(1'700'000'000'000);
    }

    // One frame of dt seconds; the tick clock moves with it, in whole
    // milliseconds that follow the rounded sum of the frames (short real-time
    // frames add up instead of each rounding on its own).
    void frame(float dt = 0.02f) {
        follow_clock(dt);
        step(1, dt);
    }
    // `seconds` of virtual time in frames of dt, without waiting: for waits on
    // the client's own timers, with no peer involved.
    void advance(double seconds, float dt = 0.1f) {
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Waits on a real peer: frames with short real pauses until pred holds or
    // `real_seconds` have passed. Each frame advances virtual time by the real
    // time since the previous one, so a time-out in the client means the peer
    // really was that slow, however loaded the machine is.
    bool pump_until(const std::function<bool()>& pred, double real_seconds = 5.0) {
        return testing_support::run_real_time_until(pred, real_seconds, [this](float dt) { follow_clock(dt); });
    }
    // The same with virtual time standing still (frames of 0 s), for checks of
    // exact virtual times while a real peer is waited on.
    bool pump_until_frozen(const std::function<bool()>& pred, double real_seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
        while (std::chrono::steady_clock::now() < end) {
            frame(0.0f);
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return pred();
    }
    // Waits on real HTTP peers: while a transfer is open the frames follow real
    // time as above. With none open nothing is waited on but the client's own
    // timers (retries, ping intervals), so frames of `idle_step` run at once, up
    // to `virtual_seconds` of them.
    bool pump_http_until(const std::function<bool()>& pred, double real_seconds = 10.0,
                         double virtual_seconds = 120.0, float idle_step = 0.05f) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::duration<double>(real_seconds);
        auto last = Clock::now();
        double idle = 0;
        while (Clock::now() < end && idle < virtual_seconds) {
            const auto now = Clock::now();
            if (eng::http::in_flight() > 0) {
                frame(std::chrono::duration<float>(now - last).count());
                if (pred()) return true;
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            } else {
                frame(idle_step);
                idle += idle_step;
                if (pred()) return true;
            }
            last = now;
        }
        return pred();
    }
    // Real time passes, virtual time stands still.
    void pump_real(double real_seconds) {
        pump_until_frozen([] { return false; }, real_seconds);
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

private:
    // The tick clock in whole milliseconds following the rounded sum of the
    // frames (short real-time frames add up instead of each rounding alone).
    void follow_clock(float dt) {
        virtual_ms_ += static_cast<double>(dt) * 1000.0;
        const int64_t due = std::llround(virtual_ms_);
        eng::wall_clock::advance_ms(due - clock_ms_);
        clock_ms_ = due;
    }
    double virtual_ms_ = 0;
    int64_t clock_ms_ = 0;
};

}  // namespace net_testing
