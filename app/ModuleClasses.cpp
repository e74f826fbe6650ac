/*
 * Ties the module registry to the concrete game-module classes, so that code using the registry
 * need not include their headers. The same fifteen classes appear three times: entered into the
 * class registry, listed by key, and returned by a typed accessor. The first two lists run in the
 * same order, from ArenaModule to MiracleBuildingModule, and have to be changed together.
 */
#include "app/ModuleClasses.h"

#include "battle/BattleModule.h"
#include "cards/CardModule.h"
#include "data/CommonModule.h"
#include "flow/ConditionModule.h"
#include "framework/Modules.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/arena/ArenaModule.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "modes/modules/DomainModule.h"
#include "modes/endless_cave/EndlessCaveModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/BuffModule.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "tilemap/MissionModule.h"
#include "tilemap/TilemapModule.h"

// Each class has to be complete here, which is why this file includes every module header. A new
// module needs a line here, its Command at the same position in Keys, and an accessor below.
void RegisterModuleClasses() {
    eng::rt::register_class<ArenaModule>();
    eng::rt::register_class<EndlessCaveModule>();
    eng::rt::register_class<BattleModule>();
    eng::rt::register_class<BuffModule>();
    eng::rt::register_class<MissionModule>();
    eng::rt::register_class<BuildingModule>();
    eng::rt::register_class<CommonModule>();
    eng::rt::register_class<DomainModule>();
    eng::rt::register_class<MuseumModule>();
    eng::rt::register_class<PlayerModule>();
    eng::rt::register_class<CardModule>();
    eng::rt::register_class<ConditionModule>();
    eng::rt::register_class<ResourceModule>();
    eng::rt::register_class<TilemapModule>();
    eng::rt::register_class<MiracleBuildingModule>();
}

// The registry knows the modules by key only; their order and typed accessors
// live here, with every module class in view.
const std::vector<std::string>& Modules::Keys() {
    // Built on the first call and kept for the rest of the process, so the returned reference
    // stays valid. The leading :: is needed: inside a member of Modules, the plain name
    // ArenaModule would find the accessor function of that name and not the class.
    static const std::vector<std::string> keys{
        ::ArenaModule::Command,   ::EndlessCaveModule::Command, ::BattleModule::Command,     ::BuffModule::Command,
        ::MissionModule::Command, ::BuildingModule::Command,    ::CommonModule::Command,     ::DomainModule::Command,
        ::MuseumModule::Command,  ::PlayerModule::Command,      ::CardModule::Command,       ::ConditionModule::Command,
        ::ResourceModule::Command, ::TilemapModule::Command,    ::MiracleBuildingModule::Command,
    };
    return keys;
}

// In these accessors too, the :: in the template argument selects the class over the member
// function of the same name. The caller gets shared ownership, so a module that is held stays
// alive even after the registry lets go of it.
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
