#include "sdk/account/ZRSDKUIHelper.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"

ZRSDKUIHelper::Kept& ZRSDKUIHelper::kept() { return eng::reset_static<Kept>(); }

void ZRSDKUIHelper::BeginWithLogin(ZRSDKFirstViewType firstView, const std::string& zrsdkServerUrl,
                                   const std::string& appId, CallbackZRSDKLoginCompleted callbackFinish) {
    kept().finishLogin = std::move(callbackFinish);
    zr_calls::Note("ZRSDKUIHelper.BeginWithLogin",
                   {{"firstView", static_cast<int>(firstView)}, {"zrsdkServerUrl", zrsdkServerUrl}, {"appId", appId}});
}

void ZRSDKUIHelper::BeginWithPay(const std::string& zrsdkServerUrl, const std::string& appId,
                                 const std::string& goodsTitle, double goodsPrice,
                                 ZRSDKCallbackSelectPayType callbackSelectPayType, ZRCallBackVoid callbackCancel) {
    kept().finishPay = std::move(callbackSelectPayType);
    kept().cancel = std::move(callbackCancel);
    zr_calls::Note("ZRSDKUIHelper.BeginWithPay", {{"zrsdkServerUrl", zrsdkServerUrl},
                                                  {"appId", appId},
                                                  {"goodsTitle", goodsTitle},
                                                  {"goodsPrice", goodsPrice}});
}

void ZRSDKUIHelper::BeginWithCheckRealname(const std::string& zrsdkServerUrl, const std::string& appId,
                                           const std::string& username, const std::string& tips, bool showClose,
                                           ZRCallBackString callback) {
    kept().finishCheckRealname = std::move(callback);
    zr_calls::Note("ZRSDKUIHelper.BeginWithCheckRealname", {{"zrsdkServerUrl", zrsdkServerUrl},
                                                            {"appId", appId},
                                                            {"username", username},
                                                            {"tips", tips},
                                                            {"showClose", showClose}});
}

bool ZRSDKUIHelper::IsBusy() { return kept().busy; }
