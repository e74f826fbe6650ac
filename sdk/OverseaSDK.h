#pragma once
// The overseas build's sign-ins and store billing: Google sign-in carried out
// by the Android activity (its answer comes back as a bridge message), the
// social network's login and Google Play purchases of one order at a time,
// whose receipt waits in the preference "COOKIE_SavedGoodsInfo" until the game
// server confirms it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ZRCallBack.h"
#include "sdk/OutsideServices.h"

class OverseaGoogleSDK {
public:
    OverseaGoogleSDK() = delete;
    static constexpr const char* kListenFlag = "FlagGoogleLogin";
    // Asks the activity to set up, and listens to its bridge messages.
    static void InitGoogle();
    // fSuccess gets the Google account id, fFailed the error text; each call
    // replaces the callbacks of the one before.
    static void LoginGoogle(ZRCallBackString fSuccess, ZRCallBackString fFailed);
    static void LogoutGoogle();
};

class OverseaFacebookSDK {
public:
    OverseaFacebookSDK() = delete;
    static constexpr const char* kLoginFailed = "Facebook Login Failed";
    // Starts the SDK's set-up when it is not yet done; callback runs when the
    // set-up ends (at once when it was done before).
    static void InitFacebook(ZRCallBackVoid callback);
    // fSuccess gets the user id; fFailed gets kLoginFailed.
    static void LoginFB(ZRCallBackString fSuccess, ZRCallBackString fFailed, ZRCallBackVoid fCancel);
    static void LogoutFB();
};

// An order of the recharge shop as the login platform's order call takes it.
struct GoogleOrderInfo {
    std::string areaId;
    std::string uid;
    std::string pid;
    std::string product;
    std::string gameOrderId;
    std::string goodsId;
    double goodsPrice = 0;
};

class OverseaPayGoogle {
public:
    OverseaPayGoogle() = delete;
    static constexpr const char* kSavedGoodsInfo = "COOKIE_SavedGoodsInfo";
    // Buys order.goodsId; allGoodsIds (every product the shop sells) only
    // serve the store's first set-up. The receipt is stored before
    // callbackDeliver runs; a receipt that cannot be stored durably (the
    // preferences kept in memory, a write that fails) leaves the purchase
    // pending with the store and the order open, undelivered, with an error line.
    static void Pay(const std::vector<std::string>& allGoodsIds, const GoogleOrderInfo& order,
                    ZRCallBackVoid callbackDeliver);
};

// The billing layer's store listener: one open order at a time, the store set
// up once per process and kept.
class OverseaPayGoogleInternel : public outside::StoreListener {
public:
    static constexpr const char* kOrderOpenText = "1191";
    static OverseaPayGoogleInternel& inst();

    void Pay(const std::vector<std::string>& allGoodsIds, const GoogleOrderInfo& order, ZRCallBackVoid callbackDeliver);
    // callback gets "" once the store is ready, else the failure's name.
    void JudgeInitGooglePay(const std::vector<std::string>& allGoodsIds, ZRCallBackString callback);

    void OnInitializeFailed(const std::string& error) override;
    outside::ProcessingResult ProcessPurchase(const outside::PurchasedProduct& args) override;
    void OnPurchaseFailed(const outside::Product& product, const std::string& failureReason) override;
    void OnInitialized(outside::Billing& controller) override;

    const std::optional<GoogleOrderInfo>& orderInfo() const { return _orderInfo; }

private:
    void OnInitReported(const std::string& error);

    ZRCallBackVoid _callbackDeliver;
    std::optional<GoogleOrderInfo> _orderInfo;
    outside::Billing* m_StoreController = nullptr;
    ZRCallBackString _callbackInitGooglePay;
};
