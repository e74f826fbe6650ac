/*
 * Joins the push host, port, device id and logon command into one comma-separated text of
 * name:value pairs and hands it to the Android activity.
 */
#include "net/PushManager.h"

#include "engine/error.h"
#include "engine/json.h"
#include "engine/platform.h"
#include "framework/ZRDeviceInfo.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"

void PushManager::RestartService(const std::string& pushHost, int pushPort, const std::string& rpcCmdLogon) {
    // Carries the device id: handed to the activity, never logged.
    const std::string arg = "ip:" + pushHost + ",port:" + std::to_string(pushPort) +
                            ",deviceId:" + ZRUtils::DeviceInfo().deviceId + ",rpcCmdLogon:" + rpcCmdLogon;
    NetLog::Info("call RestartService");
    // A throw from the activity call ends here as a log line, so the caller carries on.
    try {
        const eng::Json args[] = {eng::Json(arg)};
        eng::android::call_activity("RestartService", args);
    } catch (...) {
        NetLog::Error(eng::current_exception_text());
    }
}
