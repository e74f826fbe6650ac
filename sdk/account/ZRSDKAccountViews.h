#pragma once
// The account views and notices the flows, the play-time checker and the pay
// check open. Least forms: each notes its call and what it was given
// (zr_calls) and keeps its callbacks for the tests that answer them; the
// views' own issues replace them.
#include <string>

#include "framework/ZRCallBack.h"

class ZRSDKRealnameView {
public:
    ZRSDKRealnameView() = delete;
    static void Show(const std::string& username, const std::string& tips, bool showClose, ZRCallBackString done,
                     ZRCallBackVoid cancel);
    static void ShowExistedTips();

    struct Kept {
        ZRCallBackString done;
        ZRCallBackVoid cancel;
    };
    static Kept& kept();
};

class ZRSDKLoginAlertInfo {
public:
    ZRSDKLoginAlertInfo() = delete;
    static void ShowAlertBind(const std::string& zrsdkServerUrl, const std::string& appId, const std::string& username,
                              bool isGuest);
    static void ShowAlertRealname(const std::string& zrsdkServerUrl, const std::string& appId,
                                  const std::string& username, const std::string& tips);
};

class ZRSDKLoginAlertGuestMode {
public:
    ZRSDKLoginAlertGuestMode() = delete;
    static void Show(const std::string& zrsdkServerUrl, const std::string& appId, const std::string& username,
                     bool isGuest, bool needBind);
    // Whether the notice is open (the real one's instance).
    static bool IsOpen();
    static void Close();
};
