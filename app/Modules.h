#pragma once
// The registry of game modules, in creation order; every fan-out visits them in
// that order.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ModuleBase.h"

class CommonModule;

class Modules {
public:
    // Adds a module under its key (an empty entry when `module` is null).
    static std::shared_ptr<ModuleBase> Add(const std::string& key, std::shared_ptr<ModuleBase> module);
    // The module stored under `key`, or null.
    static std::shared_ptr<ModuleBase> Get(const std::string& key);
    template <class T>
    static std::shared_ptr<T> Get() {
        return std::dynamic_pointer_cast<T>(Get(T::Command));
    }
    // LoadConfig on every module in order; the first failure ends the pass and
    // reaches the caller.
    static void UpdateConfig();
    // EnterGame / ExitGame on every module in order; the first failure ends the
    // pass and reaches the caller.
    static void EnterGame();
    static void ExitGame();
    static void Clear();

    // The module registered under "CommonModule", or null.
    static std::shared_ptr<::CommonModule> CommonModule();

private:
    static std::vector<std::pair<std::string, std::shared_ptr<ModuleBase>>>& modules();
};
