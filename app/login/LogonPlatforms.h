#pragma once
// The platform classes the build configuration can name, so far with what the
// shared login reads of them: which platform the build uses, the overseas
// sign-in type and binding, and the publisher's play-time notice at entry.
// Their sign-ins, SDK set-up and payments keep the base behaviours until the
// platform variants are built.
#include <string>

#include "app/login/LogonBase.h"

class LogonOversea : public LogonBase {
    ZR_CLASS_NO_MEMBERS(LogonOversea, LogonBase, "LogonOversea")

public:
    // The build's logonScript is "LogonOversea".
    static bool isOversea();
    // The sign-in type chosen on the login screen ("OVERSEA_GUEST", ...).
    static std::string& LogonType();
    // Whether the account is bound to a sign-in (true until an answer says otherwise).
    static bool& isBind();
};

class LogonTarnik : public LogonBase {
    ZR_CLASS_NO_MEMBERS(LogonTarnik, LogonBase, "LogonTarnik")

public:
    // The build's logonScript is "LogonTarnik".
    static bool isTarnik();
    // The play-time notice at entry; done runs once it is dismissed. So far
    // recorded, and done runs at once.
    static void AlertWhenEnterGame(ZRCallBackVoid done);
};

class LogonZRSDK : public LogonBase {
    ZR_CLASS_NO_MEMBERS(LogonZRSDK, LogonBase, "LogonZRSDK")
};
