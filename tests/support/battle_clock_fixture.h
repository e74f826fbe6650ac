#pragma once
// The clock of every battle test: virtual frames of a fixed length at a target
// frame rate (the client's 45 per second unless a fixture says otherwise), the
// engine's random source seeded, the script pump started, and the update lists
// of actors and handlers made and armed before frame 1, so tick numbers are the
// same in every run. At 45 frames per second the two lists (30 per second) fire
// on every 2nd frame with 2/45 s; at 30 they fire on every frame with 1/30 s.
#include <cstdint>

#include "battle/core/Actor.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "framework/ZRHotUpdateManager.h"
#include "tests/framework/script_domain_fixture.h"

namespace testing_support {

class BattleClockFixture : public ScriptDomainTest {
protected:
    struct Clock {
        int targetRate = 45;
        float dt = 1.0f / 45;
        uint32_t seed = 20261228;
        // The device clock pinned and moved by each frame's length, so what
        // reads it (the battle's millisecond counter) is the same in every run.
        bool frameWallClock = false;
    };
    // A fixture of another rate overrides this.
    virtual Clock clock() const { return {}; }

    void SetUp() override {
        ScriptDomainTest::SetUp();
        _clock = clock();
        eng::App::set_target_frame_rate(_clock.targetRate);
        eng::Random::set_seed(_clock.seed);
        eng::Time::set_time_scale(1);
        if (_clock.frameWallClock) eng::wall_clock::set_manual(kFrameWallClockStart);
        // A new list only arms in the pass that first sees it: make both now
        // and let that pass go before frame 1.
        ZRUpdateCallback none([](float) {});
        using BattleLogic::Actor;
        using BattleLogic::Handler;
        ZRHotUpdateManager<Actor>::RegisterUpdate(none);
        ZRHotUpdateManager<Actor>::UnregisterUpdate(none);
        ZRHotUpdateManager<Handler>::RegisterUpdate(none);
        ZRHotUpdateManager<Handler>::UnregisterUpdate(none);
        step(1, _clock.dt);
        _frame = 0;
    }

    // Runs `n` frames of the fixed length.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++_frame;
            if (_clock.frameWallClock) {
                // Whole milliseconds, the fractions carried.
                _wallMs += static_cast<double>(_clock.dt) * 1000.0;
                const auto whole = static_cast<int64_t>(_wallMs);
                _wallMs -= static_cast<double>(whole);
                eng::wall_clock::advance_ms(whole);
            }
            step(1, _clock.dt);
        }
    }
    // Frames run since the lists were armed; the frame running now inside a callback.
    int frame() const { return _frame; }
    float dt() const { return _clock.dt; }

private:
    static constexpr int64_t kFrameWallClockStart = 1'767'000'000'000;
    Clock _clock;
    int _frame = 0;
    double _wallMs = 0;
};

}  // namespace testing_support
