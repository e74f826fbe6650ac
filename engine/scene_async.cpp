/*
 * Puts off scene unloads and loads to the engine's AsyncCompletions phase. Each request makes a
 * shared operation that goes into a queue, one for unloads and one for loads, and is also handed
 * to the caller to watch. The queue's run(), hooked into that phase on first use, takes all
 * waiting operations, does the work and marks them done. An engine reset drops whatever is still
 * queued.
 */
#include "engine/scene_async.h"

#include <algorithm>
#include <vector>

#include "engine/error.h"
#include "engine/runtime.h"

namespace eng {

struct PendingSceneUnloads {
    std::vector<std::shared_ptr<SceneUnloadOperation>> queue;

    static PendingSceneUnloads& get() {
        // Allocated once and not freed, because the frame and reset hooks keep the raw pointer.
        static PendingSceneUnloads* p = [] {
            auto* q = new PendingSceneUnloads();
            Engine::instance().add_frame_hook(Phase::AsyncCompletions, [q] { q->run(); });
            Engine::instance().on_reset([q] { q->queue.clear(); });
            return q;
        }();
        return *p;
    }

    static bool is_loaded(const Scene* scene) {
        const auto all = Scenes::loaded();
        return std::find(all.begin(), all.end(), scene) != all.end();
    }

    static std::shared_ptr<SceneUnloadOperation> start(Scene& scene) {
        auto op = std::make_shared<SceneUnloadOperation>();
        op->scene_ = &scene;
        op->name_ = scene.name();
        get().queue.push_back(op);
        return op;
    }

    void run() {
        // Callbacks run inside this loop and may queue more unloads; taking the queue first keeps
        // those pushes from invalidating the iteration.
        auto due = std::move(queue);
        queue.clear();
        for (auto& op : due) {
            // An operation asked for during this pass waits for the next frame.
            // The pointer is compared before it is read: the scene may be gone,
            // and a newer scene may sit at the same address.
            if (is_loaded(op->scene_) && op->scene_->name() == op->name_) op->unloaded_ = Scenes::unload(*op->scene_);
            op->scene_ = nullptr;
            // Set before the callback so that it sees a finished operation; moving the callback
            // out releases what it captured once it has run.
            op->done_ = true;
            auto fn = std::move(op->on_completed_);
            if (fn) guarded("scene unload callback: ", [&] { fn(*op); });
        }
    }
};

std::shared_ptr<SceneUnloadOperation> unload_scene_async(Scene& scene) {
    if (&scene == &Scenes::persistent() || !PendingSceneUnloads::is_loaded(&scene)) return nullptr;
    return PendingSceneUnloads::start(scene);
}

struct PendingSceneLoads {
    std::vector<std::shared_ptr<SceneLoadOperation>> queue;

    static PendingSceneLoads& get() {
        static PendingSceneLoads* p = [] {
            auto* q = new PendingSceneLoads();
            Engine::instance().add_frame_hook(Phase::AsyncCompletions, [q] { q->run(); });
            Engine::instance().on_reset([q] { q->queue.clear(); });
            return q;
        }();
        return *p;
    }

    void run() {
        auto due = std::move(queue);
        queue.clear();
        for (auto& op : due) {
            guarded("scene load: ", [&] { op->scene_ = Scenes::load(op->name_, op->mode_); });
            op->done_ = true;
        }
    }
};

// The name is looked up only when run() calls Scenes::load, so an unknown name still gives an
// operation here.
std::shared_ptr<SceneLoadOperation> load_scene_async(std::string name, LoadMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::move(name);
    op->mode_ = mode;
    PendingSceneLoads::get().queue.push_back(op);
    return op;
}

}  // namespace eng
