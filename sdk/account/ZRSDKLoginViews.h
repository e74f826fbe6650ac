#pragma once
// The account login and registration views, the list of the device's last
// accounts and the views' keyboard focus ring. The views are contents of the
// account scene (ZRSDKUIManager shows one at a time); their buttons call
// their operations by name from the scene's templates.
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "engine/scene.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "engine/json.h"
#include "framework/ZRCallBack.h"

class ZRSDKLoginLastUserDialog;
class ZRSDKUIManager;
class ScrollGridAutoSetup;

// What every account view does with its fields and its requests.
class ZRSDKViewKit {
public:
    ZRSDKViewKit() = delete;
    // The tips line's error where an account name is needed and there is none.
    static constexpr const char* kNoUsername = "ERROR USERNAME";
    static std::string FieldText(const eng::Ref<eng::InputField>& field);
    static void SetFieldText(const eng::Ref<eng::InputField>& field, const std::string& text);
    // The scene's manager; none (logged, naming `who`) without the scene.
    static ZRSDKUIManager* Manager(const char* who);
    // A request's answer: an error shows unchanged in the tips line and
    // nothing else happens; a success goes to `then`.
    static ZRCallBackCommon OnSuccess(std::function<void(const eng::Json& data)> then);
    // A verify code's answer in the tips line: the request's error, else
    // backError when there is one, else backMsg.
    static void ShowVerifyCodeAnswer(const std::string& err, const eng::Json& data);
    // A reply's data as the banner shows it: a text as it is, else its JSON.
    static std::string DataText(const eng::Json& data);
    // The kept login's account name into an empty field.
    static void FillLoginName(const eng::Ref<eng::InputField>& field);
    // Back from a view the login view or the floating window opened: the
    // login view unless opened from outside it, then the finish callback.
    static void Return(bool isWithoutLogin, const ZRCallBackVoid& onFinish);
};

class ZRSDKLoginView : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKLoginView, eng::rt::Reflected, "ZRSDKLoginView")

public:
    static constexpr const char* kLoginCmd = "zrsdk.logic_login.ajaxLogin";
    static constexpr const char* kLoginGuestCmd = "zrsdk.logic_login.ajaxLoginGuest";

    ZRSDKLoginView() : eng::Behaviour(0) {}
    ZRSDKLoginView(const ZRSDKLoginView& o)
        : eng::Behaviour(o), inputUser(o.inputUser), inputPass(o.inputPass), debugQuickLoginBtn(o.debugQuickLoginBtn) {}
    ENG_CLONEABLE(ZRSDKLoginView)
    void remap(const CloneMap& m) override;

    eng::Ref<eng::InputField> inputUser, inputPass;  // inputPass has the password content type
    // Active only in editor mode, which only the editor or a test sets.
    eng::Ref<eng::SceneObject> debugQuickLoginBtn;

    static void Show();
    void Init();
    void OnClickLogin();
    void OnClickLoginGuest();
    // Outside editor mode it sends nothing.
    void Debug_OnClickLoginQuick();
    void OnClickLastUsers();
    void OnClickRegister();
    void OnClickModify();
    void OnClickForget();
    void Login(bool isGuest, bool isDebugQuickNew);
    void fillByServerUsername(const std::string& serverUsername);

    const std::vector<std::string>& usernameRecords() const { return _lstUsernameRecords; }
    ZRSDKLoginLastUserDialog* lastUserDialog() const;

private:
    std::vector<std::string> _lstUsernameRecords;
    eng::Ref<ZRSDKLoginLastUserDialog> _lastUserDialog;
};

// The two check boxes of the service terms and the privacy policy.
class ZRSDKRegisterServiceContent : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKRegisterServiceContent, eng::rt::Reflected, "ZRSDKRegisterServiceContent")

public:
    ZRSDKRegisterServiceContent() : eng::Behaviour(0) {}
    ZRSDKRegisterServiceContent(const ZRSDKRegisterServiceContent& o)
        : eng::Behaviour(o), toggleService(o.toggleService), togglePrivacy(o.togglePrivacy) {}
    ENG_CLONEABLE(ZRSDKRegisterServiceContent)
    void remap(const CloneMap& m) override;

    eng::Ref<eng::Toggle> toggleService, togglePrivacy;

    // Both ticked; otherwise the banner LOGIN_SERVICE_CHECK_TIPS and false.
    bool CheckSelected();
    void OnClickServiceInfo();
    void OnClickPrivicy();
};

// Registration, by account name and password or by phone or e-mail with a
// verify code (one component on each of the two contents).
class ZRSDKRegisterView : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKRegisterView, eng::rt::Reflected, "ZRSDKRegisterView")

public:
    static constexpr const char* kRegisterCmd = "zrsdk.logic_register.ajaxRegister";

    ZRSDKRegisterView() : eng::Behaviour(0) {}
    ZRSDKRegisterView(const ZRSDKRegisterView& o)
        : eng::Behaviour(o),
          inputUser(o.inputUser),
          inputPass(o.inputPass),
          inputVerifyCode(o.inputVerifyCode),
          goBtnLogin(o.goBtnLogin),
          serviceCtrl(o.serviceCtrl) {}
    ENG_CLONEABLE(ZRSDKRegisterView)
    void remap(const CloneMap& m) override;

    eng::Ref<eng::InputField> inputUser, inputPass, inputVerifyCode;
    eng::Ref<eng::SceneObject> goBtnLogin;
    eng::Ref<ZRSDKRegisterServiceContent> serviceCtrl;

    static void Show(bool isVerifyRegister, bool isRegisterWithoutLoginBind);
    void Init(bool isVerifyRegister, bool isRegisterWithoutLoginBind);
    void OnClickReturn();
    void OnClickSwitchRegister();
    void OnClickGetVerifyCode();
    void OnClickConfirm();

    bool isVerifyRegister() const { return _isVerifyRegister; }
    bool isRegisterWithoutLoginBind() const { return _isRegisterWithoutLoginBind; }

private:
    bool _isVerifyRegister = false;
    bool _isRegisterWithoutLoginBind = false;
};

class ZRSDKLoginLastUserItem : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKLoginLastUserItem, eng::rt::Reflected, "ZRSDKLoginLastUserItem")

public:
    static constexpr const char* kTemplate = "ZRSDKLoginPrefabs/ZRSDKLoginLastUserItem";
    ZRSDKLoginLastUserItem() : eng::Behaviour(0) {}
    ZRSDKLoginLastUserItem(const ZRSDKLoginLastUserItem& o) : eng::Behaviour(o), usernameText(o.usernameText) {}
    ENG_CLONEABLE(ZRSDKLoginLastUserItem)
    void remap(const CloneMap& m) override { usernameText = m.remap(usernameText); }

    eng::Ref<eng::Text> usernameText;

    static ZRSDKLoginLastUserItem* Show(eng::Transform& parent, const std::string& username, ZRCallBackString onClickItem);
    void OnClickItem();
    const std::string& username() const { return _username; }

private:
    std::string _username;
    ZRCallBackString _onClickItem;
};

class ZRSDKLoginLastUserDialog : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKLoginLastUserDialog, eng::rt::Reflected, "ZRSDKLoginLastUserDialog")

public:
    static constexpr const char* kTemplate = "ZRSDKLoginPrefabs/ZRSDKLoginLastUserDialog";
    ZRSDKLoginLastUserDialog() : eng::Behaviour(0) {}
    ZRSDKLoginLastUserDialog(const ZRSDKLoginLastUserDialog& o) : eng::Behaviour(o), grid(o.grid) {}
    ENG_CLONEABLE(ZRSDKLoginLastUserDialog)
    void remap(const CloneMap& m) override { grid = m.remap(grid); }

    eng::Ref<eng::SceneObject> grid;  // the rows' parent, inside a scroll view

    static ZRSDKLoginLastUserDialog* Create(eng::Transform& parent, const std::vector<std::string>& usernames);
    void Init(const std::vector<std::string>& usernames, ZRCallBackString onClickItem);
    void OnClickClose();
    void Close();
    std::vector<ZRSDKLoginLastUserItem*> items() const;

private:
    eng::Ref<ScrollGridAutoSetup> _gridSetup;
};

// Tab moves the focus through the buttons and fields of the shown view, in
// hierarchy order, wrapping; a selection outside the ring starts it again.
class ZRSDKTabOperation : public eng::Behaviour {
public:
    ZRSDKTabOperation() : eng::Behaviour(kUpdate) {}
    ZRSDKTabOperation(const ZRSDKTabOperation& o) : eng::Behaviour(o) {}
    ENG_CLONEABLE(ZRSDKTabOperation)

    void ResetItems(eng::SceneObject& rootObj);
    void SelectObj(eng::SceneObject* obj);
    const std::vector<eng::Ref<eng::SceneObject>>& lstObj() const { return _lstObj; }

protected:
    void update() override;

private:
    eng::Ref<eng::SceneObject> _rootObj, _selectedObj;
    std::vector<eng::Ref<eng::SceneObject>> _lstObj;
    int _index = -1;
};
