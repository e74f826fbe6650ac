#pragma once
// A clean engine with every class registered, the compiled-in script domain
// chosen and the frame pump started, as the client has them after start-up.
#include <memory>

#include "app/ClassRegistry.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

// Every class registered, the compiled-in domain chosen, the pump started:
// for fixtures that derive from another base.
inline void StartScriptDomain() {
    RegisterAllClasses();
    ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                         std::make_shared<HotInterfaceCLRBinding>(), "");
    HotUpdater::Begin();
}

class ScriptDomainTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartScriptDomain();
    }
};

}  // namespace testing_support
