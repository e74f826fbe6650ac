#pragma once
// The account views the flows, the play-time checker and the pay check open.
// The pay view is a content of the account scene. The maintenance, real-name
// and report views are least forms: each notes its call and what it was given
// (zr_calls) and keeps its callbacks for the tests that answer them, until
// their own issues replace them.
#include <string>

#include "engine/reflect.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"

#include "framework/ZRCallBack.h"
#include "sdk/account/ZRSDKLoginAlerts.h"
#include "sdk/account/ZRSDKLoginViews.h"
#include "sdk/account/ZRSDKTypes.h"

// What the views' least forms were last given to call back.
struct ZRSDKViewCallbacks {
    ZRCallBackString done;     // the bind, real-name, modify, forget and report views
    ZRCallBackVoid cancel;     // the bind, delete and real-name views
    ZRCallBackVoid success;    // the delete view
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
