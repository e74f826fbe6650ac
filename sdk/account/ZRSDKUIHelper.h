#pragma once
// The account UI's flows: each loads the account scene "ZRSDKUICanvas" over
// the game, opens its first view and ends by unloading the scene; only then,
// with the scene gone, does the flow's callback run. One flow at a time: a
// flow started while one is open gets "BUSY".
#include <functional>
#include <string>
#include <variant>

#include "framework/ZRCallBack.h"
#include "sdk/account/ZRSDKTypes.h"

class ZRSDKUIManager;
namespace eng {
class Canvas;
}

class ZRSDKUIHelper {
public:
    ZRSDKUIHelper() = delete;

    static constexpr int SORT_ORDER_USER_CENTER = 100;
    static constexpr int SORT_ORDER_LOGIN_VIEW = 200;
    static constexpr int SORT_ORDER_SERVICE = 800;
    static constexpr int SORT_ORDER_ALERTINFO = 999;
    static constexpr const char* kBusy = "不能重复打开SDK登陆界面";

    // Makes `canvas` an account canvas at `sortOrder` (one of the orders
    // above). The account UI draws over the whole game UI, the game's loading
    // mask that blocks it included, so each order counts from the game's
    // highest canvas, its alerts'.
    static void PlaceOverGame(eng::Canvas& canvas, int sortOrder);
    static int OverGame(int sortOrder);

    static bool IsBusy();
    // Loads the scene; callback("", its manager) a frame later, or ("BUSY", null).
    static void OpenScene(const std::string& zrsdkServerUrl, const std::string& appId,
                          std::function<void(const std::string& err, ZRSDKUIManager* manager)> callback);

    static void BeginWithLogin(ZRSDKFirstViewType firstView, const std::string& zrsdkServerUrl,
                               const std::string& appId, CallbackZRSDKLoginCompleted callbackFinish);
    static void BeginWithBind(const std::string& zrsdkServerUrl, const std::string& appId,
                              const std::string& username, bool isGuest, ZRCallBackString onFinish,
                              ZRCallBackVoid onCancel);
    static void BeginWithDeleteUser(const std::string& zrsdkServerUrl, const std::string& appId,
                                    const std::string& username, const std::string& address,
                                    ZRCallBackString onFinish, ZRCallBackVoid onCancel);
    static void BeginWithCheckRealname(const std::string& zrsdkServerUrl, const std::string& appId,
                                       const std::string& username, const std::string& tips, bool showClose,
                                       ZRCallBackString callback);
    static void BeginWithPay(const std::string& zrsdkServerUrl, const std::string& appId,
                             const std::string& goodsTitle, double goodsPrice,
                             ZRSDKCallbackSelectPayType callbackSelectPayType, ZRCallBackVoid callbackCancel);
    static void BeginWithModifyPassword(const std::string& zrsdkServerUrl, const std::string& appId,
                                        ZRCallBackString callbackFinish);
    static void BeginWithForgetPassword(const std::string& zrsdkServerUrl, const std::string& appId,
                                        ZRCallBackString callbackFinish);
    static void BeginWithReportBug(const std::string& zrsdkServerUrl, const std::string& appId,
                                   const std::string& username, ZRCallBackString callbackFinish);

    // The flow's result: a login's result, or a text (the pay type's number).
    using BackRst = std::variant<std::string, LoginResultData>;
    // Unloads the scene, polls it every 0.2 s until it is gone, waits one more
    // frame, then runs the callback of the type.
    static void FinishWithSafeCallback(ZRSDKFinishType finishType, const std::string& errmsg, BackRst backRst = {});
    static void ClearCallback();
};
