/*
 * Holds the unlock state that screens share: ids waiting for a notice, and the items still locked.
 * A content counts as unlocked when the lookup finds no item for it, so until SetLockedItems has
 * filled the list, CheckFunctionIsUnlock answers true for any content.
 */
#include "services/FunctionUnlockManager.h"

#include "framework/CallRecord.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"

FunctionUnlockManager& FunctionUnlockManager::Instance() {
    struct Tag;
    return eng::reset_static<FunctionUnlockManager, Tag>();
}

void FunctionUnlockManager::UnlockFunctionByTask(const std::string& functionId, const std::function<void()>& callback) {
    pending.push_back(functionId);
    // The id is queued first, so a callback that reads PendingNotices already finds it there.
    if (callback) callback();
}

std::optional<FunctionUnlockItem> FunctionUnlockManager::CheckFunctionUnlockItemUnlock(UnlockContentType type,
                                                                                       const std::string& value) const {
    // If several items share type and value, the first one in list order is returned.
    for (const auto& item : locked)
        if (item.contentType == type && item.contentValue == value) return item;
    return std::nullopt;
}

void FunctionUnlockManager::InitFunctionUnlockConfigData(const eng::Json& list) {
    zr_calls::Note("FunctionUnlockManager.InitFunctionUnlockConfigData", list);
}

void FunctionUnlockManager::Clear() {
    zr_calls::Note("FunctionUnlockManager.Clear");
    // The event keeps its listeners: the HUD bar holds its subscription across logins.
    pending.clear();
    locked.clear();
    teamEditCardGridUnlockNum = 1;
}
