#include "framework/Modules.h"

#include "engine/error.h"
#include "engine/runtime.h"

std::vector<std::pair<std::string, std::shared_ptr<ModuleBase>>>& Modules::modules() {
    struct Tag;
    return eng::reset_static<std::vector<std::pair<std::string, std::shared_ptr<ModuleBase>>>, Tag>();
}

void Modules::Init() {
    // The module objects live to the end of the process; a second start-up
    // pass would otherwise fail on the first key already present.
    if (!modules().empty()) return;
    for (const std::string& key : Keys()) CreateModule(key);
}

std::shared_ptr<ModuleBase> Modules::CreateModule(const std::string& key) {
    auto module = std::dynamic_pointer_cast<ModuleBase>(ReflectFactory::Create(key));
    return Add(key, std::move(module));
}

std::shared_ptr<ModuleBase> Modules::Add(const std::string& key, std::shared_ptr<ModuleBase> module) {
    auto& m = modules();
    for (const auto& entry : m)
        if (entry.first == key) throw eng::ArgumentError("An item with the same key has already been added. Key: " + key);
    m.emplace_back(key, module);
    return module;
}

std::shared_ptr<ModuleBase> Modules::Get(const std::string& key) {
    for (const auto& [k, v] : modules())
        if (k == key) return v;
    throw eng::KeyNotFoundError("The given key '" + key + "' was not present in the dictionary.");
}

template <class F>
void Modules::ForEach(F f) {
    // By index: a module that adds one during a pass must not leave the walk
    // on freed storage.
    auto& m = modules();
    for (size_t i = 0; i < m.size(); ++i)
        if (std::shared_ptr<ModuleBase> module = m[i].second) f(*module);
}

void Modules::UpdateConfig() { ForEach([](ModuleBase& m) { m.LoadConfig(); }); }
void Modules::EnterGame() { ForEach([](ModuleBase& m) { m.EnterGame(); }); }
void Modules::ExitGame() { ForEach([](ModuleBase& m) { m.ExitGame(); }); }
void Modules::Clear() { modules().clear(); }
