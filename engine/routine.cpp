/*
 * Schedules coroutines that belong to behaviours. Starting one registers its state in a list,
 * which the phase passes walk in order, and in an id map, used for lookups, then runs it up to its
 * first suspension. Awaiters leave in the coroutine's promise what it waits for, and resume_due
 * resumes those whose wait is over in the given phase. Ending goes through finish, which frees the
 * frame, drops the id and wakes a waiting parent; the list entry stays, marked done, until compact
 * can remove it.
 */
#include "engine/routine.h"

#include <algorithm>

#include "engine/internal.h"

namespace eng {

namespace {
std::shared_ptr<RoutineState> find_state(uint64_t id) {
    auto& m = state().routine_by_id;
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second;
}

int resume_depth = 0;

void finish(RoutineState& st);

void resume(RoutineState& st) {
    // Resuming a coroutine that is already executing is undefined behaviour, so a nested call for
    // a running routine does nothing.
    if (st.done || st.running || !st.h) return;
    st.running = true;
    ++resume_depth;
    st.h.resume();
    --resume_depth;
    st.running = false;
    // A stop requested while the body ran takes effect here, once it has suspended and its frame
    // can be destroyed.
    if (st.h.done() || st.stop_requested) finish(st);
}

void finish(RoutineState& st) {
    if (st.done) return;
    // Marked done and detached from its handle before the frame is destroyed, so a nested finish
    // returns at once and the frame is destroyed only once.
    st.done = true;
    auto h = st.h;
    st.h = nullptr;
    if (h) {
        if (h.promise().error && !st.stop_requested) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (...) {
                log::error(current_exception_text(), st.owner.get());
            }
        }
        h.destroy();
    }
    state().routine_by_id.erase(st.id);
    if (st.waiting_parent) {
        if (auto parent = find_state(st.waiting_parent)) {
            if (!parent->h) return;
            auto& w = parent->h.promise().wait;
            // The parent is woken only if it still waits for this very child. It continues at
            // once, inside this call, so a chain of finishing children unwinds without waiting for
            // another frame.
            if (!parent->done && w.kind == Wait::Kind::Child && w.child == st.id) {
                w.kind = Wait::Kind::None;
                resume(*parent);
            }
        }
    }
}

void request_stop(RoutineState& st) {
    if (st.done) return;
    st.stop_requested = true;
    // A routine stopping itself is still on the stack, so only the flag is set and resume finishes
    // it afterwards.
    if (!st.running) finish(st);
}

void compact() {
    // While a routine runs, a pass may be walking the list by index; removing entries then would
    // shift later ones and make it skip some.
    if (resume_depth > 0) return;
    std::erase_if(state().routines, [](auto& st) { return st->done; });
}
}  // namespace

// ---------------------------------------------------------------- Routine

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // Clearing the source leaves one owner for the frame, so it is not destroyed twice.
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool RoutineHandle::done() const {
    if (!id) return true;
    auto st = find_state(id);
    return !st || st->done;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    auto& w = h.promise().wait;
    w = std::move(wait);
    auto& s = state();
    switch (w.kind) {
        case Wait::Kind::NextFrame: w.frame = s.frame; break;
        // Until arrives as a duration and becomes a deadline: waiting 2 seconds at time 10 stores
        // 12. NextFrame stores the current frame instead, so it cannot come due within the same
        // frame.
        case Wait::Kind::Seconds: w.until += s.time; break;
        case Wait::Kind::SecondsReal: w.until += s.realtime; break;
        default: break;
    }
}

bool ChildAwaiter::await_ready() const noexcept {
    auto st = find_state(child);
    return !st || st->done;
}

void ChildAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().wait = Wait{};
    h.promise().wait.kind = Wait::Kind::Child;
    h.promise().wait.child = child;
    // A child that ended during its start never gets here, since await_ready already let the
    // parent go on.
    if (auto st = find_state(child)) st->waiting_parent = h.promise().id;
}

ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    auto self = find_state(id);
    Behaviour* owner = self ? self->owner.get() : nullptr;
    if (!owner) return ChildAwaiter{0};
    // The child runs under the parent's owner, so stopping that owner's routines ends both.
    return ChildAwaiter{routines::start(*owner, std::move(child)).id};
}

namespace {
WaitAwaiter make(Wait::Kind k, double until = 0, std::function<bool()> pred = {}) {
    WaitAwaiter a;
    a.wait.kind = k;
    a.wait.until = until;
    a.wait.predicate = std::move(pred);
    return a;
}
}  // namespace

WaitAwaiter next_frame() { return make(Wait::Kind::NextFrame); }
WaitAwaiter wait_seconds(float seconds) { return make(Wait::Kind::Seconds, seconds); }
WaitAwaiter wait_seconds_real(float seconds) { return make(Wait::Kind::SecondsReal, seconds); }
WaitAwaiter end_of_frame() { return make(Wait::Kind::EndOfFrame); }
WaitAwaiter fixed_step() { return make(Wait::Kind::FixedStep); }
WaitAwaiter wait_until_fn(std::function<bool()> c) { return make(Wait::Kind::Until, 0, std::move(c)); }
WaitAwaiter wait_while_fn(std::function<bool()> c) { return make(Wait::Kind::While, 0, std::move(c)); }

// ---------------------------------------------------------------- scheduler

namespace routines {

RoutineHandle start(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.destroyed() || !owner.attached() || !owner.owner().active_in_hierarchy()) {
        log::error("routine couldn't be started because the scene object '" +
                       (owner.attached() ? owner.owner().name() : std::string("?")) + "' is inactive",
                   &owner);
        return {};  // the Routine's destructor frees the frame
    }
    auto& s = state();
    auto st = std::make_shared<RoutineState>();
    st->id = s.next_routine_id++;
    st->h = routine.release();
    st->h.promise().id = st->id;
    st->owner = Ref<Behaviour>(&owner);
    s.routines.push_back(st);
    // Registered before the first resume, because the body may await a child at once and
    // await_transform finds the owner through this id.
    s.routine_by_id[st->id] = st;
    resume(*st);
    return RoutineHandle{st->id};
}

void stop(const RoutineHandle& h) {
    if (auto st = find_state(h.id)) request_stop(*st);
}

void stop_all(const Behaviour& owner) { routines_internal::stop_owner(owner); }

size_t running_count() { return state().routine_by_id.size(); }

}  // namespace routines

namespace routines_internal {

void stop_owner(const Behaviour& owner) {
    // Most behaviours run no routine: look before taking a copy.
    const auto& all = state().routines;
    if (std::none_of(all.begin(), all.end(), [&](const auto& st) { return !st->done && st->owner.get() == &owner; }))
        return compact();
    // Stopping a routine can wake a parent that starts new ones and grows the list, so the loop
    // walks a copy.
    auto list = all;
    for (auto& st : list)
        if (!st->done && st->owner.get() == &owner) request_stop(*st);
    compact();
}

void resume_due(Wait::Kind phase) {
    auto& s = state();
    // The count is taken up front, so routines started during this pass wait for a later one; the
    // second bound covers a list emptied meanwhile.
    size_t n = s.routines.size();
    for (size_t i = 0; i < n && i < s.routines.size(); ++i) {
        auto st = s.routines[i];
        if (st->done || st->running || !st->h) continue;
        if (!st->owner.get()) {
            request_stop(*st);
            continue;
        }
        auto& w = st->h.promise().wait;
        bool due = false;
        try {
            switch (w.kind) {
                case Wait::Kind::None: due = phase == Wait::Kind::NextFrame; break;
                case Wait::Kind::NextFrame: due = phase == Wait::Kind::NextFrame && s.frame > w.frame; break;
                case Wait::Kind::Seconds: due = phase == Wait::Kind::NextFrame && s.time >= w.until; break;
                case Wait::Kind::SecondsReal: due = phase == Wait::Kind::NextFrame && s.realtime >= w.until; break;
                case Wait::Kind::EndOfFrame: due = phase == Wait::Kind::EndOfFrame; break;
                case Wait::Kind::FixedStep: due = phase == Wait::Kind::FixedStep; break;
                case Wait::Kind::Until: due = phase == Wait::Kind::NextFrame && w.predicate && w.predicate(); break;
                // A missing predicate counts as false, so While ends at the next frame phase,
                // whereas Until without one never comes due.
                case Wait::Kind::While: due = phase == Wait::Kind::NextFrame && !(w.predicate && w.predicate()); break;
                case Wait::Kind::Child: {
                    auto child = find_state(w.child);
                    // Checked in whatever phase is running, for a child that is gone without
                    // having woken its parent.
                    due = !child || child->done;
                    break;
                }
            }
        } catch (...) {
            log::error(current_exception_text(), st->owner.get());
            // A throwing predicate ends its routine; the flag keeps finish from logging a second
            // error.
            st->stop_requested = true;
            finish(*st);
            continue;
        }
        if (due) {
            // Reset first, because the body stores its next wait in the same place.
            w = Wait{};
            resume(*st);
        }
    }
    compact();
}

void clear() {
    auto& s = state();
    // Unlike finish, this wakes no parents and logs no errors: the whole schedule is dropped
    // together.
    auto list = std::move(s.routines);
    s.routines.clear();
    for (auto& st : list) {
        if (st->h && !st->running) {
            st->h.destroy();
            st->h = nullptr;
        }
        st->done = true;
    }
    s.routine_by_id.clear();
}

}  // namespace routines_internal
}  // namespace eng
