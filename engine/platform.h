#pragma once
// What the device provides besides scenes and frames: the engine's synchronous
// file/URL loader, facts about the device, the wall clock with its zone, the
// Android bridge (absent here) and call stacks.
//
// Device texts (identifier, model, addresses) identify a person's phone: they
// are handed to the callers that send them and never written to the log.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bytes.h"
#include "engine/error.h"
#include "engine/json.h"

namespace eng {

// ---------------------------------------------------------------- loader
struct LoadResult {
    std::optional<Bytes> bytes;  // none on failure
    std::string error;           // the loader's message when it failed
    int error_code = 0;          // the system's error number, 0 when there is none
};

namespace loader {
// Reads a file path or a file:// URL completely, at once. http and https answer
// "Unsupported protocol" until the HTTP layer takes them over; so does any other
// scheme. A folder, a missing or an unreadable file fail with the system's reason.
LoadResult read_sync(std::string_view path_or_url);
// A local path only (no URL forms).
LoadResult read_file(const std::string& path);
}  // namespace loader

// ---------------------------------------------------------------- device facts
struct DeviceFacts {
    std::string unique_id;
    std::string model;
    std::string os_text;
    // Hardware addresses of the network interfaces, in the platform's order; an
    // interface without one has an empty entry.
    std::vector<Bytes> mac_addresses;
    // The engine's language name: "ChineseSimplified", "ChineseTraditional",
    // "Chinese", "English", ...
    std::string system_language;
    // The Android API level of the device; 0 off Android.
    int android_api_level = 0;
};

namespace device {
// The facts set by the host program, or else this machine's: an identifier
// derived from the machine id (stable, never the raw id), model "headless", the
// kernel's name and release, the interfaces' addresses (loopback left out), and
// simplified Chinese, the client's home language.
const DeviceFacts& facts();
void set_facts(DeviceFacts facts);
// Back to this machine's facts (also done by Engine::reset).
void use_host_facts();
}  // namespace device

// ---------------------------------------------------------------- wall clock
namespace wall_clock {
// Milliseconds since 1970-01-01 UTC.
int64_t utc_now_ms();
// The zone's offset east of UTC in minutes, daylight saving included, now and
// at a given instant.
int zone_offset_minutes();
int zone_offset_minutes_at(int64_t utc_ms);
// Local wall time as milliseconds since 1970-01-01 of the local calendar.
inline int64_t local_now_ms() { return utc_now_ms() + int64_t{zone_offset_minutes()} * 60000; }

// Tests and the host program may pin the clock and the zone (one fixed offset
// for every instant). Engine::reset goes back to the system clock and zone.
void set_manual(int64_t utc_ms);
void advance_ms(int64_t ms);
void set_zone_offset_minutes(int minutes);
void use_system();
}  // namespace wall_clock

// ---------------------------------------------------------------- Android bridge
// This platform has no Android runtime: every call fails with
// NotSupportedError, and there is never a current activity.
namespace android {
bool available();
int get_static_int(std::string_view class_name, std::string_view field);
Json call_static(std::string_view class_name, std::string_view method, std::span<const Json> args);
bool has_current_activity();
Json call_activity(std::string_view method, std::span<const Json> args);
}  // namespace android

// ---------------------------------------------------------------- call stacks
struct StackFrame {
    std::string function;  // demangled where the symbol is known, "" otherwise
    std::string module;    // the binary the frame lies in
    uintptr_t address = 0;
};
// The caller's stack, innermost first, without the `skip` innermost frames of the
// caller itself. Symbols of a statically linked program may be unknown.
std::vector<StackFrame> capture_stack(int skip = 0, int max_frames = 64);

}  // namespace eng
