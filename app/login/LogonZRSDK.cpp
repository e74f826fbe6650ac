/*
 * Adapts the ZRSDK account service to the common login interface. Login results and the logout
 * notice come back through callbacks given to ZRSDK::Logon, so a login has to precede a logout
 * that should reach the base class. A purchase goes from OrderGoods through the pay-limit check to
 * Pay, which sends the order's ids and the delivery address along; an editor run skips both and
 * asks the game server directly.
 */
#include "app/login/LogonZRSDK.h"

#include <fmt/format.h>

#include "app/Startup.h"
#include "app/ZRClient.h"
#include "engine/log.h"
#include "framework/ZRUtilPlatform.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "player/Player.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKUIManager.h"

void LogonZRSDK::RegisterMembers(eng::rt::ClassBuilder<LogonZRSDK>& c) { (void)c; }

bool LogonZRSDK::isZRSDK() { return BuildUsesLogon("LogonZRSDK"); }

void LogonZRSDK::InitSDK(CallBackCommon callback) {
    InitPlatform(kPlatform);
    InitUse3rdUI(true);
    InitShowUserCenterInMenu(false);
    InitShowOneKeyRegister(false);
    InitShowSwitchButton(true);
    const ZRBuildConfig* build = Startup::buildConfig();
    // Debug builds use the test account server from the client settings together with the debug
    // game id; other builds, and a run without a build config, use the release id.
    if (build && build->buildType == ZRBuildType::Debug)
        ZRSDK::Init(ZRClient::Settings().sdk.testAccountServer, kDebugGameId, kLanguage);
    else
        ZRSDK::Init(kReleaseGameId, kLanguage);
    // Reported as a success at once; no answer of the SDK is awaited.
    if (callback) callback(std::nullopt, nullptr);
}

void LogonZRSDK::Logon3rd(bool isForSwitch, OnLogon3rdSuccess fSuccess, ZRCallBackString fFailed,
                          ZRCallBackVoid) {
    std::weak_ptr<LogonZRSDK> weak = std::static_pointer_cast<LogonZRSDK>(shared_from_this());
    ZRSDK::Logon(
        isForSwitch,
        [weak, fSuccess, fFailed](int code, const std::optional<std::string>& error,
                                  const std::optional<std::string>& userId) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // Three outcomes: success passes the user id twice, as no separate second id exists
            // here; a closed login view fails with an empty error; the rest fail with the SDK's
            // text, or an empty one if it gave none.
            if (code == ZRSDK::kCodeOk) {
                const std::string uid = userId.value_or("");
                if (fSuccess) fSuccess(self->Platform(), uid, uid, "");
            } else if (code == ZRSDK::kCodeClosed) {
                if (fFailed) fFailed("");
            } else {
                if (fFailed) fFailed(error.value_or(""));
            }
        },
        [weak] {
            // The base method by qualified name: the virtual one would call ZRSDK::Logout again
            // from inside its own notice.
            if (auto self = weak.lock(); self && !IsNone(self)) self->LogonBase::LogOut3rd();
        });
}

// The SDK's logout notice, kept by the login, runs the base logout.
void LogonZRSDK::LogOut3rd() { ZRSDK::Logout(); }

std::string LogonZRSDK::CustomInfo(const OrderInfo& orderInfo) {
    const Player& player = Player::LocalPlayer();
    // Order o1 in area 3 for user u7, player p9 and goods g2 gives "o1;3;u7;p9;g2". The fields are
    // not escaped, so an id must not contain ";".
    return orderInfo.gameOrderId + ";" + orderInfo.areaId + ";" + player.UserID() + ";" + player.PlayerID() + ";" +
           orderInfo.goodsId;
}

std::string LogonZRSDK::DeliverUrl() {
    const std::optional<ConnHttpData>& address = RpcHttpClient::inst()->HttpCData();
    // Without a login server address the result is an empty text and an error in the log.
    if (!address) {
        eng::log::error("no login server address for the payment delivery");
        return "";
    }
    return fmt::format("http://{0}:{1}{2}", address->connHost, address->connHttpPort, kDeliverPath);
}

void LogonZRSDK::Pay(const OrderInfo& orderInfo) {
    const std::string custom = CustomInfo(orderInfo);
    eng::log::warning("order: " + custom);
    // The callback only logs the code; no goods are granted on the client here.
    ZRSDK::Pay(orderInfo.areaId, Player::LocalPlayer().UserID(), orderInfo.goodsId, orderInfo.goodsPrice,
               orderInfo.title, custom, DeliverUrl(), [](const std::string&, int code, const std::string&) {
                   eng::log::warning(fmt::format("pay: refused ({})", code));
               });
}

void LogonZRSDK::DeliverInDevelopmentRun(const OrderInfo& orderInfo) {
    // Sent without waiting for an answer, with the same five ids that CustomInfo joins.
    const Player& player = Player::LocalPlayer();
    RpcClient::inst()->RpcWithoutBack(kEditorDeliveryCmd, {{"uid", player.UserID()},
                                                           {"areaId", orderInfo.areaId},
                                                           {"pid", player.PlayerID()},
                                                           {"goodsId", orderInfo.goodsId},
                                                           {"gameOrderId", orderInfo.gameOrderId}});
}

void LogonZRSDK::OrderGoods(const OrderInfo& orderInfo) {
    if (ZRUtilPlatform::IsEditor()) {
        DeliverInDevelopmentRun(orderInfo);
        return;
    }
    // The order is copied into the callback, so it stays valid however late the check answers; a
    // refusal ends the purchase here.
    ZRSDKUIManager::CheckPayMaxPrice(ZRSDK::zrsdkUrl(), ZRSDK::appId(), orderInfo.goodsPrice,
                                     orderInfo.totalRecharge, [orderInfo](bool allowed) {
                                         if (allowed) Pay(orderInfo);
                                     });
}
