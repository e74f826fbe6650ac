/*
 * Advances the engine one frame at a time and gives access to the clocks and flags behind it.
 * run_frame moves the clocks first, then alternates built-in passes over behaviours and routines
 * with hooks registered per phase, and ends by destroying what was queued. run repeats that in
 * real time, while tests may call run_frame directly. Everything reads and writes the single
 * object returned by state(); only posted work and reset hooks are guarded by a mutex, so the rest
 * belongs on the main thread.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/graphics.h"
#include "engine/internal.h"
#include "engine/log.h"

namespace eng {

// Built on first use, so static initialisers in other translation units can reach it in any order.
EngineState& state() {
    static EngineState s;
    return s;
}

// ---------------------------------------------------------------- Time / App

float Time::delta_time() { auto& s = state(); return s.in_fixed ? s.fixed_dt : s.dt; }
// Inside a fixed step this is the real time the step stands for, not the length of the frame.
float Time::unscaled_delta_time() { auto& s = state(); return s.in_fixed ? fixed_unscaled_delta_time() : s.unscaled_dt; }
float Time::time_scale() { return state().time_scale; }
void Time::set_time_scale(float scale) {
    // Written as a negated comparison so that NaN is refused along with negative values. Zero is
    // allowed and pauses scaled time.
    if (!(scale >= 0)) throw ArgumentError("time scale must be 0 or more");
    state().time_scale = scale;
}
float Time::fixed_delta_time() { return state().fixed_dt; }
void Time::set_fixed_delta_time(float step) {
    // Zero must be refused: run_frame divides by the step and subtracts it in a loop.
    if (!(step > 0)) throw ArgumentError("fixed step must be above 0");
    state().fixed_dt = step;
}
float Time::fixed_unscaled_delta_time() {
    auto& s = state();
    // A step of 0.02 at scale 0.5 covers 0.04 real seconds. At scale 0 the plain step is returned
    // to avoid dividing by zero.
    return s.time_scale > 0 ? s.fixed_dt / s.time_scale : s.fixed_dt;
}
float Time::time() { return static_cast<float>(state().time); }
double Time::time_double() { return state().time; }
float Time::unscaled_time() { return static_cast<float>(state().unscaled_time); }
double Time::unscaled_time_double() { return state().unscaled_time; }
float Time::realtime_since_startup() { return static_cast<float>(state().realtime); }
double Time::realtime_double() { return state().realtime; }
int64_t Time::frame_count() { return state().frame; }
bool Time::in_fixed_step() { return state().in_fixed; }
float Time::maximum_delta_time() { return state().max_delta; }
void Time::set_maximum_delta_time(float seconds) { state().max_delta = seconds; }

int App::target_frame_rate() { return state().target_frame_rate; }
void App::set_target_frame_rate(int rate) { state().target_frame_rate = rate; }
bool App::is_playing() { return state().playing; }
void App::set_playing(bool playing) { state().playing = playing; }
bool App::is_editor() { return state().editor; }
void App::set_editor(bool editor) { state().editor = editor; }
void App::request_quit() { state().quit = true; }
bool App::quit_requested() { return state().quit; }

// ---------------------------------------------------------------- Engine

Engine& Engine::instance() {
    static Engine e;
    return e;
}

namespace {
void run_hooks(Phase phase) {
    auto& s = state();
    // Hooks added while running start next frame; removed ones are skipped.
    auto hooks = s.hooks;
    // Iterating the copy also keeps a callback alive while it removes its own hook.
    for (auto& h : hooks) {
        if (h.phase != phase) continue;
        // The copy still holds hooks that an earlier callback removed, so each id is looked up
        // again in the live list.
        bool still = std::any_of(s.hooks.begin(), s.hooks.end(), [&](auto& x) { return x.id == h.id; });
        if (still) guarded("", h.fn);
    }
}
}  // namespace

void Engine::run_frame(float real_dt) {
    auto& s = state();
    // Negative and NaN durations count as 0, which keeps the clocks from running backwards.
    if (!(real_dt >= 0)) real_dt = 0;
    // 1 clock
    ++s.frame;
    // Only the real-time clock sees the full length of a stall. With a cap of 1/3, a frame of 2 s
    // adds 2 to realtime but 0.333 to unscaled time.
    s.unscaled_dt = std::min(real_dt, s.max_delta);
    s.dt = s.unscaled_dt * s.time_scale;
    s.realtime += real_dt;
    s.unscaled_time += s.unscaled_dt;
    s.time += s.dt;
    // 2 posted work
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(s.post_mutex);
        // Swapping under the lock lets the functions run unlocked, so one that posts again does
        // not deadlock; its new work waits for the next frame.
        posted.swap(s.posted);
    }
    for (auto& fn : posted) guarded("", fn);
    run_hooks(Phase::PostedWork);
    // 3, 4
    run_hooks(Phase::Input);
    run_hooks(Phase::AsyncCompletions);
    // 5 starts
    SceneInternals::run_starts();
    // 6 fixed steps
    if (s.time_scale > 0) {
        // The accumulator carries the remainder over: at 0.02 per step, a frame of 0.03 runs one
        // step and leaves 0.01 for the next frame.
        s.fixed_accumulator += s.dt;
        // The cap comes from the longest unscaled frame: 0.333 / 0.02 is 16.7, so at most 17 steps
        // run.
        int max_steps = std::max(1, static_cast<int>(std::ceil(s.max_delta / s.fixed_dt)));
        // The small tolerance lets a step run when rounding alone left the accumulator just short
        // of it.
        for (int n = 0; s.fixed_accumulator + 1e-9 >= s.fixed_dt && n < max_steps; ++n) {
            s.fixed_accumulator -= s.fixed_dt;
            // While this is set, Time::delta_time and unscaled_delta_time answer for the step
            // instead of the frame.
            s.in_fixed = true;
            SceneInternals::run_list(2);
            routines_internal::resume_due(Wait::Kind::FixedStep);
            run_hooks(Phase::AfterFixedStep);
            s.in_fixed = false;
        }
        // Reached when the cap cuts the loop short: at scale 3 a frame of 1/3 s adds 1.0, 17 steps
        // use 0.34, and the remaining 0.66 is discarded.
        if (s.fixed_accumulator > s.fixed_dt) s.fixed_accumulator = 0;  // dropped steps are not owed
    }
    // 7 UI events, 8 updates, 9 routines
    run_hooks(Phase::UiEvents);
    SceneInternals::run_list(0);
    routines_internal::resume_due(Wait::Kind::NextFrame);
    // 10, 11
    run_hooks(Phase::Tweens);
    run_hooks(Phase::Animation);
    // 12 late updates
    SceneInternals::run_list(1);
    run_hooks(Phase::AfterLateUpdate);
    // 13, 14
    run_hooks(Phase::Canvas);
    graphics::render_cameras();
    run_hooks(Phase::View);
    // 15 end of frame
    routines_internal::resume_due(Wait::Kind::EndOfFrame);
    run_hooks(Phase::EndOfFrame);
    // 16 destruction
    SceneInternals::run_destroy_queue();
    // Objects killed earlier in the frame stay allocated until here, so pointers still held by
    // running callbacks do not dangle.
    s.graveyard.clear();
}

void Engine::run_frames(int count, float real_dt) {
    for (int i = 0; i < count; ++i) run_frame(real_dt);
}

void Engine::run(const std::function<bool()>& keep_going) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!state().quit && (!keep_going || keep_going())) {
        // Any rate of 0 or less, including the default -1, is paced at 60.
        int rate = state().target_frame_rate > 0 ? state().target_frame_rate : 60;
        auto frame_len = std::chrono::duration<double>(1.0 / rate);
        auto now = clock::now();
        // Measured from frame start to frame start, so it includes the previous sleep. The first
        // frame gets nearly 0.
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        run_frame(dt);
        auto spent = clock::now() - now;
        // At 60 frames a second, 5 ms of work leaves about 11.7 ms to sleep. A frame that overran
        // goes straight on.
        if (spent < frame_len) std::this_thread::sleep_for(frame_len - spent);
    }
}

void Engine::post(std::function<void()> fn) {
    auto& s = state();
    std::lock_guard lock(s.post_mutex);
    s.posted.push_back(std::move(fn));
}

int Engine::add_frame_hook(Phase phase, std::function<void()> fn) {
    auto& s = state();
    s.hooks.push_back({s.next_hook, phase, std::move(fn)});
    // The hook was stored with the current id; the counter moves on only now, so both agree.
    return s.next_hook++;
}

void Engine::remove_frame_hook(int id) {
    std::erase_if(state().hooks, [id](auto& h) { return h.id == id; });
}

namespace {
// Collects every behaviour before calling any, so a callback may change the tree. It does not test
// for awake itself; callers do that when each turn comes.
template <class F>
void each_awake_behaviour(F&& f) {
    std::vector<Ref<Behaviour>> all;
    for (Scene* sc : Scenes::loaded())
        for (auto& r : sc->roots())
            if (SceneObject* o = r.get())
                o->walk([&](const SceneObject& x) {
                    for (auto& c : x.components())
                        if (auto* b = dynamic_cast<Behaviour*>(c.get())) all.emplace_back(b);
                    return true;
                });
    for (auto& r : all)
        if (Behaviour* b = r.get()) f(*b);
}
}  // namespace

// Gives the free functions here one access point to a behaviour's awake flag and callbacks.
struct BehaviourNotices {
    static bool awake(const Behaviour& b) { return b.awake_done_; }
    static void pause(Behaviour& b, bool p) { b.on_app_pause(p); }
    static void quit(Behaviour& b) { b.on_app_quit(); }
    using Hook = void (Behaviour::*)();
    // An unknown name yields null, which send_message takes as nothing to do.
    static Hook by_name(std::string_view method) {
        if (method == "Awake") return &Behaviour::awake;
        if (method == "OnEnable") return &Behaviour::on_enable;
        if (method == "Start") return &Behaviour::start;
        if (method == "OnDisable") return &Behaviour::on_disable;
        if (method == "OnDestroy") return &Behaviour::on_destroy;
        if (method == "OnApplicationQuit") return &Behaviour::on_app_quit;
        return nullptr;
    }
};

// Reaches only behaviours on this object, not on its children, whether enabled or not. The
// callback is called directly, so sending "Start" does not mark a behaviour as started.
void send_message(SceneObject& obj, std::string_view method) {
    BehaviourNotices::Hook hook = BehaviourNotices::by_name(method);
    if (!hook) return;
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : obj.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    for (auto& r : receivers)
        if (Behaviour* b = r.get()) guarded("", [&] { (b->*hook)(); }, b);
}

void Engine::send_pause(bool paused) {
    each_awake_behaviour([&](Behaviour& b) {
        // Behaviours still waiting for awake are passed over; disabled ones that are awake are
        // told.
        if (BehaviourNotices::awake(b)) guarded("", [&] { BehaviourNotices::pause(b, paused); }, &b);
    });
}

void Engine::send_quit() {
    each_awake_behaviour([&](Behaviour& b) {
        if (BehaviourNotices::awake(b)) guarded("", [&] { BehaviourNotices::quit(b); }, &b);
    });
}

void Engine::reset() {
    auto& s = state();
    SceneInternals::quiet_teardown();
    s.dt = s.unscaled_dt = 0;
    s.fixed_dt = 0.02f;
    s.time_scale = 1;
    s.max_delta = 1.0f / 3;
    s.time = s.unscaled_time = s.realtime = s.fixed_accumulator = 0;
    s.frame = 0;
    s.scene_load_time = 0;
    s.in_fixed = false;
    s.target_frame_rate = -1;
    s.playing = true;
    s.editor = false;
    s.quit = false;
    log::set_lowest(LogLevel::Info);
    s.builders.clear();
    s.loaded_listeners.clear();
    s.unloaded_listeners.clear();
    {
        std::lock_guard lock(s.post_mutex);
        s.posted.clear();
    }
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(s.reset_hooks_mutex);
        // Copied rather than moved out, so the same hooks run again at the next reset. One
        // registered during this pass first runs at that next reset.
        hooks = s.reset_hooks;
    }
    // Unlocked while they run: a hook may register another.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) guarded("", *it);
}

void Engine::on_reset(std::function<void()> fn) {
    auto& s = state();
    // Locked because reset_static registers from whichever thread first touches its value.
    std::lock_guard lock(s.reset_hooks_mutex);
    s.reset_hooks.push_back(std::move(fn));
}

}  // namespace eng
