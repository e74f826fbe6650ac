// Module names reaching the script host's require: input is "referrer-dir NUL
// name NUL module-file". A resolved path stays below the root, has no empty,
// "." or ".." segment and ends in ".js"; the loader then reads the module file
// (Base64 of the scrambled source) from that path or fails with the system's
// error.
#include <optional>
#include <string>

#include "engine/error.h"
#include "engine/js.h"
#include "framework/ZRPuertsLoader.h"
#include "framework/ZRUtilEncrypt.h"
#include "fuzz/fuzz_support.h"

namespace {
std::string module_file;
}

void zr_fuzz::init() {
    quiet_engine();
    ZRPuertsLoader::SetModuleSource([](const std::string& path, bool) -> std::optional<std::string> {
        if (!path.starts_with("BuildOut/Others/src-js/") || !path.ends_with(".js.txt"))
            zr_fuzz::fail("the loader asked for an asset outside the script folder: " + path);
        return module_file;
    });
}

void zr_fuzz::seeds(Seeds& out) {
    const std::string file = *ZRUtilEncrypt::ZREncrypt(std::optional<std::string>("module.exports = 1;"));
    const auto seed = [&](std::string name, std::string_view dir, std::string_view module) {
        out.add(std::move(name), std::string(dir) + '\0' + std::string(module) + '\0' + file);
    };
    seed("relative", "ui/views", "./list");
    seed("parent", "ui/views", "../common/util.js");
    seed("rooted", "", "main");
    seed("above_root", "ui", "../../x");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto [dir, rest] = zr_fuzz::split(zr_fuzz::text(data, size), '\0');
    auto [name, file] = zr_fuzz::split(rest, '\0');
    const std::optional<std::string> path = eng::js::module_path(dir, name);
    if (!path) return 0;
    const std::string& p = *path;
    if (p.empty() || p.front() == '/' || !p.ends_with(".js") || p.find('\0') != std::string::npos)
        zr_fuzz::fail("a malformed module path: " + p);
    for (size_t start = 0; start <= p.size();) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        const std::string_view seg = std::string_view(p).substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") zr_fuzz::fail("a module path leaves its folder: " + p);
        start = end + 1;
    }
    module_file.assign(file);
    ZRPuertsLoader loader;
    try {
        if (loader.exists(p)) {
            std::string debug_path;
            loader.read(p, debug_path);
        }
    } catch (const eng::Exception&) {
    }
    return 0;
}
