/*
 * Carries a new player from the create request to the first map. Create reports through its
 * callbacks, and a caller passes EnterAfterCreation as the success step; that one ends in
 * GotoBeginnerGuidance. Each of the two requests holds its own mask id, captured by its replies so
 * that they close the right mask.
 */
#include "modes/createplayer/CreateRoleSteps.h"

#include "app/state/HotAppState.h"
#include "app/state/LoginHooks.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "engine/log.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/adventure/AdventureView.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace CreateRoleSteps {

void Toast(const std::string& text) { AlertManager::ShowMini(text, kToastSeconds); }

void Create(const eng::Json& args, std::function<void()> created, ZRCallBackString failed) {
    const std::string mask = AlertManager::ShowLoading();
    RpcClient::inst()->RpcWithTimeout(
        kCreateCmd, args, true, kCreateTimeoutMS,
        [mask, created](const eng::Json& data) {
            AlertManager::HideLoading(mask);
            // A taken name arrives as a normal reply, not as an error, so it has to be caught
            // before `created` runs.
            if (LogicUtils::TryGetString(data, "state", "") == kUsed) {
                Toast(HotBehaviour::LANG(kUsedLang));
                return;
            }
            if (created) created();
        },
        [mask, created, failed](const std::string& error) {
            AlertManager::HideLoading(mask);
            // Counts as success: if an earlier reply was lost, trying again still leads into the
            // game.
            if (error == kPlayerExisted) {
                if (created) created();
                return;
            }
            if (failed) failed(error);
        });
}

void EnterAfterCreation(bool unlockAllInReview) {
    const std::string mask = AlertManager::ShowLoading();
    const bool asked = LoginHooks::inst().enterGame(
        [mask, unlockAllInReview](bool hasRole) {
            if (unlockAllInReview && HotAppState::IsIOSVerify()) FunctionUnlockManager::Instance().TestUnlockAll();
            AlertManager::HideLoading(mask);
            if (!hasRole) {
                Toast(kEnterFailed);
                return;
            }
            // The values are worked out before the forward, so the saves are requested before the
            // adventure view is asked for.
            if (auto cards = Modules::CardModule())
                for (const auto& [pcid, card] : cards->dicAllCards())
                    if (card) card->CalculateFightingAndRequestSave();
            GotoBeginnerGuidance();
        },
        [mask](const std::string& error) {
            AlertManager::HideLoading(mask);
            Toast(error);
        });
    // When the request was not taken up, the mask is closed here, as the player would otherwise
    // stay locked behind it.
    if (!asked) {
        AlertManager::HideLoading(mask);
        eng::log::error("EnterGame: no login platform");
    }
}

void GotoBeginnerGuidance() {
    UIRoot::Forward(AdventureView::Command, eng::Json{{"isFromBattle", false}, {"mapId", BeginerGuideMapId}});
    if (auto app = HotAppState::inst()) app->isEnterGame = true;
}

}  // namespace CreateRoleSteps
