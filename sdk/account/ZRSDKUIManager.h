#pragma once
// The account scene's manager. Least form: the pay-limit check notes its call
// (zr_calls) and keeps its callback for a test to answer; nothing is decided
// yet.
#include <functional>
#include <string>

class ZRSDKUIManager {
public:
    ZRSDKUIManager() = delete;
    // Whether a payment of `price` yuan may go on with `totalMonthPay` already
    // paid this month: callback(true) lets it go on.
    static void CheckPayMaxPrice(const std::string& zrsdkServerUrl, const std::string& appId, double price,
                                 double totalMonthPay, std::function<void(bool canPay)> callback);

    // The callback of the newest check, for the tests that answer it.
    static std::function<void(bool)>& keptCheck();
};
