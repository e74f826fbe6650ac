#pragma once
// What the game asks of the application and the device at run time that a
// headless host can only keep: background running, screen sleep, anti-aliasing,
// addresses handed to the system, and the network's reachability. Every value
// is recorded so the host and tests can read it back; opening an address never
// starts a program or a shell. An engine reset restores the defaults.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class Reachability { None, Mobile, Other };

namespace app {
// Hands an address to the system's browser or store: recorded, nothing runs.
void open_url(std::string_view url);
const std::vector<std::string>& opened_urls();

void set_run_in_background(bool on);
bool run_in_background();
// The screen never dims or sleeps while the game runs.
void set_never_sleep(bool on);
bool never_sleep();
// Samples per pixel: 0 (off), 2, 4 or 8; other values throw ArgumentError.
void set_anti_aliasing(int samples);
int anti_aliasing();
}  // namespace app

namespace network {
// Other (a local network) until the host or a test says otherwise.
Reachability reachability();
void set_reachability(Reachability r);
// From the settings texts "none", "mobile", "other"; nothing for another text.
std::optional<Reachability> reachability_from_text(std::string_view text);
}  // namespace network

}  // namespace eng
