#include "app/hooks/RedDotHooks.h"

#include "player/HeadBannerCtrl.h"
#include "player/ResourceSystem.h"
#include "services/activity/HappyDialogCtrl.h"
#include "services/reddot/RedDotHooks.h"
#include "services/unlocks/FunctionUnlockManager.h"

void RegisterRedDotHooks() {
    auto& hooks = RedDotHooks::inst();
    hooks.functionUnlocked.Set([](UnlockContentType type, const std::string& value) {
        return FunctionUnlockManager::Instance().CheckFunctionIsUnlock(type, value);
    });
    hooks.functionUnlockedById.Set(
        [](const std::string& id) { return FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(id); });
    hooks.resourceUpdateEvent.Set([] { return &ResourceSystem::OnResourceUpdateEvent(); });
    hooks.refreshActivityBadge.Set([] {
        if (auto bar = HeadBannerCtrl::inst()) bar->RefreshActivityRP();
    });
    hooks.happyDaysEnded.Set([] { return HappyDialogCtrl::isEnd(); });
}
