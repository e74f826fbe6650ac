#pragma once
// The account scene's manager: the accounts stored on this device and the pay
// caps of the real-name rules.
//
// Stored accounts: the names of each kind (ordinary "zrsdk_", guest
// "zrsdk_guest_") are a JSON list in the preferences, least recently saved
// first; their passwords live in the protected credential store (namespace
// "zrsdk" or "zrsdk_guest", key the name). Passwords that earlier versions
// left in the preferences are moved there when read and their keys deleted.
// No password is ever logged.
#include <functional>
#include <string>
#include <vector>

class ZRSDKUIManager {
public:
    ZRSDKUIManager() = delete;

    struct LoginCookie {
        std::vector<std::string> usernames;
        std::vector<std::string> passwords;  // parallel; "" where none is stored
    };
    static void SaveLoginCookie(bool isGuest, const std::string& username, const std::string& password);
    static LoginCookie GetLoginCookie(bool isGuest);
    // The elements of a JSON list, each as text; anything else gives none.
    static std::vector<std::string> DeserializeListString(const std::string& json);
    static std::string GetHidedPhone(const std::string& phone);

    // The caps of a login: per payment, per month (yuan) and the text naming them.
    static void InitNonageMaxPayPrice(bool needCheckRealname, int realNameAge);
    static int MaxPayOncePrice();
    static int MaxPayMonthPrice();
    static const std::string& MaxPayPriceTips();
    // Whether a payment of `price` yuan may go on with `totalMonthPay` already
    // paid this month: callback(true) lets it go on.
    static void CheckPayMaxPrice(const std::string& zrsdkServerUrl, const std::string& appId, double price,
                                 double totalMonthPay, std::function<void(bool canPay)> callback);
};
