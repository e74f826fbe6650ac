#include "engine/anim_events.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace eng {

void AnimationClip::add_event(AnimationEvent ev) {
    auto at = std::upper_bound(events_.begin(), events_.end(), ev.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(ev));
}

namespace anim {

void send_event(SceneObject& target, const AnimationEvent& ev, const std::string& clip_name) {
    std::vector<Ref<Component>> receivers;
    for (auto& c : target.components())
        if (!c->destroyed() && dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    bool taken = false;
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c) continue;
        guarded("", [&] { taken = dynamic_cast<AnimationEventReceiver*>(c)->receive_animation_event(ev) || taken; }, c);
    }
    if (!taken)
        log::error("AnimationEvent '" + ev.function_name + "' on animation '" + clip_name +
                       "' has no receiver! Are you missing a component?",
                   &target);
}

}  // namespace anim

namespace {
constexpr int kMaxWraps = 64;

// Animators that are active and enabled, in enable order.
std::vector<Ref<Animator>>& playing_list() {
    static std::vector<Ref<Animator>>* list = [] {
        auto* l = new std::vector<Ref<Animator>>();
        Engine::instance().add_frame_hook(Phase::Animation, [l] {
            auto snapshot = *l;
            for (auto& r : snapshot)
                if (Animator* a = r.get())
                    if (a->is_active_and_enabled()) a->advance(Time::delta_time() * a->speed);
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
    if (!enabled_once_) {
        enabled_once_ = true;
        return;
    }
    ++restarts_;
    if (AnimationClip* clip = clip_.get()) play(*clip);
}

void Animator::on_disable() {
    auto& l = playing_list();
    std::erase_if(l, [this](const Ref<Animator>& r) { return r.get() == this || r.is_none(); });
}

void Animator::play(AnimationClip& clip, float time) {
    clip_ = &clip;
    time_ = std::clamp(time, 0.f, std::max(clip.length, 0.f));
    playing_ = true;
    fresh_ = true;
}

void Animator::play(const std::string& state) { states_.push_back(state); }

const std::string& Animator::state() const {
    static const std::string none;
    return states_.empty() ? none : states_.back();
}

void Animator::set_float(const std::string& name, float value) {
    for (auto& [n, v] : floats_)
        if (n == name) {
            v = value;
            return;
        }
    floats_.emplace_back(name, value);
}

float Animator::get_float(const std::string& name) const {
    for (const auto& [n, v] : floats_)
        if (n == name) return v;
    return 0;
}

void Animator::fire(const AnimationClip& clip, float from, float to, bool from_inclusive) {
    // A copy: a receiver may add events to the clip it is told about.
    auto events = clip.events();
    for (auto& ev : events) {
        bool after_start = from_inclusive ? ev.time >= from : ev.time > from;
        if (!after_start || ev.time > to) continue;
        if (destroyed() || clip_.get() != &clip) return;  // a receiver stopped this playback
        anim::send_event(owner(), ev, clip.name());
    }
}

void Animator::advance(float seconds) {
    AnimationClip* clip = clip_.get();
    if (!clip || !playing_ || seconds < 0) return;
    float length = std::max(clip->length, 0.f);
    float from = time_;
    float to = time_ + seconds;
    bool inclusive = fresh_;
    fresh_ = false;
    if (length <= 0) {
        fire(*clip, 0, 0, inclusive);
        if (!clip->loop) playing_ = false;
        return;
    }
    // Each wrap fires the events of one whole pass; past a bound (a huge step)
    // the rest of the step only moves the position.
    for (int wraps = 0; clip->loop && to > length; ++wraps) {
        if (wraps == kMaxWraps) {
            to = std::fmod(to, length);
            break;
        }
        fire(*clip, from, length, inclusive);
        if (clip_.get() != clip || !playing_) return;
        from = 0;
        to -= length;
        inclusive = true;
    }
    if (to >= length && !clip->loop) {
        to = length;
        playing_ = false;
    }
    time_ = to;
    fire(*clip, from, to, inclusive);
}

}  // namespace eng
