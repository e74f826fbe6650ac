#pragma once
// Domains and the messenger data. A game module; the territory screens fill it in.
#include "app/ModuleBase.h"
#include "framework/CallRecord.h"
#include "engine/json.h"

class DomainModule : public EmptyModule {
    ZR_MODULE(DomainModule)

public:
    // The reward data and the domain list at enter-game; recorded until the
    // territory screens read them.
    void Init(const eng::Json& rewardObj, const eng::Json& domainObj) {
        zr_calls::Note("DomainModule.Init", {{"reward", rewardObj}, {"domains", domainObj}});
    }
};
ZR_MODULE_MEMBERS(DomainModule)
