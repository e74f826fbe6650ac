#pragma once
// The overseas build's marketing reports. So far a new registration, recorded
// until the attribution and app-event wrappers are built.
#include <string>

#include "app/StandInCalls.h"

class OverseaReport {
public:
    OverseaReport() = delete;
    // A new account, with the sign-in type.
    static void LogRegistrationEvent(const std::string& accountType) {
        StandInCalls::Record("OverseaReport.LogRegistrationEvent", accountType);
    }
};
