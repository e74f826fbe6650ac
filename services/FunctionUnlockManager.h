#pragma once
// Function unlocks. So far the parts the player and card code use: unlocks
// earned by a task (a level condition met) are recorded for the unlock
// notice, and the contents still locked are looked up. The guidance and
// unlock subsystem fills in the rest.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/BattleEvent.h"
#include "engine/json.h"

namespace eng {
class Transform;
}

// Unlockable contents, by the number the unlock configuration uses.
enum class UnlockContentType : int {
    TeamEditCardGrid = 1,  // deck slots
    HeroBreak = 2,
    HeroEquipment = 4,
    HeroPawn = 5,  // heroes lead troops
    PawnUpgrade = 6,
    PawnBreak = 7,
    FunctionButton = 9,  // a screen's entry button, by its id ("ForwardMainCity")
};

// A function not yet unlocked, with the content it holds back.
struct FunctionUnlockItem {
    std::string functionId;
    UnlockContentType contentType = UnlockContentType::TeamEditCardGrid;
    std::string contentValue;
};

class FunctionUnlockManager {
public:
    static FunctionUnlockManager& Instance();

    // Records the unlock of `functionId` for the notice, then calls `callback`.
    void UnlockFunctionByTask(const std::string& functionId, const std::function<void()>& callback = {});
    // The player's unlock records at enter-game; recorded until the unlock
    // subsystem reads them into its table.
    void InitFunctionUnlockConfigData(const eng::Json& list);

    // The unlocks recorded and not yet shown, in order.
    const std::vector<std::string>& PendingNotices() const { return pending; }

    // The still locked item of this content, or none when it is unlocked.
    std::optional<FunctionUnlockItem> CheckFunctionUnlockItemUnlock(UnlockContentType type,
                                                                    const std::string& value) const;
    // Whether no still locked item holds this content back.
    bool CheckFunctionIsUnlock(UnlockContentType type, const std::string& value) const {
        return !CheckFunctionUnlockItemUnlock(type, value).has_value();
    }
    // The functions still locked, as the unlock state gives them.
    void SetLockedItems(std::vector<FunctionUnlockItem> items) { locked = std::move(items); }

    // The deck slots the player has unlocked, at least 1; set from the unlock
    // state until the guidance subsystem reads it from its configuration.
    int GetTeamEditCardGridUnlockNum() const { return teamEditCardGridUnlockNum < 1 ? 1 : teamEditCardGridUnlockNum; }
    void SetTeamEditCardGridUnlockNum(int slots) { teamEditCardGridUnlockNum = slots; }

    // Puts the tip icon of the next pending unlock into `parent`. So far it
    // keeps the parent asked for; the icon comes with the unlock configuration.
    void ShowFunctionUnlockTipsIcon(eng::Transform* parent) { tipsParent = parent; }
    eng::Transform* TipsParent() const { return tipsParent; }
    // Raised when a function unlocks.
    BattleLogic::Event<> OnNewFunctionUnlocked;

    // The client reset: forgets the notices, the locked items and the slots.
    void Clear();

private:
    std::vector<std::string> pending;
    eng::Transform* tipsParent = nullptr;
    std::vector<FunctionUnlockItem> locked;
    int teamEditCardGridUnlockNum = 1;
};
