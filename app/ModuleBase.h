#pragma once
// Base of the game modules: the state that lives from one login to the next.
// Modules are plain objects owned by the registry `Modules`.
#include <memory>
#include <string>

class ModuleBase : public std::enable_shared_from_this<ModuleBase> {
public:
    virtual ~ModuleBase() = default;

    // The registry key: the module's `Command`, equal to its class name.
    virtual std::string key() const = 0;
    // Reads the module's configuration.
    virtual void OnLoad() = 0;
    // Start of a game session.
    virtual void OnEnter() = 0;
    // End of a game session.
    virtual void OnExit() = 0;
    // The 30-per-second module tick, with the time summed since the last one.
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }

    void LoadConfig() { OnLoad(); }
};
