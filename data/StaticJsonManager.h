#pragma once
// The JSON files of the configuration pack, parsed once per configuration load
// and looked up by file name (without folder and extension).
#include <map>
#include <optional>
#include <string>

#include "engine/json.h"

class StaticJsonManager {
public:
    StaticJsonManager() = delete;

    // Empties the store and loads every "*.json" below the folder (the folder's
    // own files first, then each sub-folder); of one name the later file wins.
    // A file that does not parse logs its error and throws
    // "JSON PARSE FAILED: " + name; what was stored before it stays.
    static void Init(const std::string& staticLibDir);
    // The value, or none with the error "JSON NOT FOUND: " + name.
    static std::optional<eng::Json> GetJsonObject(const std::string& jsonName);
    static std::optional<eng::Json> GetJsonDic(const std::string& jsonName);
    static std::optional<eng::Json> GetJsonList(const std::string& jsonName);

private:
    static std::map<std::string, eng::Json>& Store();
};
