#pragma once
// The login platform component: one per run, on the UI root object, of the
// class the build configuration's `logonScript` names. The base owns what
// every platform shares: the server login over HTTP RPC once the platform's
// own sign-in gave an account, the login answer, the enter-game request over
// the TCP session and the hand-out of its answer to the player, the cookie
// stores, the modules and the managers in a fixed order, the forced-offline
// push, logout and exit. Every callback of a login or an enter-game request
// runs at most once; an answer that cannot be read fails, never hangs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/state/OrderInfo.h"
#include "engine/json.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"

// The login answer. The area choice overwrites `areaId` with the area the
// player confirms; the TCP session takes its identity from it.
class LoginSuccussData {
public:
    LoginSuccussData() = default;
    LoginSuccussData(std::string uid, std::string uid3rd, std::string areaId, std::string token,
                     std::string maintainTips, int checkInterval, int checkTimeout, int timeZoneOffset)
        : uid(std::move(uid)), uid3rd(std::move(uid3rd)), areaId(std::move(areaId)), token(std::move(token)),
          maintainTips(std::move(maintainTips)), checkInterval(checkInterval), checkTimeout(checkTimeout),
          timeZoneOffset(timeZoneOffset) {}

    std::string uid;
    std::string uid3rd;  // the display name the platform passed on
    std::string areaId;
    std::string token;
    std::string maintainTips;  // not empty: closed for maintenance
    int checkInterval = 0;
    int checkTimeout = 0;
    int timeZoneOffset = 0;
};

// The remembered login: the last server id and user id.
class LogonCookieData {
public:
    LogonCookieData(std::string gsId, std::string uid) : gsId(std::move(gsId)), uid(std::move(uid)) {}
    std::string gsId;
    std::string uid;
};

class LogonBase : public HotBehaviour {
    ZR_CLASS(LogonBase, HotBehaviour, "LogonBase")

public:
    using OnLogon3rdSuccess = std::function<void(const std::string& accountType3rd, const std::string& uid3rd,
                                                 const std::string& nickName3rd, const std::string& ext)>;
    using OnLogonRequestSuccess = std::function<void(const LoginSuccussData& data)>;
    // err: none on success; data: the login answer on success, else none.
    using CallbackLoginSuccess =
        std::function<void(const std::optional<std::string>& err, const LoginSuccussData* data)>;
    using CallBackCommon = std::function<void(const std::optional<std::string>& err, const eng::Json& obj)>;

    static constexpr const char* kLogonCmd = "logon.logic_logon.on_logon";
    static constexpr const char* k3rdLogonCmd = "logon.logic_3rd_account.on_logon";
    static constexpr const char* kEnterCmd = "main.logic_player.on_enter";
    static constexpr const char* kLogoutCmd = "main.logic_logout.on_logout";
    static constexpr const char* kOffLinePush = "BROADCAST_OFF_LINE";
    static constexpr int kEnterTimeoutMS = 30000;
    static constexpr const char* kAnalysisError = "Analysis Error";

    // The platform component; none before the UI root exists. The first read
    // after it exists adds the component; the class is final for the process.
    static std::shared_ptr<LogonBase> inst();
    // A platform made elsewhere (a host that brings its own) instead of the
    // UI root's component; inst() gives it while it is installed.
    static void SetInst(std::shared_ptr<LogonBase> platform);

    // The last successful login; empty before the first.
    LoginSuccussData succussData;

    // ---- platform operations, with the base behaviours
    virtual void Init() {}
    virtual void InitSDK(CallBackCommon callback);
    virtual void Logon3rd(bool isForSwitch, OnLogon3rdSuccess fSuccess, ZRCallBackString fFailed,
                          ZRCallBackVoid fCancel);
    virtual void LogOut3rd();
    virtual void OnEnterGame();
    virtual void Register3rd(const std::string& username, const std::string& password, ZRCallBackVoid fSuccess,
                             ZRCallBackString fFailed);
    virtual void ChangeUser(OnLogon3rdSuccess fSuccess, ZRCallBackString fFailed);
    virtual void CreatRole(const std::string& roleId, const std::string& roleName, const std::string& roleLevel,
                           const std::string& serverId, const std::string& serverName, const std::string& ext);
    virtual void ShowUserCenter3rd() {}
    virtual void OrderGoods(const OrderInfo& orderInfo);
    virtual void Exit(ZRCallBackVoid onProcessFinished);

    // ---- presentation flags, set by the platform's InitSDK
    const std::string& Platform() const { return _platForm; }
    void InitPlatform(std::string platform) { _platForm = std::move(platform); }
    bool Use3rdUI() const { return _use3rdUI; }
    bool showUserCenterInMenu() const { return _showUserCenterInMenu; }
    bool showOneKeyRegister() const { return _showOneKeyRegister; }
    bool showSwitchButton() const { return _showSwitchButton; }
    void InitUse3rdUI(bool v) { _use3rdUI = v; }
    void InitShowUserCenterInMenu(bool v) { _showUserCenterInMenu = v; }
    void InitShowOneKeyRegister(bool v) { _showOneKeyRegister = v; }
    void InitShowSwitchButton(bool v) { _showSwitchButton = v; }

    // ---- login
    // The platform's sign-in, then the server login. A platform failure or
    // cancel reaches the caller once; later failure and cancel reports of the
    // same attempt are ignored.
    virtual void Logon(bool isForSwitch, OnLogonRequestSuccess fSuccess, ZRCallBackString fFaild,
                       ZRCallBackVoid fCancel);
    // The server login alone.
    void ProcessOurLogon(const std::string& accountType3rd, const std::string& accountId3rd,
                         const std::string& nickName3rd, CallbackLoginSuccess callback);
    void Register(const std::string& username, const std::string& password, ZRCallBackVoid fSuccess,
                  ZRCallBackString fFailed);
    void GetUserIdBy3rd(const std::string& accountId, const std::string& accountName, ZRCallBackString fSuccess,
                        ZRCallBackString fFailed);
    static LogonCookieData getCookieLogonInfo();

    // ---- the game session
    // The enter request on the session, then the hand-out of its answer.
    // onSuccuss(false): no role in the area yet; onSuccuss(true): handed out.
    void EnterGame(ZRCallBackBool onSuccuss, ZRCallBackString onFaield);
    // "" when the role data made the local player, else "Analysis Error".
    std::string UpdateLocalPlayerInfo(const eng::Json& roleData);

    static void QuitGame();

    // The request maps (without the RPC record around them).
    eng::Json LogonRequest(const std::string& accountType3rd, const std::string& accountId3rd,
                           const std::string& nickName3rd) const;
    eng::Json EnterRequest() const { return EnterRequest(succussData, _platForm); }
    // The enter map for a login and platform (a re-entry sends it too).
    static eng::Json EnterRequest(const LoginSuccussData& login, const std::string& platform);

protected:
    // The build configuration's logonScript names this platform class.
    static bool BuildUsesLogon(const char* className);

    // Whether this login attempt was already answered.
    bool _have3rdCallbacked = false;
    std::string _platForm;

private:
    void OnLogonAnswer(const eng::Json& data, const std::string& nickName3rd, const CallbackLoginSuccess& callback);
    void OnLogonError(const std::string& err, const CallbackLoginSuccess& callback);
    // The hand-out; a failure text, or none when every step ran.
    std::optional<std::string> HandOut(const eng::Json& rst);
    void OnEnterAnswer(const eng::Json& rst, const ZRCallBackBool& onSuccuss, const ZRCallBackString& onFaield);
    void OnOffLine(const eng::Json& data);
    std::weak_ptr<LogonBase> Weak();

    bool _use3rdUI = false;
    bool _showUserCenterInMenu = false;
    bool _showOneKeyRegister = false;
    bool _showSwitchButton = false;
};
