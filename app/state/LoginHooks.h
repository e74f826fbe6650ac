#pragma once
// What the features ask of the login above them (app/login/), set once at
// start-up (app/hooks/LoginHooks.cpp).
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

    static LoginHooks& inst() {
        static LoginHooks hooks;
        return hooks;
    }
};
