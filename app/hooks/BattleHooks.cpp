/*
 * Connects the battle's hook slots to guidance, unlocks, decks, the team, game modes, chat and
 * downloads. Each group of slots has its own register function, and RegisterBattleHooks runs them
 * all. The hooks fetch the manager or module they need when they are called, not when they are
 * set, so registering creates no dependency on a team or screen being present. Button and content
 * type names arrive as strings and are turned into the unlock enums here; a missing object or
 * unknown name gives an empty, false or zero answer, or no action.
 */
#include "app/hooks/BattleHooks.h"

#include <utility>

#include "app/Downloaders.h"
#include "battle/BattleHooks.h"
#include "cards/collection/CorpScheme.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "framework/Modules.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/modules/DomainModule.h"
#include "modes/adventure/AdvActivityBattleData.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/SessionManagers.h"
#include "services/team/TeamHeadCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/unlocks/FunctionUnlockManager.h"

namespace {

// An unknown name is logged and gives nullopt; each caller then picks its own answer.
std::optional<FunctionButtonType> Button(const std::string& name) {
    auto type = unlock_enums::Parse(name, unlock_enums::FunctionButtons());
    if (!type) eng::log::error("no function button is named " + name);
    return type;
}

// Can be null when there is no current team, so the team hooks test it before use.
std::shared_ptr<TeamCtrl> Team() { return TeamManager::Instance().CurrenTeamCtrl(); }

void RegisterGuidanceHooks() {
    // Captured by value and called inside each hook, so the hooks keep no reference to one
    // particular manager instance.
    auto guidance = []() -> GuidanceSystemManager& { return GuidanceSystemManager::Instance(); };
    BattleHooks::showGuidance.Set([guidance](const std::string& point, std::function<void()> onFinished) {
        guidance().ShowGuidance(point, onFinished);
    });
    BattleHooks::checkNeedShowGuidance.Set(
        [guidance](const std::string& point) { return guidance().CheckNeedShowGuidance(point); });
    BattleHooks::guidanceTopStepId.Set([guidance] { return guidance().TopStepId(); });
    BattleHooks::spotGuidanceClickArea.Set([guidance] {
        auto& manager = guidance();
        // Presses the highlighted area as if it had been clicked; without a running guidance or a
        // click area the call does nothing.
        if (manager.CurGuidanceCtrl && manager.CurGuidanceCtrl->SpotClickArea) manager.CurGuidanceCtrl->SpotClickArea->press();
    });
    BattleHooks::guidanceFinished.Set([guidance](int id) { guidance().GuidanceFinished(id); });
    // The card face's slot takes only the point, so guidance started from a card reports no finish
    // back.
    CardStandardCardCtrl::showGuidance.Set([guidance](const std::string& point) { guidance().ShowGuidance(point); });
}

void RegisterUnlockHooks() {
    auto unlocks = []() -> FunctionUnlockManager& { return FunctionUnlockManager::Instance(); };
    BattleHooks::isLockFunctionButton.Set([unlocks](const std::string& button) {
        auto type = Button(button);
        // An unknown button name counts as not locked.
        return type && unlocks().IsLockFunctionButton(*type);
    });
    BattleHooks::unlockFunctionButtonTips.Set([unlocks](const std::string& button) -> std::optional<std::string> {
        auto type = Button(button);
        return type ? unlocks().GetUnlockFunctionButtonTips(*type) : std::nullopt;
    });
    // Compares the configured value with the name as text, without Button(), so an unknown name
    // just answers false and logs nothing. It scans the records until one matches, skipping null
    // ones.
    BattleHooks::hasFunctionButtonRecord.Set([unlocks](const std::string& button) {
        for (const auto& [id, record] : unlocks().FunctionUnlockConfigDataDic())
            if (record && record->UnlockContentType() == UnlockContentType::FunctionButton &&
                record->UnlockContentValue() == button)
                return true;
        return false;
    });
    // Gives the tips of the unlock still pending for this content. nullopt stands both for nothing
    // pending and for an unknown content type; only the latter is logged.
    BattleHooks::lockedFunctionTips.Set(
        [unlocks](const std::string& contentType, const std::string& value) -> std::optional<std::string> {
            auto type = unlock_enums::Parse(contentType, unlock_enums::ContentTypes());
            if (!type) {
                eng::log::error("no unlock content type is named " + contentType);
                return std::nullopt;
            }
            auto pending = unlocks().CheckFunctionUnlockItemUnlock(*type, value);
            if (!pending) return std::nullopt;
            return pending->UnlockTips();
        });
    BattleHooks::teamEditCardGridUnlockNum.Set([unlocks] { return unlocks().GetTeamEditCardGridUnlockNum(); });
    BattleHooks::checkKillMapMonsterUnlockFunction.Set(
        [unlocks](const std::string& mapId, bool isInBattle, const std::string& battleId, bool isBeaten,
                  std::function<void()> updateFinished) {
            unlocks().CheckKillMapMonsterUnlockFunction(mapId, isInBattle, battleId, isBeaten, std::move(updateFinished));
        });
    // Packs the card and its deck into one parameter object and boxes it with its runtime type, so
    // the battle can hand it on as an Any without knowing the type.
    BattleHooks::cardForwardParam.Set(
        [](std::shared_ptr<CardHeroModel> card, std::vector<std::shared_ptr<CardHeroModel>> deck) {
            auto boxed = std::make_shared<FunctionUnlockForwardParam>();
            // Set even when `card` is null, since the pointer is not tested here.
            boxed->hasCard = true;
            boxed->cardSimple = std::move(card);
            boxed->lstCardSimple = std::move(deck);
            return eng::rt::Any::boxed(boxed, eng::rt::type_of<FunctionUnlockForwardParam>());
        });
}

void RegisterDeckHooks() {
    BattleHooks::showSchemePanel.Set([](std::shared_ptr<CardHeroModel> card, std::shared_ptr<CardGroupModel> deck,
                                        std::function<void()> confirmed) {
        CorpSchemeSelectPanel::Create(std::move(card), std::move(deck), std::move(confirmed));
    });
}

void RegisterTeamHooks() {
    BattleHooks::teammatePid.Set([]() -> std::optional<std::string> {
        auto team = Team();
        auto mate = team ? team->GetOtherOnePlayerInTeam() : nullptr;
        // No team and a team without a second player give the same empty answer.
        if (!mate) return std::nullopt;
        return mate->Pid;
    });
    BattleHooks::teammateDeck.Set([](const std::string& pid) -> std::shared_ptr<CardGroupModel> {
        auto team = Team();
        if (!team) return nullptr;
        auto it = team->TeammateCardGroupDic().find(pid);
        // Null covers no team, a player without an entry and an entry that holds a null deck. The
        // iterator is compared with the end of a second call, so TeammateCardGroupDic() has to
        // return the same container both times.
        return it == team->TeammateCardGroupDic().end() ? nullptr : it->second;
    });
    BattleHooks::showTeamHead.Set([](eng::Transform* parent, const std::string& pid) {
        if (auto team = Team())
            for (const auto& member : team->members())
                if (member && static_cast<const std::string&>(member->Pid) == pid) TeamHeadCtrl::Show(parent, member);
    });
}

void RegisterModeHooks() {
    BattleHooks::showAdvDialogue.Set([](const std::string& dialogueId, std::function<void()> finishBack) {
        AdvInteractionDialogCtrl::Show(dialogueId, std::move(finishBack), {});
    });
    BattleHooks::isShowingAdvDialogue.Set([] { return AdvInteractionDialogCtrl::IsShowContent(); });
    BattleHooks::activityMonsterPlayer.Set(
        [](const std::string& battleId, const std::string& monsterPlayerId, int cardLevel, const std::string& mapId) {
            return AdvActivityBattleData::ConstructBattlePlayerModel(battleId, monsterPlayerId, cardLevel, mapId);
        });
    BattleHooks::domainStartTime.Set([]() -> int64_t {
        auto domains = Modules::DomainModule();
        // 0 when the module or its data is not there, which a caller cannot tell from a start time
        // of 0.
        return domains && domains->data ? domains->data->start_time : 0;
    });
}

void RegisterAppHooks() {
    BattleHooks::openMiniChat.Set([] {
        // The dialog exists only on some screens' terms, so a null instance makes opening, like
        // closing below, a no-op.
        if (auto mini = MainSceneMiniChatDialog::Instance()) mini->OpenMiniChat();
    });
    BattleHooks::closeMiniChat.Set([] {
        if (auto mini = MainSceneMiniChatDialog::Instance()) mini->CloseMiniChat();
    });
    // Forwards the timeout in seconds and the body cap unchanged to the shared downloader; the
    // callback is moved on, so this hook keeps nothing of the request.
    BattleHooks::fetchText.Set(
        [](const std::string& url, float timeoutSeconds,
           std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)> onComplete,
           size_t bodyCap) { HotDownloader::inst()->WWWGetText(url, timeoutSeconds, std::move(onComplete), bodyCap); });
}

}  // namespace

// The groups set different slots and none reads another's, so their order does not matter.
void RegisterBattleHooks() {
    RegisterGuidanceHooks();
    RegisterUnlockHooks();
    RegisterDeckHooks();
    RegisterTeamHooks();
    RegisterModeHooks();
    RegisterAppHooks();
}
