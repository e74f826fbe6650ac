/*
 * Runs a clock that restarts on play, advances on update, and on reaching the duration stops,
 * holds or wraps.
 */
#include "engine/timeline_player.h"

#include "engine/runtime.h"

namespace eng {

void TimelinePlayer::play() {
    time_ = 0;
    playing_ = true;
}

void TimelinePlayer::stop() {
    if (playing_) Stopped();
}

void TimelinePlayer::Stopped() {
    playing_ = false;
    // The handler may destroy this player's object.
    if (auto handler = on_stopped) handler();
}

void TimelinePlayer::update() {
    if (!playing_) return;
    time_ += Time::delta_time();
    if (time_ < duration) return;
    switch (wrap) {
        case Wrap::None: Stopped(); break;
        case Wrap::Hold: time_ = duration; break;
        // Whole rounds are taken off, keeping the excess: time 7.5 with duration 3 goes on at 1.5.
        case Wrap::Loop: time_ = duration > 0 ? time_ - duration * static_cast<long long>(time_ / duration) : 0; break;
    }
}

}  // namespace eng
