#include "sdk/account/ZRSDKAccountViews.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"

namespace {
struct GuestModeNotice {
    bool open = false;
};
}  // namespace

ZRSDKRealnameView::Kept& ZRSDKRealnameView::kept() { return eng::reset_static<Kept>(); }

void ZRSDKRealnameView::Show(const std::string& username, const std::string& tips, bool showClose,
                             ZRCallBackString done, ZRCallBackVoid cancel) {
    kept() = {std::move(done), std::move(cancel)};
    zr_calls::Note("ZRSDKRealnameView.Show", {{"username", username}, {"tips", tips}, {"showClose", showClose}});
}

void ZRSDKRealnameView::ShowExistedTips() { zr_calls::Note("ZRSDKRealnameView.ShowExistedTips"); }

void ZRSDKLoginAlertInfo::ShowAlertBind(const std::string& zrsdkServerUrl, const std::string& appId,
                                        const std::string& username, bool isGuest) {
    zr_calls::Note("ZRSDKLoginAlertInfo.ShowAlertBind",
                   {{"zrsdkServerUrl", zrsdkServerUrl}, {"appId", appId}, {"username", username}, {"isGuest", isGuest}});
}

void ZRSDKLoginAlertInfo::ShowAlertRealname(const std::string& zrsdkServerUrl, const std::string& appId,
                                            const std::string& username, const std::string& tips) {
    zr_calls::Note("ZRSDKLoginAlertInfo.ShowAlertRealname",
                   {{"zrsdkServerUrl", zrsdkServerUrl}, {"appId", appId}, {"username", username}, {"tips", tips}});
}

void ZRSDKLoginAlertGuestMode::Show(const std::string& zrsdkServerUrl, const std::string& appId,
                                    const std::string& username, bool isGuest, bool needBind) {
    eng::reset_static<GuestModeNotice>().open = true;
    zr_calls::Note("ZRSDKLoginAlertGuestMode.Show", {{"zrsdkServerUrl", zrsdkServerUrl},
                                                     {"appId", appId},
                                                     {"username", username},
                                                     {"isGuest", isGuest},
                                                     {"needBind", needBind}});
}

bool ZRSDKLoginAlertGuestMode::IsOpen() { return eng::reset_static<GuestModeNotice>().open; }
void ZRSDKLoginAlertGuestMode::Close() { eng::reset_static<GuestModeNotice>().open = false; }
