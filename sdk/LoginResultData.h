#pragma once
// The kept result of the last native account login: the account SDK's views
// read and update it, and the process keeps it (ProcessState), so it sits
// below the SDK with the other outside-service types.
#include <string>

struct LoginResultData {
    std::string username;
    bool isAutoLogin = false;
    bool isGuest = false;
    bool needBind = false;  // no phone or e-mail bound yet
    std::string bindedPhone;
    std::string bindedEmail;
    bool isRealnamePattern = false;  // the service applies the real-name rules to this game
    bool needCheckRealname = false;
    int realNameAge = 0;
    bool isDeleting = false;  // marked for deletion

    bool operator==(const LoginResultData&) const = default;
};
