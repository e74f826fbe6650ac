#include "sdk/account/ZRSDKAccountViews.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "framework/ZRUtils.h"
#include "sdk/account/ZRSDKUIManager.h"

ZRSDKRealnameView::Kept& ZRSDKRealnameView::kept() { return eng::reset_static<Kept>(); }

void ZRSDKRealnameView::Show(const std::string& username, const std::string& tips, bool showClose,
                             ZRCallBackString done, ZRCallBackVoid cancel) {
    kept() = {std::move(done), std::move(cancel)};
    zr_calls::Note("ZRSDKRealnameView.Show", {{"username", username}, {"tips", tips}, {"showClose", showClose}});
}

void ZRSDKRealnameView::ShowExistedTips() { zr_calls::Note("ZRSDKRealnameView.ShowExistedTips"); }

ZRSDKViewCallbacks& ZRSDKKeptViewCallbacks() { return eng::reset_static<ZRSDKViewCallbacks>(); }

void ZRSDKBindView::Show(const std::string& username, bool isGuest, ZRCallBackString done, ZRCallBackVoid cancel) {
    auto& kept = ZRSDKKeptViewCallbacks();
    kept.done = std::move(done);
    kept.cancel = std::move(cancel);
    zr_calls::Note("ZRSDKBindView.Show", {username, isGuest});
}

void ZRSDKDeleteUserView::Show(const std::string& username, const std::string& address, ZRCallBackVoid success,
                               ZRCallBackVoid cancel) {
    auto& kept = ZRSDKKeptViewCallbacks();
    kept.success = std::move(success);
    kept.cancel = std::move(cancel);
    zr_calls::Note("ZRSDKDeleteUserView.Show", {username, address});
}

void ZRSDKPayView::RegisterMembers(eng::rt::ClassBuilder<ZRSDKPayView>& c) {
    c.method("OnClickWechatPay", &ZRSDKPayView::OnClickWechatPay);
    c.method("OnClickAlipay", &ZRSDKPayView::OnClickAlipay);
}

void ZRSDKPayView::Show(const std::string& goodsTitle, double goodsPrice,
                        ZRSDKCallbackSelectPayType callbackSelectPayType) {
    ZRSDKUIManager* m = ZRSDKUIManager::inst();
    if (!m || !m->ContentPay) {
        eng::log::error("ZRSDK: the pay view without the account scene");
        if (callbackSelectPayType) callbackSelectPayType("ZRSDK: no pay view", ZRSDKPayType::None);
        return;
    }
    m->Show(m->ContentPay.get(), true);
    if (auto* view = m->ContentPay->get<ZRSDKPayView>()) view->Init(goodsTitle, goodsPrice, std::move(callbackSelectPayType));
}

void ZRSDKPayView::Init(const std::string& goodsTitle, double goodsPrice,
                        ZRSDKCallbackSelectPayType callbackSelectPayType) {
    if (eng::Text* t = textGoodsTitle.get()) t->set_text(goodsTitle);
    if (eng::Text* t = textGoodsPrice.get()) t->set_text(zr_numtext::Double(goodsPrice));
    _cbSelectPayType = std::move(callbackSelectPayType);
}

void ZRSDKPayView::OnClickWechatPay() {
    // A copy: the choice ends the scene with this view.
    if (const ZRSDKCallbackSelectPayType cb = _cbSelectPayType) cb("", ZRSDKPayType::Wechat);
}

void ZRSDKPayView::OnClickAlipay() {
    if (const ZRSDKCallbackSelectPayType cb = _cbSelectPayType) cb("", ZRSDKPayType::Alipay);
}

void ZRSDKModifyView::Show(bool noLoginBehind, ZRCallBackVoid done) {
    ZRSDKKeptViewCallbacks().success = std::move(done);
    zr_calls::Note("ZRSDKModifyView.Show", {noLoginBehind});
}

void ZRSDKForgetView::Show(bool noLoginBehind, ZRCallBackVoid done) {
    ZRSDKKeptViewCallbacks().success = std::move(done);
    zr_calls::Note("ZRSDKForgetView.Show", {noLoginBehind});
}

void ZRSDKReportBugView::Show(const std::string& username, ZRCallBackVoid done) {
    ZRSDKKeptViewCallbacks().success = std::move(done);
    zr_calls::Note("ZRSDKReportBugView.Show", {username});
}
