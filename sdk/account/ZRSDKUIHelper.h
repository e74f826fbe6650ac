#pragma once
// The account UI's flows over the account scene. Least form: the flows the
// facade starts note their call (zr_calls) and keep their callbacks, so a test
// can answer them; nothing opens yet.
#include <string>

#include "framework/ZRCallBack.h"
#include "sdk/account/ZRSDKTypes.h"

class ZRSDKUIHelper {
public:
    ZRSDKUIHelper() = delete;

    static void BeginWithLogin(ZRSDKFirstViewType firstView, const std::string& zrsdkServerUrl,
                               const std::string& appId, CallbackZRSDKLoginCompleted callbackFinish);
    static void BeginWithPay(const std::string& zrsdkServerUrl, const std::string& appId,
                             const std::string& goodsTitle, double goodsPrice,
                             ZRSDKCallbackSelectPayType callbackSelectPayType, ZRCallBackVoid callbackCancel);

    static void BeginWithCheckRealname(const std::string& zrsdkServerUrl, const std::string& appId,
                                       const std::string& username, const std::string& tips, bool showClose,
                                       ZRCallBackString callback);
    // A flow is open.
    static bool IsBusy();

    // The callbacks of the newest call, for the tests that answer them.
    struct Kept {
        CallbackZRSDKLoginCompleted finishLogin;
        ZRSDKCallbackSelectPayType finishPay;
        ZRCallBackVoid cancel;
        ZRCallBackString finishCheckRealname;
        bool busy = false;
    };
    static Kept& kept();
};
