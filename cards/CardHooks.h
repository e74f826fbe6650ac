#pragma once
// What the card models ask of the layers above them: the battle definitions
// (battle), the function unlocks (services) and the museum's events (modes).
// Each is set once at start-up (app/hooks/CardHooks.cpp).
#include <memory>
#include <string>

#include "data/UnlockEnums.h"
#include "framework/Hook.h"

struct BattleInfo;
class CardModule;
class MuseumModule;

struct CardHooks {
    // BattleModule::GetInfo: the definition, none for an unknown battle
    Hook<std::shared_ptr<const BattleInfo>(const std::string& battleId)> battleInfo{"CardHooks.battleInfo"};
    // FunctionUnlockManager::GetTeamEditCardGridUnlockNum
    Hook<int()> teamEditCardGridUnlockNum{"CardHooks.teamEditCardGridUnlockNum"};
    // FunctionUnlockManager::CheckFunctionIsUnlock(type, "")
    Hook<bool(UnlockContentType type)> functionUnlocked{"CardHooks.functionUnlocked"};
    // The card module hears (true) or stops hearing (false) the museum's upgrades
    Hook<void(CardModule& cards, MuseumModule& museum, bool listen)> listenMuseum{"CardHooks.listenMuseum"};

    static CardHooks& inst() {
        static CardHooks hooks;
        return hooks;
    }
};
