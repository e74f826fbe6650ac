/*
 * Playback is a clock and a flag: update() adds frame time and ends a non-looping run at duration.
 */
#include "engine/particle_system.h"

#include "engine/runtime.h"

namespace eng {

void ParticleSystem::play() {
    time_ = 0;
    playing_ = true;
    ++plays_;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::update() {
    if (!playing_) return;
    time_ += Time::delta_time();
    if (!loop && time_ >= duration) playing_ = false;
}

}  // namespace eng
