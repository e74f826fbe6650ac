// The account scene's manager as a component, its overlay, the automatic
// login and the scene's registration.
#include <algorithm>

#include "app/state/ProcessState.h"
#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/crypto.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/CallRecord.h"
#include "framework/ZRDeviceInfo.h"
#include "framework/ZRJson.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKAutoLogin.h"
#include "sdk/account/ZRSDKHelper.h"
#include "sdk/account/ZRSDKLoginAlertLoading.h"
#include "sdk/account/ZRSDKLoginAlertService.h"
#include "sdk/account/ZRSDKLoginAlerts.h"
#include "sdk/account/ZRSDKLoginFloatIcon.h"
#include "sdk/account/ZRSDKLoginViews.h"
#include "sdk/account/ZRSDKPrefabs.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "sdk/account/ZRSDKUIManager.h"
#include "sdk/account/WaitObj.h"
#include "ui/alerts/AlertManager.h"

namespace {

// Holds the current manager for inst(). awake() fills the slot and on_destroy() empties it, so
// inst() gives null before the first and after the last, and callers here test for that.
struct ManagerSlot {
    eng::Ref<ZRSDKUIManager> inst;
};

// Searches depth first and returns the first match: a child's whole subtree is tried before its
// next sibling, and the root's own name is not tested. With children A (holding "Tips") and then
// "Tips", the one inside A wins. Destroyed children are skipped with all below them. Gives null
// when nothing matches.
eng::SceneObject* ChildNamed(eng::SceneObject& root, const std::string& name) {
    for (auto& k : root.children()) {
        if (k->destroyed()) continue;
        if (k->name() == name) return k.get();
        if (eng::SceneObject* found = ChildNamed(*k, name)) return found;
    }
    return nullptr;
}

// A reply field read as text and parsed: "True"/"False" in any case; anything
// else is false, with a line naming the field.
bool FlagOf(const eng::Json& data, const char* key) {
    // A missing or null field is an ordinary false and logs nothing; only a value that is present
    // but unreadable gets the error line below.
    if (!data.is_object() || !data.contains(key) || data[key].is_null()) return false;
    const eng::Json& v = data[key];
    std::string t = v.is_string() ? v.get<std::string>() : ZRJson::ToText(v);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values, which bytes outside ASCII can be.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "true") return true;
    if (t != "false") eng::log::error(std::string("ZRSDK: ") + key + " is no boolean; read as false");
    return false;
}


// Reads a reply field as a whole number, giving 0 for an empty text and, with an error line, for
// text that does not start with a number or overflows an int. std::stoi stops at the first
// character that is no digit, so "17.9" reads as 17. For the age this matters: DoLoginComplete
// treats 0 as under 18.
int IntField(const eng::Json& data, const char* key) {
    const std::string t = ZRSDKHelper::TextOf(data, key);
    try {
        return t.empty() ? 0 : std::stoi(t);
    } catch (const std::exception&) {
        eng::log::error(std::string("ZRSDK: ") + key + " is no number");
        return 0;
    }
}

// The common way for this file's login paths to end. An empty err means success and goes with the
// login result; a failure passes the message and leaves rst at its default.
void FinishLogin(const std::string& err, ZRSDKUIHelper::BackRst rst = {}) {
    ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishLogin, err, std::move(rst));
}

}  // namespace

// ---------------------------------------------------------------- the manager

ZRSDKUIManager* ZRSDKUIManager::inst() { return eng::reset_static<ManagerSlot>().inst.get(); }

// Null until Init() has run, and also after it when the overlay's template could not be loaded, so
// callers must test the result.
ZRSDKLoginAlertLoading* ZRSDKUIManager::alertLoading() const { return _alertLoading.get(); }

std::string ZRSDKUIManager::deviceId() { return ZRUtilDeviceId::Get(); }

// Publishes the manager and fills the content fields by searching the canvas's children. A name
// that is not found leaves its field null, which HideAll(), Show() and the automatic login allow
// for.
void ZRSDKUIManager::awake() {
    eng::reset_static<ManagerSlot>().inst = eng::Ref<ZRSDKUIManager>(this);
    tabOperation = eng::Ref<ZRSDKTabOperation>(owner().get<ZRSDKTabOperation>());
    if (auto* canvas = owner().get<eng::Canvas>()) ZRSDKUIHelper::PlaceOverGame(*canvas, ZRSDKUIHelper::SORT_ORDER_LOGIN_VIEW);
    // Pairs each field with the object name it is looked up by. Renaming an object in the scene
    // file without changing its entry here leaves that field null.
    const std::pair<eng::Ref<eng::SceneObject>*, const char*> contents[] = {
        {&ContentPay, "ContentPay"},           {&ContentLogin, "ContentLogin"},
        {&ContentRegister, "ContentRegister"}, {&ContentRegisterVerify, "ContentRegisterVerify"},
        {&ContentModify, "ContentModify"},     {&ContentForget, "ContentForget"},
        {&ContentBind, "ContentBind"},         {&ContentDeleteUser, "ContentDeleteUser"},
        {&ContentReportBug, "ContentReportBug"}, {&ContentAutoLogin, "ContentAutoLogin"},
        {&ContentRealname, "ContentRealname"}, {&BtnClose, "BtnClose"}};
    for (const auto& [field, name] : contents)
        if (eng::SceneObject* go = ChildNamed(owner(), name)) *field = eng::Ref<eng::SceneObject>(go);
    if (BtnClose)
        if (auto* button = BtnClose->get<eng::Button>()) {
            // The listener holds a Ref and looks the manager up on each click instead of capturing
            // a raw this, so a click after the manager is gone does nothing.
            eng::Ref<ZRSDKUIManager> self(this);
            button->on_click.add_listener([self] {
                if (ZRSDKUIManager* m = self.get()) m->OnClickClose();
            });
        }
}

// Keeps the id of the mask it opened, because on_disable() must release exactly that one and other
// holders may have masks of their own.
void ZRSDKUIManager::on_enable() { _uuid = AlertManager::ShowLoading(); }

void ZRSDKUIManager::on_disable() {
    // on_destroy() calls this method too. The id is cleared after its release, so a second call
    // finds it empty and does not release the mask twice.
    if (_uuid.empty()) return;
    AlertManager::HideLoading(_uuid);
    _uuid.clear();
}

void ZRSDKUIManager::on_destroy() {
    on_disable();
    auto& slot = eng::reset_static<ManagerSlot>();
    // Empties the slot only if it still names this manager. If a newer manager has already woken
    // and taken the slot, the old one's end must not remove it.
    if (slot.inst.get() == this) slot.inst = {};
}

// Must run before any request: Request() sends to the address stored here and shows the overlay
// created here. The overlay hangs under the manager's own transform.
void ZRSDKUIManager::Init(const std::string& zrsdkServerUrl, const std::string& appId) {
    _alertLoading = eng::Ref<ZRSDKLoginAlertLoading>(ZRSDKLoginAlertLoading::Create(owner().transform()));
    _zrsdkServerUrl = zrsdkServerUrl;
    _appId = appId;
}

// Also hides the close button, so Show() has to set it again afterwards. _curContent is left as it
// is.
void ZRSDKUIManager::HideAll() {
    for (eng::Ref<eng::SceneObject>* c :
         {&ContentPay, &ContentLogin, &ContentRegister, &ContentRegisterVerify, &ContentModify, &ContentForget,
          &ContentBind, &ContentDeleteUser, &ContentReportBug, &ContentAutoLogin, &ContentRealname, &BtnClose})
        if (eng::SceneObject* go = c->get()) go->set_active(false);
}

// The order matters. HideAll() comes first, or it would hide the new content again, and
// _curContent is set before AlertTips() because that writes to the current content's label.
// Clearing the tip removes a message left from the last time the view was open. A null goContent
// just leaves everything hidden, apart from the close button if it is asked for.
void ZRSDKUIManager::Show(eng::SceneObject* goContent, bool needCloseBtn) {
    HideAll();
    _curContent = eng::Ref<eng::SceneObject>(goContent);
    if (goContent) goContent->set_active(true);
    AlertTips("", false);
    if (goContent && tabOperation) tabOperation->ResetItems(*goContent);
    if (BtnClose) BtnClose->set_active(needCloseBtn);
}

void ZRSDKUIManager::AlertTips(const std::string& msg, bool isError) { AlertTips(msg, isError, eng::Color{1, 0, 0, 1}); }

void ZRSDKUIManager::AlertTips(const std::string& msg, bool, eng::Color color) {
    eng::SceneObject* content = _curContent.get();
    if (!content) return;
    // The label is found by name on every call, so each content needs its own child "Tips" with a
    // Text. Without one the message goes to the log, and since Show() clears the tip, merely
    // opening such a content logs the error.
    eng::SceneObject* tips = ChildNamed(*content, "Tips");
    eng::Text* label = tips ? tips->get<eng::Text>() : nullptr;
    if (!label) {
        eng::log::error("此界面没有Tips对象，无法显示提示，提示：" + msg);
        return;
    }
    label->set_text(msg);
    label->color = color;
}

// Guards the single request slot. A call during a running request is refused at once: its callback
// runs before Request() returns, with "ERROR: BUSY" and null data, and the running request is not
// touched.
void ZRSDKUIManager::Request(const std::string& rpcCmd, eng::Json dicReq, ZRCallBackCommon callback) {
    if (_isRequesting) {
        eng::log::error(kRequestBusy);
        if (callback) callback("ERROR: BUSY", nullptr);
        return;
    }
    _isRequesting = true;
    // The id is empty when there is no overlay; the request is sent all the same.
    const std::string id = _alertLoading ? _alertLoading->ShowLoading() : "";
    eng::Ref<ZRSDKUIManager> self(this);
    ZRSDKHelper::Request(_zrsdkServerUrl, rpcCmd, std::move(dicReq),
                         [self, id, callback](const std::string& err, const eng::Json& data) {
                             if (ZRSDKUIManager* m = self.get()) {
                                 // The slot is freed and the overlay released before the callback
                                 // runs, so the callback may send the next request itself. The
                                 // automatic login relies on this: its callback calls
                                 // DoLoginComplete(), which would otherwise be refused as busy.
                                 m->_isRequesting = false;
                                 if (ZRSDKLoginAlertLoading* overlay = m->_alertLoading.get()) overlay->HideLoading(id);
                             }
                             // Runs even when the manager is gone by the time of the reply, so
                             // callbacks must keep their own Ref to it and test that, as
                             // DoLoginComplete() does.
                             if (callback) callback(err, data);
                         });
}

// Goes through Request(), so it shares the single slot and can be answered with "ERROR: BUSY". The
// same holds for RequestLastUsersByDevice().
void ZRSDKUIManager::RequestGetVerifyCode(const std::string& destAddress, const std::string& username,
                                          const std::string& verifyType, ZRCallBackCommon callback) {
    Request(kVerifyCodeCmd,
            {{"appId", _appId}, {"destAddress", destAddress}, {"username", username}, {"verifyType", verifyType}},
            std::move(callback));
}

void ZRSDKUIManager::RequestLastUsersByDevice(ZRCallBackCommon callback) {
    Request(kLastUsersCmd, {{"appId", _appId}, {"deviceId", deviceId()}}, std::move(callback));
}

// Asks the server what the account still needs and acts on the reply. A needed real name leads
// either to the guest trial or to the real-name view; otherwise a player under 18 is checked for
// hours and daily time. Each path ends in one FinishLogin(), either here or in the real-name
// view's callback, except that a reply arriving without error after the manager is gone ends
// nothing.
void ZRSDKUIManager::DoLoginComplete(const std::string& username, bool isAutoLogin, bool isWithoutBind) {
    eng::Ref<ZRSDKUIManager> self(this);
    Request(kCheckNeedCmd, {{"appId", _appId}, {"username", username}},
            [self, username, isAutoLogin, isWithoutBind](const std::string& err, const eng::Json& data) {
                if (!err.empty()) {
                    FinishLogin(err);
                    return;
                }
                ZRSDKUIManager* m = self.get();
                if (!m) return;
                // Copied out of the manager because the real-name callback below runs later and
                // must not depend on the manager still being there.
                const std::string url = m->_zrsdkServerUrl, appId = m->_appId;
                LoginResultData rst;
                rst.username = username;
                rst.isAutoLogin = isAutoLogin;
                rst.isRealnamePattern = FlagOf(data, "isRealnamePattern");
                rst.needCheckRealname = FlagOf(data, "needRealname");
                rst.needBind = FlagOf(data, "needBind");
                rst.isGuest = FlagOf(data, "isGuest");
                rst.isDeleting = FlagOf(data, "isDeleting");
                rst.realNameAge = IntField(data, "realNameAge");
                rst.bindedPhone = ZRSDKHelper::TextOf(data, "bindedPhone");
                rst.bindedEmail = ZRSDKHelper::TextOf(data, "bindedEmail");
                eng::log::info("年龄：" + std::to_string(rst.realNameAge));
                // Stored before any branch, so that the real-name callback can read it back when
                // it finishes the login.
                ZRSDK::lastLoginRst() = rst;
                // Ends before the caps, the play-time checks and the prompts, so on this path the
                // pay caps and any running checkers stay as they were.
                if (isWithoutBind) {
                    FinishLogin("", rst);
                    return;
                }
                ZRSDKUIManager::InitNonageMaxPayPrice(rst.needCheckRealname, rst.realNameAge);
                // All three must hold: a real name is needed, the account is a guest, and guest
                // time remains. With 600 left a guest goes on in trial mode; with 0 left, trial is
                // false and the guest gets the real-name view like an ordinary account.
                const bool trial = rst.needCheckRealname && rst.isGuest && ZRSDKLoginOnlineChecker::GuestRemainTime() > 0;
                if (trial) ZRSDKLoginOnlineChecker::StartCheckGuest(url, appId, username);
                else ZRSDKLoginOnlineChecker::StopCheckGuest();
                if (rst.needCheckRealname) {
                    // The under-18 timer is stopped on both real-name paths; it is started only
                    // further down, for an account that needs no real-name check.
                    ZRSDKLoginOnlineChecker::StopCheckNonage();
                    if (!trial) {
                        ZRSDKRealnameView::Show(
                            username, "", true,
                            [url, appId, rst](const std::string& realnameErr) {
                                if (realnameErr.empty()) {
                                    if (rst.needBind) ZRSDKLoginAlertInfo::ShowAlertBind(url, appId, rst.username, rst.isGuest);
                                    ZRSDKRealnameView::ShowExistedTips();
                                } else {
                                    AlertManager::Show(realnameErr);
                                }
                                // Prefers the stored result to the captured rst, which dates from
                                // before the real-name view opened; rst serves only when nothing
                                // is stored.
                                FinishLogin("", ZRSDK::lastLoginRst().value_or(rst));
                            },
                            [] { ZRSDKLoginView::Show(); });
                        // Leaves here so that the FinishLogin() at the end does not run as well;
                        // the view's callback finishes this login instead.
                        return;
                    }
                    // The trial path opens this alert and then goes on to the common FinishLogin()
                    // below, so the login completes without waiting for the player's answer.
                    ZRSDKLoginAlertGuestMode::Show(url, appId, username, rst.isGuest, rst.needBind);
                } else {
                    if (rst.isRealnamePattern) {
                        // Shown only after a login by hand; an automatic login would otherwise
                        // repeat it each time.
                        if (!isAutoLogin) ZRSDKRealnameView::ShowExistedTips();
                        // 17 is checked and 18 is not. An age missing from the reply reads as 0
                        // and so falls under the checks.
                        if (rst.realNameAge < 18) {
                            if (!ZRSDKLoginOnlineChecker::IsNonageInTime()) {
                                FinishLogin(ZRSDKLoginOnlineChecker::kNonageHoursQuit);
                                return;
                            }
                            // The limit itself already refuses: a player whose counted seconds
                            // equal NonageTimeoutS cannot enter. The timer starts only after both
                            // checks have passed.
                            if (ZRSDKLoginOnlineChecker::GetNonageSeconds(username) >= ZRSDKLoginOnlineChecker::NonageTimeoutS) {
                                FinishLogin(ZRSDKLoginOnlineChecker::kNonageDailyQuit);
                                return;
                            }
                            ZRSDKLoginOnlineChecker::StartCheckNonage(username);
                        } else {
                            ZRSDKLoginOnlineChecker::StopCheckNonage();
                        }
                    } else {
                        ZRSDKLoginOnlineChecker::StopCheckNonage();
                    }
                    if (rst.needBind) ZRSDKLoginAlertInfo::ShowAlertBind(url, appId, username, rst.isGuest);
                }
                FinishLogin("", rst);
            });
}

// Closing ends the whole account flow with a cancel result rather than just hiding the current
// content.
void ZRSDKUIManager::OnClickClose() { ZRSDKUIHelper::FinishWithSafeCallback(ZRSDKFinishType::FinishCancel, "", ""); }

// ---------------------------------------------------------------- the overlay

ZRSDKLoginAlertLoading* ZRSDKLoginAlertLoading::Create(eng::Transform& parent) {
    // Gives null when the template cannot be loaded; the manager then works without an overlay.
    // The new object starts hidden and appears with the first ShowLoading().
    eng::Ref<eng::SceneObject> go = ZRSDKInstantiate(kTemplate, &parent);
    if (!go) return nullptr;
    go->set_active(false);
    return go->get<ZRSDKLoginAlertLoading>();
}

// Each call adds a holder with an id of its own, and the caller must hand that id back to
// HideLoading(). Moving the overlay to the last sibling puts it above contents that were added or
// reordered since.
std::string ZRSDKLoginAlertLoading::ShowLoading() {
    const std::string id = eng::crypto::new_guid();
    eng::log::info("call ShowLoading, uuid:" + id);
    _dicWaitUUID.push_back(id);
    owner().set_active(true);
    owner().transform().set_as_last_sibling();
    return id;
}

// Drops one holder and hides the overlay only when none is left. With A and B open, HideLoading(A)
// keeps it up and HideLoading(B) hides it. An empty or unknown id removes nothing, yet the overlay
// is still hidden if the list is already empty.
void ZRSDKLoginAlertLoading::HideLoading(const std::string& uuid) {
    eng::log::info("call HideLoading, uuid:" + uuid);
    if (!uuid.empty()) _dicWaitUUID.erase(std::remove(_dicWaitUUID.begin(), _dicWaitUUID.end(), uuid), _dicWaitUUID.end());
    if (_dicWaitUUID.empty()) {
        eng::log::info("HideLoading: 持有的剩余UUID数量为0，实际销毁！");
        realHide();
        return;
    }
    std::string open = "HideLoading：持有的剩余UUID:";
    for (const std::string& id : _dicWaitUUID) open += "\n" + id;
    eng::log::info(open);
}

// Drops all holders at once. A late HideLoading() with an old id then removes nothing, so it
// cannot end an overlay that someone has opened since.
void ZRSDKLoginAlertLoading::HideLoadingForce() {
    eng::log::info("call HideLoadingForce");
    _dicWaitUUID.clear();
    realHide();
}

// Only deactivates the object, although the log line speaks of destroying it; the next
// ShowLoading() uses the same object again.
void ZRSDKLoginAlertLoading::realHide() { owner().set_active(false); }

// Turns the image by the same step on each fixed update, so its speed does not follow the frame
// rate. The step is multiplied onto the current rotation and so adds up.
void ZRSDKLoginAlertLoading::fixed_update() {
    if (eng::SceneObject* img = goImg.get()) {
        eng::Transform& t = img->transform();
        t.set_local_rotation(t.local_rotation() * eng::quat_from_euler({0, 0, -10}));
    }
}

// ---------------------------------------------------------------- automatic login

void ZRSDKAutoLogin::Show() {
    // Without the manager or its content the login is finished with an error, so that whoever
    // started it still gets an answer.
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    if (!m || !m->ContentAutoLogin) {
        eng::log::error("ZRSDK: no automatic-login content");
        FinishLogin("no automatic-login content");
        return;
    }
    m->Show(m->ContentAutoLogin.get(), false);
    if (auto* c = m->ContentAutoLogin->get<ZRSDKAutoLogin>()) c->Init();
}

// Asks the server which account last used this device, then either completes its login or opens
// the login view.
void ZRSDKAutoLogin::Init() {
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    if (!m) return;
    ZRSDKLoginAlertLoading* overlay = m->alertLoading();
    // A hold besides the one Request() takes, with its own id. Request() releases its hold just
    // before the callback, and this one is released first thing inside it, on success and failure
    // alike.
    const std::string id = overlay ? overlay->ShowLoading() : "";
    eng::Ref<ZRSDKUIManager> manager(m);
    m->RequestLastUsersByDevice([manager, id](const std::string& err, const eng::Json& data) {
        ZRSDKUIManager* mm = manager.get();
        if (mm && mm->alertLoading()) mm->alertLoading()->HideLoading(id);
        if (!err.empty()) {
            FinishLogin(err);
            return;
        }
        if (!mm) return;
        const std::string name = ZRSDKHelper::TextOf(data, "usernameAutoLogin");
        const bool guest = FlagOf(data, "isGuest");
        // Only the ordinary accounts are read here, which is why a guest is let through below
        // without being looked up.
        const std::vector<std::string> stored = ZRSDKUIManager::GetLoginCookie(false).usernames;
        const bool known = std::find(stored.begin(), stored.end(), name) != stored.end();
        // An ordinary account must be among those stored on this device. If the server names "bob"
        // and the list holds only "amy", the login view opens; a guest name goes straight on, and
        // an empty name never does.
        if (name.empty() || (!guest && !known)) ZRSDKLoginView::Show();
        else mm->DoLoginComplete(name, true, false);
    });
}

// The background is hidden while the automatic login is showing, and on_disable() brings it back
// for the contents that follow.
void ZRSDKAutoLogin::on_enable() {
    if (eng::SceneObject* bg = commonBg.get()) bg->set_active(false);
}

void ZRSDKAutoLogin::on_disable() {
    if (eng::SceneObject* bg = commonBg.get()) bg->set_active(true);
}

// ---------------------------------------------------------------- the scene

eng::Ref<eng::SceneObject> ZRSDKInstantiate(const std::string& path, eng::Transform* parent) {
    // Comes before the load so that the component types named in the template are known when it is
    // read.
    RegisterZRSDKClasses();
    // proto has to stay in scope until the copy is made, because root is only a plain pointer into
    // it.
    auto proto = eng::assets::BuiltIn::load(path, &eng::rt::type_of<eng::SceneObject>());
    auto* root = dynamic_cast<eng::SceneObject*>(proto.get());
    if (!root) {
        eng::log::error("path:" + path + " 加载失败");
        return {};
    }
    eng::Ref<eng::SceneObject> go = eng::instantiate(*root, parent, false);
    if (!go) return {};
    // Objects here are looked up by name, as ChildNamed() does, so the copy must bear the
    // template's plain name.
    eng::remove_clone_suffix(*go);
    if (parent) {
        // Puts the copy at the parent's origin, unscaled and unturned, whatever the template
        // stored. Without a parent the template's own placement is kept.
        go->transform().set_local_position({0, 0, 0});
        go->transform().set_local_scale({1, 1, 1});
        go->transform().set_local_rotation(eng::Quat{});
        if (auto* rect = eng::LayoutRect::of(*go)) rect->set_size_delta({0, 0});
    }
    return go;
}

namespace {

// Declared without a body on purpose: only the Ref form below has a type, so registering a member
// that is no eng::Ref fails to compile.
template <class R>
struct RefTarget;
template <class T>
struct RefTarget<eng::Ref<T>> {
    using type = T;
};

// A template that says nothing about "enabled" gives an enabled component.
template <class C>
void ReadEnabled(C& c, const eng::Json& s) {
    c.set_enabled(eng::assets::TemplateReader::flag(s, "enabled", true));
}

// A component whose references are read by name: {"field": ref}.
template <class C, class... Fields>
void RegisterWithRefs(const char* type, Fields... fields) {
    using eng::Json;
    using eng::assets::TemplateReader;
    // Two callbacks are registered: the first reads the plain enabled flag, the second links the
    // references, which need the reader to resolve them.
    eng::assets::register_component<C>(
        type, [](C& c, const Json& s, TemplateReader&) { ReadEnabled(c, s); },
        [fields...](C& c, const Json& s, TemplateReader& r) {
            const auto link = [&](auto field) {
                auto& [key, member] = field;
                using R = std::remove_reference_t<decltype(c.*member)>;
                // A key absent from the template leaves the member untouched. The target type is
                // taken from the member's own declaration, so it need not be repeated at
                // registration.
                if (s.contains(key)) c.*member = r.template resolve_as<typename RefTarget<R>::type>(s[key]);
            };
            (link(fields), ...);
        });
}

// Ties a template key to the member it fills and lets the compiler work out both types. The key
// must match the template's spelling, as a mismatch is passed over without a message.
template <class C, class M>
std::pair<const char*, M C::*> F(const char* key, M C::*member) {
    return {key, member};
}

}  // namespace

// Called for the scene and again by each ZRSDKInstantiate(). The class registrations run on every
// call, the template readers only once.
void RegisterZRSDKClasses() {
    eng::rt::register_class<ZRSDKLoginView>();
    eng::rt::register_class<ZRSDKRegisterView>();
    eng::rt::register_class<ZRSDKRegisterServiceContent>();
    eng::rt::register_class<ZRSDKLoginLastUserDialog>();
    eng::rt::register_class<ZRSDKLoginLastUserItem>();
    eng::rt::register_class<ZRSDKLoginAlertInfo>();
    eng::rt::register_class<ZRSDKLoginAlertGuestMode>();
    eng::rt::register_class<ZRSDKLoginAlertService>();
    eng::rt::register_class<ZRSDKPayView>();
    eng::rt::register_class<ZRSDKRealnameView>();
    eng::rt::register_class<ZRSDKModifyView>();
    eng::rt::register_class<ZRSDKForgetView>();
    eng::rt::register_class<ZRSDKBindView>();
    eng::rt::register_class<ZRSDKDeleteUserView>();
    eng::rt::register_class<ZRSDKReportBugView>();
    eng::rt::register_class<ZRSDKLoginFloatIcon>();
    eng::rt::register_class<ZRSDKLoginFloatWindow>();
    eng::rt::register_class<ZRSDKOtherGameItem>();
    // A static local is initialised once per process, so the readers are registered on the first
    // call and skipped on later ones. The value only carries that effect.
    static const bool readers = [] {
        using eng::Json;
        using eng::assets::TemplateReader;
        eng::assets::register_component<ZRSDKUIManager>(
            "ZRSDKUIManager", [](ZRSDKUIManager& c, const Json& s, TemplateReader&) { ReadEnabled(c, s); });
        eng::assets::register_component<ZRSDKTabOperation>(
            "ZRSDKTabOperation", [](ZRSDKTabOperation& c, const Json& s, TemplateReader&) { ReadEnabled(c, s); });
        RegisterWithRefs<ZRSDKLoginAlertLoading>("ZRSDKLoginAlertLoading", F("goImg", &ZRSDKLoginAlertLoading::goImg));
        // Written out by hand because LanguageKey is plain text and not a reference, so
        // RegisterWithRefs() does not fit.
        eng::assets::register_component<ZRSDKTextLanguage>(
            "ZRSDKTextLanguage", [](ZRSDKTextLanguage& c, const Json& s, TemplateReader&) {
                ReadEnabled(c, s);
                c.LanguageKey = TemplateReader::text(s, "LanguageKey");
            });
        RegisterWithRefs<ZRSDKAutoLogin>("ZRSDKAutoLogin", F("commonBg", &ZRSDKAutoLogin::commonBg));
        RegisterWithRefs<ZRSDKLoginView>("ZRSDKLoginView", F("inputUser", &ZRSDKLoginView::inputUser),
                                         F("inputPass", &ZRSDKLoginView::inputPass),
                                         F("debugQuickLoginBtn", &ZRSDKLoginView::debugQuickLoginBtn));
        RegisterWithRefs<ZRSDKRegisterView>(
            "ZRSDKRegisterView", F("inputUser", &ZRSDKRegisterView::inputUser),
            F("inputPass", &ZRSDKRegisterView::inputPass), F("inputVerifyCode", &ZRSDKRegisterView::inputVerifyCode),
            F("goBtnLogin", &ZRSDKRegisterView::goBtnLogin), F("serviceCtrl", &ZRSDKRegisterView::serviceCtrl));
        RegisterWithRefs<ZRSDKRegisterServiceContent>("ZRSDKRegisterServiceContent",
                                                      F("toggleService", &ZRSDKRegisterServiceContent::toggleService),
                                                      F("togglePrivacy", &ZRSDKRegisterServiceContent::togglePrivacy));
        RegisterWithRefs<ZRSDKLoginLastUserDialog>("ZRSDKLoginLastUserDialog", F("grid", &ZRSDKLoginLastUserDialog::grid));
        RegisterWithRefs<ZRSDKLoginLastUserItem>("ZRSDKLoginLastUserItem",
                                                 F("usernameText", &ZRSDKLoginLastUserItem::usernameText));
        RegisterWithRefs<ZRSDKLoginAlertInfo>("ZRSDKLoginAlertInfo", F("goContent", &ZRSDKLoginAlertInfo::goContent),
                                              F("textInfo", &ZRSDKLoginAlertInfo::textInfo));
        RegisterWithRefs<ZRSDKLoginAlertGuestMode>("ZRSDKLoginAlertGuestMode",
                                                   F("textTips", &ZRSDKLoginAlertGuestMode::textTips));
        RegisterWithRefs<ZRSDKPayView>("ZRSDKPayView", F("textGoodsTitle", &ZRSDKPayView::textGoodsTitle),
                                       F("textGoodsPrice", &ZRSDKPayView::textGoodsPrice));
        RegisterWithRefs<ZRSDKRealnameView>("ZRSDKRealnameView", F("inputName", &ZRSDKRealnameView::inputName),
                                            F("inputId", &ZRSDKRealnameView::inputId),
                                            F("btnClose", &ZRSDKRealnameView::btnClose));
        RegisterWithRefs<ZRSDKModifyView>("ZRSDKModifyView", F("inputUser", &ZRSDKModifyView::inputUser),
                                          F("inputPass", &ZRSDKModifyView::inputPass),
                                          F("inputPassNew1", &ZRSDKModifyView::inputPassNew1),
                                          F("inputPassNew2", &ZRSDKModifyView::inputPassNew2));
        RegisterWithRefs<ZRSDKForgetView>("ZRSDKForgetView", F("inputUser", &ZRSDKForgetView::inputUser),
                                          F("inputPass", &ZRSDKForgetView::inputPass),
                                          F("inputVerifyCode", &ZRSDKForgetView::inputVerifyCode));
        RegisterWithRefs<ZRSDKBindView>("ZRSDKBindView", F("inputUser", &ZRSDKBindView::inputUser),
                                        F("inputAddress", &ZRSDKBindView::inputAddress),
                                        F("inputVerifyCode", &ZRSDKBindView::inputVerifyCode),
                                        F("inputGuestNewPassword", &ZRSDKBindView::inputGuestNewPassword),
                                        F("textGuestNewPassword", &ZRSDKBindView::textGuestNewPassword));
        RegisterWithRefs<ZRSDKDeleteUserView>(
            "ZRSDKDeleteUserView", F("inputUser", &ZRSDKDeleteUserView::inputUser),
            F("inputAddress", &ZRSDKDeleteUserView::inputAddress),
            F("inputVerifyCode", &ZRSDKDeleteUserView::inputVerifyCode),
            F("inputPassword", &ZRSDKDeleteUserView::inputPassword));
        RegisterWithRefs<ZRSDKReportBugView>("ZRSDKReportBugView",
                                             F("selectorType", &ZRSDKReportBugView::selectorType),
                                             F("inputContent", &ZRSDKReportBugView::inputContent));
        RegisterWithRefs<ZRSDKLoginAlertService>(
            "ZRSDKLoginAlertService", F("content1", &ZRSDKLoginAlertService::content1),
            F("content2", &ZRSDKLoginAlertService::content2), F("scroll1", &ZRSDKLoginAlertService::scroll1),
            F("scroll2", &ZRSDKLoginAlertService::scroll2));
        RegisterWithRefs<ZRSDKLoginFloatIcon>("ZRSDKLoginFloatIcon", F("goContent", &ZRSDKLoginFloatIcon::goContent));
        RegisterWithRefs<ZRSDKLoginFloatWindow>(
            "ZRSDKLoginFloatWindow", F("textUserInfo", &ZRSDKLoginFloatWindow::textUserInfo),
            F("textTips", &ZRSDKLoginFloatWindow::textTips), F("textBtnDelete", &ZRSDKLoginFloatWindow::textBtnDelete),
            F("rootOtherGames", &ZRSDKLoginFloatWindow::rootOtherGames),
            F("gridOtherGames", &ZRSDKLoginFloatWindow::gridOtherGames),
            F("btnsLayout", &ZRSDKLoginFloatWindow::btnsLayout));
        RegisterWithRefs<ZRSDKOtherGameItem>("ZRSDKOtherGameItem", F("textName", &ZRSDKOtherGameItem::textName),
                                             F("imgIcon", &ZRSDKOtherGameItem::imgIcon));
        return true;
    }();
    (void)readers;
}

// Only registers the builder; the scene file itself is loaded when the scene is built. The classes
// are registered first because building needs their readers.
void RegisterZRSDKScene() {
    RegisterZRSDKClasses();
    eng::Scenes::register_scene(ZRSDKUIManager::SCENE_NAME, [](eng::Scene& scene) {
        auto asset = eng::assets::BuiltIn::load(ZRSDKUIManager::kSceneFile);
        auto* file = dynamic_cast<eng::assets::TemplateAsset*>(asset.get());
        // If the file is missing or of another kind, the scene stays without these objects and no
        // manager wakes, so inst() does not change.
        if (!file) {
            eng::log::error(std::string("path:") + ZRSDKUIManager::kSceneFile + " 加载失败");
            return;
        }
        file->instantiate_into(scene);
    });
}
