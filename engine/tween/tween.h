#pragma once
// The engine's tweening library.
//
// A tween moves a value from its start to its end over a duration, after an
// optional delay, with an ease, for one or more loops (restarting or going
// back and forth), in scaled or unscaled time. It captures its start value at
// its first update after the delay. Tweens made during a frame first advance
// in the next frame's tween phase, by that frame's time.
//
// Ownership: the tween list owns running tweens (and a sequence its children);
// callers keep a TweenPtr only to change or kill one. A tween with a target
// object dies without completing before its next update once the target is
// destroyed. Completion fires once per finish, then the kill callback; every
// callback is guarded (an exception is logged, the tween goes on).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/pool.h"
#include "engine/tween/curve.h"
#include "engine/tween/ease.h"

namespace eng::tween {

enum class LoopType { Restart, Yoyo };
using Callback = std::function<void()>;

class Sequence;
// Advances every running tween; the engine calls it in its tween phase.
void update_all();

// Unclamped interpolation; eases such as back go past the ends.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }
// Rotations go the shortest way round.
inline Quat lerp(Quat a, Quat b, float t) { return slerp(a, b, t); }
inline Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Aligned so the state a step reads (this base and a value tween's ends and
// setter) is one cache line; the rest lives in `Extras`, made when set.
class alignas(64) Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    // Steps `count` tweens of one class in a pass, in order.
    using RunStep = void (*)(Tween* const* items, size_t count, float scaled, float unscaled);

    // Set-up; change a tween before it starts (and a sequence's child before adding it).
    Tween& set_delay(float seconds);
    Tween& set_ease(Ease ease, float overshoot = kDefaultOvershoot);
    // Eases by a curve: progress 0..1 is read at 0..the curve's last key time.
    Tween& set_ease(const AnimationCurve& curve);
    // -1: endless (not inside a sequence).
    Tween& set_loops(int loops, LoopType type = LoopType::Restart);
    Tween& set_unscaled(bool unscaled = true);
    Tween& set_target(Object& target);
    Tween& set_id(std::string id);
    Tween& on_complete(Callback fn);
    Tween& on_kill(Callback fn);

    // Stops the tween where it is; with `complete`, it first jumps to its end
    // and runs its completion. A dead tween ignores it.
    void kill(bool complete = false);

    bool active() const { return !(state_ & kKilled); }
    bool is_complete() const { return state_ & kCompleted; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    // Delay plus every loop; an endless tween counts one loop.
    float full_duration() const;
    // Time since it began advancing, the delay included.
    double elapsed() const { return elapsed_; }
    const std::string& id() const;
    Object* target() const { return extras_ ? extras_->target.get() : nullptr; }
    bool has_target() const { return state_ & kHasTarget; }
    // Owned by a sequence, which advances it.
    bool in_sequence() const { return state_ & kInSequence; }

protected:
    explicit Tween(float duration);
    // The start value, taken at the first update after the delay.
    virtual void capture() {}
    // Shows the tween at `position` seconds into one loop (0..duration).
    virtual void render(float position, bool forward) = 0;
    // A loop ended (the tween was shown at its end).
    virtual void loop_ended() {}
    float eased(float position) const {
        if (state_ & kSlowEase) [[unlikely]]
            return eased_slow(position);
        return evaluate(ease_, position * inv_duration_);
    }
    void set_duration(float d) {
        duration_ = d < 0 ? 0 : d;
        inv_duration_ = duration_ > 0 ? 1 / duration_ : 0;
        update_slow_ease();
    }

    // A class's own run step, so a pass over its tweens calls its rendering
    // directly; none: each is stepped through `step`.
    virtual RunStep run_step() const { return nullptr; }
    // One tween's step in a pass (any class, any state).
    static void step(Tween& t, float scaled, float unscaled);
    // The step of a started tween in its first loop with no target and a plain
    // ease, with `show(eased progress)` for the rendering inside the loop;
    // false, with nothing done, for any other tween.
    template <class Show>
    [[gnu::always_inline]] bool step_plain(float scaled, float unscaled, Show&& show) {
        constexpr uint8_t kOther = kKilled | kInSequence | kHasTarget | kLooped | kSlowEase;
        const uint8_t s = state_;
        if ((s & (kOther | kCaptured)) != kCaptured) return false;
        elapsed_ += (s & kUnscaled) ? unscaled : scaled;
        const double after_delay = elapsed_ - delay_;
        const float at = static_cast<float>(after_delay);
        if (after_delay >= 0 && at < duration_) [[likely]] {
            show(evaluate(ease_, at * inv_duration_));
            return true;
        }
        if (after_delay >= 0) end_step(at);
        return true;
    }

private:
    friend class Sequence;
    friend void update_all();
    // Shows the tween `t` seconds after its delay; true once every loop ran.
    bool seek(float t);
    // A step past the first loop's end: the loop arithmetic, and the finish.
    void end_step(float t);
    void finish();
    void fire(const Callback& fn, const char* what);

    // The state byte: what a step checks, in one load.
    enum State : uint8_t {
        kKilled = 1,
        kInSequence = 2,
        kHasTarget = 4,
        kCaptured = 8,
        kCompleted = 16,
        kUnscaled = 32,
        kLooped = 64,      // past its first loop (extras_->cycle > 0)
        kSlowEase = 128,   // no duration, or eased by extras_->curve or with extras_->overshoot
    };
    bool has(State f) const { return state_ & f; }
    void set(State f, bool on) { state_ = on ? (state_ | f) : (state_ & ~f); }

    // What every step reads, together after the vtable pointer (a value
    // tween's ends and setter follow in the same line).
    double elapsed_ = 0;
    // Set-up that steps seldom read, kept apart so running tweens stay small.
    struct Extras {
        Ref<Object> target;
        std::string id;
        Callback on_complete, on_kill;
        std::shared_ptr<const AnimationCurve> curve;
        float overshoot = kDefaultOvershoot;
        LoopType loop_type = LoopType::Restart;
        int loops = 1;
        int cycle = 0;  // loops closed so far
    };
    std::unique_ptr<Extras> extras_;
    float delay_ = 0;

protected:
    float duration_ = 0;
    float inv_duration_ = 0;

private:
    Ease ease_ = kDefaultEase;
    uint8_t state_ = 0;

protected:
    // A value tween's start was given (kept here, where a byte is free).
    bool fixed_start_ = false;

private:
    float eased_slow(float position) const;
    void update_slow_ease();
    int loops() const { return extras_ ? extras_->loops : 1; }
    int cycle() const { return extras_ ? extras_->cycle : 0; }
    void set_cycle(int n) {
        if (n == 0 && !extras_) return;
        extras().cycle = n;
        set(kLooped, n > 0);
    }

    Extras& extras() {
        if (!extras_) extras_ = std::make_unique<Extras>();
        return *extras_;
    }
    LoopType loop_type() const { return extras_ ? extras_->loop_type : LoopType::Restart; }
    bool target_dead() const { return (state_ & kHasTarget) && !extras_->target; }
};

using TweenPtr = std::shared_ptr<Tween>;

// A value tween over a getter and a setter (any callables; the std::function
// form is the one shortcuts and stored handles name).
template <class T, class Get = std::function<T()>, class Set = std::function<void(T)>>
class ValueTween : public Tween {
public:
    ValueTween(Get get, Set set, T end, float duration)
        : Tween(duration), end_(end), set_(std::move(set)), get_(std::move(get)) {}
    // Starts from `start` instead of the value found at the first update.
    ValueTween& from(T start) {
        start_ = start;
        fixed_start_ = true;
        return *this;
    }
    T start_value() const { return start_; }
    T end_value() const { return end_; }

protected:
    void capture() override {
        if (!fixed_start_) start_ = get_();
    }
    void render(float position, bool) final { set_(lerp(start_, end_, eased(position))); }
    RunStep run_step() const override { return &step_run; }

private:
    static void step_run(Tween* const* items, size_t count, float scaled, float unscaled) {
        for (size_t i = 0; i < count; ++i) {
            auto& t = static_cast<ValueTween&>(*items[i]);
            if (!t.step_plain(scaled, unscaled, [&t](float e) { t.set_(lerp(t.start_, t.end_, e)); }))
                step(t, scaled, unscaled);
        }
    }

    // In the step's cache line, right after the base.
    T start_{};
    T end_;
    Set set_;
    Get get_;
};

// Children placed on one timeline. A child's delay and loops count inside its
// place; callbacks run when the timeline passes their time going forward.
class Sequence : public Tween {
public:
    Sequence() : Tween(0) {}
    // At the current end.
    Sequence& append(TweenPtr t);
    // At the start of the last added child.
    Sequence& join(TweenPtr t);
    Sequence& insert(float at, TweenPtr t);
    Sequence& append_interval(float seconds);
    Sequence& append_callback(Callback fn);
    Sequence& insert_callback(float at, Callback fn);

protected:
    void render(float position, bool forward) override;
    void loop_ended() override;

private:
    struct Entry {
        float at = 0;
        TweenPtr tween;  // or a callback
        Callback callback;
        bool fired = false;
        // The child was shown past its start in this loop of the timeline.
        bool begun = false;
    };
    void add(float at, TweenPtr t);
    std::vector<Entry> entries_;
    float last_start_ = 0;
};

using SequencePtr = std::shared_ptr<Sequence>;

void add_running(TweenPtr t);
// Registers a made tween with the running list and gives it back.
template <class T>
std::shared_ptr<T> play(std::shared_ptr<T> t) {
    add_running(t);
    return t;
}

// A float, 2D, 3D or colour tween on a getter and setter.
template <class T, class Get, class Set>
std::shared_ptr<ValueTween<T, Get, Set>> to(Get get, Set set, T end, float duration) {
    return play(make_pooled<ValueTween<T, Get, Set>>(std::move(get), std::move(set), end, duration));
}
SequencePtr sequence();

// Kills running tweens by target or by id; answers how many.
int kill_target(const Object& target, bool complete = false);
int kill_id(std::string_view id, bool complete = false);
// Running tweens (sequence children not counted).
size_t running_count();

}  // namespace eng::tween
