#include "framework/Modules.h"

#include "battle/BattleModule.h"
#include "cards/CardModule.h"
#include "data/CommonModule.h"
#include "engine/error.h"
#include "engine/runtime.h"
#include "flow/ConditionModule.h"
#include "modes/ArenaModule.h"
#include "modes/BuildingModule.h"
#include "modes/DomainModule.h"
#include "modes/EndlessCaveModule.h"
#include "modes/MiracleBuildingModule.h"
#include "modes/MuseumModule.h"
#include "player/BuffModule.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "services/MissionModule.h"
#include "tilemap/TilemapModule.h"

std::vector<std::pair<std::string, std::shared_ptr<ModuleBase>>>& Modules::modules() {
    struct Tag;
    return eng::reset_static<std::vector<std::pair<std::string, std::shared_ptr<ModuleBase>>>, Tag>();
}

const std::vector<std::string>& Modules::Keys() {
    static const std::vector<std::string> keys{
        ::ArenaModule::Command,   ::EndlessCaveModule::Command, ::BattleModule::Command,     ::BuffModule::Command,
        ::MissionModule::Command, ::BuildingModule::Command,    ::CommonModule::Command,     ::DomainModule::Command,
        ::MuseumModule::Command,  ::PlayerModule::Command,      ::CardModule::Command,       ::ConditionModule::Command,
        ::ResourceModule::Command, ::TilemapModule::Command,    ::MiracleBuildingModule::Command,
    };
    return keys;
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

std::shared_ptr<::ArenaModule> Modules::ArenaModule() { return Get<::ArenaModule>(); }
std::shared_ptr<::EndlessCaveModule> Modules::EndlessCaveModule() { return Get<::EndlessCaveModule>(); }
std::shared_ptr<::BattleModule> Modules::BattleModule() { return Get<::BattleModule>(); }
std::shared_ptr<::BuffModule> Modules::BuffModule() { return Get<::BuffModule>(); }
std::shared_ptr<::MissionModule> Modules::MissionModule() { return Get<::MissionModule>(); }
std::shared_ptr<::BuildingModule> Modules::BuildingModule() { return Get<::BuildingModule>(); }
std::shared_ptr<::CommonModule> Modules::CommonModule() { return Get<::CommonModule>(); }
std::shared_ptr<::DomainModule> Modules::DomainModule() { return Get<::DomainModule>(); }
std::shared_ptr<::MuseumModule> Modules::MuseumModule() { return Get<::MuseumModule>(); }
std::shared_ptr<::PlayerModule> Modules::PlayerModule() { return Get<::PlayerModule>(); }
std::shared_ptr<::CardModule> Modules::CardModule() { return Get<::CardModule>(); }
std::shared_ptr<::ConditionModule> Modules::ConditionModule() { return Get<::ConditionModule>(); }
std::shared_ptr<::ResourceModule> Modules::ResourceModule() { return Get<::ResourceModule>(); }
std::shared_ptr<::TilemapModule> Modules::TilemapModule() { return Get<::TilemapModule>(); }
std::shared_ptr<::MiracleBuildingModule> Modules::MiracleBuildingModule() { return Get<::MiracleBuildingModule>(); }
