#include "engine/tween/tween.h"

#include <cmath>

#include "engine/error.h"
#include "engine/runtime.h"

namespace eng::tween {

namespace {
struct Running {
    std::vector<TweenPtr> list;
    // Some tween died or was adopted by a sequence since the last sweep.
    bool dirty = false;
};
Running& running() { return reset_static<Running>(); }

void install_phase() {
    static const bool installed = [] {
        Engine::instance().add_frame_hook(Phase::Tweens, [] { update_all(); });
        return true;
    }();
    (void)installed;
}
}  // namespace

// ---------------------------------------------------------------- Tween

Tween::Tween(float duration) : duration_(duration < 0 ? 0 : duration), made_in_frame_(Time::frame_count()) {}

Tween& Tween::set_delay(float s) {
    delay_ = s < 0 ? 0 : s;
    return *this;
}
Tween& Tween::set_ease(Ease e, float overshoot) {
    ease_ = e;
    overshoot_ = overshoot;
    return *this;
}
Tween& Tween::set_ease(const AnimationCurve& curve) {
    extras().curve = std::make_shared<const AnimationCurve>(curve);
    curve_ease_ = true;
    return *this;
}

float Tween::eased_by_curve(float progress) const {
    const AnimationCurve& c = *extras_->curve;
    float span = c.keys.empty() ? 1.f : c.keys.back().time;
    return c.evaluate(progress * span);
}

Tween& Tween::set_loops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    loop_type_ = type;
    return *this;
}
Tween& Tween::set_unscaled(bool on) {
    unscaled_ = on;
    return *this;
}
Tween& Tween::set_target(Object& t) {
    extras().target = Ref<Object>(&t);
    has_target_ = true;
    return *this;
}
Tween& Tween::set_id(std::string id) {
    extras().id = std::move(id);
    return *this;
}
Tween& Tween::on_complete(Callback fn) {
    extras().on_complete = std::move(fn);
    return *this;
}
Tween& Tween::on_kill(Callback fn) {
    extras().on_kill = std::move(fn);
    return *this;
}

const std::string& Tween::id() const {
    static const std::string none;
    return extras_ ? extras_->id : none;
}

float Tween::full_duration() const { return delay_ + duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_); }

void Tween::fire(const Callback& fn, const char* what) {
    if (!fn) return;
    guarded(what, fn);
}

bool Tween::seek(float t) {
    if (!captured_) {
        captured_ = true;
        capture();
    }
    if (t < 0) t = 0;
    if (duration_ <= 0) {
        render(0, true);
        return loops_ >= 0;
    }
    if (cycle_ == 0 && t < duration_) {
        // Inside the first loop: the common case, without the loop arithmetic.
        render(t, true);
        return false;
    }
    bool finished = loops_ >= 0 && static_cast<double>(t) >= static_cast<double>(duration_) * loops_;
    int cycle;
    float local;
    if (finished) {
        cycle = loops_ - 1;
        local = duration_;
    } else {
        cycle = static_cast<int>(std::floor(t / duration_));
        local = t - static_cast<float>(cycle) * duration_;
    }
    // Close every loop the time passed over, each at its own end.
    while (cycle_ < cycle) {
        bool back = loop_type_ == LoopType::Yoyo && cycle_ % 2 == 1;
        render(back ? 0 : duration_, !back);
        if (killed_) return false;  // a callback of this pass killed it: the pass is over
        loop_ended();
        ++cycle_;
    }
    bool back = loop_type_ == LoopType::Yoyo && cycle % 2 == 1;
    render(back ? duration_ - local : local, !back);
    return finished;
}

void Tween::finish() {
    if (completed_) return;
    completed_ = true;
    if (extras_) fire(extras_->on_complete, "tween completion: ");
}

void Tween::kill(bool complete) {
    if (killed_) return;
    if (complete && !completed_) {
        seek(full_duration() - delay_);
        // A callback of that pass may have killed it already.
        if (killed_) return;
        finish();
    }
    killed_ = true;
    running().dirty = true;
    if (extras_) fire(extras_->on_kill, "tween kill: ");
}

// ---------------------------------------------------------------- Sequence

void Sequence::add(float at, TweenPtr t) {
    if (!t) return;
    t->in_sequence_ = true;
    running().dirty = true;
    if (t->loops_ < 0) t->loops_ = 1;
    last_start_ = at;
    float end = at + t->full_duration();
    if (end > duration_) duration_ = end;
    // Keep entries in time order so a pass meets them as the timeline does;
    // equal times keep their adding order.
    Entry e;
    e.at = at;
    e.tween = std::move(t);
    auto it = entries_.end();
    while (it != entries_.begin() && (it - 1)->at > at) --it;
    entries_.insert(it, std::move(e));
}

Sequence& Sequence::append(TweenPtr t) {
    add(duration_, std::move(t));
    return *this;
}
Sequence& Sequence::join(TweenPtr t) {
    add(last_start_, std::move(t));
    return *this;
}
Sequence& Sequence::insert(float at, TweenPtr t) {
    add(at < 0 ? 0 : at, std::move(t));
    return *this;
}
Sequence& Sequence::append_interval(float seconds) {
    if (seconds > 0) duration_ += seconds;
    return *this;
}
Sequence& Sequence::insert_callback(float at, Callback fn) {
    Entry e;
    e.at = at < 0 ? 0 : at;
    e.callback = std::move(fn);
    if (e.at > duration_) duration_ = e.at;
    auto it = entries_.end();
    while (it != entries_.begin() && (it - 1)->at > e.at) --it;
    entries_.insert(it, std::move(e));
    return *this;
}
Sequence& Sequence::append_callback(Callback fn) { return insert_callback(duration_, std::move(fn)); }

void Sequence::render(float position, bool forward) {
    auto live = [](const Entry& e) { return e.tween && !e.tween->killed_ && !e.tween->target_dead(); };
    // Children the timeline is now before go back to their start first, the
    // latest first, so the earlier children they overlap show over them.
    for (size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (!live(e) || !e.begun || position - e.at >= e.tween->delay_) continue;
        e.begun = false;
        e.tween->seek(0);
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.callback) {
            if (forward && !e.fired && position >= e.at) {
                e.fired = true;
                // Copy: the callback may add to this sequence.
                Callback fn = e.callback;
                guarded("sequence callback: ", fn);
                // Killed from its own callback: that kill ended the pass.
                if (killed_) return;
            }
            continue;
        }
        if (!live(e)) continue;  // dead, or its object died: leave it alone
        Tween& t = *e.tween;
        float local = position - e.at;
        if (local < t.delay_) continue;  // not begun in this loop
        e.begun = true;
        float after_delay = local - t.delay_;
        float span = t.full_duration() - t.delay_;
        if (after_delay > span) after_delay = span;
        bool done = t.seek(after_delay);
        if (done && forward) t.finish();
        if (killed_) return;  // a child's callback killed the sequence
    }
}

void Sequence::loop_ended() {
    for (Entry& e : entries_) {
        e.fired = false;
        // Every child was just shown at its end.
        e.begun = e.tween != nullptr;
        if (e.tween) {
            e.tween->completed_ = false;
            e.tween->cycle_ = 0;
        }
    }
}

SequencePtr sequence() { return play(std::make_shared<Sequence>()); }

// ---------------------------------------------------------------- the running list

void add_running(TweenPtr t) {
    if (!t) return;
    install_phase();
    running().list.push_back(std::move(t));
}

void update_all() {
    auto& list = running().list;
    int64_t frame = Time::frame_count();
    float scaled = Time::delta_time(), unscaled = Time::unscaled_delta_time();
    // Tweens added meanwhile wait for the next frame; index loop, as the list may grow.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = list[i].get();
        if (t->killed_ || t->in_sequence_) continue;
        if (t->target_dead()) {
            t->kill(false);
            continue;
        }
        if (t->made_in_frame_ >= frame) continue;
        t->elapsed_ += t->unscaled_ ? unscaled : scaled;
        double after_delay = t->elapsed_ - t->delay_;
        if (after_delay < 0) continue;
        float at = static_cast<float>(after_delay);
        if (t->captured_ && t->cycle_ == 0 && at < t->duration_) {
            t->render(at, true);  // inside the first loop: no loop arithmetic
            continue;
        }
        if (t->seek(at) && !t->killed_) {
            t->finish();
            t->kill(false);
        }
    }
    if (!running().dirty) return;
    running().dirty = false;
    // Drop the dead and the adopted, keeping order.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (!list[r]->killed_ && !list[r]->in_sequence_) list[w++] = std::move(list[r]);
    list.resize(w);
}

size_t running_count() {
    size_t n = 0;
    for (auto& t : running().list)
        if (t->active() && !t->in_sequence()) ++n;
    return n;
}

namespace {
template <class P>
int kill_where(P&& pred, bool complete) {
    // Snapshot: completion callbacks may start or kill tweens.
    auto snapshot = running().list;
    int n = 0;
    for (auto& t : snapshot)
        if (t->active() && !t->in_sequence() && pred(*t)) {
            t->kill(complete);
            ++n;
        }
    return n;
}
}  // namespace

int kill_target(const Object& target, bool complete) {
    return kill_where([&](const Tween& t) { return t.has_target() && t.target() == &target; }, complete);
}

int kill_id(std::string_view id, bool complete) {
    return kill_where([&](const Tween& t) { return !id.empty() && t.id() == id; }, complete);
}

}  // namespace eng::tween
