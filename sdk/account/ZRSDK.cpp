/*
 * Runs the account flows, login, registration, logout and payment, over server requests, web pages
 * and native views. Init stores server, application id and language in ProcessState, where the
 * later calls read them, so it has to come first. Logon and RegisterWithoutLogon share
 * OpenLoginView, which asks the server which kind of login to show. Pay asks for the pay type,
 * checks the pay limits and goes on to PayWithCmd, which opens the pay page. The web flows follow
 * the addresses the page starts loading, and each wait puts up a loading mask that its handlers
 * must hide.
 */
#include "sdk/account/ZRSDK.h"

#include <cmath>
#include <limits>
#include <memory>

#include "app/state/ClientSettings.h"
#include "app/state/ProcessState.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/text.h"
#include "framework/ZRDeviceInfo.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"
#include "sdk/OutsideServices.h"
#include "sdk/ZRWebViewInterface.h"
#include "sdk/account/ZRSDKHelper.h"
#include "sdk/account/ZRSDKLoginAlertService.h"
#include "sdk/account/ZRSDKLoginFloatIcon.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "ui/alerts/AlertManager.h"

namespace {

constexpr const char* kLoginUITypeCmd = "zrsdk.logic_login.getLoginUIType";
constexpr const char* kRestoreCmd = "zrsdk.logic_deleteUser.restoreDeletingUser";
constexpr const char* kPayTypeCmd = "zrsdk.logic_pay.getSdkPayTypeV2";

// A reply field as text; none when the field is absent or null.
std::optional<std::string> ReplyText(const eng::Json& data, const char* key) {
    // None covers a reply that is no object, an absent field and a null alike. Values that are no
    // strings go through ZRJson::ToText, so callers compare text whatever type the server sent.
    if (!data.is_object() || !data.contains(key) || data[key].is_null()) return std::nullopt;
    const eng::Json& v = data[key];
    return v.is_string() ? v.get<std::string>() : ZRJson::ToText(v);
}

// Null stands both for an absent field and for a reply that is no object, so callers need not
// check the reply first.
eng::Json ReplyField(const eng::Json& data, const char* key) {
    return data.is_object() && data.contains(key) ? data[key] : eng::Json();
}

// A paid total: 0 when absent; NaN (which the pay limits refuse) when it is
// no finite number of 0 or more, logged with the field's name.
double ReplyTotal(const eng::Json& data, const char* key) {
    const eng::Json v = ReplyField(data, key);
    if (v.is_null()) return 0;
    double total = std::numeric_limits<double>::quiet_NaN();
    if (v.is_number()) {
        total = v.get<double>();
    } else if (v.is_string()) {
        // Text that cannot be parsed leaves the total at NaN, so it ends in the error below like
        // any other bad value.
        try {
            total = eng::cs::parse_double(v.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    if (std::isfinite(total) && total >= 0) return total;
    eng::log::error(std::string("ZRSDK: ") + key + " is no paid total: " + ZRJson::ToText(v));
    return std::numeric_limits<double>::quiet_NaN();
}

// A callback that runs at most once; the holder is shared by the web view's
// handlers, so whichever comes first takes it.
using LogonOnce = std::shared_ptr<ZRSDK::LogonCompletedDelegate>;

// The slot is emptied explicitly, because a moved-from std::function may still hold something. A
// second call then gets an empty function, which the callers test for.
ZRSDK::LogonCompletedDelegate TakeLogon(const LogonOnce& slot) {
    ZRSDK::LogonCompletedDelegate fn = std::move(*slot);
    *slot = nullptr;
    return fn;
}

}  // namespace

void ZRSDK::Init(const std::string& appId, const std::string& language) {
    Init(ClientSettings::current().sdk.accountServer, appId, language);
}

void ZRSDK::Init(const std::string& sdkServer, const std::string& appId, const std::string& language) {
    ProcessState& state = ProcessState::current();
    // The first call wins: later ones change neither server, application id nor language, and do
    // not show the login alerts again.
    if (state.zrsdkInited) return;
    state.zrsdkInited = true;
    state.zrsdkUrl = sdkServer;
    state.zrsdkAppId = appId;
    state.zrsdkLanguage = language;
    eng::log::info("ZRSDK: init:" + sdkServer + ", appId:" + appId);
    // Only the language "cn" goes on to the alert service. The mask stays up until the service
    // answers, and comes down whatever the answer is.
    if (language != "cn") return;
    const std::string mask = AlertManager::ShowLoading();
    ZRSDKLoginAlertService::Show(ZRSDKLoginAlertServiceType::All, true,
                                 [mask](bool) { AlertManager::HideLoading(mask); });
}

const std::string& ZRSDK::zrsdkUrl() { return ProcessState::current().zrsdkUrl; }
const std::string& ZRSDK::appId() { return ProcessState::current().zrsdkAppId; }
const std::optional<std::string>& ZRSDK::language() { return ProcessState::current().zrsdkLanguage; }
bool ZRSDK::needOtherGames() { return ProcessState::current().zrsdkNeedOtherGames; }
std::optional<LoginResultData>& ZRSDK::lastLoginRst() { return ProcessState::current().lastLoginRst; }

bool ZRSDK::CheckInited() {
    if (ProcessState::current().zrsdkInited) return true;
    eng::log::error(kNotInited);
    return false;
}

void ZRSDK::Logon(bool isSwitch, LogonCompletedDelegate onLogonCompleted, ZRCallBackVoid onLogoutSuccess) {
    // An account switch starts at the login view, any other logon at the automatic login.
    OpenLoginView(isSwitch, isSwitch ? ZRSDKFirstViewType::Login : ZRSDKFirstViewType::AutoLogin,
                  std::move(onLogonCompleted), std::move(onLogoutSuccess));
}

void ZRSDK::RegisterWithoutLogon(LogonCompletedDelegate onRegisterCompleted) {
    OpenLoginView(false, ZRSDKFirstViewType::RegisterWithoutLogin, std::move(onRegisterCompleted), nullptr);
}

void ZRSDK::OpenLoginView(bool isSwitch, ZRSDKFirstViewType firstView, LogonCompletedDelegate onLogonCompleted,
                          ZRCallBackVoid onLogoutSuccess) {
    if (!CheckInited()) return;
    // Replaced by every call that gets this far: after RegisterWithoutLogon, which passes none,
    // OnLogoutSuccess has nothing to run.
    ProcessState::current().zrsdkOnLogoutSuccess = std::move(onLogoutSuccess);
    const std::string mask = AlertManager::ShowLoading();
    ZRSDKHelper::Request(
        zrsdkUrl(), kLoginUITypeCmd, {{"appId", appId()}},
        [isSwitch, firstView, onLogonCompleted, mask](const std::string& err, const eng::Json& data) {
            // Hidden ahead of every branch, so that neither an error nor either kind of login
            // leaves the mask up.
            AlertManager::HideLoading(mask);
            if (!err.empty()) {
                AlertManager::Show(err);
                return;
            }
            ProcessState& state = ProcessState::current();
            const std::optional<std::string> other = ReplyText(data, "needOtherGames");
            // An absent or null field counts as yes; a value such as "0" turns it off.
            state.zrsdkNeedOtherGames = !other || *other == "1";
            // Cleared for each reply and set again only in the native branch, so after a web login
            // ShowFloatIcon does nothing.
            state.zrsdkUseUGUI = false;
            const std::optional<std::string> kind = ReplyText(data, "loginUIType");
            // An empty optional compares unequal to any text, so a reply without the field matches
            // neither branch.
            if (kind == "0") {
                const std::string page = ZRSDKHelper::LoginPage(firstView, appId(), ZRUtilDeviceId::Get());
                NetLog::Info("ZRSDK: subUrlStr:" + page);
                OpenSDKWebView(page, onLogonCompleted);
            } else if (kind == "1") {
                state.zrsdkUseUGUI = true;
                // The reply brings the application's texts, which have to be in place before the
                // native login views open.
                ZRSDKTextLanguage::Init(ReplyField(data, "dicAppLanguage"));
                ZRSDKUIHelper::BeginWithLogin(
                    firstView, zrsdkUrl(), appId(),
                    [isSwitch, onLogonCompleted](const std::string& loginErr, const LoginResultData& loginRst) {
                        if (loginErr.empty()) {
                            ZRSDKLoginFloatIcon::Show();
                            // The offer to keep an account marked for deletion is left out on a
                            // switch. The login is reported as successful whatever the player does
                            // with the offer.
                            if (!isSwitch && loginRst.isDeleting) AlertRestoreDeletingUser(loginRst.username);
                            if (onLogonCompleted) onLogonCompleted(kCodeOk, std::nullopt, loginRst.username);
                        } else {
                            eng::log::error(loginErr);
                            if (onLogonCompleted) onLogonCompleted(kCodeNativeFailed, loginErr, "");
                        }
                    });
            }
        });
}

void ZRSDK::OpenSDKWebView(const std::string& subUrlStr, LogonCompletedDelegate onLogonCompleted) {
    const std::string url = zrsdkUrl() + "/rpc/" + subUrlStr;
    NetLog::Info("ZRSDK: logonUrl:" + url);
    if (!CheckInited()) return;
    const std::string mask = AlertManager::ShowLoading();
    ZRWebViewInterface* view = ZRWebViewInterface::inst();
    // Without a view no closed event will ever come, so the mask and the callback are dealt with
    // here, with the same code as a page closed without a login.
    if (!view) {
        AlertManager::HideLoading(mask);
        if (onLogonCompleted) onLogonCompleted(kCodeClosed, std::nullopt, std::nullopt);
        return;
    }
    // On a login the page handler takes the callback out and then calls Close(), whose closed
    // handler finds the slot empty and only hides the mask. If the player closes the page first,
    // the closed handler takes it and reports kCodeClosed.
    auto slot = std::make_shared<LogonCompletedDelegate>(std::move(onLogonCompleted));
    view->OnZRWebViewClosed([slot, mask] {
        AlertManager::HideLoading(mask);
        if (auto fn = TakeLogon(slot)) fn(kCodeClosed, std::nullopt, std::nullopt);
    });
    view->OnZRWebViewPageStarted([slot](const std::string& page) {
        // Addresses without the close marker are ordinary steps of the login, and the page simply
        // goes on.
        if (page.find(ZRSDKHelper::kCloseMarker) == std::string::npos) return;
        const std::optional<std::string> name = ZRSDKHelper::CloseAddressName(page);
        // With no name the callback stays in the slot, so the Close() below makes the closed
        // handler report kCodeClosed instead of a login.
        if (!name) {
            eng::log::error("ZRSDK: the close address carries no account name");
        } else if (auto fn = TakeLogon(slot)) {
            NetLog::Guarded("ZRSDK: the login callback failed: ", [&] { fn(kCodeOk, std::nullopt, *name); });
        }
        ZRWebViewInterface::Close();
    });
    // Opened only after both handlers are set, so that the first page start is not missed.
    view->Open(url, 280, 170);
}

void ZRSDK::AlertRestoreDeletingUser(const std::string& username) {
    // The restore request is sent from the modal's callback, not when the alert is shown. Its
    // reply ends in one message, either the error text or the success text.
    AlertManager::ShowModal(ZRSDKTextLanguage::GetLang("DELETE_USER_RESTORE_TIPS"), [username] {
        const std::string mask = AlertManager::ShowLoading();
        ZRSDKHelper::Request(zrsdkUrl(), kRestoreCmd, {{"appId", appId()}, {"username", username}},
                             [mask](const std::string& err, const eng::Json&) {
                                 AlertManager::HideLoading(mask);
                                 std::string message = err;
                                 if (err.empty()) {
                                     // Keeps the remembered login result in step with the server;
                                     // there may be none, hence the test.
                                     if (auto& rst = lastLoginRst()) rst->isDeleting = false;
                                     message = ZRSDKTextLanguage::GetLang("DELETE_USER_RESTORE_OK_TIPS");
                                 }
                                 AlertManager::Show(message);
                             });
    });
}

void ZRSDK::Logout() { OnLogoutSuccess(); }

void ZRSDK::OnLogoutSuccess() {
    ZRSDKLoginFloatIcon::Hide();
    // Copied before it runs, because the callback may start a new Logon, which replaces the stored
    // one. It is not cleared, so a further logout runs it again.
    if (ZRCallBackVoid fn = ProcessState::current().zrsdkOnLogoutSuccess) fn();
}

void ZRSDK::ShowFloatIcon() {
    // The icon belongs to the native login, so the flag set in OpenLoginView decides. Hiding needs
    // no such test.
    if (ProcessState::current().zrsdkUseUGUI) ZRSDKLoginFloatIcon::Show();
}
void ZRSDK::HideFloatIcon() { ZRSDKLoginFloatIcon::Hide(); }
void ZRSDK::SetFloatDefaultPosistion(eng::Vec3 pos) { ZRSDKLoginFloatIcon::SetDefaultPosistion(pos); }

void ZRSDK::Pay(const std::string& serverId, const std::string& userId, const std::string& purchaseId, double price,
                const std::string& title, const std::string& customInfo, const std::string& deliverUrl,
                PayCompletedDelegate onPayCompleted) {
    const std::string mask = AlertManager::ShowLoading();
    // The arguments are references, and the reply may come after the caller's strings are gone;
    // [=] copies the values into the handler, and the nested handlers copy them on.
    ZRSDKHelper::Request(
        zrsdkUrl(), kPayTypeCmd, {{"appId", appId()}},
        [=](const std::string& err, const eng::Json& data) {
            AlertManager::HideLoading(mask);
            if (!err.empty()) {
                AlertManager::Show(err);
                return;
            }
            // The pay type changes nothing on this platform.
            const std::optional<std::string> uiType = ReplyText(data, "uiType");
            const double totalMonthPay = ReplyTotal(data, "totalMonthPay");
            const eng::Json texts = ReplyField(data, "dicAppLanguage");
            // The limits are checked before any pay view opens, so a refused payment never reaches
            // the page. The caller then gets kCodePayRefused along with its own customInfo and
            // user id.
            ZRSDKUIManager::CheckPayMaxPrice(zrsdkUrl(), appId(), price, totalMonthPay, [=](bool canPay) {
                if (!canPay) {
                    if (onPayCompleted) onPayCompleted(customInfo, kCodePayRefused, userId);
                    return;
                }
                // The native choice of a pay method needs both the server's "1" and a high enough
                // API level; otherwise the flow goes straight to the pay page with an empty
                // command.
                if (uiType == "1" && ZRUtils::AndroidApiLevel() >= kMinEmbeddedApiLevel) {
                    ZRSDKTextLanguage::Init(texts);
                    ZRSDKUIHelper::BeginWithPay(
                        zrsdkUrl(), appId(), title, price,
                        [=](const std::string& errmsg, ZRSDKPayType type) {
                            if (!errmsg.empty()) {
                                eng::log::error(errmsg);
                            } else if (type == ZRSDKPayType::Wechat || type == ZRSDKPayType::Alipay) {
                                // The native view only chooses the method. The payment itself
                                // still runs on a web page, under the command that belongs to that
                                // method.
                                PayWithCmd(ZRSDKHelper::GetPayCmd(type), serverId, userId, purchaseId, price, title,
                                           customInfo, deliverUrl);
                            } else {
                                eng::log::error("未实现支付方式: " + ZRSDKPayTypeName(type));
                            }
                        },
                        nullptr);
                    return;
                }
                PayWithCmd("", serverId, userId, purchaseId, price, title, customInfo, deliverUrl, onPayCompleted);
            });
        });
}

void ZRSDK::PayWithCmd(const std::string& rpcCmd, const std::string& serverId, const std::string& userId,
                       const std::string& purchaseId, double price, const std::string& title,
                       const std::string& customInfo, const std::string& deliverUrl, PayCompletedDelegate) {
    if (!CheckInited()) return;
    const std::optional<std::string> page = ZRSDKHelper::PayPage(rpcCmd, appId(), serverId, userId, purchaseId, price,
                                                                 title, customInfo, deliverUrl);
    // Checked before the mask goes up, so that a page that cannot be built leaves nothing on the
    // screen to clean up.
    if (!page) return;
    const std::string url = zrsdkUrl() + "/rpc/" + *page;
    NetLog::Info("ZRSDK: payUrl:" + url + "\n解码后：" + eng::text::percent_decode(url));
    const std::string mask = AlertManager::ShowLoading();
    ZRWebViewInterface* view = ZRWebViewInterface::inst();
    if (!view) {
        AlertManager::HideLoading(mask);
        return;
    }
    view->OnZRWebViewClosed([mask] { AlertManager::HideLoading(mask); });
    view->OnZRWebViewPageStarted(&ZRSDK::OnPayPageStarted);
    // Set before Open so that the first request already carries it; OnPayPageStarted sets it again
    // at each page start.
    view->SetHeaderField("Referer", ClientSettings::current().sdk.accountRefererSite);
    if (!rpcCmd.empty()) view->SetTitle("Loading...");
    view->Open(url, 300, 170);
}

void ZRSDK::OnPayPageStarted(const std::string& url) {
    // The call comes from the open view's page handler, so inst() finds that view and makes no new
    // one.
    ZRWebViewInterface* view = ZRWebViewInterface::inst();
    if (!view) return;
    view->SetHeaderField("Referer", ClientSettings::current().sdk.accountRefererSite);
    // Used only within this call, so it may hold the address by reference. The view is closed
    // whether or not the other app took the address; a failure is logged and shown first.
    const auto openWallet = [&url](const char* missing) {
        if (!ZRWebViewInterface::OpenApplicationUrl(url, false)) {
            eng::log::error(missing);
            AlertManager::Show(missing);
        }
        ZRWebViewInterface::Close();
    };
    if (url.find(ZRSDKHelper::kCloseMarker) != std::string::npos) ZRWebViewInterface::Close();
    else if (url.rfind("weixin://", 0) == 0) openWallet("请检查是否安装了微信！");
    else if (url.rfind("alipay://", 0) == 0 || url.rfind("alipays://", 0) == 0) openWallet("请检查是否安装了支付宝！");
}

void ZRSDK::SetPushTags(const std::string&, const std::string&, const std::vector<std::string>&) { CheckInited(); }

std::string ZRSDKPayTypeName(ZRSDKPayType type) {
    switch (type) {
        case ZRSDKPayType::None: return "None";
        case ZRSDKPayType::Wechat: return "Wechat";
        case ZRSDKPayType::Alipay: return "Alipay";
    }
    // A value outside the named ones gives its number, so 7 becomes "7" and the error log in Pay
    // still shows what was chosen.
    return std::to_string(static_cast<int>(type));
}

void ZRSDK_Apple::DoLogin(std::function<void(const std::string&, const std::string&)> callback) {
    // The wrapper keeps its own copy of the callback, so it stays valid after this call returns,
    // and an empty one is skipped.
    outside::Outside().apple.SignIn([callback](const std::string& error, const std::string& accountId) {
        if (callback) callback(error, accountId);
    });
}
