#pragma once
// What the card models ask of the layers above them: the battle definitions
// (battle), the function unlocks (services), the museum's events (modes)
// and the card sheet (the card screens).
// Each is set once at start-up (app/hooks/CardHooks.cpp).
#include <memory>
#include <string>

#include "data/UnlockEnums.h"
#include "framework/Hook.h"

struct BattleInfo;
class CardGroupModel;
class CardHeroModel;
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
    // CardDetailInfoDialogCtrl::Show: the read-only sheet of a card (any
    // owner's), with its deck when there is one
    Hook<void(const std::shared_ptr<CardHeroModel>& card, const std::shared_ptr<CardGroupModel>& deck)>
        showCardDetailInfo{"CardHooks.showCardDetailInfo"};

    static CardHooks& inst() {
        static CardHooks hooks;
        return hooks;
    }
};
