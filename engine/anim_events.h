#pragma once
// Animation clips with events, and the animator that plays them. An event
// names an operation; when playback crosses its time, every receiver component
// on the animator's scene object gets it by that name.
#include <functional>
#include <memory>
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
    // Drops the events `pred` holds true for; the number dropped.
    size_t remove_events_if(const std::function<bool(const AnimationEvent&)>& pred);

private:
    std::vector<AnimationEvent> events_;
};

// A controller graph with its clip slots (".overrideController" files): named
// states on layer 0, each playing the clip in its slot, looping or not, its
// speed scaled by a float parameter when it names one. The loaded asset is
// shared; an animator works on its own copy, so its slot changes stay its own.
class AnimGraphOverride final : public Asset {
public:
    struct State {
        std::string name;
        std::string slot;
        bool loop = false;
        std::string speed_param;
    };

    explicit AnimGraphOverride(std::string name = {}) : Asset(std::move(name)) {}
    AnimGraphOverride(const AnimGraphOverride& other) = default;

    // From {"states": [{"name", "slot", "loop", "speed"}...], "default": name};
    // FormatError when malformed.
    static std::shared_ptr<AnimGraphOverride> decode(const std::string& name, std::string_view json);

    const std::vector<State>& states() const { return states_; }
    void add_state(State s) { states_.push_back(std::move(s)); }
    const State* find_state(const std::string& name) const;
    using Object::slot;  // the object-table slot
    // The clip in the slot `name`, none when empty or unknown.
    AnimationClip* slot(const std::string& name) const;
    // False (nothing changed) for a slot no state names.
    bool set_slot(const std::string& name, AnimationClip* clip);
    // The state an animator enters when it is first enabled ("" for none).
    std::string default_state;

private:
    std::vector<State> states_;
    std::vector<std::pair<std::string, Ref<AnimationClip>>> slots_;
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
    Animator(const Animator& other)
        : Behaviour(other),
          speed(other.speed),
          always_animate(other.always_animate),
          // A copy of a template's animator works on a controller copy of its own.
          controller_(other.controller_ ? std::make_shared<AnimGraphOverride>(*other.controller_) : nullptr) {}
    ENG_CLONEABLE(Animator)

    float speed = 1;

    // The hash a state name is addressed by (32-bit FNV-1a of its text).
    static int string_to_hash(const std::string& name);

    void play(AnimationClip& clip, float time = 0);
    // Enters the controller state `state` at once, from `normalized_time`
    // (1 = one pass of its clip). Every request is recorded; with a
    // controller that has the state and a clip in its slot, that clip plays
    // (the state's loop setting, its speed parameter), else nothing plays.
    void play(const std::string& state, float normalized_time = 0);
    // The same after a transition of `normalized_duration`: headless, the
    // state is entered at once; the request is recorded apart from plays.
    void cross_fade(const std::string& state, float normalized_duration);
    // The states entered by play, oldest first, and the latest entered by
    // either ("" before any).
    const std::vector<std::string>& played_states() const { return states_; }
    const std::vector<std::pair<std::string, float>>& cross_fades() const { return fades_; }
    const std::string& state() const;
    // The controller copy this animator plays (none until set).
    void set_controller(std::shared_ptr<AnimGraphOverride> controller) { controller_ = std::move(controller); }
    AnimGraphOverride* controller() const { return controller_.get(); }
    // Playback position in passes of the clip (0 without a clip of positive length).
    float normalized_time() const;
    // Passes of the current state's clip since it was entered: unlike
    // `normalized_time()` it keeps growing after a non-looping clip has
    // ended (the clip itself stays at its end), so "past 1" means played
    // through. 0 while the state has no clip; a clip of no length reads 2
    // once a frame has played it.
    float state_normalized_time() const;
    // Playing even when off screen (headless, only kept).
    bool always_animate = false;
    // The controller's float parameters by name; one never set reads 0.
    void set_float(const std::string& name, float value);
    float get_float(const std::string& name) const;
    // The integer parameters, kept the same way; one never set reads 0.
    void set_integer(const std::string& name, int value);
    int get_integer(const std::string& name) const;
    // The bool parameters, kept the same way; one never set reads false.
    void set_bool(const std::string& name, bool value);
    bool get_bool(const std::string& name) const;
    void stop() {
        playing_ = false;
        ended_ = false;
    }
    bool is_playing() const { return playing_ && !clip_.is_none(); }
    AnimationClip* clip() const { return clip_.get(); }
    float time() const { return time_; }
    // Each time it is enabled again (its object re-activated), the animator
    // goes back to its default state: the clip it played, from the start.
    int restart_count() const { return restarts_; }

    // The playing state's speed parameter (1 when it names none or it was never set).
    float state_speed() const;
    // Moves playback on by `seconds` of clip time and fires the events crossed.
    void advance(float seconds);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void fire(const AnimationClip& clip, float from, float to, bool from_inclusive);
    void enter(const std::string& state, float normalized_time);

    Ref<AnimationClip> clip_;
    std::shared_ptr<AnimGraphOverride> controller_;
    std::vector<std::string> states_;
    std::vector<std::pair<std::string, float>> fades_;
    std::string current_;
    std::string speed_param_;
    bool loop_ = false;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, int>> ints_;
    std::vector<std::pair<std::string, bool>> bools_;
    float time_ = 0;
    float state_time_ = 0;      // clip seconds since the state was entered, unclamped
    bool state_clip_ = false;   // the current state plays a clip
    bool ended_ = false;        // a non-looping clip reached its end (not stopped)
    bool playing_ = false;
    bool fresh_ = false;  // the next pass includes its start time
    bool enabled_once_ = false;
    int restarts_ = 0;
};

}  // namespace eng
