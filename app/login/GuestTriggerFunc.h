#pragma once
// The buttons of the guest binding dialog: a Google, Facebook or Apple sign-in,
// then the binding request on the game session. A bound account remembers the
// sign-in in the public cookies, so the next start logs in with it instead of
// the device id. Derives from the login platform only to be a component of the
// same kind; it is never the platform component.
#include <string>

#include "app/login/LogonBase.h"
#include "framework/ZRCallBack.h"

class GuestTriggerFunc : public LogonBase {
    ZR_CLASS(GuestTriggerFunc, LogonBase, "GuestTriggerFunc")

public:
    static constexpr const char* kBindCmd = "main.logic_guest_bind.On_GuestBind";
    // The button children the handlers answer.
    static constexpr const char* kGoogleButton = "Btn_google";
    static constexpr const char* kFacebookButton = "Btn_FB";
    static constexpr const char* kAppleButton = "btn_apple";

    // Run after a binding: the caller's, then the dialog's own (it hides).
    ZRCallBackVoid callBack1;
    ZRCallBackVoid callBack2;

    void SetCallBack(ZRCallBackVoid cb1, ZRCallBackVoid cb2);
    void GoogleBtn();
    void FBBtn();
    void IOSBtn();
    // The account is bound: remember the sign-in and tell the callers.
    void DoBind(const std::string& uid3rd, const std::string& logonType);

private:
    void Awake();
    // A sign-in gave an account: ask the server to bind it.
    void RequestBind(const std::string& loading, const std::string& uid3rd, const std::string& logonType);
    void OnBindAnswer(const eng::Json& data, const std::string& uid3rd, const std::string& logonType);
    static void SignInFailed(const std::string& loading, const std::string& err);
    std::weak_ptr<GuestTriggerFunc> WeakSelf();
};
