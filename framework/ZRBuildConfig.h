#pragma once
// The build configuration: which product and version this build is, where the
// version service answers, which login platform it uses and its build type.
// Shipped as "config_build_public.ini" in the streaming assets, DES-CBC
// protected JSON (key and IV both the setting "crypto.des_key": this hides the
// file from a casual look, it does not protect it); read once at the first use
// of Startup::buildConfig.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class ZRBuildType : int32_t { Debug = 0, Release = 1, ReleaseWithGM = 2 };

struct ZRBuildConfig {
    std::vector<std::string> versionAddresses;  // "host" or "host:port", all asked at once
    std::string productId;
    std::string version;
    std::string logonScript;  // "LogonTarnik", "LogonOversea" or "LogonZRSDK"
    ZRBuildType buildType = ZRBuildType::Release;

    // The file's configuration, or null when it cannot be read (logged).
    static std::shared_ptr<ZRBuildConfig> Load();
};

class ZRBuildConfigHelper {
public:
    ZRBuildConfigHelper() = delete;
    // Reads and parses the packaged file. Null, with an error logged, when it
    // is unreadable, cannot be decrypted, is not a JSON object, lacks one of
    // its five keys or has a "releaseType" that is no decimal integer.
    static std::shared_ptr<ZRBuildConfig> GetProductConfigInGame();
    // The parse alone, for a decrypted text.
    static std::shared_ptr<ZRBuildConfig> Parse(const std::string& text);
};
