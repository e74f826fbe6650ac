// The loader, device facts, wall clock and the absent Android bridge.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Exercises the platform layer on a headless host: file loading by path or URL, device facts, the
// wall clock, the Android bridge and stack capture. The device and clock tests replace engine-wide
// state and then call the engine's reset, which has to bring the host's values back. The bridge is
// expected to report itself absent and to throw on calls.
class PlatformTest : public testing_support::EngineTest {};

TEST_F(PlatformTest, LoaderReadsPathsAndFileUrls) {
    fs::path file = streaming_root() / "dir with space" / "a.txt";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "content";
    const std::string p = file.generic_string();

    struct Case {
        std::string what;
        std::optional<std::string> bytes;
        std::string error;
    };
    std::vector<Case> table = {
        {p, "content", ""},
        {"file://" + p, "content", ""},
        {"file://localhost" + p, "content", ""},
        {"file://" + (streaming_root() / "dir%20with%20space/a.txt").generic_string(), "content", ""},
        {p + ".missing", std::nullopt, "No such file or directory"},
        {streaming_root().generic_string(), std::nullopt, "Is a directory"},
        {"http://127.0.0.1/a.txt", std::nullopt, "Unsupported protocol"},
        {"HTTPS://127.0.0.1/a.txt", std::nullopt, "Unsupported protocol"},
        {"jar:file://" + p, std::nullopt, "Unsupported protocol"},
        {"file://otherhost/a.txt", std::nullopt, "Cannot resolve destination host"},
        {"", std::nullopt, "No such file or directory"},
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.what);
        eng::LoadResult r = eng::loader::read_sync(c.what);
        if (c.bytes) {
            ASSERT_TRUE(r.bytes);
            EXPECT_EQ(eng::to_text(*r.bytes), *c.bytes);
            EXPECT_EQ(r.error, "");
        } else {
            EXPECT_FALSE(r.bytes);
            EXPECT_EQ(r.error, c.error);
        }
    }
}

TEST_F(PlatformTest, DeviceFactsAreInjectableAndResetWithTheEngine) {
    const eng::DeviceFacts& host = eng::device::facts();
    EXPECT_EQ(host.unique_id.size(), 32u);  // a digest, never the machine's own id
    EXPECT_EQ(host.model, "headless");
    EXPECT_FALSE(host.os_text.empty());
    // Copied as a string because host is a reference, which may no longer show the machine's own
    // facts once others are set.
    std::string host_id = host.unique_id;

    eng::DeviceFacts f;
    f.unique_id = "id-1";
    f.model = "Pixel 7";
    f.os_text = "Android OS 14 / API-34";
    // An address may be empty, and it still counts as an entry, so two are expected below.
    f.mac_addresses = {{}, {0x02, 0xAB, 0x00, 0x01, 0x02, 0x03}};
    f.system_language = "English";
    eng::device::set_facts(f);
    EXPECT_EQ(eng::device::facts().model, "Pixel 7");
    EXPECT_EQ(eng::device::facts().mac_addresses.size(), 2u);

    eng::Engine::instance().reset();
    EXPECT_EQ(eng::device::facts().unique_id, host_id);  // stable for the device
}

TEST_F(PlatformTest, WallClockManualAndZone) {
    eng::wall_clock::set_manual(1'700'000'000'000);
    eng::wall_clock::set_zone_offset_minutes(8 * 60);
    EXPECT_EQ(eng::wall_clock::utc_now_ms(), 1'700'000'000'000);
    // Local time is UTC plus the offset: 480 minutes are 28,800,000 ms.
    EXPECT_EQ(eng::wall_clock::local_now_ms(), 1'700'000'000'000 + 8 * 3'600'000);
    // The manual offset holds for any instant asked about, here time 0, far from the manual now.
    EXPECT_EQ(eng::wall_clock::zone_offset_minutes_at(0), 480);
    eng::wall_clock::advance_ms(1500);
    EXPECT_EQ(eng::wall_clock::utc_now_ms(), 1'700'000'001'500);

    eng::Engine::instance().reset();
    int64_t real = eng::wall_clock::utc_now_ms();
    // Holds only on a machine whose own clock is past the manual time.
    EXPECT_GT(real, 1'700'000'001'500);  // the system clock again
}

TEST_F(PlatformTest, AndroidBridgeIsAbsent) {
    EXPECT_FALSE(eng::android::available());
    EXPECT_FALSE(eng::android::has_current_activity());
    EXPECT_THROW(eng::android::get_static_int("android.os.Build$VERSION", "SDK_INT"), eng::NotSupportedError);
    EXPECT_THROW(eng::android::call_static("a.B", "m", {}), eng::NotSupportedError);
    EXPECT_THROW(eng::android::call_activity("m", {}), eng::NotSupportedError);
}

TEST_F(PlatformTest, StackCaptureSkipsFrames) {
    auto all = eng::capture_stack(0);
    auto fewer = eng::capture_stack(1);
    ASSERT_FALSE(all.empty());
    // Both captures start from this same function, so their depths differ only by the one skipped
    // frame.
    EXPECT_EQ(fewer.size() + 1, all.size());
    EXPECT_NE(all[0].address, 0u);
}

}  // namespace
