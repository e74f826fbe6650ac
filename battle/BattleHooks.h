#pragma once
// What the battle asks of the layers above it: the tutorial, the function
// unlocks, the team, the scheme choice, the adventure dialogs, the activity's monster, the
// domain, the mini chat, the replay download and the overseas login. The
// application sets them once at start-up (app/hooks/BattleHooks.cpp); one
// left unset logs an error and does nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "framework/Hook.h"

class CardGroupModel;
class CardHeroModel;
namespace eng {
class Transform;
}
namespace BattleLogic {
class BattlePlayer;
}

struct BattleHooks {
    // ---- the tutorial
    // A trigger point the battle reached; `onFinished` may be empty.
    static inline Hook<void(const std::string& point, std::function<void()> onFinished)> showGuidance{
        "BattleHooks::showGuidance"};
    // Whether the waiting step triggers at that point.
    static inline Hook<bool(const std::string& point)> checkNeedShowGuidance{"BattleHooks::checkNeedShowGuidance"};
    // The waiting step's id; none without one.
    static inline Hook<std::optional<int>()> guidanceTopStepId{"BattleHooks::guidanceTopStepId"};
    // Presses the highlighted area of the step on screen, if it has one.
    static inline Hook<void()> spotGuidanceClickArea{"BattleHooks::spotGuidanceClickArea"};
    static inline Hook<void(int id)> guidanceFinished{"BattleHooks::guidanceFinished"};

    // ---- the function unlocks; buttons and content types by member name
    // ("DoubleSpeed", "MainCityBuilding").
    static inline Hook<bool(const std::string& button)> isLockFunctionButton{"BattleHooks::isLockFunctionButton"};
    // The locked button's tips; none when it is open.
    static inline Hook<std::optional<std::string>(const std::string& button)> unlockFunctionButtonTips{
        "BattleHooks::unlockFunctionButtonTips"};
    // Whether any unlock record is of that function button, open or not.
    static inline Hook<bool(const std::string& button)> hasFunctionButtonRecord{
        "BattleHooks::hasFunctionButtonRecord"};
    // The pending record's tips of that content; none when it is open.
    static inline Hook<std::optional<std::string>(const std::string& contentType, const std::string& value)>
        lockedFunctionTips{"BattleHooks::lockedFunctionTips"};
    static inline Hook<int()> teamEditCardGridUnlockNum{"BattleHooks::teamEditCardGridUnlockNum"};
    static inline Hook<void(const std::string& mapId, bool isInBattle, const std::string& battleId, bool isBeaten,
                            std::function<void()> updateFinished)>
        checkKillMapMonsterUnlockFunction{"BattleHooks::checkKillMapMonsterUnlockFunction"};
    // The forward parameter of the card view opened on `card`, with the deck's cards.
    static inline Hook<eng::rt::Any(std::shared_ptr<CardHeroModel> card,
                                    std::vector<std::shared_ptr<CardHeroModel>> deck)>
        cardForwardParam{"BattleHooks::cardForwardParam"};

    // ---- the decks
    // Opens the AI scheme choice for the card of `deck`; `confirmed` runs
    // only after a confirmed choice, once the deck holds it.
    static inline Hook<void(std::shared_ptr<CardHeroModel> card, std::shared_ptr<CardGroupModel> deck,
                            std::function<void()> confirmed)>
        showSchemePanel{"BattleHooks::showSchemePanel"};

    // ---- the team on the co-operative maps
    // The teammate's player id; none alone or without a team.
    static inline Hook<std::optional<std::string>()> teammatePid{"BattleHooks::teammatePid"};
    // That teammate's deck; none without.
    static inline Hook<std::shared_ptr<CardGroupModel>(const std::string& pid)> teammateDeck{
        "BattleHooks::teammateDeck"};
    // Shows the team head of the member `pid` under `parent`; nothing when no member has it.
    static inline Hook<void(eng::Transform* parent, const std::string& pid)> showTeamHead{
        "BattleHooks::showTeamHead"};

    // ---- the modes
    // The adventure dialogue box of `dialogueId`; `finishBack` may be empty.
    static inline Hook<void(const std::string& dialogueId, std::function<void()> finishBack)> showAdvDialogue{
        "BattleHooks::showAdvDialogue"};
    // An adventure dialogue box exists.
    static inline Hook<bool()> isShowingAdvDialogue{"BattleHooks::isShowingAdvDialogue"};
    // The activity battle's monster player; none without its rows.
    static inline Hook<std::shared_ptr<BattleLogic::BattlePlayer>(const std::string& battleId,
                                                                  const std::string& monsterPlayerId, int cardLevel,
                                                                  const std::string& mapId)>
        activityMonsterPlayer{"BattleHooks::activityMonsterPlayer"};
    // The start of the domain's idle-reward period; 0 without one.
    static inline Hook<int64_t()> domainStartTime{"BattleHooks::domainStartTime"};

    // ---- the services and the app
    static inline Hook<void()> openMiniChat{"BattleHooks::openMiniChat"};
    static inline Hook<void()> closeMiniChat{"BattleHooks::closeMiniChat"};
    // Fetches a replay record's text: the body or the error reaches `onComplete`.
    static inline Hook<void(const std::string& url, float timeoutSeconds,
                            std::function<void(const std::optional<std::string>& body,
                                               const std::optional<std::string>& error)>
                                onComplete,
                            size_t bodyCap)>
        fetchText{"BattleHooks::fetchText"};
};
