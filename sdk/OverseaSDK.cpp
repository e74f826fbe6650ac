#include "sdk/OverseaSDK.h"

#include "app/state/ProcessState.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "sdk/OutsideServices.h"

void OverseaGoogleSDK::InitGoogle() { outside::Outside().google.Init(); }

void OverseaGoogleSDK::LoginGoogle(ZRCallBackString fSuccess, ZRCallBackString fFailed) {
    outside::Outside().google.SignIn(
        [fSuccess](const std::string& id) {
            if (fSuccess) fSuccess(id);
        },
        [fFailed](const std::string& err) {
            if (fFailed) fFailed(err);
        });
}

void OverseaGoogleSDK::LogoutGoogle() { outside::Outside().google.SignOut(); }

void OverseaFacebookSDK::InitFacebook(ZRCallBackVoid callback) {
    bool& inited = ProcessState::current().facebookInited;
    if (inited) {
        if (callback) callback();
        return;
    }
    outside::Outside().facebook.Init([callback] {
        ProcessState::current().facebookInited = true;
        if (callback) callback();
    });
}

void OverseaFacebookSDK::LoginFB(ZRCallBackString fSuccess, ZRCallBackString fFailed, ZRCallBackVoid fCancel) {
    outside::Outside().facebook.LogIn(
        {"public_profile", "email"},
        [fSuccess](const std::string& id) {
            if (fSuccess) fSuccess(id);
        },
        [fFailed](const std::string& err) {
            eng::log::warning("Facebook login: " + err);
            if (fFailed) fFailed(kLoginFailed);
        },
        [fCancel] {
            if (fCancel) fCancel();
        });
}

void OverseaFacebookSDK::LogoutFB() { outside::Outside().facebook.LogOut(); }

void OverseaPayGoogle::Pay(const std::vector<std::string>& allGoodsIds, const GoogleOrderInfo& order,
                           ZRCallBackVoid callbackDeliver) {
    outside::Outside().billing.Init(allGoodsIds, [order, callbackDeliver](bool ok) {
        if (!ok) {
            eng::log::error("google billing unavailable");
            return;
        }
        outside::Outside().billing.Purchase(
            order.goodsId,
            [order, callbackDeliver](const std::string& receipt, const std::string& transactionId) {
                const eng::Json info = {{"orderid", order.gameOrderId}, {"areaId", order.areaId},
                                        {"uid", order.uid},             {"pid", order.pid},
                                        {"product", order.product},     {"goodsId", order.goodsId},
                                        {"goodsPrice", order.goodsPrice}, {"receipt", receipt},
                                        {"transactionID", transactionId}};
                // Kept before delivery, so a delivery that fails is sent again later.
                eng::Prefs::set_text(kSavedGoodsInfo, info.dump());
                if (callbackDeliver) callbackDeliver();
            },
            [](const std::string& err) { eng::log::warning("google purchase: " + err); });
    });
}
