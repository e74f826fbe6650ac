#pragma once
// The one call into the Android side for a background push service.
#include <string>

class PushManager {
public:
    PushManager() = delete;
    static void RestartService(const std::string& pushHost, int pushPort, const std::string& rpcCmdLogon);
};
