/*
 * Carries sign-ins and purchases to the outside services and routes their later answers back to
 * the caller's callbacks. Google login keeps its two callbacks in shared state, where the bridge
 * listener finds them, so InitGoogle has to register that listener for answers to arrive; Facebook
 * login holds its callbacks in the closure it passes on. A purchase runs from Pay through
 * JudgeInitGooglePay and OnInitReported to the store, which answers through ProcessPurchase or
 * OnPurchaseFailed. _orderInfo gates that path: Pay fills it, and it must be cleared before
 * another order is accepted.
 */
#include "sdk/OverseaSDK.h"

#include <utility>

#include "data/ZRClientLanguage.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "framework/ZRUtilPlatform.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"
#include "sdk/CommonSDKInterface.h"
#include "sdk/SdkHooks.h"

// ---------------------------------------------------------------- Google

namespace {
struct OverseaGoogleState {
    // Both stay set after an answer, until the next LoginGoogle replaces them.
    ZRCallBackString _fSuccess, _fFailed;
};
OverseaGoogleState& OverseaGoogle() { return eng::reset_static<OverseaGoogleState>(); }

// Every bridge message comes here; only the sign-in's own are acted on.
void OverseaGoogleOnMessage(const std::string& message) {
    bool ok = false;
    const eng::Json msg = eng::json::try_parse(message, &ok);
    // The tests run from left to right, so "key" is read only once it is known to exist. Messages
    // of another shape are dropped without a log line.
    if (!ok || !msg.is_object() || !msg.contains("key") || !msg["key"].is_string()) return;
    const std::string key = msg["key"].get<std::string>();
    // A missing field gives "", a string gives its content, and another value gives its JSON text:
    // a numeric uid 12345 becomes "12345".
    auto text = [&](const char* name) {
        if (!msg.contains(name)) return std::string();
        const eng::Json& v = msg[name];
        return v.is_string() ? v.get<std::string>() : v.dump();
    };
    const OverseaGoogleState& s = OverseaGoogle();
    if (key == "OnLoginSuccess" && s._fSuccess) {
        // A copy is called, because the callback may start another LoginGoogle, which would
        // replace the stored function while it runs.
        ZRCallBackString f = s._fSuccess;
        f(text("uid"));
    } else if (key == "OnLoginFail" && s._fFailed) {
        ZRCallBackString f = s._fFailed;
        f(text("errmsg"));
    }
}
}  // namespace

void OverseaGoogleSDK::InitGoogle() {
    outside::Outside().android.CallActivity("Java_GoogleInit");
    CommonSDKInterface::Listen(kListenFlag, OverseaGoogleOnMessage);
}

void OverseaGoogleSDK::LoginGoogle(ZRCallBackString fSuccess, ZRCallBackString fFailed) {
    // Stored before the activity is asked, so that even an immediate answer finds this call's
    // callbacks.
    OverseaGoogle()._fSuccess = std::move(fSuccess);
    OverseaGoogle()._fFailed = std::move(fFailed);
    outside::Outside().android.CallActivity("Java_GoogleLogin");
}

void OverseaGoogleSDK::LogoutGoogle() { outside::Outside().android.CallActivity("Java_GoogleLogout"); }

// ---------------------------------------------------------------- Facebook

namespace {
struct OverseaFacebookState {
    ZRCallBackVoid _callbackInitFB;
};
OverseaFacebookState& OverseaFacebook() { return eng::reset_static<OverseaFacebookState>(); }

// Runs at the end of the set-up whether or not it worked. The waiting callback is called in both
// cases, so it must not take the call as a sign of success.
void OverseaFacebookOnInitComplete() {
    auto& fb = outside::Outside().facebook;
    if (fb.IsInitialized()) fb.ActivateApp();
    else eng::log::error("Failed to Initialize the Facebook SDK");
    // Taken out and cleared before the call, so it runs once and may itself call InitFacebook. The
    // explicit nullptr is needed because a moved-from function is not sure to be empty.
    ZRCallBackVoid callback = std::move(OverseaFacebook()._callbackInitFB);
    OverseaFacebook()._callbackInitFB = nullptr;
    if (callback) callback();
}
}  // namespace

void OverseaFacebookSDK::InitFacebook(ZRCallBackVoid callback) {
    // A call without a callback (a login's) leaves the one that waits.
    if (callback) OverseaFacebook()._callbackInitFB = callback;
    auto& fb = outside::Outside().facebook;
    if (!fb.IsInitialized()) {
        // The callback now waits for OverseaFacebookOnInitComplete. There is one slot: another
        // callback given before the set-up ends replaces this one.
        fb.Init(OverseaFacebookOnInitComplete, [](bool) {});
        return;
    }
    // The stored copy is dropped because the callback is run directly here; left in place, it
    // could run a second time.
    OverseaFacebook()._callbackInitFB = nullptr;
    if (callback) callback();
}

void OverseaFacebookSDK::LoginFB(ZRCallBackString fSuccess, ZRCallBackString fFailed, ZRCallBackVoid fCancel) {
    InitFacebook(nullptr);
    // The callbacks are captured by value, since the answer may come after LoginFB has returned.
    // An error is tested first, then a cancel, and only then is the raw result read.
    outside::Outside().facebook.LogInWithReadPermissions(
        {"public_profile", "email"}, [fSuccess, fFailed, fCancel](const outside::FacebookLoginResult& result) {
            auto failed = [&fFailed] {
                if (fFailed) fFailed(kLoginFailed);
            };
            if (!result.error.empty()) {
                NetLog::OutsideError("Facebook: Login Error: " + result.error);
                failed();
            } else if (result.cancelled) {
                if (fCancel) fCancel();
            } else {
                bool ok = false;
                // An empty raw result is not parsed and leaves ok false, so it is treated as an
                // unknown response.
                const eng::Json raw = result.rawResult.empty() ? eng::Json() : eng::json::try_parse(result.rawResult, &ok);
                if (!ok || !raw.is_object() || !raw.contains("user_id") || raw["user_id"].is_null()) {
                    eng::log::error("Facebook: Unkown Response");
                    failed();
                    return;
                }
                const eng::Json& id = raw["user_id"];
                // The id may arrive as text or as a number; dump() turns a number into its digits
                // without adding quotes.
                if (fSuccess) fSuccess(id.is_string() ? id.get<std::string>() : id.dump());
            }
        });
}

void OverseaFacebookSDK::LogoutFB() { outside::Outside().facebook.LogOut(); }

// ---------------------------------------------------------------- Play billing

void OverseaPayGoogle::Pay(const std::vector<std::string>& allGoodsIds, const GoogleOrderInfo& order,
                           ZRCallBackVoid callbackDeliver) {
    OverseaPayGoogleInternel::inst().Pay(allGoodsIds, order, std::move(callbackDeliver));
}

namespace {
struct OverseaPayGoogleInstance {
    // Shared ownership lets the billing layer be given a weak reference to the listener.
    std::shared_ptr<OverseaPayGoogleInternel> inst;
};
}  // namespace

OverseaPayGoogleInternel& OverseaPayGoogleInternel::inst() {
    auto& held = eng::reset_static<OverseaPayGoogleInstance>().inst;
    if (!held) held = std::make_shared<OverseaPayGoogleInternel>();
    return *held;
}

void OverseaPayGoogleInternel::Pay(const std::vector<std::string>& allGoodsIds, const GoogleOrderInfo& order,
                                   ZRCallBackVoid callbackDeliver) {
    ZRUtils::Assert(ZRUtilPlatform::OSPlatform() == ZROSPlatform::ANDROID, "error platform");
    // An open order refuses the new one: its goods and its callback are dropped, and the order
    // under way is untouched.
    if (_orderInfo) {
        SdkHooks::inst().showAlert(ZRClientLanguage::GetString(kOrderOpenText));
        return;
    }
    // Order and callback are stored before the set-up call, because with the store already up
    // OnInitReported runs inside that call and reads _orderInfo.
    _orderInfo = order;
    _callbackDeliver = std::move(callbackDeliver);
    // The callback is kept by this object, which outlives it.
    JudgeInitGooglePay(allGoodsIds, [this](const std::string& error) { OnInitReported(error); });
}

void OverseaPayGoogleInternel::OnInitReported(const std::string& error) {
    // OnInitializeFailed has already cleared the order by now, so only the alert is left to do.
    if (!error.empty()) {
        SdkHooks::inst().showAlert("PAY INIT FAILED: " + error);
        return;
    }
    // The set-up callback stays stored after use, so a repeated OnInitialized can come here with
    // no order open; there is nothing to buy then.
    if (!_orderInfo || !m_StoreController) return;
    const outside::Product* product = m_StoreController->WithID(_orderInfo->goodsId);
    if (product && product->availableToPurchase) {
        // The order stays open from here until ProcessPurchase or OnPurchaseFailed settles it.
        m_StoreController->InitiatePurchase(*product);
        return;
    }
    eng::log::error("PAY FAILED: no product to buy: " + _orderInfo->goodsId);
    // Cleared so that the next Pay is not turned away by an order that never reached the store.
    _orderInfo.reset();
    SdkHooks::inst().showAlert("PAY FAILED: PRODUCT ERROR!");
}

void OverseaPayGoogleInternel::JudgeInitGooglePay(const std::vector<std::string>& allGoodsIds,
                                                  ZRCallBackString callback) {
    // A non-null controller marks the set-up as done. The callback then runs before this method
    // returns, and allGoodsIds is not used.
    if (m_StoreController) {
        if (callback) callback("");
        return;
    }
    _callbackInitGooglePay = std::move(callback);
    auto& billing = outside::Outside().billing;
    // Taken from the shared instance that inst() creates, so the billing layer does not keep the
    // listener alive. It would be empty for an object not reached through inst().
    std::weak_ptr<OverseaPayGoogleInternel> self = eng::reset_static<OverseaPayGoogleInstance>().inst;
    billing.Initialize(self, allGoodsIds, outside::Billing::kStandardUser);
}

void OverseaPayGoogleInternel::OnInitialized(outside::Billing& controller) {
    eng::log::info("GOOGLE IAP: OnInitialized: PASS");
    // Set before the callback, since OnInitReported needs the controller to look up the product.
    // The pointer is borrowed, not owned.
    m_StoreController = &controller;
    ZRCallBackString callback = _callbackInitGooglePay;
    if (callback) callback("");
}

void OverseaPayGoogleInternel::OnInitializeFailed(const std::string& error) {
    // The order is closed before the callback reports the error. The controller is not set here,
    // so after a failed first set-up the next Pay tries the set-up again.
    _orderInfo.reset();
    NetLog::OutsideError("GOOGLE IAP: OnInitializeFailed: " + error);
    ZRCallBackString callback = _callbackInitGooglePay;
    if (callback) callback(error);
}

// Returns Complete only once the receipt has been written; the other paths return Pending. With an
// open order for goods "a", a purchase of "b" stays pending and leaves the order as it is.
outside::ProcessingResult OverseaPayGoogleInternel::ProcessPurchase(const outside::PurchasedProduct& args) {
    // A purchase of other goods (one left from an earlier run, handed over with
    // this set-up) is no purchase of the open order: it would be delivered
    // against the order's goods and price.
    if (!_orderInfo || args.id != _orderInfo->goodsId) {
        // Left with the store, which offers it again at the next start: a
        // purchase consumed here would be paid and never delivered.
        eng::log::error("ERROR _gameOrderId==null");
        return outside::ProcessingResult::Pending;
    }
    const GoogleOrderInfo order = *_orderInfo;
    const eng::Json info = {{"orderid", order.gameOrderId}, {"areaId", order.areaId},     {"uid", order.uid},
                            {"pid", order.pid},             {"product", order.product},   {"goodsId", args.id},
                            {"goodsPrice", order.goodsPrice}, {"receipt", args.receipt}, {"transactionID", args.transactionId}};
    // Kept before delivery, so a delivery that fails is sent again later. A
    // receipt that does not reach the file would be lost with the run once the
    // store consumed the purchase: it stays with the store (which offers it
    // again), and the order stays open for it.
    const std::string refused = "PAY PENDING: the receipt of the order " + order.gameOrderId +
                                " could not be stored: ";
    const std::string kept = "; the purchase stays with the store and the order stays open";
    if (eng::Prefs::kept_in_memory()) {
        eng::log::error(refused + "the preferences are kept in memory for this run" + kept);
        return outside::ProcessingResult::Pending;
    }
    try {
        eng::Prefs::set_text(OverseaPayGoogle::kSavedGoodsInfo, info.dump());
    } catch (const eng::IOError& e) {
        // The order has not been reset at this point, so the same purchase still matches it when
        // the store offers it again.
        eng::log::error(refused + e.message() + kept);
        return outside::ProcessingResult::Pending;
    }
    // Closed before delivery, so the callback may start a new Pay. It is called through a copy
    // because that Pay would replace _callbackDeliver.
    _orderInfo.reset();
    ZRCallBackVoid deliver = _callbackDeliver;
    if (deliver) deliver();
    return outside::ProcessingResult::Complete;
}

void OverseaPayGoogleInternel::OnPurchaseFailed(const outside::Product& product, const std::string& failureReason) {
    // Closing the order first lets the player try again. The store's product id goes to the log
    // only; the toast shows just the reason, for 1.7 seconds.
    _orderInfo.reset();
    NetLog::OutsideError("PAY FAILED: " + product.storeSpecificId + ", " + failureReason);
    SdkHooks::inst().showToast("PAY FAILED:" + failureReason, 1.7f);
}
