#pragma once
// The account SDK's small shared types: the first screen of a login, the pay
// types, the statistic key names and the flows' callback types.
#include <functional>
#include <string>

#include "sdk/LoginResultData.h"

enum class ZRSDKFirstViewType { None = 0, Login = 1, AutoLogin = 2, RegisterWithoutLogin = 3 };

enum class ZRSDKPayType { None = 0, Wechat = 1, Alipay = 2 };

// How an account flow ended.
enum class ZRSDKFinishType {
    None = 0,
    FinishCancel = 1,
    FinishLogin = 2,
    FinishBind = 3,
    FinishDeleteUser = 4,
    FinishCheckRealname = 5,
    FinishPay = 6,
    FinishModifyPassword = 7,
    FinishForgetPassword = 8,
    FinishReport = 9
};
std::string ZRSDKFinishTypeName(ZRSDKFinishType type);

// The name of a pay type ("Wechat"); the number for a value outside the type.
std::string ZRSDKPayTypeName(ZRSDKPayType type);

// Key names the service knows; each is its own name. No part of the client
// sends them.
struct ZRSDKStatisticKeys {
    static constexpr const char* STATISTIC_PUSH_DEVICE_ID = "STATISTIC_PUSH_DEVICE_ID";
    static constexpr const char* STATISTIC_ENTER_GAME = "STATISTIC_ENTER_GAME";
    static constexpr const char* STATISTIC_LEVEL_UP = "STATISTIC_LEVEL_UP";
    static constexpr const char* STATISTIC_VIP_UP = "STATISTIC_VIP_UP";
};

// A native login's end: "" and the result, or the error text.
using CallbackZRSDKLoginCompleted = std::function<void(const std::string& errmsg, const LoginResultData& loginRst)>;
// The pay-type choice's end: "" and the type, or the error text.
using ZRSDKCallbackSelectPayType = std::function<void(const std::string& errmsg, ZRSDKPayType type)>;
