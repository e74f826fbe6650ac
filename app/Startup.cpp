#include "app/Startup.h"

#include "app/ProcessState.h"

const ZRBuildConfig& Startup::buildConfig() {
    auto& c = ProcessState::current().buildConfig;
    if (!c) c = ZRBuildConfig{};  // the build configuration file's reader fills this in
    return *c;
}

void Startup::SetBuildConfig(ZRBuildConfig config) { ProcessState::current().buildConfig = std::move(config); }

ZRVersionConfig& Startup::versionConfig() { return ProcessState::current().versionConfig; }
