/*
 * Stores the folder roots and the editor project, and hands paths out as text. The roots sit in a
 * plain function static with relative defaults, so they outlast an engine reset, while the project
 * folder and refresh count go through reset_static. Paths are kept as given and turned into text
 * on each read.
 */
#include "engine/paths.h"

#include "engine/runtime.h"

namespace eng::paths {
namespace {
struct Roots {
    std::filesystem::path streaming = "StreamingAssets";
    std::filesystem::path persistent = "PersistentData";
    std::filesystem::path cache = "Cache";
};
Roots& roots() {
    static Roots r;
    return r;
}
// Uses forward slashes on every platform; "/data//" becomes "/data", but a lone "/" keeps its
// slash.
std::string text(const std::filesystem::path& p) {
    std::string s = p.generic_string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace

void set_roots(const std::filesystem::path& streaming_assets, const std::filesystem::path& persistent_data,
               const std::filesystem::path& temporary_cache) {
    roots() = Roots{streaming_assets, persistent_data, temporary_cache};
}
std::string streaming_assets() { return text(roots().streaming); }
std::string persistent_data() { return text(roots().persistent); }
std::string temporary_cache() { return text(roots().cache); }

namespace {
struct EditorProject {
    std::filesystem::path folder;
    int refreshes = 0;
};
}  // namespace

void set_project(const std::filesystem::path& folder) { reset_static<EditorProject>().folder = folder; }
std::string project() {
    const std::filesystem::path& folder = reset_static<EditorProject>().folder;
    return folder.empty() ? std::string() : text(folder);
}
void refresh_asset_database() { ++reset_static<EditorProject>().refreshes; }
int asset_database_refreshes() { return reset_static<EditorProject>().refreshes; }

}  // namespace eng::paths
