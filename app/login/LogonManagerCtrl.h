#pragma once
// The login screen's controller, on the template "BuildOut/ScenePrefabs/logon/
// LogonQuick": it sets the platform SDK up once per process, then either logs
// in by itself (the remembered sign-in) or shows the overseas sign-in panel
// and waits for a button. After a login it hands over to the quick-login
// panel's area choice and opens the login notice board.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "app/login/LogonBase.h"

class LogonQuickCtrl;

class LogonManagerCtrl : public HotBehaviour {
    ZR_CLASS(LogonManagerCtrl, HotBehaviour, "LogonManagerCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/logon/LogonQuick";
    static constexpr const char* kLogo = "Logo/game_logo8.png";
    // The buttons, by their path below the template, wired at creation.
    static constexpr const char* kChangeUserButton = "Panels/LogonQuickPanel/BtnChangeUser";
    static constexpr const char* kNoticeButton = "Panels/LogonQuickPanel/BtnNotice";
    static constexpr const char* kGoogleButton = "Panels/LogonOversea/BtnLoginGoogle";
    static constexpr const char* kFacebookButton = "Panels/LogonOversea/BtnLoginFB";
    static constexpr const char* kAppleButton = "Panels/LogonOversea/BtnLoginApple";
    static constexpr const char* kGuestButton = "Panels/LogonOversea/BtnLoginGuest";
    static constexpr const char* kEditmapButton = "BtnEditmap";
    using StepDone = std::function<void(const std::optional<std::string>& err)>;

    // The live controller, or none.
    static std::shared_ptr<LogonManagerCtrl> inst();

    // The view's navigation parameter (a bool: logged out from the game).
    eng::rt::Any ObjParam;

    // Set on the template.
    eng::Ref<eng::Text> textVersion;
    eng::Ref<eng::RawImage> RawImgLogo;
    eng::Ref<eng::SceneObject> logonQuick;  // carries logonQuickCtrl
    eng::Ref<eng::SceneObject> logonOversea;
    eng::Ref<eng::SceneObject> btnLoginGoogle;
    eng::Ref<eng::SceneObject> btnLoginApple;
    eng::Ref<eng::SceneObject> goQuickRegister;
    eng::Ref<eng::Transform> AreaCtrlAnchor;
    eng::Ref<eng::SceneObject> BtnEditmap;
    eng::Ref<eng::Text> chineseTips;

    bool _isLogoutFromGame = false;

    // The quick-login panel's controller.
    std::shared_ptr<LogonQuickCtrl> logonQuickCtrl() const;

    // Hides the quick-login panel and the one-key register entry.
    void HideAll();
    void RefreshLogonOversea(bool isShow);
    void ShowSysOneKeyRegister();
    void ShowLogOnErr(const std::string& err);
    void OnLogonSuccess(const LoginSuccussData& data);
    void UpdateLanguageImage();
    // The quick-login panel shows the remembered user.
    void RefreshUserByCookie();

    void step1_InitSDK(StepDone done);
    void step2_InitRpcClient(StepDone done);
    void step3_JudgeShowScene();

    void OnClickAnnouncementBtn();
    void OnEditmapClick();
    void FromSelectFourToCreateRole() {}
    void FromCreateRoleToSelectFour() {}

    // Process-wide: the SDK is set up (or being set up); the second step ran.
    static bool& _haveInitSDK();
    static bool& _hasInit();

private:
    void Awake();
    void WireButtons();
    void Start();
    void OnDestroy();
    eng::Routine CorStart();
    void RunSteps();
};
