#include "sdk/account/ZRSDKAccountViews.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"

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

void ZRSDKPayView::Show(const std::string& goodsTitle, double goodsPrice, ZRSDKCallbackSelectPayType picked) {
    ZRSDKKeptViewCallbacks().picked = std::move(picked);
    zr_calls::Note("ZRSDKPayView.Show", {goodsTitle, goodsPrice});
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
