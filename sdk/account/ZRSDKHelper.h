#pragma once
// The account service's request primitive, the addresses of its web pages and
// the reading of the address that ends a web flow.
//
// Bodies and replies carry passwords, so a request logs its address only. A
// service address that is not https is refused, except on this machine
// (127.0.0.1, localhost), where the development world runs.
#include <optional>
#include <string>

#include "engine/json.h"
#include "framework/ZRCallBack.h"
#include "sdk/account/ZRSDKTypes.h"

class ZRSDKHelper {
public:
    ZRSDKHelper() = delete;

    static constexpr const char* kCloseMarker = "/zrsdk.index.onClose";
    static constexpr const char* kDefaultPayCmd = "zrsdk.logic_pay.do";

    // Posts dicReq (an object) with "__forceLanguage" set to the SDK's language
    // to zrsdkServerUrl + "/rpc/" + subUrl. The callback gets ("", data) on
    // success, else (the error text, null).
    static void Request(const std::string& zrsdkServerUrl, const std::string& subUrl, eng::Json dicReq,
                        ZRCallBackCommon callback);
    static std::string GetPayCmd(ZRSDKPayType payType);
    static bool IsPC() { return false; }

    // The page of a login's first view below "/rpc/" ("" for None): login or
    // registration, with the game id and device id form-escaped.
    static std::string LoginPage(ZRSDKFirstViewType firstView, const std::string& appId, const std::string& deviceId);
    // The pay page below "/rpc/"; none when serverId, userId or purchaseId
    // holds a character outside [A-Za-z0-9._-] (they go in unescaped).
    static std::optional<std::string> PayPage(const std::string& rpcCmd, const std::string& appId,
                                              const std::string& serverId, const std::string& userId,
                                              const std::string& purchaseId, double price, const std::string& title,
                                              const std::string& customInfo, const std::string& deliverUrl);
    // The account name of a close address: after its first "?", the second
    // piece split at "="; none when it has no "?" or "=", or names nobody.
    static std::optional<std::string> CloseAddressName(const std::string& url);
    // Whether requests may go to the address.
    static bool IsSecureAddress(const std::string& url);
    // A reply's field as text ("" when missing or null).
    static std::string TextOf(const eng::Json& data, const char* key);
    // Without the white space around it.
    static std::string Trim(const std::string& text);
};
