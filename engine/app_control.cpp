/*
 * Keeps the application and network settings in one AppControl record obtained through
 * reset_static. Each accessor fetches that record anew, so setters and getters share state without
 * holding a reference to it. Opening an address only appends its text to a list.
 */
#include "engine/app_control.h"

#include "engine/error.h"
#include "engine/runtime.h"

namespace eng {
namespace {
struct AppControl {
    std::vector<std::string> urls;
    bool background = false;
    bool never_sleep = false;
    int anti_aliasing = 0;
    Reachability reachability = Reachability::Other;
};
AppControl& control() { return reset_static<AppControl>(); }
}  // namespace

namespace app {
void open_url(std::string_view url) { control().urls.emplace_back(url); }
const std::vector<std::string>& opened_urls() { return control().urls; }
void set_run_in_background(bool on) { control().background = on; }
bool run_in_background() { return control().background; }
void set_never_sleep(bool on) { control().never_sleep = on; }
bool never_sleep() { return control().never_sleep; }
void set_anti_aliasing(int samples) {
    // Checked before the store, so a refused count leaves the earlier setting in place: after 4,
    // asking for 3 throws and the getter still gives 4.
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8)
        throw ArgumentError("anti-aliasing takes 0, 2, 4 or 8 samples");
    control().anti_aliasing = samples;
}
int anti_aliasing() { return control().anti_aliasing; }
}  // namespace app

namespace network {
Reachability reachability() { return control().reachability; }
void set_reachability(Reachability r) { control().reachability = r; }
// The match is exact, case included, so "Mobile" gives nullopt.
std::optional<Reachability> reachability_from_text(std::string_view text) {
    if (text == "none") return Reachability::None;
    if (text == "mobile") return Reachability::Mobile;
    if (text == "other") return Reachability::Other;
    return std::nullopt;
}
}  // namespace network

}  // namespace eng
