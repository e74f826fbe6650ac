/*
 * Renames the main file first and its side files after, so they follow only a file that really
 * moved.
 */
#include "engine/keep_aside.h"

#include <ctime>
#include <filesystem>

#include "engine/platform.h"

namespace eng {

std::string keep_aside(const std::string& file) {
    namespace fs = std::filesystem;
    time_t t = static_cast<time_t>(wall_clock::utc_now_ms() / 1000);
    struct tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string aside = file + ".broken-" + stamp;
    std::error_code ec;
    // A second call for the same file within one second finds the stamped name taken and ends in
    // "-2".
    for (int n = 2; fs::exists(aside, ec); ++n) aside = file + ".broken-" + stamp + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) return {};
    for (const char* side : {"-wal", "-shm"}) {
        if (fs::exists(file + side, ec)) fs::rename(file + side, aside + side, ec);
    }
    return aside;
}

}  // namespace eng
