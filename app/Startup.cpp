#include "app/Startup.h"

#include <optional>

#include "engine/runtime.h"

ZRVersionConfig Startup::versionConfig;

namespace {
std::optional<ZRBuildConfig>& kept() {
    static std::optional<ZRBuildConfig>* c = [] {
        auto* p = new std::optional<ZRBuildConfig>();
        eng::Engine::instance().on_reset([p] {
            p->reset();
            Startup::versionConfig = ZRVersionConfig{};
        });
        return p;
    }();
    return *c;
}
}  // namespace

const ZRBuildConfig& Startup::buildConfig() {
    auto& c = kept();
    if (!c) c = ZRBuildConfig{};  // the build configuration file's reader fills this in
    return *c;
}

void Startup::SetBuildConfig(ZRBuildConfig config) { kept() = std::move(config); }
