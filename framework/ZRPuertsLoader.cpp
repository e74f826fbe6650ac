/*
 * Turns a module path into an asset path, fetches the text through the module source and decrypts
 * it for the script environment. A loader takes its copy of the installed source when it is
 * constructed, so a source installed later reaches only loaders made after that. Existence check
 * and read both use the root plus the mapped path, so they mean the same asset.
 */
#include "framework/ZRPuertsLoader.h"

#include "engine/error.h"
#include "engine/runtime.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtilFile.h"

namespace {
std::string ReplaceEvery(std::string s, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text. ".js.txt" itself contains ".js", so searching
    // from the same place again would never end.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// The application's data folder as debug names show it: script errors then
// name the project file a developer would open.
constexpr const char* kDataFolder = "Assets";

ZRModuleSource& InstalledSource() {
    struct Tag;
    return eng::reset_static<ZRModuleSource, Tag>();
}
}  // namespace

ZRPuertsLoader::ZRPuertsLoader() : ZRPuertsLoader(InstalledSource()) {}

ZRPuertsLoader::ZRPuertsLoader(ZRModuleSource source)
    : root(ReplaceEvery(ZRUtilPath::JSDir, "Assets/ResourcesHot/", "")), _source(std::move(source)) {}

void ZRPuertsLoader::SetModuleSource(ZRModuleSource source) { InstalledSource() = std::move(source); }

std::string ZRPuertsLoader::MapPath(const std::string& filepath) {
    return ReplaceEvery(filepath, ZRUtilPath::JSSuffix, ZRUtilPath::JSSuffixExt);
}

bool ZRPuertsLoader::FileExists(const std::string& filepath) {
    return _source && _source(root + MapPath(filepath), false).has_value();
}

std::string ZRPuertsLoader::ReadFile(const std::string& filepath, std::string& debugpath) {
    std::string mapped = MapPath(filepath);
    debugpath = std::string(kDataFolder) + "/ResourcesHot/" + root + mapped;
    std::string assetPath = root + mapped;
    std::optional<std::string> text = _source ? _source(assetPath, true) : std::nullopt;
    if (!text) throw eng::Exception("FileNotFoundException", "Could not find file '" + assetPath + "'.");
    // A decryption result without a value gives an empty source text.
    return ZRUtilEncrypt::ZRDecrypt(text, false).value_or(std::string());
}
