#pragma once
// The overseas build's sign-ins and store billing: Google sign-in, the social
// network's login and Google Play purchases, whose receipt waits in the
// preference "COOKIE_SavedGoodsInfo" until the game server confirms it.
#include <functional>
#include <string>
#include <vector>

#include "framework/ZRCallBack.h"

class OverseaGoogleSDK {
public:
    OverseaGoogleSDK() = delete;
    static void InitGoogle();
    // fSuccess gets the Google account id, fFailed the error text.
    static void LoginGoogle(ZRCallBackString fSuccess, ZRCallBackString fFailed);
    static void LogoutGoogle();
};

class OverseaFacebookSDK {
public:
    OverseaFacebookSDK() = delete;
    static constexpr const char* kLoginFailed = "Facebook Login Failed";
    // Initialises once per process; callback runs when it is done (at once
    // after the first time).
    static void InitFacebook(ZRCallBackVoid callback);
    // fSuccess gets the user id; fFailed gets kLoginFailed.
    static void LoginFB(ZRCallBackString fSuccess, ZRCallBackString fFailed, ZRCallBackVoid fCancel);
    static void LogoutFB();
};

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
    // Buys order.goodsId among allGoodsIds; the receipt is stored before
    // callbackDeliver runs.
    static void Pay(const std::vector<std::string>& allGoodsIds, const GoogleOrderInfo& order,
                    ZRCallBackVoid callbackDeliver);
};
