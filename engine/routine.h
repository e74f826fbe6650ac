#pragma once
// Resumable routines on C++20 coroutines, owned by a behaviour.
//
//   eng::Routine Tip::hide_later(float t) {
//       co_await eng::wait_seconds(t);
//       owner().set_active(false);
//   }
//   start_routine(hide_later(1.5f));
//
// Rules: start_routine runs the body at once up to its first wait. next_frame
// resumes in the routine phase of the next frame; wait_seconds in the first
// routine phase whose scaled time reaches the target (wait_seconds_real: real
// time); end_of_frame in the end-of-frame phase of the same frame; wait_until /
// wait_while are polled once per routine phase. Awaiting another routine starts it
// on the same owner and resumes when it ends. An exception escaping a body is
// logged and ends that routine only. Stopping destroys the coroutine frame.
// Bodies are member or free functions taking parameters by value; never a
// capturing lambda (its captures die before the body resumes). Inside a body,
// never write a capturing lambda as a temporary in a co_await expression (g++ 12
// destroys it twice): name it first.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace eng {

class Behaviour;

struct RoutineHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    // Ended, stopped, or never started.
    bool done() const;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

struct Wait {
    enum class Kind { None, NextFrame, Seconds, SecondsReal, EndOfFrame, FixedStep, Until, While, Child };
    Kind kind = Kind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> predicate;
    uint64_t child = 0;
};

class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    bool valid() const { return static_cast<bool>(h_); }

    // Hands the coroutine over to the scheduler.
    handle_type release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(handle_type h) : h_(h) {}
    handle_type h_{};
};

// An awaiter that records a wait in the routine's promise.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    uint64_t child;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    Wait wait;
    uint64_t id = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(WaitAwaiter w) { return w; }
    ChildAwaiter await_transform(RoutineHandle h) { return ChildAwaiter{h.id}; }
    // Awaiting a routine directly runs it as a child on the same owner.
    ChildAwaiter await_transform(Routine child);
};

WaitAwaiter next_frame();
WaitAwaiter wait_seconds(float seconds);
WaitAwaiter wait_seconds_real(float seconds);
WaitAwaiter end_of_frame();
WaitAwaiter fixed_step();
// The condition must be a named object: g++ 12 destroys a capturing lambda
// twice when it is a temporary inside a co_await expression, so temporaries are
// rejected at compile time.
WaitAwaiter wait_until_fn(std::function<bool()> condition);
WaitAwaiter wait_while_fn(std::function<bool()> condition);
template <class F>
WaitAwaiter wait_until(F& condition) { return wait_until_fn(std::function<bool()>(condition)); }
template <class F>
WaitAwaiter wait_while(F& condition) { return wait_while_fn(std::function<bool()>(condition)); }
template <class F>
WaitAwaiter wait_until(F&& condition) = delete;
template <class F>
WaitAwaiter wait_while(F&& condition) = delete;

namespace routines {
// Starts a routine owned by `owner` (scheduler entry point; behaviours use
// Behaviour::start_routine).
RoutineHandle start(Behaviour& owner, Routine routine);
void stop(const RoutineHandle& h);
void stop_all(const Behaviour& owner);
size_t running_count();
}  // namespace routines

}  // namespace eng
