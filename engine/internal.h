#pragma once
// State shared by the scene, runtime and routine modules. Not for users.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/routine.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace eng {

struct RoutineState {
    uint64_t id = 0;
    Routine::handle_type h{};
    Ref<Behaviour> owner;
    bool done = false;
    bool running = false;
    bool stop_requested = false;
    uint64_t waiting_parent = 0;  // a parent routine waiting for this one
};

struct EngineState {
    // clock
    float dt = 0, unscaled_dt = 0, fixed_dt = 0.02f, time_scale = 1, max_delta = 1.0f / 3;
    double time = 0, unscaled_time = 0, realtime = 0, fixed_accumulator = 0;
    int64_t frame = 0;
    bool in_fixed = false;
    double scene_load_time = 0;  // `time` at the last single scene load
    int target_frame_rate = -1;
    bool playing = true, editor = false, quit = false;

    // scenes
    std::vector<std::shared_ptr<Scene>> scenes;  // load order
    Scene* active = nullptr;
    std::shared_ptr<Scene> persistent;
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
        bool in_build_list = true;  // false: a scene of an asset pack (build index -1)
    };
    std::vector<SceneEntry> builders;
    std::vector<std::function<void(Scene&, LoadMode)>> loaded_listeners;
    std::vector<std::function<void(const std::string&, int)>> unloaded_listeners;

    // behaviours
    std::vector<Behaviour*> lists[3];  // update, late, fixed; null = removed
    // Per behaviour in a list, its index in each list (-1: not in it); entry 0 unused.
    std::vector<std::array<int32_t, 3>> list_pos{{-1, -1, -1}};
    std::vector<uint32_t> free_list_pos;
    bool list_dirty[3] = {false, false, false};
    int iterating[3] = {0, 0, 0};
    std::vector<Ref<Behaviour>> pending_start;

    // destruction
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> destroy_queue;
    std::vector<std::shared_ptr<void>> graveyard;

    // routines, in start order
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::map<uint64_t, std::shared_ptr<RoutineState>> routine_by_id;
    uint64_t next_routine_id = 1;

    // hooks
    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks;
    int next_hook = 1;
    // A static state made lazily may first be reached on a worker thread
    // (a socket's log line), and registers its reset from there.
    std::mutex reset_hooks_mutex;
    std::vector<std::function<void()>> reset_hooks;

    std::mutex post_mutex;
    std::vector<std::function<void()>> posted;
};

EngineState& state();

// A list borrowed for one walk and given back with its storage, so a walk
// that runs every frame (an activation change) allocates nothing once warm.
// Walks nest (a callback changes activation again): each borrower takes its
// own list. The spare lists are never freed, as a walk may run at exit.
template <class T>
class BorrowedList {
public:
    BorrowedList() {
        auto& spare = spares();
        if (spare.empty()) return;
        list_.swap(spare.back());
        spare.pop_back();
    }
    ~BorrowedList() {
        list_.clear();
        spares().push_back(std::move(list_));
    }
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    static std::vector<std::vector<T>>& spares() {
        static auto* lists = new std::vector<std::vector<T>>();
        return *lists;
    }
    std::vector<T> list_;
};

struct SceneInternals {
    // A scene of an open asset pack: loadable by name, outside the build list
    // (build index -1).
    static void register_pack_scene(std::string name, SceneBuilder builder);
    static void awaken_behaviour(Behaviour& b);
    static void deliver_activation(const std::vector<Ref<SceneObject>>& objects);
    static void deliver_deactivation(const std::vector<Ref<SceneObject>>& objects);
    static void collect_flips(SceneObject& o, bool parent_active, std::vector<Ref<SceneObject>>& out);
    static std::shared_ptr<SceneObject> detach(SceneObject& o);
    static std::vector<std::shared_ptr<SceneObject>>& container_of(SceneObject& o);
    static std::shared_ptr<SceneObject> clone_tree(const SceneObject& src, Component::CloneMap& map);
    static void set_scene_of_root(SceneObject& o, Scene* scene) { o.scene_ = scene; }
    static void add_root(Scene& scene, std::shared_ptr<SceneObject> o);
    static void awaken_subtree(SceneObject& root);
    static Ref<SceneObject> instantiate(const SceneObject& original, Transform* parent, bool keep_world);
    static void enable_behaviour(Behaviour& b);
    static void disable_behaviour(Behaviour& b, bool stop_routines);
    static void update_hierarchy_flags(SceneObject& root, bool parent_active);
    static void kill_subtree(SceneObject& root);
    static void kill_component(Component& c);
    static void kill_quietly(Component& c);
    // Takes a behaviour out of every per-frame list (also done by its destructor).
    static void leave_lists(Behaviour& b) noexcept;
    // Rounds of callbacks for objects made under a dying tree by its callbacks.
    static constexpr int kTeardownRounds = 8;
    static void run_list(int which);
    template <void (Behaviour::*Hook)()>
    static void run_pass(std::vector<Behaviour*>& list, size_t n);
    static void run_starts();
    static void run_destroy_queue();
    static void quiet_teardown();
    static void call_start(Behaviour& b);
    static bool started(const Behaviour& b) { return b.started_; }
    static void guarded_hook(Behaviour& b, const char* what, void (Behaviour::*hook)());
};

namespace routines_internal {
void resume_due(Wait::Kind phase_kind);
void stop_owner(const Behaviour& owner);
void clear();
}  // namespace routines_internal

}  // namespace eng
