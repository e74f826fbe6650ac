/*
 * Serves files, machine facts, the time and call stacks from the operating system, and answers the
 * Android calls with an exception. Device facts and the clock each keep optional overrides in a
 * function-local static: setters fill them, and readers look there before asking the system. One
 * reset hook, registered the first time either state is touched, clears the overrides of both. A
 * failed open or read is reported in the returned result.
 */
#include "engine/platform.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

#include "engine/crypto.h"
#include "engine/runtime.h"
#include "engine/text.h"

namespace eng {

// ---------------------------------------------------------------- loader

namespace {
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}


// The local path of a file:// URL, or none when it names another host.
std::optional<std::string> file_url_path(std::string_view url) {
    std::string_view rest = url.substr(7);
    if (starts_with_nocase(rest, "localhost/")) rest.remove_prefix(9);
    else if (!rest.empty() && rest.front() != '/') return std::nullopt;
    return text::percent_decode(rest);
}

}  // namespace

namespace loader {
LoadResult read_file(const std::string& path) {
    LoadResult r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.error_code = errno;
        r.error = std::strerror(errno);
        return r;
    }
    struct stat st{};
    // Opening a folder read-only succeeds on Linux, so it is turned away here. If fstat fails,
    // `st` stays zero and the read goes ahead.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        r.error_code = EISDIR;
        r.error = std::strerror(EISDIR);
        return r;
    }
    Bytes data;
    // The size is only a hint, as files under /proc report 0; the loop reads until end of file.
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Taken before close, which may overwrite errno.
            r.error_code = errno;
            r.error = std::strerror(errno);
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    // Set only after a complete read: a failure midway gives no bytes, while an empty file gives
    // an empty buffer.
    r.bytes = std::move(data);
    return r;
}

LoadResult read_sync(std::string_view path_or_url) {
    if (starts_with_nocase(path_or_url, "file://")) {
        auto path = file_url_path(path_or_url);
        if (!path) return LoadResult{std::nullopt, "Cannot resolve destination host", 0};
        return read_file(*path);
    }
    // Any other scheme ("http://", "jar:file://...") is not ours to read.
    size_t scheme = path_or_url.find("://");
    if (scheme != std::string_view::npos && scheme > 0 &&
        path_or_url.find_first_of("/\\") > scheme)
        return LoadResult{std::nullopt, "Unsupported protocol", 0};
    if (path_or_url.empty()) return LoadResult{std::nullopt, std::strerror(ENOENT), ENOENT};
    return read_file(std::string(path_or_url));
}
}  // namespace loader

// ---------------------------------------------------------------- device facts

namespace {
struct DeviceState {
    std::optional<DeviceFacts> injected;
    std::optional<DeviceFacts> host;
};

// Declared early because device_state registers it, while its body needs clock_state further down.
void reset_platform_state();

DeviceState& device_state() {
    static DeviceState s;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::instance().on_reset(reset_platform_state);
    }
    return s;
}

std::string read_first_line(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

DeviceFacts host_facts() {
    DeviceFacts f;
    // Never the raw machine id: a digest of it, salted with the client's name,
    // as phones hand each application an identifier of its own.
    std::string seed = read_first_line("/etc/machine-id");
    // Without a machine id the host name is the seed. The spare last byte stays zero, so a cut-off
    // name still ends.
    if (seed.empty()) {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0) seed = host;
    }
    std::string salted = "zrclient-device:" + seed;
    f.unique_id = crypto::hex(crypto::md5(as_bytes(salted)));
    f.model = "headless";
    struct utsname u{};
    if (::uname(&u) == 0) f.os_text = std::string(u.sysname) + " " + u.release;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            // An interface can appear once per address; its AF_PACKET entry carries the hardware
            // address. Some entries have no address at all.
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
            auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
            Bytes mac(ll->sll_addr, ll->sll_addr + std::min<size_t>(ll->sll_halen, sizeof ll->sll_addr));
            // An address of zeros or of no length becomes an empty entry, which keeps the
            // interface's place in the list.
            bool all_zero = true;
            for (uint8_t b : mac) all_zero = all_zero && b == 0;
            f.mac_addresses.push_back(all_zero ? Bytes{} : std::move(mac));
        }
        ::freeifaddrs(list);
    }
    f.system_language = "ChineseSimplified";
    return f;
}
}  // namespace

namespace device {
const DeviceFacts& facts() {
    auto& s = device_state();
    if (s.injected) return *s.injected;
    // Gathered once and kept: a reset drops only the injected facts.
    if (!s.host) s.host = host_facts();
    return *s.host;
}
void set_facts(DeviceFacts facts) { device_state().injected = std::move(facts); }
void use_host_facts() { device_state().injected.reset(); }
}  // namespace device

// ---------------------------------------------------------------- wall clock

namespace {
struct ClockState {
    std::optional<int64_t> manual_ms;
    std::optional<int> zone_minutes;
};
ClockState& clock_state() {
    device_state();  // makes sure the reset hook is in place
    static ClockState s;
    return s;
}

void reset_platform_state() {
    device_state().injected.reset();
    clock_state() = ClockState{};
}

int system_offset_minutes_at(int64_t utc_ms) {
    time_t t = static_cast<time_t>(utc_ms / 1000);
    struct tm local{};
    if (!::localtime_r(&t, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC: 28800 gives 480 minutes.
    return static_cast<int>(local.tm_gmtoff / 60);
}
}  // namespace

namespace wall_clock {
int64_t utc_now_ms() {
    auto& s = clock_state();
    if (s.manual_ms) return *s.manual_ms;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
// Goes through utc_now_ms so that a pinned clock also decides whether daylight saving applies,
// unless the zone is fixed.
int zone_offset_minutes() { return zone_offset_minutes_at(utc_now_ms()); }
int zone_offset_minutes_at(int64_t utc_ms) {
    auto& s = clock_state();
    if (s.zone_minutes) return *s.zone_minutes;
    return system_offset_minutes_at(utc_ms);
}
void set_manual(int64_t utc_ms) { clock_state().manual_ms = utc_ms; }
void advance_ms(int64_t ms) {
    auto& s = clock_state();
    // Without a pin this starts from the system time and freezes it there, plus the step. Pinned
    // at 1000, a step of 500 gives 1500.
    s.manual_ms = utc_now_ms() + ms;
}
void set_zone_offset_minutes(int minutes) { clock_state().zone_minutes = minutes; }
void use_system() { clock_state() = ClockState{}; }
}  // namespace wall_clock

// ---------------------------------------------------------------- Android bridge

namespace android {
namespace {
// Being noreturn lets the callers below end without a return value.
[[noreturn]] void absent(std::string_view what) {
    throw NotSupportedError("No Android runtime on this platform: " + std::string(what));
}
}  // namespace
bool available() { return false; }
int get_static_int(std::string_view class_name, std::string_view field) {
    absent(std::string(class_name) + "." + std::string(field));
}
Json call_static(std::string_view class_name, std::string_view method, std::span<const Json>) {
    absent(std::string(class_name) + "." + std::string(method));
}
bool has_current_activity() { return false; }
Json call_activity(std::string_view method, std::span<const Json>) { absent("currentActivity." + std::string(method)); }
}  // namespace android

// ---------------------------------------------------------------- call stacks

std::vector<StackFrame> capture_stack(int skip, int max_frames) {
    // One extra slot for this function's own frame: with `skip` 2 and `max_frames` 64, up to 67
    // are captured and 3 to 66 returned. A negative sum counts as zero.
    std::vector<void*> raw(static_cast<size_t>(std::max(0, max_frames + skip + 1)));
    int n = ::backtrace(raw.data(), static_cast<int>(raw.size()));
    std::vector<StackFrame> out;
    for (int i = 1 + skip; i < n; ++i) {  // frame 0 is this function
        StackFrame f;
        f.address = reinterpret_cast<uintptr_t>(raw[static_cast<size_t>(i)]);
        Dl_info info{};
        if (::dladdr(raw[static_cast<size_t>(i)], &info)) {
            if (info.dli_fname) f.module = info.dli_fname;
            if (info.dli_sname) {
                int status = 0;
                char* d = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
                // Names that are not mangled, such as those of C functions, fail to demangle and
                // are kept as they are.
                f.function = status == 0 && d ? d : info.dli_sname;
                std::free(d);
            }
        }
        out.push_back(std::move(f));
    }
    return out;
}

}  // namespace eng
