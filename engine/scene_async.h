#pragma once
// Scene work that finishes in a later frame: an unload asked for now takes the
// scene away in the async-completion phase of the next frame, so the caller's
// own objects in that scene live until its current frame ends.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/store.h"
#include "engine/scene.h"

namespace eng {

class SceneUnloadOperation : public assets::AsyncOperation {
public:
    std::string kind() const override { return "scene unload"; }
    const std::string& scene_name() const { return name_; }
    // False when the scene was already gone when the operation ran.
    bool unloaded() const { return unloaded_; }
    // Runs once, on the main thread, when the operation finishes.
    void on_completed(std::function<void(SceneUnloadOperation&)> fn) { on_completed_ = std::move(fn); }

private:
    friend struct PendingSceneUnloads;
    Scene* scene_ = nullptr;
    std::string name_;
    bool unloaded_ = false;
    std::function<void(SceneUnloadOperation&)> on_completed_;
};

// Null when the scene is not loaded (or is the persistent scene).
std::shared_ptr<SceneUnloadOperation> unload_scene_async(Scene& scene);

// A scene load by name that happens in the async-completion phase of the
// next frame; done then, with the scene or none when no scene has the name.
class SceneLoadOperation : public assets::AsyncOperation {
public:
    std::string kind() const override { return "scene load"; }
    const std::string& scene_name() const { return name_; }
    Scene* scene() const { return scene_; }

private:
    friend struct PendingSceneLoads;
    friend std::shared_ptr<SceneLoadOperation> load_scene_async(std::string name, LoadMode mode);
    std::string name_;
    LoadMode mode_ = LoadMode::Single;
    Scene* scene_ = nullptr;
};

std::shared_ptr<SceneLoadOperation> load_scene_async(std::string name, LoadMode mode = LoadMode::Single);

}  // namespace eng
