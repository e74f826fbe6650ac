/*
 * Takes the login screen from its first frame to a logged-in account. Awake registers the live
 * controller and wires the buttons. Start then runs a coroutine that chains three steps through
 * callbacks: initialise the platform SDK, mark the client as initialised, and choose between the
 * quick login and the overseas sign-in buttons. The quick-login panel does the actual login and
 * reports back through OnLogonSuccess. Progress flags sit in statics, outside the controller,
 * while pending callbacks hold the controller weakly and check it before use.
 */
#include "app/login/LogonManagerCtrl.h"

#include "app/HotApp.h"
#include "app/Startup.h"
#include "app/login/LogonOversea.h"
#include "app/login/LogonQuickCtrl.h"
#include "data/Cookie.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicCommon.h"
#include "framework/ZRUtilPlatform.h"
#include "player/HeadManager.h"
#include "player/ResourceData.h"
#include "sdk/account/ZRSDK.h"
#include "services/notice/NoticeCtrl.h"
#include "tools/dev/switches/Options.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"

namespace {
// Readers must lock the handle and cope with an empty one. Tag is local to the function, so this
// is a separate reset_static instantiation from the one in flags().
Hot<LogonManagerCtrl>& liveManager() {
    struct Tag;
    return eng::reset_static<Hot<LogonManagerCtrl>, Tag>();
}
// Kept apart from the controller, so a later login screen can find the SDK already initialised.
// haveInitSDK goes up when initialisation starts and comes down again if it fails.
struct Flags {
    bool haveInitSDK = false;
    bool hasInit = false;
};
Flags& flags() {
    struct Tag;
    return eng::reset_static<Flags, Tag>();
}
void SetActive(const eng::Ref<eng::SceneObject>& go, bool on) {
    if (go) go->set_active(on);
}
// A development run of the client (the editor); a device build never is one.
bool DevelopmentRun() {
    std::shared_ptr<HotApp> app = HotApp::inst();
    // With no live HotApp the answer is false, which keeps the map editor button hidden.
    return app && app->IsEditor();
}
// A missing build configuration counts as Release, so the GM view is not switched on just because
// nothing was loaded.
ZRBuildType BuildType() {
    const ZRBuildConfig* build = Startup::buildConfig();
    return build ? build->buildType : ZRBuildType::Release;
}
}  // namespace

void LogonManagerCtrl::RegisterMembers(eng::rt::ClassBuilder<LogonManagerCtrl>& c) {
    c.field("textVersion", &LogonManagerCtrl::textVersion);
    c.field("RawImgLogo", &LogonManagerCtrl::RawImgLogo);
    c.field("logonQuick", &LogonManagerCtrl::logonQuick);
    c.field("logonOversea", &LogonManagerCtrl::logonOversea);
    c.field("btnLoginGoogle", &LogonManagerCtrl::btnLoginGoogle);
    c.field("btnLoginApple", &LogonManagerCtrl::btnLoginApple);
    c.field("goQuickRegister", &LogonManagerCtrl::goQuickRegister);
    c.field("AreaCtrlAnchor", &LogonManagerCtrl::AreaCtrlAnchor);
    c.field("BtnEditmap", &LogonManagerCtrl::BtnEditmap);
    c.field("chineseTips", &LogonManagerCtrl::chineseTips);
    c.method("ShowSysOneKeyRegister", &LogonManagerCtrl::ShowSysOneKeyRegister);
    c.method("OnClickAnnouncementBtn", &LogonManagerCtrl::OnClickAnnouncementBtn);
    c.method("OnEditmapClick", &LogonManagerCtrl::OnEditmapClick);
}

std::shared_ptr<LogonManagerCtrl> LogonManagerCtrl::inst() {
    // The pointer may still lock while IsNone already reports the object as gone; both cases come
    // back as nullptr, so callers need a single test.
    std::shared_ptr<LogonManagerCtrl> ctrl = liveManager().lock();
    return IsNone(ctrl) ? nullptr : ctrl;
}

// The reference is writable: setting it to false makes the next step1_InitSDK run the platform's
// initialisation again.
bool& LogonManagerCtrl::_haveInitSDK() { return flags().haveInitSDK; }
bool& LogonManagerCtrl::_hasInit() { return flags().hasInit; }

// Looked up afresh on each call and null when the panel reference is unset, so callers test the
// result every time.
std::shared_ptr<LogonQuickCtrl> LogonManagerCtrl::logonQuickCtrl() const {
    return logonQuick ? HotGameObjectExt::GetHotComponent<LogonQuickCtrl>(*logonQuick) : nullptr;
}

void LogonManagerCtrl::Awake() {
    liveManager() = Hot<LogonManagerCtrl>(std::static_pointer_cast<LogonManagerCtrl>(shared_from_this()));
    WireButtons();
    if (chineseTips) chineseTips->owner().set_active(!LogonOversea::isOversea());
    // Stays hidden until RefreshLogonOversea(true), which step3 calls when no overseas user is
    // remembered.
    SetActive(logonOversea, false);
    UpdateLanguageImage();
    if (textVersion) LogicCommon::RefreshVersion(*textVersion);
    SetActive(BtnEditmap, DevelopmentRun());
}

// Buttons are found by path under this transform. A path that is absent, or an object without a
// Button, is skipped silently, so a template may leave buttons out.
void LogonManagerCtrl::WireButtons() {
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    auto wire = [&](const char* path, std::function<void(LogonManagerCtrl&)> op) {
        eng::Transform* t = transform ? transform->find(path) : nullptr;
        eng::Button* button = t ? t->owner().get<eng::Button>() : nullptr;
        if (!button) return;
        // The listener holds the controller weakly, so a button does not keep it alive and a late
        // click on a dead screen does nothing.
        button->on_click.add_listener([weak, op] {
            auto self = std::static_pointer_cast<LogonManagerCtrl>(weak.lock());
            if (self && !IsNone(self)) op(*self);
        });
    };
    // Turns a LogonQuickCtrl method into a click action. The panel is looked up when the click
    // comes, not at wiring time, so it need not exist during Awake.
    auto quick = [](void (LogonQuickCtrl::*m)()) {
        return [m](LogonManagerCtrl& self) {
            if (auto q = self.logonQuickCtrl()) ((*q).*m)();
        };
    };
    wire(kChangeUserButton, quick(&LogonQuickCtrl::OnClickChangeUser));
    wire(kGoogleButton, quick(&LogonQuickCtrl::OnClickGoogle));
    wire(kFacebookButton, quick(&LogonQuickCtrl::OnClickFB));
    wire(kAppleButton, quick(&LogonQuickCtrl::OnClickApple));
    wire(kGuestButton, quick(&LogonQuickCtrl::OnClickGuest));
    wire(kNoticeButton, [](LogonManagerCtrl& self) { self.OnClickAnnouncementBtn(); });
    wire(kEditmapButton, [](LogonManagerCtrl& self) { self.OnEditmapClick(); });
}

void LogonManagerCtrl::OnDestroy() {
    // Only the registered controller clears the handle. If a new screen's Awake ran before the old
    // one's OnDestroy, the new registration survives.
    if (liveManager().lock().get() == this) liveManager() = Hot<LogonManagerCtrl>();
}

void LogonManagerCtrl::Start() {
    if (BuildType() == ZRBuildType::Debug || BuildType() == ZRBuildType::ReleaseWithGM)
        if (std::shared_ptr<HotApp> app = HotApp::inst()) app->needShowGMView = true;
    StartCoroutine(CorStart());
}

eng::Routine LogonManagerCtrl::CorStart() {
    // Without a bool parameter, _isLogoutFromGame keeps the value it had.
    if (ObjParam.holds<bool>()) _isLogoutFromGame = ObjParam.get<bool>();
    co_await eng::next_frame();
    // HideAll also switches off the quick-login panel, so Show has to come after it.
    HideAll();
    if (auto quick = logonQuickCtrl()) quick->Show();
    co_await eng::next_frame();
    RunSteps();
}

void LogonManagerCtrl::RunSteps() {
    // The callbacks may outlive the screen. Each step locks this pointer again before going on,
    // and the chain ends quietly once the controller is gone.
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    auto self = [weak] {
        auto s = std::static_pointer_cast<LogonManagerCtrl>(weak.lock());
        return s && !IsNone(s) ? s : nullptr;
    };
    step1_InitSDK([self](const std::optional<std::string>& err) {
        if (err) {
            AlertManager::Show(*err);
            return;
        }
        auto me = self();
        if (!me) return;
        me->step2_InitRpcClient([self](const std::optional<std::string>& err2) {
            if (err2) {
                AlertManager::Show(*err2);
                return;
            }
            if (auto me2 = self()) me2->step3_JudgeShowScene();
        });
    });
}

// done is called only on success. A platform error shows a box whose OK button runs this step
// again with the same done, so the chain resumes where it stopped.
void LogonManagerCtrl::step1_InitSDK(StepDone done) {
    if (flags().haveInitSDK) {
        if (done) done(std::nullopt);
        return;
    }
    // Raised before the platform answers, so a second call in the meantime does not start InitSDK
    // twice. Both failure paths below lower it again, or a retry would skip the initialisation.
    flags().haveInitSDK = true;
    const std::string box = AlertManager::ShowWaitBox(LANG(837));
    std::shared_ptr<LogonBase> platform = LogonBase::inst();
    if (!platform) {
        AlertManager::HideWaitBox(box);
        flags().haveInitSDK = false;
        eng::log::error("ERROR：InitSDK处理失败，错误信息：no login platform");
        return;
    }
    std::weak_ptr<HotBehaviour> weak = shared_from_this();
    platform->InitSDK([weak, box, done](const std::optional<std::string>& err, const eng::Json&) {
        // The wait box closes before the outcome is examined, so it never covers the error box or
        // the next step.
        AlertManager::HideWaitBox(box);
        if (!err) {
            if (done) done(std::nullopt);
            return;
        }
        flags().haveInitSDK = false;
        eng::log::error("ERROR：InitSDK处理失败，错误信息：" + *err);
        AlertManager::ShowModalWithOnlyOk(LANG(838) + *err, [weak, done] {
            auto self = std::static_pointer_cast<LogonManagerCtrl>(weak.lock());
            if (self && !IsNone(self)) self->step1_InitSDK(done);
        });
    });
}

// Calls done synchronously, so step3 runs inside the same call.
void LogonManagerCtrl::step2_InitRpcClient(StepDone done) {
    flags().hasInit = true;
    if (done) done(std::nullopt);
}

void LogonManagerCtrl::step3_JudgeShowScene() {
    HeadBannerHelper::Startup();
    // Only overseas builds depend on the cookie. Overseas with an empty uid shows the sign-in
    // buttons; overseas with uid "abc" goes to DoLoginQuick, as does every other build whatever
    // the cookie holds.
    const bool remembered = Cookie::GetPublic(LogonOversea::kCookieUid3rd, std::string()).value_or("") != "";
    if (!LogonOversea::isOversea() || remembered) {
        if (auto quick = logonQuickCtrl()) quick->DoLoginQuick();
    } else {
        RefreshLogonOversea(true);
    }
}

// Hiding touches the panel alone; which store button is visible is decided again at each show. On
// iOS that is Apple, if enabled, and elsewhere Google.
void LogonManagerCtrl::RefreshLogonOversea(bool isShow) {
    SetActive(logonOversea, isShow);
    if (!isShow) return;
    if (ZRUtilPlatform::OSPlatform() == ZROSPlatform::IOS) {
        SetActive(btnLoginApple, ZRSDK_Apple::IsEnable());
        SetActive(btnLoginGoogle, false);
    } else {
        SetActive(btnLoginApple, false);
        SetActive(btnLoginGoogle, true);
    }
}

// Leaves the overseas sign-in panel as it is; that one is hidden through
// RefreshLogonOversea(false).
void LogonManagerCtrl::HideAll() {
    SetActive(logonQuick, false);
    SetActive(goQuickRegister, false);
}

void LogonManagerCtrl::ShowSysOneKeyRegister() {
    std::shared_ptr<LogonBase> platform = LogonBase::inst();
    const std::shared_ptr<Options> options = Options::inst();
    // Needs both the platform's consent and the switch in Options; if either object is missing,
    // the panel is hidden.
    SetActive(goQuickRegister,
              platform && platform->showOneKeyRegister() && options && options->openOriginOneKeyRegister);
}

void LogonManagerCtrl::ShowLogOnErr(const std::string& err) {
    eng::log::info("call ShowLogOnErr");
    if (err.empty()) return;
    eng::log::error(err);
    // A box the player closes: one without a button would cover the login for good.
    AlertManager::ShowModalWithOnlyOk(err, nullptr);
}

void LogonManagerCtrl::OnLogonSuccess(const LoginSuccussData& data) {
    // A maintenance text ends the flow here, even though the login succeeded: no area panel opens,
    // so the player cannot go on to enter the game.
    if (!data.maintainTips.empty()) {
        AlertManager::Show(data.maintainTips);
        return;
    }
    eng::log::info("开始登陆游戏服务器...");
    HideAll();
    std::shared_ptr<LogonQuickCtrl> quick = logonQuickCtrl();
    if (quick) {
        // Undoes the HideAll above for this one panel, which then hosts the area choice.
        quick->Show();
        quick->ShowAreaSelectPanel(data.areaId);
    }
    if (auto board = NoticeCtrl::GetInstance()) board->Show();
}

void LogonManagerCtrl::UpdateLanguageImage() {
    ZRResourcesHelper::LoadTextureToRawImage(RawImgLogo.get(), kLogo);
}

void LogonManagerCtrl::RefreshUserByCookie() {
    if (auto quick = logonQuickCtrl()) quick->RefreshUserByCookie();
}

void LogonManagerCtrl::OnClickAnnouncementBtn() { if (auto board = NoticeCtrl::GetInstance()) board->Show(); }

void LogonManagerCtrl::OnEditmapClick() {
    // The map editor opens without entering the game, so the initialisation that otherwise happens
    // in ShowAreaSelectPanel's enter callback is done here.
    UtilResManager::InitResManager();
    UIRoot::Forward("EditTileMap");
}
