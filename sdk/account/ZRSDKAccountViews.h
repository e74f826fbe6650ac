#pragma once
// The account views the flows, the play-time checker and the pay check open.
// The maintenance, real-name, report and pay views are least forms: each
// notes its call and what it was given (zr_calls) and keeps its callbacks for
// the tests that answer them, until their own issues replace them.
#include <string>

#include "framework/ZRCallBack.h"
#include "sdk/account/ZRSDKLoginAlerts.h"
#include "sdk/account/ZRSDKLoginViews.h"
#include "sdk/account/ZRSDKTypes.h"

// What the views' least forms were last given to call back.
struct ZRSDKViewCallbacks {
    ZRCallBackString done;     // the bind, real-name, modify, forget and report views
    ZRCallBackVoid cancel;     // the bind, delete and real-name views
    ZRCallBackVoid success;    // the delete view
    ZRSDKCallbackSelectPayType picked;  // the pay view
};
ZRSDKViewCallbacks& ZRSDKKeptViewCallbacks();

class ZRSDKBindView {
public:
    ZRSDKBindView() = delete;
    static void Show(const std::string& username, bool isGuest, ZRCallBackString done, ZRCallBackVoid cancel);
};

class ZRSDKDeleteUserView {
public:
    ZRSDKDeleteUserView() = delete;
    static void Show(const std::string& username, const std::string& address, ZRCallBackVoid success,
                     ZRCallBackVoid cancel);
};

class ZRSDKPayView {
public:
    ZRSDKPayView() = delete;
    static void Show(const std::string& goodsTitle, double goodsPrice, ZRSDKCallbackSelectPayType picked);
};

class ZRSDKModifyView {
public:
    ZRSDKModifyView() = delete;
    static void Show(bool noLoginBehind, ZRCallBackVoid done);
};

class ZRSDKForgetView {
public:
    ZRSDKForgetView() = delete;
    static void Show(bool noLoginBehind, ZRCallBackVoid done);
};

class ZRSDKReportBugView {
public:
    ZRSDKReportBugView() = delete;
    static void Show(const std::string& username, ZRCallBackVoid done);
};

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
