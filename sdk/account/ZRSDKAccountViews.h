#pragma once
// The account views the flows, the play-time checker and the pay check open,
// each a content of the account scene, its buttons calling its operations by
// name. Their errors show in the content's tips line; personal data and
// passwords go only into request bodies (never logged) or protected storage.
#include <optional>
#include <string>

#include "engine/reflect.h"
#include "engine/scene.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"

#include "framework/ZRCallBack.h"
#include "sdk/account/ZRSDKLoginAlerts.h"
#include "sdk/account/ZRSDKLoginViews.h"
#include "sdk/account/ZRSDKTypes.h"

// A phone number or e-mail address bound to the account by a verify code; a
// guest's account becomes an ordinary one with it. The new account's password
// that the service sends goes only into the protected store.
class ZRSDKBindView : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKBindView, eng::rt::Reflected, "ZRSDKBindView")

public:
    static constexpr const char* kBindCmd = "zrsdk.logic_bindContact.ajaxConfirmBind";
    static constexpr const char* kVerifyType = "VERIFY_TYPE_BIND";
    static constexpr const char* kNoUsername = ZRSDKViewKit::kNoUsername;

    ZRSDKBindView() : eng::Behaviour(0) {}
    ZRSDKBindView(const ZRSDKBindView& o)
        : eng::Behaviour(o),
          inputUser(o.inputUser),
          inputAddress(o.inputAddress),
          inputVerifyCode(o.inputVerifyCode),
          inputGuestNewPassword(o.inputGuestNewPassword),
          textGuestNewPassword(o.textGuestNewPassword) {}
    ENG_CLONEABLE(ZRSDKBindView)
    void remap(const CloneMap& m) override {
        inputUser = m.remap(inputUser);
        inputAddress = m.remap(inputAddress);
        inputVerifyCode = m.remap(inputVerifyCode);
        inputGuestNewPassword = m.remap(inputGuestNewPassword);
        textGuestNewPassword = m.remap(textGuestNewPassword);
    }

    eng::Ref<eng::InputField> inputUser, inputAddress, inputVerifyCode, inputGuestNewPassword;  // the last masked
    eng::Ref<eng::SceneObject> textGuestNewPassword;  // its label

    static void Show(const std::string& username, bool isGuest, ZRCallBackString onFinish, ZRCallBackVoid onCancel);
    // The guest's password field and label only for a guest; the text of
    // "BIND_VIEW_TIPS" in the tips line.
    void Init(const std::string& username, bool isGuest, ZRCallBackString onFinish, ZRCallBackVoid onCancel);
    // With no account name "ERROR USERNAME" in the tips line; else the cancel.
    void OnClickNotBind();
    void OnClickGetVerifyCode();
    // On success the kept login takes the bound contacts and needs no bind; a
    // guest's new account is stored as an ordinary one; then the finish ("").
    void OnClickConfirm();

private:
    std::string _username;
    bool _isGuest = false;
    ZRCallBackString _callbackFinish;
    ZRCallBackVoid _onCancel;
};

// The account's deletion, confirmed by its password and a verify code sent to
// its bound contact. The contact shows in full when it is an e-mail, a phone
// number with its last four characters hidden; requests carry it in full.
class ZRSDKDeleteUserView : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKDeleteUserView, eng::rt::Reflected, "ZRSDKDeleteUserView")

public:
    static constexpr const char* kDeleteCmd = "zrsdk.logic_deleteUser.ajaxConfirmDelete";
    static constexpr const char* kVerifyType = "VERIFY_TYPE_DELETE";

    ZRSDKDeleteUserView() : eng::Behaviour(0) {}
    ZRSDKDeleteUserView(const ZRSDKDeleteUserView& o)
        : eng::Behaviour(o),
          inputUser(o.inputUser),
          inputAddress(o.inputAddress),
          inputVerifyCode(o.inputVerifyCode),
          inputPassword(o.inputPassword) {}
    ENG_CLONEABLE(ZRSDKDeleteUserView)
    void remap(const CloneMap& m) override {
        inputUser = m.remap(inputUser);
        inputAddress = m.remap(inputAddress);
        inputVerifyCode = m.remap(inputVerifyCode);
        inputPassword = m.remap(inputPassword);
    }

    eng::Ref<eng::InputField> inputUser, inputAddress, inputVerifyCode, inputPassword;  // the password masked

    static void Show(const std::string& username, const std::string& bindedAddress, ZRCallBackVoid onSuccess,
                     ZRCallBackVoid onCancel);
    void Init(const std::string& username, const std::string& bindedAddress, ZRCallBackVoid onSuccess,
              ZRCallBackVoid onCancel);
    // False, with the text of "DELETE_USER_FAIL_NOTBIND" in the tips line,
    // when no contact is bound; the buttons then do nothing.
    bool checkAdress();
    void OnClickGetVerifyCode();
    void OnClickConfirmDelete();
    void OnClickClose();

private:
    std::string _username, _bindedAddress;
    ZRCallBackVoid _onSucess, _onCancel;
};

// The goods of a payment and the two wallets to pay with; the manager's close
// button cancels the payment.
class ZRSDKPayView : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKPayView, eng::rt::Reflected, "ZRSDKPayView")

public:
    ZRSDKPayView() : eng::Behaviour(0) {}
    ZRSDKPayView(const ZRSDKPayView& o)
        : eng::Behaviour(o), textGoodsTitle(o.textGoodsTitle), textGoodsPrice(o.textGoodsPrice) {}
    ENG_CLONEABLE(ZRSDKPayView)
    void remap(const CloneMap& m) override {
        textGoodsTitle = m.remap(textGoodsTitle);
        textGoodsPrice = m.remap(textGoodsPrice);
    }

    eng::Ref<eng::Text> textGoodsTitle, textGoodsPrice;

    static void Show(const std::string& goodsTitle, double goodsPrice, ZRSDKCallbackSelectPayType callbackSelectPayType);
    // The price as a plain number: 6.0 shows "6", 0.99 "0.99".
    void Init(const std::string& goodsTitle, double goodsPrice, ZRSDKCallbackSelectPayType callbackSelectPayType);
    void OnClickWechatPay();
    void OnClickAlipay();
    const ZRSDKCallbackSelectPayType& callbackSelectPayType() const { return _cbSelectPayType; }

private:
    ZRSDKCallbackSelectPayType _cbSelectPayType;
};

// A new password for an account whose password the player knows. The new
// password twice goes to the service, which compares them.
class ZRSDKModifyView : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKModifyView, eng::rt::Reflected, "ZRSDKModifyView")

public:
    static constexpr const char* kModifyCmd = "zrsdk.logic_modify.ajaxModify";

    ZRSDKModifyView() : eng::Behaviour(0) {}
    ZRSDKModifyView(const ZRSDKModifyView& o)
        : eng::Behaviour(o),
          inputUser(o.inputUser),
          inputPass(o.inputPass),
          inputPassNew1(o.inputPassNew1),
          inputPassNew2(o.inputPassNew2) {}
    ENG_CLONEABLE(ZRSDKModifyView)
    void remap(const CloneMap& m) override {
        inputUser = m.remap(inputUser);
        inputPass = m.remap(inputPass);
        inputPassNew1 = m.remap(inputPassNew1);
        inputPassNew2 = m.remap(inputPassNew2);
    }

    eng::Ref<eng::InputField> inputUser, inputPass, inputPassNew1, inputPassNew2;  // the passwords masked

    static void Show(bool isWithoutLogin, ZRCallBackVoid onFinish);
    void Init(bool isWithoutLogin, ZRCallBackVoid onFinish);
    void OnClickReturn();
    void Return();
    // On success the account is stored again with no password, the password
    // fields are cleared, the banner shows the answer, then Return.
    void OnClickConfirm();

private:
    bool _isWithoutLogin = false;
    ZRCallBackVoid _onFinish;
};

// A new password by a verify code sent to the account's bound phone or
// e-mail, which the service names.
class ZRSDKForgetView : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKForgetView, eng::rt::Reflected, "ZRSDKForgetView")

public:
    static constexpr const char* kBindInfoCmd = "zrsdk.logic_forget.getBindInfo";
    static constexpr const char* kModifyCmd = "zrsdk.logic_forget.ajaxModify";
    static constexpr const char* kVerifyType = "VERIFY_TYPE_FORGET";

    ZRSDKForgetView() : eng::Behaviour(0) {}
    ZRSDKForgetView(const ZRSDKForgetView& o)
        : eng::Behaviour(o), inputUser(o.inputUser), inputPass(o.inputPass), inputVerifyCode(o.inputVerifyCode) {}
    ENG_CLONEABLE(ZRSDKForgetView)
    void remap(const CloneMap& m) override {
        inputUser = m.remap(inputUser);
        inputPass = m.remap(inputPass);
        inputVerifyCode = m.remap(inputVerifyCode);
    }

    eng::Ref<eng::InputField> inputUser, inputPass, inputVerifyCode;  // inputPass, the new one, masked

    static void Show(bool isWithoutLogin, ZRCallBackVoid onFinish);
    void Init(bool isWithoutLogin, ZRCallBackVoid onFinish);
    void OnClickReturn();
    void Return();
    // The account's bound contact, then a verify code sent there.
    void OnClickGetVerifyCode();
    // The bound contact again, then the new password with the code; on
    // success the account is stored again with no password, the banner shows
    // the answer, then Return. The fields stay.
    void OnClickConfirm();

private:
    bool _isWithoutLogin = false;
    ZRCallBackVoid _onFinish;
};

// A bug report: a question type from the list and a free text, sent once
// per text (the last text sent is kept while the scene stays loaded).
class ZRSDKReportBugView : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKReportBugView, eng::rt::Reflected, "ZRSDKReportBugView")

public:
    static constexpr const char* kSubmitCmd = "zrsdk.logic_reportBug.onSubmit";
    static constexpr int kMinLength = 5;  // UTF-16 units, after trimming

    ZRSDKReportBugView() : eng::Behaviour(0) {}
    ZRSDKReportBugView(const ZRSDKReportBugView& o)
        : eng::Behaviour(o), selectorType(o.selectorType), inputContent(o.inputContent) {}
    ENG_CLONEABLE(ZRSDKReportBugView)
    void remap(const CloneMap& m) override {
        selectorType = m.remap(selectorType);
        inputContent = m.remap(inputContent);
    }

    eng::Ref<eng::Dropdown> selectorType;
    eng::Ref<eng::InputField> inputContent;

    static void Show(const std::string& username, ZRCallBackVoid onFinish);
    // The question types are the texts of "BUG_REPORT_VIEW_Q1" to "_Q5".
    void Init(const std::string& username, ZRCallBackVoid onFinish);
    // Checked in order, each failing check on the banner: empty, too short,
    // the text sent last. Then sent as typed, untrimmed.
    void OnClickSubmit();
    void OnClickClose();

    const std::string& username() const { return _username; }
    const std::string& lastContent() const { return _lastContent; }

private:
    std::string _username;
    ZRCallBackVoid _onFinish;
    std::string _lastContent;
};

// The player's real name and identity-card number, sent for the service's
// real-name check; both are personal data: they go only into the request's
// body, which is never logged, and are neither shown nor stored.
class ZRSDKRealnameView : public eng::Behaviour, public eng::rt::Reflected {
    ZR_CLASS(ZRSDKRealnameView, eng::rt::Reflected, "ZRSDKRealnameView")

public:
    static constexpr const char* kSubmitCmd = "zrsdk.logic_realname.submitRealname";
    static constexpr const char* kAdultNotice =
        "您的实名信息已录入泽睿科技账号平台的账号实名库，由于您已年满18周岁则不纳入防沉迷系统。登陆游戏不会受到防沉迷系统影响。请确认";
    static constexpr const char* kMinorNotice =
        "您的实名信息已录入泽睿科技账号平台的账号实名库，由于您未年满18周岁，自动纳入防沉迷系统。登陆游戏会受到防沉迷系统影响。请确认";
    static constexpr const char* kMinorRulesNotice =
        "由于您未年满18周岁，您每日22时至次日8时禁止登陆游戏；工作日每日累计游戏体验时长不超过1.5小时；法定节假日每日累计游戏体验时"
        "长不超过3小时；游戏累计时间超过限制时将强制下线休息，请合理安排游戏时间，做适当身体活动。";
    static constexpr const char* kBadAge = "ZRSDK: the real-name answer's realNameAge is no whole number";

    ZRSDKRealnameView() : eng::Behaviour(0) {}
    ZRSDKRealnameView(const ZRSDKRealnameView& o)
        : eng::Behaviour(o), inputName(o.inputName), inputId(o.inputId), btnClose(o.btnClose) {}
    ENG_CLONEABLE(ZRSDKRealnameView)
    void remap(const CloneMap& m) override {
        inputName = m.remap(inputName);
        inputId = m.remap(inputId);
        btnClose = m.remap(btnClose);
    }

    eng::Ref<eng::InputField> inputName, inputId;
    eng::Ref<eng::SceneObject> btnClose;

    static void Show(const std::string& username, const std::string& tips, bool showClose, ZRCallBackString callback,
                     ZRCallBackVoid onCancel);
    // The tips given, or the text of "REALNAME_VIEW_TIPS" when there are none.
    void Init(const std::string& username, const std::string& tips, bool showClose, ZRCallBackString onFinish,
              ZRCallBackVoid onCancel);
    void OnClickClose();
    // On success the kept login's age is set, the caps follow it, the guest's
    // trial check stops and the callback gets "".
    void OnClickConfirm();
    // The outcome notice of the kept login's age: the adult's, or the minor's
    // and after its OK the minors' rules.
    static void ShowExistedTips();
    // An age as the service sends it: a whole number or its digits.
    static std::optional<int> AgeOf(const eng::Json& value);

    const std::string& username() const { return _username; }

private:
    std::string _username;
    ZRCallBackString _callbackFinish;
    ZRCallBackVoid _onCancel;
};
