#include "sdk/account/ZRSDKLoginAlertService.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"

namespace {
struct KeptServiceAnswer {
    ZRCallBackBool callback;
};
}  // namespace

ZRCallBackBool& ZRSDKLoginAlertService::keptCallback() { return eng::reset_static<KeptServiceAnswer>().callback; }

void ZRSDKLoginAlertService::Show(ZRSDKLoginAlertServiceType type, bool forceRead, ZRCallBackBool callback) {
    keptCallback() = std::move(callback);
    zr_calls::Note("ZRSDKLoginAlertService.Show", {{"type", static_cast<int>(type)}, {"forceRead", forceRead}});
}
