/*
 * Answers the card models' questions about battles, unlocks, the detail dialog and the museum by
 * filling the slots of CardHooks. The lambdas look up modules and managers at call time, so
 * registering needs none of them ready.
 */
#include "app/hooks/CardHooks.h"

#include "battle/BattleModule.h"
#include "cards/CardHooks.h"
#include "cards/CardModule.h"
#include "cards/screens/CardDetailInfoDialogCtrl.h"
#include "framework/Modules.h"
#include "modes/collection/museum/MuseumModule.h"
#include "services/unlocks/FunctionUnlockManager.h"

void RegisterCardHooks() {
    auto& hooks = CardHooks::inst();
    hooks.battleInfo.Set([](const std::string& battleId) { return Modules::BattleModule()->GetInfo(battleId); });
    hooks.teamEditCardGridUnlockNum.Set([] { return FunctionUnlockManager::Instance().GetTeamEditCardGridUnlockNum(); });
    // Asks by type alone, with an empty content value.
    hooks.functionUnlocked.Set(
        [](UnlockContentType type) { return FunctionUnlockManager::Instance().CheckFunctionIsUnlock(type, ""); });
    hooks.showCardDetailInfo.Set([](const std::shared_ptr<CardHeroModel>& card,
                                    const std::shared_ptr<CardGroupModel>& deck) {
        CardDetailInfoDialogCtrl::Show(card, deck);
    });
    // One hook serves both directions. Removal must name the same card module and the same two
    // methods as the subscription, so a handler added in one branch needs its counterpart in the
    // other.
    hooks.listenMuseum.Set([](CardModule& cards, MuseumModule& museum, bool listen) {
        if (listen) {
            museum.museumItemUpgrade += ENG_METHOD(&cards, CardModule::OnMuseumItemUpgrade);
            museum.animalUpgrade += ENG_METHOD(&cards, CardModule::OnAnimalUpgrade);
        } else {
            museum.museumItemUpgrade -= ENG_METHOD(&cards, CardModule::OnMuseumItemUpgrade);
            museum.animalUpgrade -= ENG_METHOD(&cards, CardModule::OnAnimalUpgrade);
        }
    });
}
