#pragma once
// What the features ask of the login above them (app/login/), set once at
// start-up (app/hooks/LoginHooks.cpp).
#include <string>

#include "app/state/OrderInfo.h"
#include "framework/Hook.h"
#include "framework/ZRCallBack.h"

struct LoginHooks {
    // LogonOversea::CheckRestoreGooglePay
    Hook<bool()> restoreGooglePay{"LoginHooks.restoreGooglePay"};
    // LogonBase::inst()->OrderGoods: the platform's payment of an order the game server made
    Hook<void(const OrderInfo& order)> orderGoods{"LoginHooks.orderGoods"};
    // LogonBase::inst()->EnterGame; false, with neither callback called, without a login platform
    Hook<bool(ZRCallBackBool onSuccess, ZRCallBackString onFailed)> enterGame{"LoginHooks.enterGame"};
    // LogonBase::inst()->LogOut3rd: the platform's logout and the return to the login view
    Hook<void()> logOut3rd{"LoginHooks.logOut3rd"};
    // LogonOversea::isBind: false once the login answer said the account is unbound
    Hook<bool()> isBind{"LoginHooks.isBind"};
    // LogonTarnik::isTarnik and LogonTarnik::ShowUserCenter: the publisher's login
    Hook<bool()> isTarnik{"LoginHooks.isTarnik"};
    Hook<void()> showUserCenter{"LoginHooks.showUserCenter"};
    // HotApp::inst()->needShowGMView: the build shows the game-master entry
    Hook<bool()> needShowGMView{"LoginHooks.needShowGMView"};

    // LogonBase::inst()->succussData.areaId: the server area of the current login; "" without a platform
    Hook<std::string()> areaId{"LoginHooks.areaId"};

    static LoginHooks& inst() {
        static LoginHooks hooks;
        return hooks;
    }
};
