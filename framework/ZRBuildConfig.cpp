/*
 * Reads the packaged build configuration, decrypts it and turns its JSON into a ZRBuildConfig.
 * Load passes straight to GetProductConfigInGame, which obtains the text and hands it to Parse.
 * Failures handled along the way are logged and end in a null pointer, so callers have to test the
 * result.
 */
#include "framework/ZRBuildConfig.h"

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/json.h"
#include "engine/log.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtilPlatform.h"

namespace {

// "The value's text": a string as it is, anything else as its JSON text.
std::string TextOf(const eng::Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Returns null so that a failed check can log and leave in one statement.
std::shared_ptr<ZRBuildConfig> Refuse(const std::string& why) {
    eng::log::error("build configuration: " + why);
    return nullptr;
}

std::string Trim(const std::string& s) {
    const char* white = " \t\n\r\f\v";
    const size_t b = s.find_first_not_of(white);
    if (b == std::string::npos) return "";
    // With " {} " b is 1 and the last kept character is at 2, giving length 2.
    return s.substr(b, s.find_last_not_of(white) - b + 1);
}

}  // namespace

std::shared_ptr<ZRBuildConfig> ZRBuildConfig::Load() { return ZRBuildConfigHelper::GetProductConfigInGame(); }

std::shared_ptr<ZRBuildConfig> ZRBuildConfigHelper::GetProductConfigInGame() {
    if (ZRUtilPlatform::IsWeb) {
        eng::log::error("WEB端无法使用此接口！");
        return nullptr;
    }
    std::optional<std::string> text;
    try {
        text = ZRUtilFile::WWWReadText(ZRUtilPath::GetPublicBuildConfig(false), true, true);
    } catch (const eng::Exception& e) {
        // A file protected with another key mostly fails its padding check.
        eng::log::error("build configuration cannot be decrypted: " + eng::exception_text(e));
        // Leads into the empty-text check below, so a decryption failure logs two errors.
        text.reset();
    }
    if (!text || text->empty()) {
        eng::log::error("获取产品ID失败！");
        return nullptr;
    }
    return Parse(*text);
}

std::shared_ptr<ZRBuildConfig> ZRBuildConfigHelper::Parse(const std::string& text) {
    bool ok = false;
    const eng::Json json = eng::json::try_parse(Trim(text), &ok);
    if (!ok || !json.is_object()) return Refuse("not one JSON object");
    // Checked before any value is read, so the lookups below can rely on the keys being there.
    for (const char* key : {"versionAddress", "productId", "version", "logonScript", "releaseType"})
        if (!json.contains(key)) return Refuse("the key \"" + std::string(key) + "\" is missing");

    auto config = std::make_shared<ZRBuildConfig>();
    const eng::Json& addresses = json["versionAddress"];
    if (!addresses.is_array()) return Refuse("\"versionAddress\" is not a list");
    // Entries need not be strings; a number is kept as its JSON text.
    for (const auto& a : addresses) config->versionAddresses.push_back(TextOf(a));
    config->productId = TextOf(json["productId"]);
    config->version = TextOf(json["version"]);
    config->logonScript = TextOf(json["logonScript"]);
    try {
        // Going through TextOf lets both 1 and "1" mean Release. The range is not checked: 7 is
        // stored as it is, matching no named build type.
        config->buildType = static_cast<ZRBuildType>(eng::cs::parse_int32(TextOf(json["releaseType"])));
    } catch (const eng::Exception&) {
        return Refuse("\"releaseType\" is not a decimal integer");
    }
    return config;
}
