/*
 * Signs overseas players in and delivers their Google Play purchases. A login first looks for a
 * user remembered in the public cookies and only without one turns to the SDK named by LogonType,
 * which must therefore be set beforehand. A successful sign-in writes both cookies for the next
 * start. On the purchase side, a receipt stored in the preferences is sent to the game server and
 * erased only once the server has answered, and a waiting receipt blocks new Google purchases.
 */
#include "app/login/LogonOversea.h"

#include "app/Startup.h"
#include "app/ZRClient.h"
#include "app/login/LogonZRSDK.h"
#include "data/Cookie.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "framework/ZRDeviceInfo.h"
#include "framework/ZRUtilPlatform.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "sdk/OverseaReport.h"
#include "sdk/OverseaSDK.h"
#include "sdk/account/ZRSDK.h"
#include "ui/alerts/AlertManager.h"

namespace {
// Static, because the login screen sets the type before the platform object reads it.
struct OverseaState {
    std::string logonType;
    bool isBind = true;
};
OverseaState& oversea() {
    struct Tag;
    return eng::reset_static<OverseaState, Tag>();
}
// What may be logged of a credential: whether there is one.
std::string Masked(const std::string& secret) { return secret.empty() ? std::string() : std::string("***"); }
}  // namespace

void LogonOversea::RegisterMembers(eng::rt::ClassBuilder<LogonOversea>& c) {
    c.static_method("CheckRestoreGooglePay", &LogonOversea::CheckRestoreGooglePay);
}

bool LogonOversea::isOversea() { return ProcessState::isOversea(); }
std::string& LogonOversea::LogonType() { return oversea().logonType; }
bool& LogonOversea::isBind() { return oversea().isBind; }

// The callback waits for Facebook alone; the other SDKs are started without waiting for an answer.
// It is called with no error, so this platform reports no initialisation failure to the login
// screen.
void LogonOversea::InitSDK(CallBackCommon callback) {
    InitPlatform(kPlatform);
    InitUse3rdUI(true);
    InitShowUserCenterInMenu(false);
    InitShowOneKeyRegister(false);
    InitShowSwitchButton(true);
    const ClientSettings& settings = ZRClient::Settings();
    OverseaReportAppsFlyer::Init(settings.sdk.appsflyerDevKey, settings.sdk.appleAppId);
    if (ZRUtilPlatform::OSPlatform() == ZROSPlatform::IOS) {
        ZRSDK::Init(settings.sdk.overseaAccountServer, kAccountGameId, kAccountLanguage);
        ZRSDK_Apple::Init();
    } else {
        OverseaGoogleSDK::InitGoogle();
    }
    OverseaFacebookSDK::InitFacebook([callback] {
        if (callback) callback(std::nullopt, nullptr);
    });
}

void LogonOversea::Logon3rd(bool isForSwitch, OnLogon3rdSuccess fSuccess, ZRCallBackString fFailed,
                            ZRCallBackVoid fCancel) {
    // An overseas account switch only shows the sign-in buttons again, so a login here is expected
    // not to be a switch.
    ZRUtils::Assert(!isForSwitch, "海外版点击切换仅显示登陆按钮，不应走到这里！");
    // A remembered uid succeeds at once without any SDK. Whoever wants a real sign-in must empty
    // this cookie first, as LogonQuickCtrl::OnClickOversea does.
    const std::string remembered = Cookie::GetPublic(kCookieUid3rd, "").value_or("");
    if (!remembered.empty()) {
        const std::string type = Cookie::GetPublic(kCookieLogonType, "").value_or("");
        if (fSuccess) fSuccess(type, remembered, remembered, "");
        return;
    }
    // Copied now because the SDK may answer later: the cookie must record the type this sign-in
    // started with, even if LogonType has changed since.
    const std::string type = LogonType();
    ZRUtils::Assert(type, "ERROR EMTPY LogonType");
    const std::string mask = AlertManager::ShowLoading();
    // Each outcome takes the loading mask down before calling back. Here the cookies are written
    // first too, so fSuccess already finds the new user in them.
    auto succeed = [mask, type, fSuccess](const std::string& uid3rd) {
        Cookie::SetPublic(kCookieUid3rd, uid3rd);
        Cookie::SetPublic(kCookieLogonType, type);
        AlertManager::HideLoading(mask);
        if (fSuccess) fSuccess(type, uid3rd, uid3rd, "");
    };
    auto fail = [mask, fFailed](const std::string& err) {
        AlertManager::HideLoading(mask);
        if (fFailed) fFailed(err);
    };
    auto cancel = [mask, fCancel] {
        AlertManager::HideLoading(mask);
        if (fCancel) fCancel();
    };
    if (type == kGoogle) {
        OverseaGoogleSDK::LoginGoogle(succeed, fail);
    } else if (type == kFacebook) {
        OverseaFacebookSDK::LoginFB(succeed, fail, cancel);
    } else if (type == kApple) {
        // Apple reports both outcomes through one callback; a non-empty err means failure and the
        // uid is then ignored.
        ZRSDK_Apple::DoLogin([succeed, fail](const std::string& err, const std::string& uid3rd) {
            if (!err.empty()) fail(err);
            else succeed(uid3rd);
        });
    } else if (type == kGuest) {
        // The device id is the guest's credential: the log only says whether there is one.
        const std::string uid3rd = ZRUtilDeviceId::Get();
        eng::log::info("uid3rd: " + Masked(uid3rd) + ", LogonType: " + type);
        if (uid3rd.empty()) fail("loginError");
        else succeed(uid3rd);
    } else {
        AlertManager::HideLoading(mask);
        eng::log::error("ERROR LOGON TYPE: " + type);
    }
}

void LogonOversea::LogOut3rd() {
    // Clearing the uid is enough to forget the user: Logon3rd reads the stored type only when the
    // uid is not empty.
    Cookie::SetPublic(kCookieUid3rd, "");
    OverseaGoogleSDK::LogoutGoogle();
    OverseaFacebookSDK::LogoutFB();
    LogonBase::LogOut3rd();
}

void LogonOversea::OrderGoods(const OrderInfo& orderInfo) {
    if (ZRUtilPlatform::OSPlatform() == ZROSPlatform::IOS) {
        LogonZRSDK::Pay(orderInfo);
        return;
    }
    // A purchase the game server has not confirmed goes first; no new one starts meanwhile.
    if (CheckRestoreGooglePay()) return;
    // Rows without an id are skipped, and a missing table leaves the list empty.
    std::vector<std::string> ids;
    if (ZRSqliteTable rows = ZRSqlite::inst().CacheQuery("t_recharge_shop")) {
        for (const ZRSqliteRowPtr& row : *rows)
            if (const std::string* id = row ? row->Find("id") : nullptr) ids.push_back(*id);
    }
    const Player& player = Player::LocalPlayer();
    const ZRBuildConfig* build = Startup::buildConfig();
    GoogleOrderInfo order;
    order.areaId = orderInfo.areaId;
    order.uid = player.UserID();
    order.pid = player.PlayerID();
    order.product = build ? build->productId : "";
    order.gameOrderId = orderInfo.gameOrderId;
    order.goodsId = orderInfo.goodsId;
    order.goodsPrice = orderInfo.goodsPrice;
    // The callback brings no receipt with it. It is read back from the same preference key that
    // CheckRestoreGooglePay uses, so an interrupted delivery can be picked up there.
    OverseaPayGoogle::Pay(ids, order, [] {
        RequestGooglePayFinished(eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, ""));
    });
}

// True means that a stored receipt was sent, not that the server accepted it; the answer arrives
// later. OrderGoods takes true as a reason not to start a purchase.
bool LogonOversea::CheckRestoreGooglePay() {
    const std::string saved = eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, "");
    if (saved.empty()) return false;
    RequestGooglePayFinished(saved);
    return true;
}

void LogonOversea::RequestGooglePayFinished(const std::string& goodsInfo) {
    // A receipt: the log only says whether there is one.
    eng::log::warning("goodsInfo:" + Masked(goodsInfo));
    if (goodsInfo.empty()) {
        eng::log::error("error no goodsInfo");
        AlertManager::ShowModal("ERROR_NO_INFO", nullptr);
        return;
    }
    // An error leaves the stored receipt alone, so the next CheckRestoreGooglePay sends it again.
    RpcClient::inst()->RpcWait(
        kPayFinishedCmd, {{"goodsInfo", goodsInfo}},
        [goodsInfo](const eng::Json&) {
            // Only this receipt is done: one stored since then still waits.
            if (eng::Prefs::get_text(OverseaPayGoogle::kSavedGoodsInfo, "") == goodsInfo)
                eng::Prefs::set_text(OverseaPayGoogle::kSavedGoodsInfo, "");
        },
        [](const std::string& err) {
            eng::log::error(std::string(kPayFinishedCmd) + ": " + err);
            AlertManager::ShowModal("SERVER_ERROR", nullptr);
        });
}
