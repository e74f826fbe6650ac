#include "sdk/TASDK.h"

#include "app/ZRClient.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/OutsideServices.h"

namespace {
struct TASDKTag {};
}  // namespace

void TASDK::Init() {
    bool& inited = eng::reset_static<bool, TASDKTag>();
    if (inited) {
        eng::log::info("TASDK已初始化，忽略");
        return;
    }
    inited = true;
    const ClientSettings& s = ZRClient::Settings();
    outside::Outside().analytics.Init(s.sdk.analyticsAppId, s.sdk.analyticsServerUrl);
}
