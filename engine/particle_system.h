#pragma once
// A particle system as the game drives it: its main duration, whether it
// loops, play and stop. Nothing is simulated or drawn; a system that does not
// loop stops by itself once it has played for its duration (scaled time).
#include "engine/scene.h"

namespace eng {

class ParticleSystem : public Behaviour {
public:
    ParticleSystem() : Behaviour(kUpdate) {}
    ParticleSystem(const ParticleSystem& other)
        : Behaviour(other), duration(other.duration), loop(other.loop), play_on_awake(other.play_on_awake) {}
    ENG_CLONEABLE(ParticleSystem)

    // The main module's duration, in seconds.
    float duration = 5;
    bool loop = false;
    // Plays from the start each time it becomes active and enabled.
    bool play_on_awake = false;

    // From the start, whether or not it was playing.
    void play();
    void stop();
    bool is_playing() const { return playing_; }
    // Seconds played since the last play().
    float time() const { return time_; }
    // How often play() was called.
    int play_count() const { return plays_; }

protected:
    void on_enable() override {
        if (play_on_awake) play();
    }
    void update() override;

private:
    float time_ = 0;
    int plays_ = 0;
    bool playing_ = false;
};

}  // namespace eng
