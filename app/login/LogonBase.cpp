/*
 * Turns a platform sign-in into a server login over HTTP, and that login into a running game
 * session. Logon runs the platform's Logon3rd, ProcessOurLogon sends the account to the server,
 * and OnLogonAnswer stores the result in succussData, the player and the cookies. EnterGame needs
 * that stored login, because its request takes uid, area and token from succussData; HandOut then
 * passes the answer to the modules and managers in a fixed order. Server answers reach the
 * component through a weak pointer, so they are dropped once it is gone.
 */
#include "app/login/LogonBase.h"

#include <vector>

#include "app/HotApp.h"
#include "app/LoadingRequestVersion.h"
#include "app/Startup.h"
#include "app/login/LogonManagerCtrl.h"
#include "app/login/LogonPlatforms.h"
#include "app/state/ProcessState.h"
#include "battle/BattleModule.h"
#include "cards/CardGroupManager.h"
#include "cards/CardModule.h"
#include "data/Cookie.h"
#include "data/ZRClientLanguage.h"
#include "data/ZRLanguageBuiltin.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "flow/core/FlowManager.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRJson.h"
#include "framework/ZRTimeStatistic.h"
#include "framework/ZRUtilPlatform.h"
#include "framework/ZRUtils.h"
#include "modes/collection/miracle/MiracleBuildingModule.h"
#include "modes/modules/DomainModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "player/BuffModule.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "sdk/OutsideServices.h"
#include "sdk/OverseaReport.h"
#include "sdk/TASDK.h"
#include "services/SessionManagers.h"
#include "services/reddot/RedDotManager.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tilemap/MissionModule.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {

// The value of a key the answer must carry; a missing one fails the read.
const eng::Json& Required(const eng::Json& map, const std::string& key) {
    // The kind is tested first, so an answer that is a list, a text or null fails with the same
    // missing-key error as an object without the key.
    if (!map.is_object() || !map.contains(key))
        throw eng::KeyNotFoundError("The given key '" + key + "' was not present in the dictionary.");
    return map[key];
}
std::string RequiredText(const eng::Json& map, const std::string& key) { return ZRJson::ToText(Required(map, key)); }
int RequiredInt(const eng::Json& map, const std::string& key) {
    return eng::cs::parse_int32(RequiredText(map, key));
}

// A value handed on as a list or a map; of another kind (or missing) it goes as absent.
eng::Json ListOrAbsent(const eng::Json& rst, const char* key) {
    // For example, "myCards" sent as an object instead of a list reaches the card module as null,
    // the same as when the key is missing.
    return rst.contains(key) && rst[key].is_array() ? rst[key] : eng::Json(nullptr);
}
eng::Json MapOrAbsent(const eng::Json& rst, const char* key) {
    return rst.contains(key) && rst[key].is_object() ? rst[key] : eng::Json(nullptr);
}
eng::Json ValueOrAbsent(const eng::Json& rst, const char* key) {
    return rst.contains(key) ? rst[key] : eng::Json(nullptr);
}

// A module the hand-out needs; an empty registry entry fails the step instead of crashing.
template <class T>
std::shared_ptr<T> Need(std::shared_ptr<T> module) {
    // The exception is caught in HandOut, which turns it into a failure text for the caller of
    // EnterGame.
    if (!module) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    return module;
}

std::string LanguageCode() { return ZRClientLanguage::Code(ZRClientLanguage::CurrentLanguage()); }

// The local Tag type gives this slot its own template instance, so it is not shared with another
// static pointer of the same type.
std::shared_ptr<LogonBase>& installed() {
    struct Tag;
    return eng::reset_static<std::shared_ptr<LogonBase>, Tag>();
}

}  // namespace

void LogonBase::RegisterMembers(eng::rt::ClassBuilder<LogonBase>& c) { (void)c; }

bool LogonBase::BuildUsesLogon(const char* className) { return ProcessState::BuildUsesLogon(className); }

std::weak_ptr<LogonBase> LogonBase::Weak() {
    // Works only once a shared pointer owns the component, so it cannot be used from a
    // constructor.
    return std::static_pointer_cast<LogonBase>(shared_from_this());
}

// ---------------------------------------------------------------- the component

void LogonBase::SetInst(std::shared_ptr<LogonBase> platform) { installed() = std::move(platform); }

// Looks in three places in turn: the installed platform, a component already on the UI root, and
// last a new component of the configured class. Callers must handle null, which comes back before
// the UI root exists and when the class cannot be added.
std::shared_ptr<LogonBase> LogonBase::inst() {
    if (installed()) return installed();
    std::shared_ptr<UIRootCtrl> root = UIRootCtrl::inst();
    if (!root || !root->gameObject) return nullptr;
    if (auto found = HotGameObjectExt::GetHotComponent<LogonBase>(*root->gameObject)) return found;
    ProcessState& state = ProcessState::current();
    // Reaching this with the flag set means the component was added or tried before and is not on
    // the root now; a second one is refused.
    if (state.loadedLogonComponent) {
        eng::log::error("err! 第三方登陆组件已加载！");
        return nullptr;
    }
    // Set before the class lookup, so an attempt with a wrong class name also counts: later calls
    // log the error above and return null instead of trying again.
    state.loadedLogonComponent = true;
    const ZRBuildConfig* build = Startup::buildConfig();
    const std::string name = build ? build->logonScript : std::string();
    eng::log::info("添加第三方组件：" + name);
    const eng::rt::TypeInfo* type = ZRHotAppDomain::inst() ? ZRHotAppDomain::inst()->GetType(name) : nullptr;
    // The name comes from configuration, so the type is checked before it is added: an unknown
    // name or a class outside the LogonBase family gives null.
    if (!type || !type->derives_from(eng::rt::type_of<LogonBase>())) {
        eng::log::error("add hot component failed: " + name);
        return nullptr;
    }
    return std::dynamic_pointer_cast<LogonBase>(HotGameObjectExt::AddHotComponent(*root->gameObject, *type));
}

// ---------------------------------------------------------------- base behaviours

void LogonBase::InitSDK(CallBackCommon callback) {
    // The base has nothing to set up, so it reports success at once, with no error and a null
    // object.
    if (callback) callback(std::nullopt, nullptr);
}

// Shows a tip and runs none of the callbacks. A platform class has to override this for Logon to
// get as far as the server login.
void LogonBase::Logon3rd(bool, OnLogon3rdSuccess, ZRCallBackString, ZRCallBackVoid) {
    AlertManager::ShowMini(ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::notInheritInterfaceTip));
}

void LogonBase::Register3rd(const std::string&, const std::string&, ZRCallBackVoid, ZRCallBackString) {
    AlertManager::ShowMini(ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::notInheritThirdInterfaceTip));
}

// The success callback is not used here. Without a login screen the failure callback runs with
// "error!"; with one, a platform that has its own sign-in UI shows a notice, and otherwise the
// screen hides its parts.
void LogonBase::ChangeUser(OnLogon3rdSuccess, ZRCallBackString fFailed) {
    std::shared_ptr<LogonManagerCtrl> screen = LogonManagerCtrl::inst();
    if (!screen) {
        if (fFailed) fFailed("error!");
        eng::log::error("err! LogonManagerCtrl.inst == null");
        return;
    }
    if (_use3rdUI) AlertManager::ShowMini(LANG(815));
    else screen->HideAll();
}

void LogonBase::CreatRole(const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&) {}

void LogonBase::OrderGoods(const OrderInfo&) { AlertManager::ShowMini("Not Implemented"); }

// On the web this returns without a dialog and without running the callback. Elsewhere the dialog
// gets QuitGame as its first handler and the callback as its second, so confirming the exit does
// not run onProcessFinished.
void LogonBase::Exit(ZRCallBackVoid onProcessFinished) {
    if (ZRUtilPlatform::IsWeb) return;
    AlertManager::ShowModal(
        ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::exitGameTip), [] { QuitGame(); },
        [onProcessFinished] {
            if (onProcessFinished) onProcessFinished();
        },
        1, "", "", nullptr, true);
}

void LogonBase::QuitGame() { ZRUtils::QuitGame(); }

// The logout command goes out before the view changes and takes no callback, so leaving the game
// does not wait for the server. The true passed to GotoLoginView marks this as a logout from the
// game.
void LogonBase::LogOut3rd() {
    RpcClient::inst()->RpcWithoutBack(kLogoutCmd, eng::Json::object());
    TASDK::ClearPlayerId();
    if (std::shared_ptr<HotApp> app = HotApp::inst()) app->GotoLoginView(true);
    else eng::log::error("LogOut3rd: no application controller");
}

void LogonBase::OnEnterGame() {
    // The push handler can outlive this component, so it holds a weak pointer and does nothing
    // once the component is gone.
    std::weak_ptr<LogonBase> weak = Weak();
    RpcClient::inst()->On(kOffLinePush, [weak](const eng::Json& data) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnOffLine(data);
    });
}

void LogonBase::OnOffLine(const eng::Json& data) {
    AlertManager::ShowModal(ZRJson::ToText(data) + " FORCE OUT LINE BB", nullptr);
    // Goes through inst() so that the logout runs on the platform in use, with that class's own
    // override of LogOut3rd.
    if (std::shared_ptr<LogonBase> platform = inst()) platform->LogOut3rd();
    Cookie::SetPublic("SelectedBattleMode", std::nullopt);
}

// ---------------------------------------------------------------- login

void LogonBase::Logon(bool isForSwitch, OnLogonRequestSuccess fSuccess, ZRCallBackString fFaild,
                      ZRCallBackVoid fCancel) {
    // Each attempt starts unanswered. The flag lives on the component and not in the callbacks, so
    // it is shared by the three handlers below.
    _have3rdCallbacked = false;
    std::weak_ptr<LogonBase> weak = Weak();
    auto onSuccess = [weak, fSuccess, fFaild](const std::string& accountType3rd, const std::string& uid3rd,
                                              const std::string& nickName3rd, const std::string&) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // The platform's success is only half of the login: the caller hears of success after the
        // server has accepted the account as well.
        self->ProcessOurLogon(accountType3rd, uid3rd, nickName3rd,
                              [weak, fSuccess, fFaild](const std::optional<std::string>& err,
                                                       const LoginSuccussData* data) {
                                  if (err || !data) {
                                      if (fFaild) fFaild(err.value_or(""));
                                      return;
                                  }
                                  // Marks the attempt as answered before the caller runs, so a
                                  // late failure or cancel report from the platform is ignored.
                                  if (auto me = weak.lock()) me->_have3rdCallbacked = true;
                                  if (fSuccess) fSuccess(*data);
                                  else eng::log::error("fSuccess == null");
                              });
    };
    auto onFailure = [weak, fFaild](const std::string& err) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // If the platform reports a cancel and then a failure, the cancel sets the flag and runs
        // fCancel, and the failure ends here with a log line.
        if (self->_have3rdCallbacked) {
            eng::log::error("已经毁掉过，忽略此回调：登录失败");
            return;
        }
        self->_have3rdCallbacked = true;
        if (fFaild) fFaild(err);
    };
    auto onCancel = [weak, fCancel] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        if (self->_have3rdCallbacked) {
            eng::log::error("已经毁掉过，忽略此回调：取消登录");
            return;
        }
        self->_have3rdCallbacked = true;
        if (fCancel) fCancel();
    };
    // A platform sign-in that throws while starting is reported through fFaild, so the exception
    // does not reach the caller of Logon.
    try {
        Logon3rd(isForSwitch, onSuccess, onFailure, onCancel);
    } catch (const std::exception& e) {
        eng::log::error("三方登陆失败：" + eng::exception_text(e));
        if (fFaild) fFaild(e.what());
    }
}

eng::Json LogonBase::LogonRequest(const std::string& accountType3rd, const std::string& accountId3rd,
                                  const std::string& nickName3rd) const {
    // The platform name comes from the component in use, and this object's own name serves only
    // when there is none. That matters when the request is built on an object that is not the
    // platform component.
    std::shared_ptr<LogonBase> platform = inst();
    eng::Json map = {{"clientType", "GAME"}, {"platform", platform ? platform->Platform() : _platForm}};
    const eng::Json product = LoadingRequestVersion::RequestArgs();
    // Product values replace the two set above when the keys are equal. The account fields are
    // written last, so neither product nor device values can replace them.
    for (auto& [k, v] : product.items()) map[k] = v;
    LogicUtils::AddDeviceInfosToDic(map);
    map["accountId"] = accountId3rd;
    map["accountType"] = accountType3rd;
    map["accountName"] = nickName3rd;
    return map;
}

void LogonBase::ProcessOurLogon(const std::string& accountType3rd, const std::string& accountId3rd,
                                const std::string& nickName3rd, CallbackLoginSuccess callback) {
    // Both handlers check that the component still exists. If it was destroyed while the request
    // was running, the callback is not run at all.
    std::weak_ptr<LogonBase> weak = Weak();
    RpcHttpClient::inst()->RpcHttpWait(
        kLogonCmd, LogonRequest(accountType3rd, accountId3rd, nickName3rd),
        [weak, nickName3rd, callback](const eng::Json& data) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnLogonAnswer(data, nickName3rd, callback);
        },
        [weak, callback](const std::string& err) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnLogonError(err, callback);
        });
}

void LogonBase::OnLogonAnswer(const eng::Json& data, const std::string& nickName3rd,
                              const CallbackLoginSuccess& callback) {
    // The whole answer is read into a local first. If one field is missing or malformed, the
    // stored login, the player and the cookies keep their earlier values.
    std::optional<LoginSuccussData> read;
    bool isNewUser = false;
    bool isBind = false;
    try {
        const std::string uid = RequiredText(data, "uid");
        const std::string token = RequiredText(data, "token");
        const int checkInterval = RequiredInt(data, "checkInterval");
        const int checkTimeout = RequiredInt(data, "checkTimeout");
        const int timeZoneOffset = RequiredInt(data, "timeZoneOffset");
        const std::string maintainTips = RequiredText(data, "maintainTips");
        const std::string areaId = RequiredText(data, "areaId");
        // The two flags are read differently: isNewUser is true just for the text "1", while
        // isBind goes through the boolean parser, where a throw fails the whole login.
        isNewUser = RequiredText(data, "isNewUser") == "1";
        isBind = eng::cs::parse_bool(RequiredText(data, "isBind"));
        read.emplace(uid, nickName3rd, areaId, token, maintainTips, checkInterval, checkTimeout, timeZoneOffset);
    } catch (const std::exception& e) {
        // An answer that cannot be read fails the login instead of leaving it unanswered.
        eng::log::error(std::string(kLogonCmd) + ": " + eng::exception_text(e));
        if (callback) callback(std::string(kAnalysisError), nullptr);
        return;
    }
    LogonOversea::isBind() = isBind;
    if (isNewUser && LogonOversea::isOversea()) {
        // The type chosen for this login; a remembered sign-in has only the stored one.
        std::string type = LogonOversea::LogonType();
        if (type.empty()) type = Cookie::GetPublic(LogonOversea::kCookieLogonType, "").value_or("");
        OverseaReport::LogRegistrationEvent(type);
    }
    // From here on the login counts as accepted. The HTTP client gets its identity and the player,
    // succussData and cookie are filled before the callback, so the caller can go on at once with
    // the new user.
    RpcHttpClient::inst()->SetupUid(read->uid, read->token, LanguageCode());
    Player::LocalPlayer().UserID(read->uid);
    Player::LocalPlayer().UserNickName(nickName3rd);
    succussData = *read;
    Cookie::SetPublic("Uid", read->uid);
    // Comes after the "Uid" cookie is written, because the screen refreshes its user from the
    // cookies.
    if (std::shared_ptr<LogonManagerCtrl> screen = LogonManagerCtrl::inst()) screen->RefreshUserByCookie();
    // Passes the address of the member, not of the local copy, so the pointer stays valid while
    // the component lives. The next successful login overwrites what it points to.
    if (callback) callback(std::nullopt, &succussData);
}

void LogonBase::OnLogonError(const std::string& err, const CallbackLoginSuccess& callback) {
    // A version error is text split by '#'. "ERROR_VERSION#1.3#abc" gives the parts
    // "ERROR_VERSION", "1.3" and "abc", and the last two go to the version notice. Without a '#'
    // both are empty. The notice takes the place of the callback, which is not run in this case.
    if (err.rfind("ERROR_VERSION", 0) == 0) {
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t at = err.find('#'); at != std::string::npos; from = at + 1, at = err.find('#', from))
            parts.push_back(err.substr(from, at - from));
        // The loop stores only parts that end in '#', so the rest after the last one, or the whole
        // text when there is none, is added here.
        parts.push_back(err.substr(from));
        Startup::ShowVersionNotMatch(parts.size() > 1 ? parts[1] : "", parts.size() > 2 ? parts[2] : "");
        return;
    }
    if (callback) callback(err, nullptr);
}

void LogonBase::Register(const std::string& username, const std::string& password, ZRCallBackVoid fSuccess,
                         ZRCallBackString fFailed) {
    Register3rd(username, password, std::move(fSuccess), std::move(fFailed));
}

void LogonBase::GetUserIdBy3rd(const std::string& accountId, const std::string& accountName, ZRCallBackString fSuccess,
                               ZRCallBackString fFailed) {
    eng::Json map = {{"accountId", accountId}, {"accountType", _platForm}, {"accountName", accountName}};
    // These handlers hold only the caller's callbacks and not the component, so they still run
    // after it is gone, unlike those of ProcessOurLogon.
    RpcHttpClient::inst()->RpcHttpWait(
        k3rdLogonCmd, map,
        [fSuccess, fFailed](const eng::Json& data) {
            const bool empty = data.is_null() || (data.is_object() && data.empty());
            // Null, an empty object, a list and an object without "uid" all end as the same
            // failure text.
            if (empty || !data.is_object() || !data.contains("uid")) {
                if (fFailed) fFailed("get uid failed");
                return;
            }
            if (fSuccess) fSuccess(ZRJson::ToText(data["uid"]));
        },
        [fFailed](const std::string& err) {
            if (fFailed) fFailed(err);
        });
}

LogonCookieData LogonBase::getCookieLogonInfo() {
    // A missing cookie becomes an empty string, so callers test for empty text to see whether a
    // login is remembered.
    return LogonCookieData(Cookie::GetPublic("LastServerId", "").value_or(""), Cookie::GetPublic("Uid", "").value_or(""));
}

// ---------------------------------------------------------------- the game session

eng::Json LogonBase::EnterRequest(const LoginSuccussData& login, const std::string& platform) {
    eng::Json map = eng::Json::object();
    // Device values go in first, so the session fields below win when a key is the same.
    LogicUtils::AddDeviceInfosToDic(map);
    const ZRBuildConfig* build = Startup::buildConfig();
    map["uid"] = login.uid;
    map["areaId"] = login.areaId;
    // The game server checks the session token here; the network log masks it.
    map["token"] = login.token;
    map["platform"] = platform;
    // Without a build configuration the product fields are sent as empty strings, and the keys are
    // still present.
    map["product_id"] = build ? build->productId : "";
    map["product_version"] = build ? build->version : "";
    return map;
}

void LogonBase::EnterGame(ZRCallBackBool onSuccuss, ZRCallBackString onFaield) {
    std::weak_ptr<LogonBase> weak = Weak();
    try {
        // The request may take 30000 ms, which is 30 seconds. The try block covers building and
        // sending it; errors that come later arrive through the last handler.
        RpcClient::inst()->RpcWithTimeout(
            kEnterCmd, EnterRequest(), true, kEnterTimeoutMS,
            [weak, onSuccuss, onFaield](const eng::Json& rst) {
                if (auto self = weak.lock(); self && !IsNone(self)) self->OnEnterAnswer(rst, onSuccuss, onFaield);
            },
            [onFaield](const std::string& err) {
                if (onFaield) onFaield(err);
            });
    } catch (const std::exception& e) {
        if (onFaield) onFaield(e.what());
    }
}

std::string LogonBase::UpdateLocalPlayerInfo(const eng::Json& roleData) {
    try {
        // Building the model from absent or malformed role data may throw. The cause goes to the
        // log, and the caller gets only the fixed text, where an empty string means success.
        Player::InitLocalPlayer(PlayerModel(roleData));
        return "";
    } catch (const std::exception& e) {
        eng::log::error("UpdateLocalPlayerInfo: " + eng::exception_text(e));
        return kAnalysisError;
    }
}

void LogonBase::OnEnterAnswer(const eng::Json& rst, const ZRCallBackBool& onSuccuss,
                              const ZRCallBackString& onFaield) {
    // This answer means that the account has no role in the area, which is not a failure: the
    // hand-out is skipped and the caller gets false.
    if (LogicUtils::TryGetString(rst, "state", "") == "ERROR_NOT_EXISTED") {
        if (onSuccuss) onSuccuss(false);
        return;
    }
    if (std::optional<std::string> failure = HandOut(rst)) {
        if (onFaield) onFaield(*failure);
        return;
    }
    if (LogonTarnik::isTarnik()) {
        if (auto tarnik = std::dynamic_pointer_cast<LogonTarnik>(inst())) {
            // On this platform the caller's success waits until the platform's own alert step runs
            // the callback. The other platforms, and this one when its component is missing,
            // report success directly below.
            tarnik->AlertWhenEnterGame([onSuccuss] {
                if (onSuccuss) onSuccuss(true);
            });
            return;
        }
        eng::log::error("the publisher's login component is missing");
    }
    if (onSuccuss) onSuccuss(true);
}

// Runs its steps in order and stops at the first that fails. Steps already done are not undone, so
// after a failure text the modules may be partly filled.
std::optional<std::string> LogonBase::HandOut(const eng::Json& rst) {
    ZRTimeStatistic timer("进入游戏流程");
    // The player has to exist first, because the id read from it below opens the private cookies
    // and names the user for crash reports and statistics.
    const std::string roleFailure = UpdateLocalPlayerInfo(ValueOrAbsent(rst, "roleData"));
    if (!roleFailure.empty()) return roleFailure;
    timer.Record("roleData");
    try {
        const std::string pid = Player::LocalPlayer().PlayerID();
        // The private cookies are opened for this player before the modules start and before the
        // defaults near the end are tested and written.
        Cookie::InitCookiesPrivate(pid);
        eng::log::warning("pid: " + pid);
        timer.Record("cookies");
        FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(ListOrAbsent(rst, "myFunctionUnlockRecord"));
        timer.Record("myFunctionUnlockRecord");
        Modules::EnterGame();
        timer.Record("Modules.EnterGame");
        Need(Modules::MuseumModule())->Init(MapOrAbsent(rst, "museum"), MapOrAbsent(rst, "animal"));
        timer.Record("museum");
        Need(Modules::MiracleBuildingModule())->Init(MapOrAbsent(rst, "miracle"));
        timer.Record("miracle");
        const eng::Json clientData = ValueOrAbsent(rst, "clientData");
        // The same clientData goes to all three modules. When the key is missing each of them gets
        // null.
        Need(Modules::PlayerModule())->ProcessDefaultRespond(clientData);
        Need(Modules::ResourceModule())->ProcessDefaultRespond(clientData);
        Need(Modules::BuffModule())->ProcessDefaultRespond(clientData);
        timer.Record("clientData");
        Need(Modules::CardModule())->Startup(ListOrAbsent(rst, "myCards"));
        CardGroupManager::inst().Startup(MapOrAbsent(rst, "myGroups"));
        timer.Record("cards");
        outside::Outside().crash.SetUserId(pid);
        Need(Modules::DomainModule())->Init(ValueOrAbsent(rst, "domainRewardsInfo"), ValueOrAbsent(rst, "domains"));
        timer.Record("domains");
        Need(Modules::BattleModule())->Startup(ListOrAbsent(rst, "advPassedRecord"));
        timer.Record("advPassedRecord");
        FlowManager::Instance()->Startup(ListOrAbsent(rst, "flow"));
        timer.Record("flow");
        Need(Modules::MissionModule())->Init(ListOrAbsent(rst, "missions"));
        timer.Record("missions");
        GuidanceSystemManager::Instance().InitGuidanceRecord(ValueOrAbsent(rst, "playerGuidanceRecord"));
        timer.Record("playerGuidanceRecord");
        TeamManager::Instance().InitTeamData(ValueOrAbsent(rst, "teamData"));
        timer.Record("teamData");
        RedDotManager::Startup();
        RedDotManager::chouka().Startup(ListOrAbsent(rst, "chouka"));
        RedDotManager::CheckAll();
        timer.Record("redDots");
        // Unlike the values above, the push data is required: a missing pushData, pushHost or
        // pushPort fails the whole hand-out, although the values are only used for the log line.
        const eng::Json& push = Required(rst, "pushData");
        const std::string pushHost = RequiredText(push, "pushHost");
        const int pushPort = RequiredInt(push, "pushPort");
        eng::log::info(pushPort != 0 && !pushHost.empty() ? "push service offered, not started"
                                                          : "no push service offered");
        // The defaults are written only where no value exists, so what the player has unlocked
        // before is kept. UnlockRole starts with the player's current role.
        if (!Cookie::ExistPrivate("PetUnlock")) Cookie::SetPrivate("PetUnlock", "");
        if (!Cookie::ExistPrivate("FrameUnlock")) Cookie::SetPrivate("FrameUnlock", "0");
        if (!Cookie::ExistPrivate("UnlockRole")) Cookie::SetPrivate("UnlockRole", Need(Modules::PlayerModule())->GetModel()->role_id);
        timer.Record("cookie defaults");
        TASDK::SetPlayerId(pid);
        // Runs last, so the forced-offline push is listened for only after the steps above have
        // succeeded.
        if (std::shared_ptr<LogonBase> platform = inst()) platform->OnEnterGame();
        timer.EndsWithPrint("OnEnterGame");
    } catch (const std::exception& e) {
        // A step that fails ends the hand-out with its text, so the caller is never left waiting.
        eng::log::error(std::string(kEnterCmd) + ": " + eng::exception_text(e));
        return std::string(e.what());
    }
    return std::nullopt;
}
