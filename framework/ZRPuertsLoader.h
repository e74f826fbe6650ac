#pragma once
// The JavaScript environment's module loader: module files are text assets
// below "BuildOut/Others/src-js/", each stored as "<module>.js.txt" holding the
// Base64 form of the scrambled UTF-8 source.
//
// Assets come through a module source, so the loader does not depend on how
// text assets are stored. Until one is installed, no module exists.
#include <functional>
#include <optional>
#include <string>

#include "engine/js.h"

// Reads the text asset at `assetPath` ("BuildOut/..."); none when there is no
// such asset. `showErrorIfNotExisted` asks the source to report a missing asset
// as an error (the asset facade's own message).
using ZRModuleSource = std::function<std::optional<std::string>(const std::string& assetPath, bool showErrorIfNotExisted)>;

class ZRPuertsLoader final : public eng::js::ModuleLoader {
public:
    // Over the installed source.
    ZRPuertsLoader();
    explicit ZRPuertsLoader(ZRModuleSource source);

    // The source new loaders use; an empty one finds nothing (also after an
    // engine reset).
    static void SetModuleSource(ZRModuleSource source);

    // Every ".js" of the path becomes ".js.txt".
    static std::string MapPath(const std::string& filepath);

    // Whether the asset root + mapped path exists; a missing one is no error.
    bool FileExists(const std::string& filepath);
    // The decoded source of root + mapped path. A missing asset is reported by
    // the source and raised as FileNotFoundException; a text that is not Base64
    // raises FormatException.
    std::string ReadFile(const std::string& filepath, std::string& debugpath);

    bool exists(const std::string& path) override { return FileExists(path); }
    std::string read(const std::string& path, std::string& debug_path) override { return ReadFile(path, debug_path); }

    // The script folder as an asset path: "BuildOut/Others/src-js/".
    const std::string root;

private:
    ZRModuleSource _source;
};
