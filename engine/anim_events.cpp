/*
 * Plays animation clips on a clock and delivers their timed events to components of the animated
 * object. A frame hook advances the enabled animators; Animator::advance moves the position, and
 * fire sends the events in the stretch just covered through anim::send_event. States are resolved
 * by enter, which looks up the state in an AnimGraphOverride, takes the clip in its slot and
 * starts it with play. Receivers run in the middle of a step and may change clips, components or
 * animators, so the code works on copies and checks its state again after calls.
 */
#include "engine/anim_events.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/error.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace eng {

void AnimationClip::add_event(AnimationEvent ev) {
    // Keeps events_ sorted by time, with equal times in the order added: a new 0.5 joining 0.1,
    // 0.5, 0.9 goes between 0.5 and 0.9.
    auto at = std::upper_bound(events_.begin(), events_.end(), ev.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(ev));
}

size_t AnimationClip::remove_events_if(const std::function<bool(const AnimationEvent&)>& pred) {
    // Gives the number removed; the remaining events keep their order.
    return std::erase_if(events_, pred);
}

std::shared_ptr<AnimGraphOverride> AnimGraphOverride::decode(const std::string& name, std::string_view json) {
    Json j = json::parse(json);
    if (!j.is_object()) throw FormatError("a controller graph must be a JSON object");
    auto graph = std::make_shared<AnimGraphOverride>(name);
    if (j.contains("default")) {
        if (!j["default"].is_string()) throw FormatError("a controller graph's \"default\" is a state name");
        graph->default_state = j["default"].get<std::string>();
    }
    // Both keys are optional. The default name is not checked against the states; a name without a
    // state simply finds no clip in Animator::enter.
    if (!j.contains("states")) return graph;
    if (!j["states"].is_array()) throw FormatError("a controller graph's \"states\" is a list");
    for (const Json& s : j["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            throw FormatError("a controller graph's state needs a \"name\" text");
        State st;
        st.name = s["name"].get<std::string>();
        // A missing key reads as empty text, while a key of another type is an error.
        auto text = [&](const char* key) {
            if (!s.contains(key)) return std::string();
            if (!s[key].is_string()) throw FormatError(std::string("a controller graph's \"") + key + "\" is a text");
            return s[key].get<std::string>();
        };
        st.slot = text("slot");
        st.speed_param = text("speed");
        // Unlike the texts, a "loop" that is missing or not a boolean counts as false without an
        // error.
        st.loop = s.contains("loop") && s["loop"].is_boolean() && s["loop"].get<bool>();
        graph->add_state(std::move(st));
    }
    return graph;
}

const AnimGraphOverride::State* AnimGraphOverride::find_state(const std::string& name) const {
    // With repeated names the first state wins.
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationClip* AnimGraphOverride::slot(const std::string& name) const {
    // Null both for a slot that was never filled and for one that was cleared.
    for (const auto& [n, clip] : slots_)
        if (n == name) return clip.get();
    return nullptr;
}

bool AnimGraphOverride::set_slot(const std::string& name, AnimationClip* clip) {
    bool known = false;
    for (const auto& s : states_) known = known || s.slot == name;
    // States without a slot hold an empty slot name, so "" could count as known; the second test
    // keeps it from being filled.
    if (!known || name.empty()) return false;
    for (auto& [n, c] : slots_)
        if (n == name) {
            // A null clip empties the slot but keeps its entry.
            c = clip ? Ref<AnimationClip>(clip) : Ref<AnimationClip>();
            return true;
        }
    slots_.emplace_back(name, clip ? Ref<AnimationClip>(clip) : Ref<AnimationClip>());
    return true;
}

namespace anim {

void send_event(SceneObject& target, const AnimationEvent& ev, const std::string& clip_name) {
    // References are gathered first because a receiver may add, remove or destroy components while
    // the event is being delivered.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target.components())
        if (!c->destroyed() && dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    bool taken = false;
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c) continue;
        // The call stands before "|| taken" so that later receivers are still called after one has
        // taken the event.
        guarded("", [&] { taken = dynamic_cast<AnimationEventReceiver*>(c)->receive_animation_event(ev) || taken; }, c);
    }
    // Also reached when receivers exist but none of them returned true.
    if (!taken)
        log::error("AnimationEvent '" + ev.function_name + "' on animation '" + clip_name +
                       "' has no receiver! Are you missing a component?",
                   &target);
}

}  // namespace anim

namespace {
// Limits the whole passes fired in one step: a 0.01 second clip stepped by 10 seconds would
// otherwise need about 1000.
constexpr int kMaxWraps = 64;

// Animators that are active and enabled, in enable order.
std::vector<Ref<Animator>>& playing_list() {
    static std::vector<Ref<Animator>>* list = [] {
        // Never deleted, so the pointer captured by both hooks stays valid for the rest of the
        // process.
        auto* l = new std::vector<Ref<Animator>>();
        Engine::instance().add_frame_hook(Phase::Animation, [l] {
            // Advancing can fire receivers that enable or disable animators and so change the
            // list. One enabled during this loop first advances on the next run of the hook; one
            // disabled meanwhile is skipped by the check below.
            auto snapshot = *l;
            for (auto& r : snapshot)
                if (Animator* a = r.get())
                    if (a->is_active_and_enabled()) a->advance(Time::delta_time() * a->speed * a->state_speed());
            std::erase_if(*l, [](const Ref<Animator>& r) { return r.is_none(); });
        });
        Engine::instance().on_reset([l] { l->clear(); });
        return l;
    }();
    return *list;
}
}  // namespace

void Animator::on_enable() {
    playing_list().emplace_back(this);
    // Only the first enable starts the default state, and only if no state was requested earlier.
    if (!enabled_once_) {
        enabled_once_ = true;
        // The graph's default state starts as the animator first wakes.
        if (controller_ && !controller_->default_state.empty() && current_.empty())
            enter(controller_->default_state, 0);
        return;
    }
    // Later enables start again from the beginning. A state named earlier takes precedence over a
    // clip played directly; without a controller the clip is used.
    ++restarts_;
    if (!current_.empty() && controller_) enter(current_, 0);
    else if (AnimationClip* clip = clip_.get()) play(*clip);
}

void Animator::on_disable() {
    auto& l = playing_list();
    // Also drops references whose animator is gone.
    std::erase_if(l, [this](const Ref<Animator>& r) { return r.get() == this || r.is_none(); });
}

void Animator::play(AnimationClip& clip, float time) {
    clip_ = &clip;
    // The start is held within the clip: 3 seconds into a 2 second clip becomes 2.
    time_ = std::clamp(time, 0.f, std::max(clip.length, 0.f));
    state_time_ = time_;
    state_clip_ = true;
    ended_ = false;
    playing_ = true;
    // Lets the next advance include events placed exactly at the start time.
    fresh_ = true;
    loop_ = clip.loop;
    speed_param_.clear();
}

void Animator::play(const std::string& state, float normalized_time) {
    // The request is recorded even if the state turns out to have no clip.
    states_.push_back(state);
    enter(state, normalized_time);
}

void Animator::cross_fade(const std::string& state, float normalized_duration) {
    // The duration is only recorded; enter switches at once and starts the new state at 0.
    fades_.emplace_back(state, normalized_duration);
    enter(state, 0);
}

void Animator::enter(const std::string& state, float normalized_time) {
    // Set before the lookup, so state() names the request even without a clip and a later enable
    // tries it again.
    current_ = state;
    const AnimGraphOverride::State* s = controller_ ? controller_->find_state(state) : nullptr;
    AnimationClip* clip = s ? controller_->slot(s->slot) : nullptr;
    if (!clip) {
        // Stops playback but leaves clip_ as it was. With ended_ false, advance does not move the
        // state time either.
        playing_ = false;
        state_clip_ = false;
        state_time_ = 0;
        ended_ = false;
        return;
    }
    // A normalized time of 0.25 in a 2 second clip starts at 0.5. play resets loop_ and
    // speed_param_, so the state's own values must be set after it.
    play(*clip, normalized_time * std::max(clip->length, 0.f));
    loop_ = s->loop;
    speed_param_ = s->speed_param;
}

const std::string& Animator::state() const { return current_; }

int Animator::string_to_hash(const std::string& name) {
    uint32_t h = 2166136261u;
    // Bytes are read as unsigned so that those above 127 are not sign-extended; the uint32_t
    // product wraps by definition.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

float Animator::normalized_time() const {
    const AnimationClip* clip = clip_.get();
    // Uses the wrapped position, so a looping clip stays between 0 and 1.
    return clip && clip->length > 0 ? time_ / clip->length : 0;
}

float Animator::state_normalized_time() const {
    const AnimationClip* clip = clip_.get();
    if (!clip || !state_clip_) return 0;
    // A clip without length cannot be divided by; a value past 1 marks it as finished.
    if (clip->length <= 0) return ended_ ? 2.f : 0.f;
    // This time is not wrapped: 5 seconds into a looping 2 second clip started at 0 gives 2.5,
    // while normalized_time gives 0.5.
    return state_time_ / clip->length;
}

float Animator::state_speed() const {
    // A parameter that is unnamed or not yet set means normal speed, unlike get_float, which reads
    // 0 for it. One set to 0 holds the clip still.
    if (speed_param_.empty()) return 1;
    for (const auto& [n, v] : floats_)
        if (n == speed_param_) return v;
    return 1;
}

namespace {

// The parameters of one kind, by name in the order first set.
template <class T>
void set_animator_parameter(std::vector<std::pair<std::string, T>>& params, const std::string& name, T value) {
    for (auto& [n, v] : params)
        if (n == name) {
            v = value;
            return;
        }
    params.emplace_back(name, value);
}

template <class T>
T get_animator_parameter(const std::vector<std::pair<std::string, T>>& params, const std::string& name) {
    // A name that was never set reads as 0 or false.
    for (const auto& [n, v] : params)
        if (n == name) return v;
    return T{};
}

}  // namespace

// Each kind has its own list, so a float and a bool may share a name.
void Animator::set_float(const std::string& name, float value) { set_animator_parameter(floats_, name, value); }

float Animator::get_float(const std::string& name) const { return get_animator_parameter(floats_, name); }

void Animator::set_integer(const std::string& name, int value) { set_animator_parameter(ints_, name, value); }

int Animator::get_integer(const std::string& name) const { return get_animator_parameter(ints_, name); }

void Animator::set_bool(const std::string& name, bool value) { set_animator_parameter(bools_, name, value); }

bool Animator::get_bool(const std::string& name) const { return get_animator_parameter(bools_, name); }

void Animator::fire(const AnimationClip& clip, float from, float to, bool from_inclusive) {
    // A copy: a receiver may add events to the clip it is told about.
    auto events = clip.events();
    for (auto& ev : events) {
        // The start is normally excluded and the end included, so steps 0 to 0.5 and 0.5 to 1 fire
        // an event at 0.5 once, in the first.
        bool after_start = from_inclusive ? ev.time >= from : ev.time > from;
        if (!after_start || ev.time > to) continue;
        if (destroyed() || clip_.get() != &clip) return;  // a receiver stopped this playback
        anim::send_event(owner(), ev, clip.name());
    }
}

void Animator::advance(float seconds) {
    AnimationClip* clip = clip_.get();
    // Negative time is ignored, so a negative speed does not play backwards.
    if (!clip || seconds < 0) return;
    if (!playing_) {
        // An ended clip stays at its end while its state's time goes on.
        if (ended_) state_time_ += seconds;
        return;
    }
    float length = std::max(clip->length, 0.f);
    state_time_ += seconds;
    float from = time_;
    float to = time_ + seconds;
    bool inclusive = fresh_;
    fresh_ = false;
    if (length <= 0) {
        // Only events at time 0 can fire, and only on the first step after play, even when
        // looping.
        fire(*clip, 0, 0, inclusive);
        if (!loop_) {
            playing_ = false;
            ended_ = true;
        }
        return;
    }
    // Each wrap fires the events of one whole pass; past a bound (a huge step)
    // the rest of the step only moves the position.
    for (int wraps = 0; loop_ && to > length; ++wraps) {
        if (wraps == kMaxWraps) {
            // Drops the remaining whole passes and keeps the position within the clip.
            to = std::fmod(to, length);
            break;
        }
        fire(*clip, from, length, inclusive);
        // The position now belongs to what the receiver started or stopped, so it must not be
        // overwritten.
        if (clip_.get() != clip || !playing_) return;
        from = 0;
        to -= length;
        inclusive = true;
    }
    if (to >= length && !loop_) {
        to = length;
        playing_ = false;
        ended_ = true;
    }
    // Stored before firing, so a receiver that starts another clip keeps its new position.
    time_ = to;
    fire(*clip, from, to, inclusive);
}

}  // namespace eng
