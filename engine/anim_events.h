#pragma once
// Animation clips with events, and the animator that plays them. An event
// names an operation; when playback crosses its time, every receiver component
// on the animator's scene object gets it by that name.
#include <string>
#include <utility>
#include <vector>

#include "engine/asset.h"
#include "engine/scene.h"

namespace eng {

struct AnimationEvent {
    float time = 0;
    std::string function_name;
    std::string string_parameter;
    float float_parameter = 0;
    int int_parameter = 0;
};

class AnimationClip : public Asset {
public:
    explicit AnimationClip(std::string name = {}, float length = 1, bool loop = false)
        : Asset(std::move(name)), length(length), loop(loop) {}

    float length;
    bool loop;

    // Events in time order; one added at the time of others goes after them.
    const std::vector<AnimationEvent>& events() const { return events_; }
    void add_event(AnimationEvent ev);
    void clear_events() { events_.clear(); }

private:
    std::vector<AnimationEvent> events_;
};

// A component that takes animation events by operation name.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // False when the component has no operation of the event's name.
    virtual bool receive_animation_event(const AnimationEvent& ev) = 0;
};

namespace anim {
// Hands `ev` to every receiver on `target`, in component order. A receiver's
// exception is logged and the next one still gets the event. When none has
// the operation, logs that the event has no receiver.
void send_event(SceneObject& target, const AnimationEvent& ev, const std::string& clip_name = {});
}  // namespace anim

// Plays one clip at a time. Playback advances in the animation phase of each
// frame by scaled time × speed while the animator is active and enabled, and
// fires every event whose time it crosses (the start of a pass included, so an
// event at 0 fires when playback begins), also across loop wraps. A clip that
// does not loop stops at its end.
class Animator : public Behaviour {
public:
    Animator() = default;
    Animator(const Animator& other) : Behaviour(other), speed(other.speed) {}
    ENG_CLONEABLE(Animator)

    float speed = 1;

    void play(AnimationClip& clip, float time = 0);
    // Enters the controller state `state`. States carry no clips here: the
    // request is recorded, so callers can be checked by what they asked for.
    void play(const std::string& state);
    // The states entered, oldest first, and the latest ("" before any).
    const std::vector<std::string>& played_states() const { return states_; }
    const std::string& state() const;
    // The controller's float parameters by name; one never set reads 0.
    void set_float(const std::string& name, float value);
    float get_float(const std::string& name) const;
    void stop() { playing_ = false; }
    bool is_playing() const { return playing_ && !clip_.is_none(); }
    AnimationClip* clip() const { return clip_.get(); }
    float time() const { return time_; }
    // Each time it is enabled again (its object re-activated), the animator
    // goes back to its default state: the clip it played, from the start.
    int restart_count() const { return restarts_; }

    // Moves playback on by `seconds` of clip time and fires the events crossed.
    void advance(float seconds);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void fire(const AnimationClip& clip, float from, float to, bool from_inclusive);

    Ref<AnimationClip> clip_;
    std::vector<std::string> states_;
    std::vector<std::pair<std::string, float>> floats_;
    float time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;  // the next pass includes its start time
    bool enabled_once_ = false;
    int restarts_ = 0;
};

}  // namespace eng
