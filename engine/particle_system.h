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
        : Behaviour(other), duration(other.duration), loop(other.loop) {}
    ENG_CLONEABLE(ParticleSystem)

    // The main module's duration, in seconds.
    float duration = 5;
    bool loop = false;

    // From the start, whether or not it was playing.
    void play();
    void stop();
    bool is_playing() const { return playing_; }
    // Seconds played since the last play().
    float time() const { return time_; }
    // How often play() was called.
    int play_count() const { return plays_; }

protected:
    void update() override;

private:
    float time_ = 0;
    int plays_ = 0;
    bool playing_ = false;
};

}  // namespace eng
