#pragma once
// Base of the game modules: the state that lives from one login to the next.
// Modules are made by key through the reflection factory and owned by the
// registry `Modules` for the rest of the process; a logout only ends their
// session, the next login starts it again on the same objects.
//
// A module class opens with ZR_MODULE(Self): its descriptor, its `Command`
// (the class name, which is also its key) and `key()`. A module with no
// by-name members of its own follows its class with ZR_MODULE_MEMBERS(Self).
#include <memory>
#include <string>

#include "engine/reflect.h"
#include "framework/ReflectFactory.h"
#include "framework/ZRHotUpdateManager.h"

class ModuleBase : public eng::rt::Reflected, public IReflectData, public std::enable_shared_from_this<ModuleBase> {
    ZR_CLASS(ModuleBase, eng::rt::Reflected, "ModuleBase")

public:
    // The modules' update list (key type ModuleBase) runs at 30 per second.
    static constexpr float kUpdateRate = 30;

    ~ModuleBase() override = default;

    // The registry key: the module's `Command`, equal to its class name.
    std::string key() const override = 0;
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

// A module whose subsystem has not filled it in yet: it reads, starts and
// ends nothing.
class EmptyModule : public ModuleBase {
public:
    void OnLoad() override {}
    void OnEnter() override {}
    void OnExit() override {}
};

#define ZR_MODULE(Self)                                  \
    ZR_CLASS(Self, ModuleBase, #Self)                    \
                                                         \
public:                                                  \
    static constexpr const char* Command = #Self;        \
    std::string key() const override { return Command; } \
                                                         \
private:

#define ZR_MODULE_MEMBERS(Self)                                              \
    inline void Self::RegisterMembers(::eng::rt::ClassBuilder<Self>& c) {    \
        c.static_field("Command", &Self::Command);                           \
    }
