/*
 * Hands the client's account calls to the account and Apple sign-in services behind
 * outside::Outside(), and keeps the server address and application id given at start in
 * ProcessState. Init has to come first, since zrsdkUrl and appId read what it stored. Results come
 * back through callbacks, each wrapped so that an empty one is skipped.
 */
#include "sdk/ZRSDK.h"

#include "app/state/ClientSettings.h"
#include "app/state/ProcessState.h"
#include "sdk/OutsideServices.h"

void ZRSDK::Init(const std::string& appId, const std::string& language) {
    Init(ClientSettings::current().sdk.accountServer, appId, language);
}

void ZRSDK::Init(const std::string& sdkServer, const std::string& appId, const std::string& language) {
    ProcessState& state = ProcessState::current();
    // The flag is set ahead of the service's own Init. A second call, even with another server or
    // application id, changes neither the stored values nor the service.
    if (state.zrsdkInited) return;
    state.zrsdkInited = true;
    state.zrsdkUrl = sdkServer;
    state.zrsdkAppId = appId;
    outside::Outside().account.Init(sdkServer, appId, language);
}

void ZRSDK::Logon(bool isSwitch, OnLogonCompleted onLogonCompleted, ZRCallBackVoid onLogoutSuccess) {
    // The wrappers hold their own copies of the callbacks, so these outlive this call. Calling an
    // empty std::function would throw, hence the tests.
    outside::Outside().account.Logon(
        isSwitch,
        [onLogonCompleted](int code, const std::string& error, const std::string& userId) {
            if (onLogonCompleted) onLogonCompleted(code, error, userId);
        },
        [onLogoutSuccess] {
            if (onLogoutSuccess) onLogoutSuccess();
        });
}

void ZRSDK::Logout() { outside::Outside().account.Logout(); }

void ZRSDK::Pay(const std::string& serverId, const std::string& userId, const std::string& purchaseId, double price,
                const std::string& title, const std::string& customInfo, const std::string& deliverUrl,
                OnPayCompleted onPayCompleted) {
    const eng::Json order = {{"serverId", serverId}, {"userId", userId},         {"purchaseId", purchaseId},
                             {"price", price},       {"title", title},           {"customInfo", customInfo},
                             {"deliverUrl", deliverUrl}};
    outside::Outside().account.Pay(order, [onPayCompleted](int code, const std::string& error) {
        if (onPayCompleted) onPayCompleted(code, error);
    });
}

const std::string& ZRSDK::zrsdkUrl() { return ProcessState::current().zrsdkUrl; }
const std::string& ZRSDK::appId() { return ProcessState::current().zrsdkAppId; }

// Server and application id are the caller's, not read from what Init stored.
void ZRSDKUIManager::CheckPayMaxPrice(const std::string& zrsdkServerUrl, const std::string& appId, double price,
                                      double totalMonthPay, std::function<void(bool)> callback) {
    outside::Outside().account.CheckPayLimit(zrsdkServerUrl, appId, price, totalMonthPay, [callback](bool allowed) {
        if (callback) callback(allowed);
    });
}

void ZRSDK_Apple::DoLogin(std::function<void(const std::string&, const std::string&)> callback) {
    outside::Outside().apple.SignIn([callback](const std::string& error, const std::string& accountId) {
        if (callback) callback(error, accountId);
    });
}
