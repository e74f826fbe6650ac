#pragma once
// The frame loop. Tests drive it frame by frame with run_frame(dt); the runner of
// the executable paces it in real time. One frame, on the main thread:
//   1 clock        2 posted work     3 input        4 async completions
//   5 starts       6 fixed steps     7 UI events    8 updates
//   9 routines    10 tweens         11 animation   12 late updates
//  13 canvas      14 view           15 end-of-frame routines
//  16 deferred destruction, graveyard freed
// Later modules hook into the phases that have no built-in work of their own.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

enum class Phase { PostedWork = 2, Input = 3, AsyncCompletions = 4, AfterFixedStep = 6, UiEvents = 7,
                   Tweens = 10, Animation = 11, AfterLateUpdate = 12, Canvas = 13, View = 14,
                   EndOfFrame = 15 };

struct Time {
    static float delta_time();           // scaled; the fixed step inside fixed updates
    static float unscaled_delta_time();
    static float time_scale();
    static void set_time_scale(float scale);
    static float fixed_delta_time();
    static void set_fixed_delta_time(float step);
    static float fixed_unscaled_delta_time();
    static float time();                 // scaled seconds since start
    static double time_double();
    static float unscaled_time();
    static double unscaled_time_double();
    static float realtime_since_startup();
    static double realtime_double();
    static int64_t frame_count();
    static bool in_fixed_step();
    static float maximum_delta_time();
    static void set_maximum_delta_time(float seconds);
};

struct App {
    static int target_frame_rate();      // -1: the platform's default
    static void set_target_frame_rate(int rate);
    // False in an editor outside play mode; the client always plays, tests may not.
    static bool is_playing();
    static void set_playing(bool playing);
    static bool is_editor();
    static void set_editor(bool editor);
    static void request_quit();
    static bool quit_requested();
};

class Engine {
public:
    static Engine& instance();

    // One frame of `real_dt` seconds.
    void run_frame(float real_dt);
    void run_frames(int count, float real_dt);
    // Real-time runner: paces frames to the target rate until quit is requested
    // or `keep_going` says stop.
    void run(const std::function<bool()>& keep_going = {});

    // Thread-safe: `fn` runs on the main thread in phase 2 of the next frame.
    void post(std::function<void()> fn);
    // Work run every frame in `phase`, in hook order; the hook stays until reset.
    int add_frame_hook(Phase phase, std::function<void()> fn);
    void remove_frame_hook(int id);

    // Tells every awake behaviour of a pause change or of the quit.
    void send_pause(bool paused);
    void send_quit();

    // Back to a clean engine: every object freed without callbacks, clocks,
    // flags and hooks as at start-up, then every reset hook (newest first).
    void reset();
    // Registers a reset of some static state of a higher layer.
    void on_reset(std::function<void()> fn);
};

// One static value per (T, Tag), back to T{} at every engine reset, so each test
// and each simulated restart starts clean. Never freed: nothing that runs at
// exit can find it destroyed.
template <class T, class Tag = T>
T& reset_static() {
    static T* value = [] {
        auto* v = new T{};
        Engine::instance().on_reset([v] { *v = T{}; });
        return v;
    }();
    return *value;
}

inline void run_frame(float dt) { Engine::instance().run_frame(dt); }
inline void run_frames(int n, float dt) { Engine::instance().run_frames(n, dt); }

}  // namespace eng
