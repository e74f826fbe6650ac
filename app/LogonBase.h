#pragma once
// The login platform as the application controller uses it: the last login
// answer, the platform text, the platform login and the exit question. The
// login subsystem builds the platform components on this; until one is
// installed, `inst()` is none and the controller's calls that need it log.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/ZRCallBack.h"

// The login answer.
struct LoginSuccussData {
    std::string uid;
    std::string uid3rd;
    std::string areaId;
    std::string token;
    std::string maintainTips;
    int32_t checkInterval = 0;
    int32_t checkTimeout = 0;
    int32_t timeZoneOffset = 0;
};

class LogonBase {
public:
    using OnLogonRequestSuccess = std::function<void(const LoginSuccussData&)>;

    virtual ~LogonBase() = default;

    // The platform component; none before one is installed.
    static std::shared_ptr<LogonBase> inst();
    static void SetInst(std::shared_ptr<LogonBase> platform);

    // Platform sign-in, then the server login; exactly one callback runs.
    virtual void Logon(bool isForSwitch, OnLogonRequestSuccess fSuccess, ZRCallBackString fFaild,
                       ZRCallBackVoid fCancel) = 0;
    // The exit question; onProcessFinished runs when it ends without quitting.
    virtual void Exit(ZRCallBackVoid onProcessFinished) = 0;

    const std::string& Platform() const { return _platForm; }

    LoginSuccussData succussData;

protected:
    std::string _platForm;
};
