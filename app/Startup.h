#pragma once
// The start scene's engine component and the configuration records the start-up
// keeps: the build configuration (loaded on first use) and the server version
// configuration (stored after the version check). Both live in the process
// state of the running client (ProcessState).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene.h"

enum class ZRBuildType : int32_t { Debug = 0, Release = 1, ReleaseWithGM = 2 };

struct ZRBuildConfig {
    std::string version;
    ZRBuildType buildType = ZRBuildType::Release;
};

struct ZRVersionConfig {
    int32_t loadedDllVersion = 0;
    int32_t staticLibVersion = 0;
    int32_t bundleVer = 0;
};

class Startup : public eng::Behaviour {
public:
    // Loaded on first use, then kept for the rest of the run.
    static const ZRBuildConfig& buildConfig();
    // Replaces the kept build configuration (the loader of the build
    // configuration file, and tests).
    static void SetBuildConfig(ZRBuildConfig config);
    // The server version configuration stored by the version check.
    static ZRVersionConfig& versionConfig();
};
