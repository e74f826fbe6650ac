/*
 * Connects the modes and services to the login platform, the oversea and Tarnik logins and the
 * app's GM flag. The platform is fetched on each call, so a hook uses whichever is current and has
 * its own answer when there is none.
 */
#include "app/hooks/LoginHooks.h"

#include <memory>
#include <utility>

#include "app/login/LogonBase.h"
#include "app/login/LogonOversea.h"
#include "app/login/LogonTarnik.h"
#include "app/HotApp.h"
#include "app/state/LoginHooks.h"
#include "engine/log.h"

void RegisterLoginHooks() {
    auto& hooks = LoginHooks::inst();
    hooks.restoreGooglePay.Set([] { return LogonOversea::CheckRestoreGooglePay(); });
    hooks.orderGoods.Set([](const OrderInfo& order) {
        if (std::shared_ptr<LogonBase> platform = LogonBase::inst()) platform->OrderGoods(order);
        else eng::log::error("OrderGoods: no login platform");
    });
    // False means there was no platform and neither callback will run, so the caller has to deal
    // with that case itself.
    hooks.enterGame.Set([](ZRCallBackBool onSuccess, ZRCallBackString onFailed) {
        std::shared_ptr<LogonBase> platform = LogonBase::inst();
        if (!platform) return false;
        platform->EnterGame(std::move(onSuccess), std::move(onFailed));
        return true;
    });
    hooks.logOut3rd.Set([] {
        if (std::shared_ptr<LogonBase> platform = LogonBase::inst()) platform->LogOut3rd();
        else eng::log::error("LogOut3rd: no login platform");
    });
    hooks.isBind.Set([] { return LogonOversea::isBind(); });
    hooks.isTarnik.Set([] { return LogonTarnik::isTarnik(); });
    hooks.showUserCenter.Set([] { LogonTarnik::ShowUserCenter(); });
    // An empty string stands for no platform, so a caller can't tell that from a platform whose
    // area id is empty.
    hooks.areaId.Set([] {
        std::shared_ptr<LogonBase> platform = LogonBase::inst();
        return platform ? platform->succussData.areaId : std::string();
    });
    hooks.needShowGMView.Set([] {
        std::shared_ptr<HotApp> app = HotApp::inst();
        return app && app->needShowGMView;
    });
}
