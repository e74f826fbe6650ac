/*
 * Supplies the streaming-assets paths, platform flags and whole-file reads used by the hot-code
 * step.
 */
#include "framework/ZRHotFile.h"

#include <fstream>
#include <iterator>

#include "engine/paths.h"
#include "engine/runtime.h"

// Interim forms until the file and cipher helpers land.
namespace zr_hotfile {
std::string StreamAssetsPathWWW() { return "file://" + eng::paths::streaming_assets(); }
std::string StreamAssetsPathIO() { return eng::paths::streaming_assets(); }
bool IsEditor() { return eng::App::is_editor(); }
bool IsAotCompiled() { return true; }
std::optional<std::vector<uint8_t>> IOReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives none, whereas an empty file gives an empty vector.
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
std::optional<std::vector<uint8_t>> WWWReadBytes(const std::string& path) {
    std::string p = path.rfind("file://", 0) == 0 ? path.substr(7) : path;
    return IOReadBytes(p);
}
std::optional<std::vector<uint8_t>> Decrypt(const std::vector<uint8_t>&) { return std::nullopt; }
}  // namespace zr_hotfile
