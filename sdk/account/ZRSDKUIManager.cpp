#include "sdk/account/ZRSDKUIManager.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"

namespace {
struct KeptPayCheck {
    std::function<void(bool)> check;
};
}  // namespace

std::function<void(bool)>& ZRSDKUIManager::keptCheck() { return eng::reset_static<KeptPayCheck>().check; }

void ZRSDKUIManager::CheckPayMaxPrice(const std::string& zrsdkServerUrl, const std::string& appId, double price,
                                      double totalMonthPay, std::function<void(bool)> callback) {
    keptCheck() = std::move(callback);
    zr_calls::Note("ZRSDKUIManager.CheckPayMaxPrice", {{"zrsdkServerUrl", zrsdkServerUrl},
                                                      {"appId", appId},
                                                      {"price", price},
                                                      {"totalMonthPay", totalMonthPay}});
}
