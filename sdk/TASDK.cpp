#include "sdk/TASDK.h"

#include "app/state/ClientSettings.h"
#include "app/state/ProcessState.h"
#include "engine/log.h"
#include "sdk/OutsideServices.h"

void TASDK::Init() {
    bool& inited = ProcessState::current().tasdkInited;
    if (inited) {
        eng::log::info("TASDK已初始化，忽略");
        return;
    }
    inited = true;
    const ClientSettings& s = ClientSettings::current();
    outside::Outside().analytics.Init(s.sdk.analyticsAppId, s.sdk.analyticsServerUrl);
}

void TASDK::SetPlayerId(const std::string& id) { outside::Outside().analytics.Login(id); }

void TASDK::ClearPlayerId() { outside::Outside().analytics.Logout(); }

void TASDK::Event(const std::string& name, const eng::Json& properties) {
    outside::Outside().analytics.Track(name, properties);
}
