#pragma once
// The server version configuration: the hot code, the configuration pack and
// the asset packs the login side names for this start, read from the data of
// the server version request's answer.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "engine/json.h"

struct ZRVersionConfig {
    int32_t dllVersion = 0;  // 0: the server names no hot code
    std::string dllMd5;      // lower-case hex, or empty
    std::vector<std::string> dllDownloadUrls;
    int32_t loadedDllVersion = 0;  // set after the hot-code step
    std::string hotfixLua;         // decoded; nothing acts on it
    int32_t bundleVer = 0;
    ZRBundleType bundleType = ZRBundleType::None;
    std::string bundleUrl;
    int32_t staticLibVersion = 0;
    std::vector<std::string> staticDownloadUrls;

    // Reads the answer's data. Numbers may come as numbers or as texts. Every
    // key but "hotfixLua" is required; a missing key, a number that is no
    // decimal integer or a "hotfixLua" that is no Base64 raises eng::Exception
    // naming the key, and nothing is taken.
    static ZRVersionConfig Parse(const eng::Json& data);
};
