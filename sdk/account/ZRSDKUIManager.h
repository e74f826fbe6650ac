#pragma once
// The account scene's manager, on the scene's root canvas: it shows one of
// the views' contents at a time, sends the views' requests one at a time
// behind its overlay, completes a login with the real-name, play-time and
// binding checks, and holds a game loading mask while it is enabled, so the
// game below cannot be touched. It also keeps the accounts stored on this
// device and the pay caps of the real-name rules.
//
// Stored accounts: the names of each kind (ordinary "zrsdk_", guest
// "zrsdk_guest_") are a JSON list in the preferences, least recently saved
// first; their passwords live in the protected credential store (namespace
// "zrsdk" or "zrsdk_guest", key the name). Passwords that earlier versions
// left in the preferences are moved there when read and their keys deleted.
// No password is ever logged.
#include <functional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"

class ZRSDKLoginAlertLoading;
class ZRSDKTabOperation;

class ZRSDKUIManager : public eng::Behaviour {
public:
    static constexpr const char* SCENE_NAME = "ZRSDKUICanvas";
    static constexpr const char* kSceneFile = "Scenes/ZRSDKUICanvas";
    static constexpr const char* kCheckNeedCmd = "zrsdk.logic_realname.checkNeed";
    static constexpr const char* kLastUsersCmd = "zrsdk.logic_login.getLastLoginUser";
    static constexpr const char* kVerifyCodeCmd = "zrsdk.logic_verify_code.ajaxGetVerifyCode";
    static constexpr const char* kRequestBusy = "请求中，请稍后...";

    ZRSDKUIManager() : eng::Behaviour(0) {}
    ZRSDKUIManager(const ZRSDKUIManager& other) : eng::Behaviour(other) {}
    ENG_CLONEABLE(ZRSDKUIManager)

    // The views' contents and the close button, found by child name at wake.
    eng::Ref<eng::SceneObject> ContentPay, ContentLogin, ContentRegister, ContentRegisterVerify, ContentModify,
        ContentForget, ContentBind, ContentDeleteUser, ContentReportBug, ContentAutoLogin, ContentRealname, BtnClose;
    eng::Ref<ZRSDKTabOperation> tabOperation;  // beside the manager

    static ZRSDKUIManager* inst();
    const std::string& appId() const { return _appId; }
    ZRSDKLoginAlertLoading* alertLoading() const;
    eng::SceneObject* curContent() const { return _curContent.get(); }
    static std::string deviceId();
    // The game loading mask held while enabled ("" when none).
    const std::string& uuid() const { return _uuid; }

    void Init(const std::string& zrsdkServerUrl, const std::string& appId);
    void HideAll();
    void Show(eng::SceneObject* goContent, bool needCloseBtn);
    void AlertTips(const std::string& msg, bool isError);
    void AlertTips(const std::string& msg, bool isError, eng::Color color);
    // One view request at a time, behind the overlay.
    void Request(const std::string& rpcCmd, eng::Json dicReq, ZRCallBackCommon callback);
    void RequestGetVerifyCode(const std::string& destAddress, const std::string& username,
                              const std::string& verifyType, ZRCallBackCommon callback);
    void RequestLastUsersByDevice(ZRCallBackCommon callback);
    void DoLoginComplete(const std::string& username, bool isAutoLogin, bool isWithoutBind);
    void OnClickClose();

    struct LoginCookie {
        std::vector<std::string> usernames;
        std::vector<std::string> passwords;  // parallel; "" where none is stored
    };
    static void SaveLoginCookie(bool isGuest, const std::string& username, const std::string& password);
    static LoginCookie GetLoginCookie(bool isGuest);
    // The elements of a JSON list, each as text; anything else gives none.
    static std::vector<std::string> DeserializeListString(const std::string& json);
    static std::string GetHidedPhone(const std::string& phone);

    // The caps of a login: per payment, per month (yuan) and the text naming them.
    static void InitNonageMaxPayPrice(bool needCheckRealname, int realNameAge);
    static int MaxPayOncePrice();
    static int MaxPayMonthPrice();
    static const std::string& MaxPayPriceTips();
    // Whether a payment of `price` yuan may go on with `totalMonthPay` already
    // paid this month: callback(true) lets it go on. A capped player's total
    // that is no finite number of 0 or more (NaN for an unreadable one) refuses.
    static void CheckPayMaxPrice(const std::string& zrsdkServerUrl, const std::string& appId, double price,
                                 double totalMonthPay, std::function<void(bool canPay)> callback);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    std::string _zrsdkServerUrl, _appId;
    eng::Ref<ZRSDKLoginAlertLoading> _alertLoading;
    eng::Ref<eng::SceneObject> _curContent;
    std::string _uuid;
    bool _isRequesting = false;
};

// The account scene's file and its components' template readers, registered
// for loading by name.
void RegisterZRSDKScene();
