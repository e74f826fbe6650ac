/*
 * Posts JSON requests to the account service, builds the paths of its web pages and reads the
 * account name out of the address that closes a web flow. Request checks the language and the
 * address before anything is sent, then reduces the answer to a pair of error text and data, where
 * an empty error means success. Callers can read fields out of that data with TextOf, which also
 * accepts the null data of a failure. The functions keep no state of their own; the language comes
 * from the current ProcessState at each call.
 */
#include "sdk/account/ZRSDKHelper.h"

#include <string_view>

#include "app/state/ProcessState.h"
#include "engine/error.h"
#include "engine/http.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtils.h"
#include "net/KQHttpClient.h"
#include "net/NetLog.h"

namespace {

// An empty value passes, since the loop finds nothing to reject; "order-12_a" passes and "a&b"
// fails at the "&". The characters are read as unsigned because std::isalnum is undefined for
// negative values, which the bytes of UTF-8 text can be where char is signed.
bool PlainPayValue(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The reply's errmsg and data; none when the text is no such object.
struct AccountReply {
    std::string errmsg;
    eng::Json data;
};
// Gives none for text that does not parse, for a value that is no object and for a missing or null
// errmsg. When the reply has no data field, data stays a null Json and the reply still counts as
// valid.
std::optional<AccountReply> ReadAccountReply(const std::string& subUrl, const std::string& text) {
    eng::Json reply;
    try {
        reply = ZRJson::Deserialize(text);
    } catch (const eng::FormatError&) {
        // The parser's message quotes the text, which may hold a password.
        NetLog::Error("ZRSDK: the reply of " + subUrl + " is no JSON text (" + std::to_string(text.size()) +
                      " bytes)");
        return std::nullopt;
    }
    if (!reply.is_object() || !reply.contains("errmsg") || reply["errmsg"].is_null()) {
        NetLog::Error("ZRSDK: the reply of " + subUrl + " is no object with an errmsg");
        return std::nullopt;
    }
    const eng::Json& errmsg = reply["errmsg"];
    AccountReply out;
    // An errmsg that is no string is turned into text, so Request can tell success from failure by
    // testing for an empty string alone.
    out.errmsg = errmsg.is_string() ? errmsg.get<std::string>() : ZRJson::ToText(errmsg);
    if (reply.contains("data")) out.data = reply["data"];
    return out;
}

}  // namespace

bool ZRSDKHelper::IsSecureAddress(const std::string& url) {
    const std::string u = LowerAscii(url);
    if (u.rfind("https://", 0) == 0) return true;
    if (u.rfind("http://", 0) != 0) return false;
    const std::string_view rest = std::string_view(u).substr(7);
    const std::string_view host = rest.substr(0, rest.find_first_of(":/?#"));
    return host == "127.0.0.1" || host == "localhost";
}

void ZRSDKHelper::Request(const std::string& zrsdkServerUrl, const std::string& subUrl, eng::Json dicReq,
                          ZRCallBackCommon callback) {
    const std::optional<std::string>& language = ProcessState::current().zrsdkLanguage;
    if (!language) {
        // Each early exit still answers the callback, so a caller waiting on it is released;
        // nothing has been sent at this point.
        if (callback) callback("_language == null", nullptr);
        return;
    }
    const std::string url = zrsdkServerUrl + "/rpc/" + subUrl;
    if (!IsSecureAddress(zrsdkServerUrl)) {
        NetLog::Error("ZRSDK: refused to send " + subUrl + " to an address that is not https: " + zrsdkServerUrl);
        if (callback) callback("HTTP ERROR: the account service needs https", nullptr);
        return;
    }
    // dicReq is the function's own copy, so neither this replacement nor the added language key
    // reaches the caller's object. Anything but an object is dropped for an empty one, because the
    // key below needs an object to go into.
    if (!dicReq.is_object()) dicReq = eng::Json::object();
    dicReq["__forceLanguage"] = *language;
    KQHttpClient::GetInstance()->wwwPostJson(
        url, ZRJson::Serialize(dicReq),
        [subUrl, callback](const std::string& text, int32_t) {
            if (!callback) return;
            if (text.empty()) {
                callback("NET ERROR", nullptr);
                return;
            }
            const std::optional<AccountReply> reply = ReadAccountReply(subUrl, text);
            // An unreadable reply reports the same "NET ERROR" as an empty one; the log tells them
            // apart. When the service names an error, its data is withheld and the callback gets
            // null.
            if (!reply) callback("NET ERROR", nullptr);
            else if (reply->errmsg.empty()) callback("", reply->data);
            else callback(reply->errmsg, nullptr);
        },
        [url, callback](const std::string& err) {
            NetLog::Error("ZRSDK: request " + url + " failed: " + err);
            if (callback) callback(err, nullptr);
        },
        false);
}

std::string ZRSDKHelper::GetPayCmd(ZRSDKPayType payType) {
    switch (payType) {
        case ZRSDKPayType::Alipay: return "zrsdk.logic_pay_alipay_h5.do";
        case ZRSDKPayType::Wechat: return "zrsdk.logic_pay_wechat_h5.do";
        // PayPage takes an empty command as a request for kDefaultPayCmd.
        default: return "";
    }
}

std::string ZRSDKHelper::LoginPage(ZRSDKFirstViewType firstView, const std::string& appId,
                                   const std::string& deviceId) {
    const eng::http::Fields ids = {{"appId", appId}, {"deviceId", deviceId}};
    switch (firstView) {
        // Both views open the same page and differ only in isSwitch: 1 for Login, 0 for AutoLogin.
        case ZRSDKFirstViewType::Login:
        case ZRSDKFirstViewType::AutoLogin:
            return "zrsdk.logic_login.login?" + eng::http::form_encode(ids) +
                   "&isSwitch=" + (firstView == ZRSDKFirstViewType::Login ? "1" : "0");
        case ZRSDKFirstViewType::RegisterWithoutLogin:
            return "zrsdk.logic_login.register?" + eng::http::form_encode(ids) + "&isHideBackLogon=1";
        default: return "";
    }
}

std::optional<std::string> ZRSDKHelper::PayPage(const std::string& rpcCmd, const std::string& appId,
                                                const std::string& serverId, const std::string& userId,
                                                const std::string& purchaseId, double price,
                                                const std::string& title, const std::string& customInfo,
                                                const std::string& deliverUrl) {
    // These three are joined into the query as they are, so a "&" or "=" inside one would change
    // the fields after it. The names are kept beside the values so that the log can say which one
    // was refused without printing it. Title, customInfo and deliverUrl are free text and are
    // escaped below instead.
    const std::pair<const char*, const std::string*> verbatim[] = {
        {"serverId", &serverId}, {"userId", &userId}, {"purchaseId", &purchaseId}};
    for (const auto& [name, value] : verbatim) {
        if (PlainPayValue(*value)) continue;
        NetLog::Error(std::string("ZRSDK: pay refused: ") + name + " holds a character outside [A-Za-z0-9._-]");
        return std::nullopt;
    }
    return (rpcCmd.empty() ? std::string(kDefaultPayCmd) : rpcCmd) + "?appId=" + appId + "&serverId=" + serverId +
           "&userId=" + userId + "&purchaseId=" + purchaseId + "&price=" +
           zr_numtext::Float(static_cast<float>(price)) + "&" +
           eng::http::form_encode({{"title", title}, {"customInfo", customInfo}, {"deliverUrl", deliverUrl}});
}

std::optional<std::string> ZRSDKHelper::CloseAddressName(const std::string& url) {
    const size_t q = url.find('?');
    if (q == std::string::npos) return std::nullopt;
    const std::string query = url.substr(q + 1);
    const size_t eq = query.find('=');
    if (eq == std::string::npos) return std::nullopt;
    // The name ends at a second "=" if there is one. For the query "a=bob=1", eq is 1 and next is
    // 5, so 5 - 1 - 1 = 3 characters are taken: "bob". For "a=bob" there is no next, and the rest
    // of the query is the name.
    const size_t next = query.find('=', eq + 1);
    const std::string name = query.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    // An empty name is no account.
    if (Trim(name).empty()) return std::nullopt;
    // Trimming serves only the test above; the name is returned with any white space it came with.
    return name;
}

std::string ZRSDKHelper::Trim(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const size_t b = text.find_first_not_of(space);
    // Text of white space alone must leave here, because substr throws when its start is npos. For
    // "  ab " the first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
    if (b == std::string::npos) return "";
    return text.substr(b, text.find_last_not_of(space) - b + 1);
}

std::string ZRSDKHelper::TextOf(const eng::Json& data, const char* key) {
    // The object test comes first so that null data, as Request passes on failure, gives "" too.
    if (!data.is_object() || !data.contains(key) || data[key].is_null()) return "";
    const eng::Json& v = data[key];
    return v.is_string() ? v.get<std::string>() : ZRJson::ToText(v);
}
