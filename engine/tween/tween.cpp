#include "engine/tween/tween.h"

#include <cmath>

#include "engine/error.h"
#include "engine/runtime.h"

namespace eng::tween {

namespace {
struct Running {
    // Owns every tween played and not yet swept, in playing order.
    std::vector<TweenPtr> owned;
    // What a pass walks: plain pointers into `owned`.
    std::vector<Tween*> list;
    // Played and not yet walked, with the frame they were played in: they
    // join `list` at the first pass of a later frame.
    std::vector<std::pair<Tween*, int64_t>> pending;
    // `list` as runs of one class's step: each ends at `end` (exclusive).
    struct Run {
        size_t end;
        Tween::RunStep step;
    };
    std::vector<Run> runs;
    // Some tween died or was adopted by a sequence since the last sweep.
    bool dirty = false;
};
Running& running() { return reset_static<Running>(); }

// The list's entry before `end` was stepped by `step`.
void add_to_runs(std::vector<Running::Run>& runs, size_t end, Tween::RunStep step) {
    if (!runs.empty() && runs.back().step == step) runs.back().end = end;
    else runs.push_back({end, step});
}

void install_phase() {
    static const bool installed = [] {
        Engine::instance().add_frame_hook(Phase::Tweens, [] { update_all(); });
        return true;
    }();
    (void)installed;
}
}  // namespace

// ---------------------------------------------------------------- Tween

Tween::Tween(float duration) { set_duration(duration); }

Tween& Tween::set_delay(float s) {
    delay_ = s < 0 ? 0 : s;
    return *this;
}
Tween& Tween::set_ease(Ease e, float overshoot) {
    ease_ = e;
    if (overshoot != kDefaultOvershoot || extras_) extras().overshoot = overshoot;
    update_slow_ease();
    return *this;
}
Tween& Tween::set_ease(const AnimationCurve& curve) {
    extras().curve = std::make_shared<const AnimationCurve>(curve);
    update_slow_ease();
    return *this;
}

void Tween::update_slow_ease() {
    set(kSlowEase, duration_ <= 0 || (extras_ && (extras_->curve || extras_->overshoot != kDefaultOvershoot)));
}

float Tween::eased_slow(float position) const {
    float progress = duration_ > 0 ? position * inv_duration_ : 1.f;
    float overshoot = extras_ ? extras_->overshoot : kDefaultOvershoot;
    if (!extras_ || !extras_->curve) return evaluate(ease_, progress, overshoot);
    const AnimationCurve& c = *extras_->curve;
    float span = c.keys.empty() ? 1.f : c.keys.back().time;
    return c.evaluate(progress * span);
}

Tween& Tween::set_loops(int loops, LoopType type) {
    loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    if (loops != 1 || extras_) extras().loops = loops;
    if (type != LoopType::Restart || extras_) extras().loop_type = type;
    return *this;
}
Tween& Tween::set_unscaled(bool on) {
    set(kUnscaled, on);
    return *this;
}
Tween& Tween::set_target(Object& t) {
    extras().target = Ref<Object>(&t);
    set(kHasTarget, true);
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

float Tween::full_duration() const {
    int loops = this->loops();
    return delay_ + duration_ * static_cast<float>(loops < 0 ? 1 : loops);
}

void Tween::fire(const Callback& fn, const char* what) {
    if (!fn) return;
    guarded(what, fn);
}

bool Tween::seek(float t) {
    if (!has(kCaptured)) {
        set(kCaptured, true);
        capture();
    }
    if (t < 0) t = 0;
    if (duration_ <= 0) {
        render(0, true);
        return loops() >= 0;
    }
    if (!has(kLooped) && t < duration_) {
        // Inside the first loop: the common case, without the loop arithmetic.
        render(t, true);
        return false;
    }
    const int loops = this->loops();
    bool finished = loops >= 0 && static_cast<double>(t) >= static_cast<double>(duration_) * loops;
    int cycle;
    float local;
    if (finished) {
        cycle = loops - 1;
        local = duration_;
    } else {
        cycle = static_cast<int>(std::floor(t / duration_));
        local = t - static_cast<float>(cycle) * duration_;
    }
    // Close every loop the time passed over, each at its own end.
    while (this->cycle() < cycle) {
        const int closing = this->cycle();
        bool back = loop_type() == LoopType::Yoyo && closing % 2 == 1;
        render(back ? 0 : duration_, !back);
        if (has(kKilled)) return false;  // a callback of this pass killed it: the pass is over
        loop_ended();
        set_cycle(closing + 1);
    }
    bool back = loop_type() == LoopType::Yoyo && cycle % 2 == 1;
    render(back ? duration_ - local : local, !back);
    return finished;
}

void Tween::finish() {
    if (has(kCompleted)) return;
    set(kCompleted, true);
    if (extras_) fire(extras_->on_complete, "tween completion: ");
}

void Tween::kill(bool complete) {
    if (has(kKilled)) return;
    if (complete && !has(kCompleted)) {
        seek(full_duration() - delay_);
        // A callback of that pass may have killed it already.
        if (has(kKilled)) return;
        finish();
    }
    set(kKilled, true);
    running().dirty = true;
    if (extras_) fire(extras_->on_kill, "tween kill: ");
}

// ---------------------------------------------------------------- Sequence

void Sequence::add(float at, TweenPtr t) {
    if (!t) return;
    t->set(kInSequence, true);
    running().dirty = true;
    if (t->loops() < 0) t->extras_->loops = 1;
    last_start_ = at;
    float end = at + t->full_duration();
    if (end > duration_) set_duration(end);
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
    if (seconds > 0) set_duration(duration_ + seconds);
    return *this;
}
Sequence& Sequence::insert_callback(float at, Callback fn) {
    Entry e;
    e.at = at < 0 ? 0 : at;
    e.callback = std::move(fn);
    if (e.at > duration_) set_duration(e.at);
    auto it = entries_.end();
    while (it != entries_.begin() && (it - 1)->at > e.at) --it;
    entries_.insert(it, std::move(e));
    return *this;
}
Sequence& Sequence::append_callback(Callback fn) { return insert_callback(duration_, std::move(fn)); }

void Sequence::render(float position, bool forward) {
    auto live = [](const Entry& e) { return e.tween && !e.tween->has(kKilled) && !e.tween->target_dead(); };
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
                if (has(kKilled)) return;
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
        if (has(kKilled)) return;  // a child's callback killed the sequence
    }
}

void Sequence::loop_ended() {
    for (Entry& e : entries_) {
        e.fired = false;
        // Every child was just shown at its end.
        e.begun = e.tween != nullptr;
        if (e.tween) {
            e.tween->set(kCompleted, false);
            e.tween->set_cycle(0);
        }
    }
}

SequencePtr sequence() { return play(make_pooled<Sequence>()); }

// ---------------------------------------------------------------- the running list

void add_running(TweenPtr t) {
    if (!t) return;
    install_phase();
    auto& r = running();
    r.pending.emplace_back(t.get(), Time::frame_count());
    r.owned.push_back(std::move(t));
}

void Tween::end_step(float t) {
    if (seek(t) && !has(kKilled)) {
        finish();
        kill(false);
    }
}

void Tween::step(Tween& t, float scaled, float unscaled) {
    const uint8_t s = t.state_;
    constexpr uint8_t kPlain = kKilled | kInSequence | kHasTarget | kCaptured | kLooped;
    if ((s & kPlain) == kCaptured) [[likely]] {
        // Started, in its first loop, no target: one check for the common case.
        t.elapsed_ += (s & kUnscaled) ? unscaled : scaled;
        double after_delay = t.elapsed_ - t.delay_;
        float at = static_cast<float>(after_delay);
        if (after_delay >= 0 && at < t.duration_) [[likely]] {
            t.render(at, true);
            return;
        }
        if (after_delay >= 0) t.end_step(at);
        return;
    }
    if (s & (kKilled | kInSequence)) return;
    if ((s & kHasTarget) && !t.extras_->target) {
        t.kill(false);
        return;
    }
    t.elapsed_ += (s & kUnscaled) ? unscaled : scaled;
    double after_delay = t.elapsed_ - t.delay_;
    if (after_delay < 0) return;
    float at = static_cast<float>(after_delay);
    if ((s & (kCaptured | kLooped)) == kCaptured && at < t.duration_) {
        t.render(at, true);  // inside the first loop: no loop arithmetic
        return;
    }
    t.end_step(at);
}

void update_all() {
    auto& r = running();
    int64_t frame = Time::frame_count();
    // Tweens played before this frame join; those played in it (also by this
    // pass's callbacks) wait for the next one.
    if (!r.pending.empty()) {
        size_t keep = 0;
        for (auto& p : r.pending) {
            if (p.second < frame) {
                if (!p.first->has(Tween::kKilled) && !p.first->has(Tween::kInSequence)) {
                    r.list.push_back(p.first);
                    add_to_runs(r.runs, r.list.size(), p.first->run_step());
                }
            } else {
                r.pending[keep++] = p;
            }
        }
        r.pending.resize(keep);
    }
    float scaled = Time::delta_time(), unscaled = Time::unscaled_delta_time();
    // Tweens played meanwhile go to the pending list, so both lists stay put.
    Tween* const* items = r.list.data();
    const Running::Run* runs = r.runs.data();
    const size_t run_count = r.runs.size();
    size_t i = 0;
    for (size_t k = 0; k < run_count; ++k) {
        const Running::Run& run = runs[k];
        if (run.step) {
            run.step(items + i, run.end - i, scaled, unscaled);
        } else {
            for (size_t j = i; j < run.end; ++j) Tween::step(*items[j], scaled, unscaled);
        }
        i = run.end;
    }
    if (!r.dirty) return;
    r.dirty = false;
    // Drop the dead and the adopted, keeping order; the owned last, as the
    // pointers in the other lists point into it.
    auto gone = [](const Tween* t) { return t->has(Tween::kKilled) || t->has(Tween::kInSequence); };
    std::erase_if(r.list, gone);
    r.runs.clear();
    for (size_t n = 0; n < r.list.size(); ++n) add_to_runs(r.runs, n + 1, r.list[n]->run_step());
    std::erase_if(r.pending, [&](const std::pair<Tween*, int64_t>& p) { return gone(p.first); });
    std::erase_if(r.owned, [&](const TweenPtr& t) { return gone(t.get()); });
}

size_t running_count() {
    size_t n = 0;
    for (auto& t : running().owned)
        if (t->active() && !t->in_sequence()) ++n;
    return n;
}

namespace {
template <class P>
int kill_where(P&& pred, bool complete) {
    // Snapshot: completion callbacks may start or kill tweens.
    auto snapshot = running().owned;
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
