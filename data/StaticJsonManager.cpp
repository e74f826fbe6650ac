/*
 * Keeps parsed JSON files in one map and answers lookups by name from it. Init empties and refills
 * that map from a folder tree, so it has to run before a getter can find anything. GetJsonDic and
 * GetJsonList go through GetJsonObject and add only a check of the value's kind.
 */
#include "data/StaticJsonManager.h"

#include <filesystem>

#include "engine/error.h"
#include "engine/log.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtils.h"

namespace {
struct StaticJsonStoreTag;
}  // namespace

std::map<std::string, eng::Json>& StaticJsonManager::Store() {
    return zr_detail::ResettingStatic<std::map<std::string, eng::Json>, StaticJsonStoreTag>();
}

void StaticJsonManager::Init(const std::string& staticLibDir) {
    auto& store = Store();
    store.clear();
    ZRUtilFile::ProcessAllFiles(staticLibDir, [&](const std::string& fullPath) {
        std::filesystem::path path(fullPath);
        if (path.extension().string() != ".json") return true;
        // "conf/hero.json" gives "hero", so files of one name in different folders share a key.
        std::string key = path.stem().string();
        auto text = ZRUtilFile::IOReadUTF8(fullPath);
        try {
            store[key] = eng::json::parse(text ? *text : std::string());
        } catch (const std::exception& e) {
            // The exception thrown next carries just the key; the parser's own message is kept
            // only in this log entry.
            eng::log::error(eng::exception_text(e));
            throw eng::Exception("Exception", "JSON PARSE FAILED: " + key);
        }
        return true;
    });
}

std::optional<eng::Json> StaticJsonManager::GetJsonObject(const std::string& jsonName) {
    auto& store = Store();
    auto it = store.find(jsonName);
    if (it == store.end()) {
        eng::log::error("JSON NOT FOUND: " + jsonName);
        return std::nullopt;
    }
    return it->second;
}

std::optional<eng::Json> StaticJsonManager::GetJsonDic(const std::string& jsonName) {
    auto value = GetJsonObject(jsonName);
    // A missing name was already logged by GetJsonObject; a value of another kind gives none
    // without a log entry.
    if (value && value->is_object()) return value;
    return std::nullopt;
}

std::optional<eng::Json> StaticJsonManager::GetJsonList(const std::string& jsonName) {
    auto value = GetJsonObject(jsonName);
    if (value && value->is_array()) return value;
    return std::nullopt;
}
