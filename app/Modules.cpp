/*
 * Keeps the modules in a vector of key and pointer pairs, searched linearly, so that insertion
 * order is also the order of every pass.
 */
#include "app/Modules.h"

#include "data/CommonModule.h"
#include "engine/runtime.h"

std::vector<std::pair<std::string, std::shared_ptr<ModuleBase>>>& Modules::modules() {
    struct Tag;
    return eng::reset_static<std::vector<std::pair<std::string, std::shared_ptr<ModuleBase>>>, Tag>();
}

std::shared_ptr<ModuleBase> Modules::Add(const std::string& key, std::shared_ptr<ModuleBase> module) {
    auto& m = modules();
    for (auto& [k, v] : m)
        if (k == key) {
            // Replacing keeps the position: with keys A, B, C, adding B again leaves it second.
            v = module;
            return module;
        }
    m.emplace_back(key, module);
    return module;
}

std::shared_ptr<ModuleBase> Modules::Get(const std::string& key) {
    for (auto& [k, v] : modules())
        if (k == key) return v;
    return nullptr;
}

void Modules::UpdateConfig() {
    // The loop walks the live vector, so a module's LoadConfig must not add a new key or clear the
    // registry.
    for (auto& [k, v] : modules())
        if (v) v->LoadConfig();
}

void Modules::EnterGame() {
    for (auto& [k, v] : modules())
        if (v) v->EnterGame();
}

void Modules::ExitGame() {
    for (auto& [k, v] : modules())
        if (v) v->ExitGame();
}

void Modules::Clear() { modules().clear(); }

std::shared_ptr<::CommonModule> Modules::CommonModule() { return Get<::CommonModule>(); }
