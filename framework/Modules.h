#pragma once
// The registry of the fifteen game modules. `Init` creates them by key, in a
// fixed order that every fan-out follows; the feature subsystems reach a module
// only through its typed accessor (`Modules::CardModule()`). Modules are never
// destroyed or made again: a logout runs `ExitGame`, the next login `EnterGame`
// on the same objects.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "framework/ModuleBase.h"

class ArenaModule;
class EndlessCaveModule;
class BattleModule;
class BuffModule;
class MissionModule;
class BuildingModule;
class CommonModule;
class DomainModule;
class MuseumModule;
class PlayerModule;
class CardModule;
class ConditionModule;
class ResourceModule;
class TilemapModule;
class MiracleBuildingModule;

class Modules {
public:
    // The keys in creation order. The keys and the typed accessors below are
    // defined at start-up, beside the module classes (app/ModuleClasses.cpp):
    // the registry itself includes no feature.
    static const std::vector<std::string>& Keys();

    // Creates every module of Keys(), in order. A registry that is already
    // filled (a second pass through start-up) is left as it is.
    static void Init();
    // Makes the module registered under `key` in the reflection factory and
    // adds it (an empty entry when the factory makes none, or no module).
    // An unknown key raises KeyNotFoundException; a key already present raises
    // ArgumentException.
    static std::shared_ptr<ModuleBase> CreateModule(const std::string& key);
    // Adds a module made elsewhere under `key`; a key already present raises
    // ArgumentException.
    static std::shared_ptr<ModuleBase> Add(const std::string& key, std::shared_ptr<ModuleBase> module);
    // The entry stored under `key` (null for an empty entry); an absent key
    // raises KeyNotFoundException.
    static std::shared_ptr<ModuleBase> Get(const std::string& key);
    // The entry under T's Command as a T; null when it is of another class. An
    // absent key raises KeyNotFoundException.
    template <class T>
    static std::shared_ptr<T> Get() {
        return std::dynamic_pointer_cast<T>(Get(T::Command));
    }

    // What a typed accessor gives (`Modules::IfAny(&Modules::CardModule)`),
    // or null while the registry has no such entry (before Init, after Clear).
    template <class T>
    static std::shared_ptr<T> IfAny(std::shared_ptr<T> (*get)()) {
        try {
            return get();
        } catch (const eng::KeyNotFoundError&) {
            return nullptr;
        }
    }

    // LoadConfig / EnterGame / ExitGame on every module in order; the first
    // failure ends the pass and reaches the caller.
    static void UpdateConfig();
    static void EnterGame();
    static void ExitGame();
    // Empties the registry; the client itself never calls it.
    static void Clear();

    static std::shared_ptr<::ArenaModule> ArenaModule();
    static std::shared_ptr<::EndlessCaveModule> EndlessCaveModule();
    static std::shared_ptr<::BattleModule> BattleModule();
    static std::shared_ptr<::BuffModule> BuffModule();
    static std::shared_ptr<::MissionModule> MissionModule();
    static std::shared_ptr<::BuildingModule> BuildingModule();
    static std::shared_ptr<::CommonModule> CommonModule();
    static std::shared_ptr<::DomainModule> DomainModule();
    static std::shared_ptr<::MuseumModule> MuseumModule();
    static std::shared_ptr<::PlayerModule> PlayerModule();
    static std::shared_ptr<::CardModule> CardModule();
    static std::shared_ptr<::ConditionModule> ConditionModule();
    static std::shared_ptr<::ResourceModule> ResourceModule();
    static std::shared_ptr<::TilemapModule> TilemapModule();
    static std::shared_ptr<::MiracleBuildingModule> MiracleBuildingModule();

private:
    template <class F>
    static void ForEach(F f);
    static std::vector<std::pair<std::string, std::shared_ptr<ModuleBase>>>& modules();
};
