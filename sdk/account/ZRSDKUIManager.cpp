/*
 * Keeps the saved logins of guests and of normal accounts, and decides whether a payment fits the
 * age caps. The user names are a JSON list in the preferences, the passwords lie by name in the
 * secure store; GetLoginCookie first moves older passwords out of the preferences and then reads
 * both. InitNonageMaxPayPrice puts the caps and their text into ProcessState, where
 * CheckPayMaxPrice reads them, so it has to run first.
 */
#include "sdk/account/ZRSDKUIManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/state/ProcessState.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/secure_store.h"
#include "framework/ZRJson.h"
#include "sdk/account/ZRSDK.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "ui/alerts/AlertManager.h"

namespace {

// The places one kind of login is stored under. The legacy pair held a single name and password;
// usernames and passwords are lists, and store names the secure store's section.
struct CookieKeys {
    std::string usernames, passwords, legacyName, legacyPassword, store;
};
CookieKeys KeysOf(bool isGuest) {
    // Guests and normal accounts share no key, so the same name can be saved in both:
    // "zrsdk_guest_usernames" beside "zrsdk_usernames".
    const std::string prefix = isGuest ? "zrsdk_guest_" : "zrsdk_";
    const std::string legacy = isGuest ? "guest_" : "";
    return {prefix + "usernames", prefix + "passwords", legacy + "username", legacy + "password",
            isGuest ? "zrsdk_guest" : "zrsdk"};
}

// A stored list; one that is no JSON list is logged and its text kept under
// "<key>.corrupt", so the next save does not lose it without a trace.
std::vector<std::string> ReadNameList(const std::string& key) {
    if (!eng::Prefs::has_key(key)) return {};
    const std::string text = eng::Prefs::get_text(key, "[]");
    eng::Json parsed;
    try {
        parsed = ZRJson::Deserialize(text);
    } catch (const eng::FormatError&) {
        parsed = nullptr;
    }
    if (parsed.is_array()) return ZRSDKUIManager::DeserializeListString(text);
    eng::log::error("ZRSDK: the stored list " + key + " is no JSON list; its text is kept under " + key + ".corrupt");
    eng::Prefs::set_text(key + ".corrupt", text);
    // With the key gone, the next read returns an empty list at the top and does not log the same
    // damage again.
    eng::Prefs::delete_key(key);
    return {};
}

std::string StoredPassword(const CookieKeys& k, const std::string& name) {
    try {
        return eng::SecureStore::get(k.store, name).value_or("");
    } catch (const eng::IOError& e) {
        eng::log::error(std::string("ZRSDK: the stored passwords cannot be read: ") + e.what());
        // A name whose password cannot be read stays in the list with an empty password.
        return "";
    }
}

// False when the store refused the write (logged).
bool StorePassword(const CookieKeys& k, const std::string& name, const std::string& password) {
    try {
        eng::SecureStore::put(k.store, name, password);
        return true;
    } catch (const eng::IOError& e) {
        eng::log::error(std::string("ZRSDK: a password cannot be stored: ") + e.what());
        return false;
    }
}

bool HasStoredPassword(const CookieKeys& k, const std::string& name) {
    try {
        return eng::SecureStore::get(k.store, name).has_value();
    } catch (const eng::IOError&) {
        // A failed read counts as not stored, so the move below keeps its old copy unless the
        // store confirms the password.
        return false;
    }
}

// Passwords of earlier versions leave the preferences for the protected
// store; a value already stored there for the name wins.
void MoveLegacyPasswords(bool isGuest, const CookieKeys& k) {
    bool changed = false;
    if (eng::Prefs::has_key(k.passwords)) {
        const std::vector<std::string> names = ReadNameList(k.usernames);
        const std::vector<std::string> passwords =
            ZRSDKUIManager::DeserializeListString(eng::Prefs::get_text(k.passwords, "[]"));
        bool kept = true;
        // The two lists are paired by position, and the shorter one sets the end. StorePassword
        // stands before "&& kept" so that one refused write does not stop the attempts for the
        // remaining names.
        for (size_t i = 0; i < names.size() && i < passwords.size(); ++i)
            if (!HasStoredPassword(k, names[i])) kept = StorePassword(k, names[i], passwords[i]) && kept;
        // The old list goes only when no write was refused; otherwise it stays whole and the next
        // call tries again, skipping names that are stored by then.
        if (kept) {
            eng::Prefs::delete_key(k.passwords);
            changed = true;
        }
    }
    const std::string name = eng::Prefs::get_text(k.legacyName, "");
    const bool hasPassword = eng::Prefs::has_key(k.legacyPassword);
    const std::string password = eng::Prefs::get_text(k.legacyPassword, "");
    if (!name.empty()) {
        const std::vector<std::string> names = ReadNameList(k.usernames);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            ZRSDKUIManager::SaveLoginCookie(isGuest, name, password);
        } else if (hasPassword && !HasStoredPassword(k, name)) {
            StorePassword(k, name, password);
        }
    }
    // The old password is deleted once the store holds one for its name, or when there is no name
    // it could belong to.
    if (hasPassword && (name.empty() || HasStoredPassword(k, name))) {
        eng::Prefs::delete_key(k.legacyPassword);
        changed = true;
    }
    if (changed) eng::Prefs::save();
}

// InitNonageMaxPayPrice passes the same two numbers here and to the caps; they have to be changed
// together, or the text would promise another limit than the one checked.
std::string CapsText(const char* who, int once, int month) {
    return std::string(who) + "单次充值金额不得超过" + std::to_string(once) + "元人民币，每月充值金额累计不得超过" +
           std::to_string(month) + "元人民币，请合理消费。";
}

}  // namespace

std::vector<std::string> ZRSDKUIManager::DeserializeListString(const std::string& json) {
    eng::Json parsed;
    try {
        parsed = ZRJson::Deserialize(json);
    } catch (const eng::FormatError&) {
        return {};
    }
    std::vector<std::string> out;
    if (!parsed.is_array()) return out;
    // A null becomes "" instead of being skipped, since dropping it would shift the later entries
    // and pair names with the wrong passwords.
    for (const eng::Json& v : parsed) out.push_back(v.is_null() ? "" : ZRJson::ToText(v));
    return out;
}

void ZRSDKUIManager::SaveLoginCookie(bool isGuest, const std::string& username, const std::string& password) {
    const CookieKeys k = KeysOf(isGuest);
    std::vector<std::string> names = ReadNameList(k.usernames);
    // The name is removed and added again at the end, so the list has no duplicates and its last
    // entry is the latest saved: saving "a" into "a", "b" gives "b", "a".
    names.erase(std::remove(names.begin(), names.end(), username), names.end());
    names.push_back(username);
    StorePassword(k, username, password);
    eng::Prefs::set_text(k.usernames, ZRJson::Serialize(eng::Json(names)));
    eng::Prefs::save();
}

ZRSDKUIManager::LoginCookie ZRSDKUIManager::GetLoginCookie(bool isGuest) {
    const CookieKeys k = KeysOf(isGuest);
    MoveLegacyPasswords(isGuest, k);
    LoginCookie out;
    out.usernames = ReadNameList(k.usernames);
    // One password is added per name, "" included, so both lists have the same length and the same
    // index means the same account.
    for (const std::string& name : out.usernames) out.passwords.push_back(StoredPassword(k, name));
    return out;
}

std::string ZRSDKUIManager::GetHidedPhone(const std::string& phone) {
    // Without this check size() - 4 would wrap around for a shorter text, and substr would return
    // it in full. "12345678" becomes "1234****".
    if (phone.size() < 4) return "****";
    return phone.substr(0, phone.size() - 4) + "****";
}

void ZRSDKUIManager::InitNonageMaxPayPrice(bool needCheckRealname, int realNameAge) {
    ProcessState& s = ProcessState::current();
    const auto set = [&s](int once, int month, std::string tips) {
        s.zrsdkMaxPayOncePrice = once;
        s.zrsdkMaxPayMonthPrice = month;
        s.zrsdkMaxPayPriceTips = std::move(tips);
    };
    // The first match wins, so a missing real-name check blocks payment whatever the age, and the
    // ages must rise: 7 may pay nothing, 15 gets 50 and 200, 17 gets 100 and 400. From 18 on the
    // text is empty, which CheckPayMaxPrice takes as no cap.
    if (needCheckRealname) set(0, 0, "根据实名制规定，实名认证后才能付费");
    else if (realNameAge <= 7) set(0, 0, "未满8岁的用户不能充值");
    else if (realNameAge <= 15) set(50, 200, CapsText("8岁以上未满16岁的用户，", 50, 200));
    else if (realNameAge <= 17) set(100, 400, CapsText("16岁以上未满18岁的用户，", 100, 400));
    else set(INT_MAX, INT_MAX, "");
}

int ZRSDKUIManager::MaxPayOncePrice() { return ProcessState::current().zrsdkMaxPayOncePrice; }
int ZRSDKUIManager::MaxPayMonthPrice() { return ProcessState::current().zrsdkMaxPayMonthPrice; }
const std::string& ZRSDKUIManager::MaxPayPriceTips() { return ProcessState::current().zrsdkMaxPayPriceTips; }

void ZRSDKUIManager::CheckPayMaxPrice(const std::string& zrsdkServerUrl, const std::string& appId, double price,
                                      double totalMonthPay, std::function<void(bool)> callback) {
    const auto answer = [callback](bool canPay) {
        if (callback) callback(canPay);
    };
    const std::optional<LoginResultData>& rst = ZRSDK::lastLoginRst();
    // The caps apply only to a login that follows the real-name rules; without one the payment is
    // allowed at once.
    if (!rst || !rst->isRealnamePattern) {
        answer(true);
        return;
    }
    if (rst->needCheckRealname) {
        // The check is a flow of its own and does not resume the payment: the answer is false
        // right away, and the user has to start paying again afterwards.
        ZRSDKUIHelper::BeginWithCheckRealname(zrsdkServerUrl, appId, rst->username, "根据实名制规定，实名认证后才能进行支付",
                                              true, [](const std::string& err) {
                                                  if (err.empty()) return;
                                                  eng::log::error(err);
                                                  AlertManager::Show(err);
                                              });
        answer(false);
        return;
    }
    const std::string tips = MaxPayPriceTips();
    if (tips.empty()) {
        answer(true);
        return;
    }
    // The user sees the cap text first, and the amounts are compared in the modal's callback. The
    // lambda holds copies because this call has returned by then, while the caps are read from
    // ProcessState at that moment.
    AlertManager::ShowModalWithOnlyOk(tips, [answer, tips, price, totalMonthPay] {
        const auto refuse = [answer, tips](const char* why) {
            // The answer false is given from the second modal's callback, after the reason has
            // been shown.
            AlertManager::ShowModalWithOnlyOk(why + tips, [answer] { answer(false); }, 1);
        };
        // Compared as floats, as the caps are.
        const float p = static_cast<float>(price);
        // An amount equal to a cap passes. With caps of 50 and 200, a price of 30 on a month's
        // total of 180 fits the first but makes 210 and is refused; a price of 20 makes exactly
        // 200 and is allowed.
        if (p > static_cast<float>(MaxPayOncePrice())) refuse("单次充值金额超过上限，禁止充值此商品!\n");
        // A total that is no number of 0 or more cannot show the month under its cap.
        else if (!std::isfinite(totalMonthPay) || totalMonthPay < 0 ||
                 static_cast<float>(totalMonthPay) + p > static_cast<float>(MaxPayMonthPrice()))
            refuse("本月充值达到上限，禁止充值此商品!\n");
        else answer(true);
    }, 1);
}
