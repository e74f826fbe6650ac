/*
 * Opens the domain module's reward panel on the default UI panel, passing on separate callbacks
 * for rewards taken and for a panel disposed untaken.
 */
#include "app/hooks/DomainHooks.h"

#include "modes/adventure/HookGetRewardViewCtrl.h"
#include "modes/modules/DomainModule.h"
#include "ui/core/UIRoot.h"

void RegisterDomainHooks() {
    DomainModule::hooks().showRewardPanel.Set([](const AwardData::List& awards, int seconds, std::function<void()> taken,
                                                 std::function<void()> disposedUntaken) {
        HookGetRewardViewCtrl::Show(UIRootCtrl::DefaultPanel(), awards, seconds, std::move(taken), std::move(disposedUntaken));
    });
}
