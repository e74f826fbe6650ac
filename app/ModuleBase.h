#pragma once
// Base of the game modules: the state that lives from one login to the next.
// Modules are plain objects owned by the registry `Modules`.
#include <memory>
#include <string>

#include "framework/ZRHotUpdateManager.h"

class ModuleBase : public std::enable_shared_from_this<ModuleBase> {
public:
    // The modules' update list (key type ModuleBase) runs at 30 per second.
    static constexpr float kUpdateRate = 30;

    virtual ~ModuleBase() = default;

    // The registry key: the module's `Command`, equal to its class name.
    virtual std::string key() const = 0;
    // Reads the module's configuration.
    virtual void OnLoad() = 0;
    // Start of a game session.
    virtual void OnEnter() = 0;
    // End of a game session.
    virtual void OnExit() = 0;
    // The module tick, with the time summed since the last one (kUpdateRate).
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }

    void LoadConfig() { OnLoad(); }
    // Joins the modules' update list, then starts the session. A second call
    // without ExitGame is refused by the list with a warning; OnEnter still runs.
    void EnterGame() {
        ZRHotUpdateManager<ModuleBase>::RegisterUpdate(UpdateCallback());
        OnEnter();
    }
    // Leaves the update list (an equal callback), then ends the session.
    void ExitGame() {
        ZRHotUpdateManager<ModuleBase>::UnregisterUpdate(UpdateCallback());
        OnExit();
    }

private:
    // Equal for every call on one module. It holds the module weakly: a tick
    // that comes after the module is gone does nothing.
    ZRUpdateCallback UpdateCallback() {
        std::weak_ptr<ModuleBase> weak = weak_from_this();
        ModuleBase* raw = this;
        auto fn = [weak, raw, owned = !weak.expired()](float dt) {
            if (!owned) raw->OnUpdate(dt);
            else if (auto self = weak.lock()) self->OnUpdate(dt);
        };
        return ZRUpdateCallback::with_identity(this, ZRUpdateCallback::method_key(&ModuleBase::OnUpdate), std::move(fn),
                                               "ModuleBase::OnUpdate");
    }
};
