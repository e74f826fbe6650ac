/*
 * Supplies the start-up and the helpers that targets share. LLVMFuzzerInitialize runs the target's
 * init first, then either writes its seeds and exits or returns so that inputs can follow. A
 * broken check ends in fail, which aborts, while json turns refused text into an empty result.
 * quiet_engine gives the process its own folders before it resets the engine.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "framework/ZRJson.h"
#include "engine/paths.h"
#include "engine/runtime.h"

namespace zr_fuzz {

std::pair<std::string_view, std::string_view> split(std::string_view in, char sep) {
    // Cuts at the first separator only: "a,b,c" at ',' gives "a" and "b,c", so a second call can
    // cut the rest.
    const size_t at = in.find(sep);
    if (at == std::string_view::npos) return {in, {}};
    return {in.substr(0, at), in.substr(at + 1)};
}

std::optional<eng::Json> json(std::string_view in) {
    try {
        // Only FormatError means refused text; any other exception escapes to the caller.
        return ZRJson::Deserialize(std::string(in));
    } catch (const eng::FormatError&) {
        return std::nullopt;
    }
}

void fail(const std::string& why) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", why.c_str());
    std::abort();
}

void quiet_engine() {
    namespace fs = std::filesystem;
    // The process id keeps targets running side by side out of each other's files.
    const fs::path root = fs::temp_directory_path() / ("zrclient-fuzz-" + std::to_string(::getpid()));
    for (const char* sub : {"StreamingAssets", "PersistentData", "Cache"}) fs::create_directories(root / sub);
    eng::paths::set_roots(root / "StreamingAssets", root / "PersistentData", root / "Cache");
    eng::Engine::instance().reset();
    // Quiet while fuzzing; ZR_FUZZ_LOG=1 shows warnings and errors when replaying an input.
    eng::log::set_default_sink(std::getenv("ZR_FUZZ_LOG") != nullptr);
}

namespace {
int write_seeds(const char* dir) {
    namespace fs = std::filesystem;
    Seeds out;
    seeds(out);
    fs::create_directories(dir);
    for (const auto& [name, bytes] : out.items()) {
        std::ofstream f(fs::path(dir) / name, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "cannot write seed %s\n", name.c_str());
            return 1;
        }
    }
    std::printf("%zu seeds written to %s\n", out.items().size(), dir);
    return 0;
}
}  // namespace

}  // namespace zr_fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    zr_fuzz::init();
    // Objects init left alive (a session, the configuration reader) are freed
    // at exit while the engine's statics still stand: registered after them,
    // this runs before their destructors.
    std::atexit([] { eng::Engine::instance().reset(); });
    // Stops one short of the end because the flag needs a folder after it.
    for (int i = 1; i + 1 < *argc; ++i)
        if (std::strcmp((*argv)[i], "--write-seeds") == 0) std::exit(zr_fuzz::write_seeds((*argv)[i + 1]));
    return 0;
}
