#pragma once
// A timeline asset's player as the game drives it: its duration, the wrap
// mode, play and stop, the time, and `on_stopped` when it stops. Nothing on
// the timeline's tracks is evaluated. Time advances by the scaled frame time.
#include <functional>

#include "engine/scene.h"

namespace eng {

class TimelinePlayer : public Behaviour {
public:
    enum class Wrap { None, Hold, Loop };

    TimelinePlayer() : Behaviour(kUpdate) {}
    TimelinePlayer(const TimelinePlayer& other)
        : Behaviour(other), duration(other.duration), wrap(other.wrap), play_on_awake(other.play_on_awake) {}
    ENG_CLONEABLE(TimelinePlayer)

    // The asset's duration, in seconds.
    double duration = 0;
    // None stops at the end; Hold stays at the end, playing; Loop starts over.
    Wrap wrap = Wrap::None;
    bool play_on_awake = true;
    // Runs once per stop: at the end (wrap None) or on stop() while playing.
    std::function<void()> on_stopped;

    void play();
    void stop();
    bool is_playing() const { return playing_; }
    double time() const { return time_; }

protected:
    void on_enable() override {
        if (play_on_awake) play();
    }
    void update() override;

private:
    void Stopped();
    double time_ = 0;
    bool playing_ = false;
};

}  // namespace eng
