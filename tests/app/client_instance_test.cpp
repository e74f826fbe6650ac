// The client instance: settings applied to a fresh "process", secrets kept out
// of the log, the start scene, and a restart on the same folders.
#include <gtest/gtest.h>

#include <fstream>

#include "app/LoadingStaticLib.h"
#include "app/ZRClient.h"
#include "engine/app_control.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "framework/ZRUtilFile.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/real_time.h"

namespace {

using testing_support::DevWorld;

// This test's own key and device id, never the build's.
constexpr std::array<uint8_t, 8> kInstanceKey{0x13, 0x57, 0x9B, 0xDF, 0x24, 0x68, 0xAC, 0xE0};
// Must spell the same bytes as kInstanceKey, in lower case. ExpectNoSecretLogged searches the log
// for this text, so changing only one of the two leaves that check looking for a key nobody uses.
constexpr const char* kInstanceKeyHex = "13579bdf2468ace0";
// Not passed to WriteClientFiles, so it has to match the device id that DevWorld::write_client
// puts into the settings file.
constexpr const char* kInstanceDeviceId = "dev-device-0001";

class ClientInstanceTest : public testing_support::EngineTest {
protected:
    std::filesystem::path settings_file() const { return device_root / "zrclient.json"; }

    // Encrypts the world's files with kInstanceKey and reads the settings back through
    // ClientSettings::Load, so tests get them by way of the JSON file rather than from fields set
    // in code.
    ClientSettings WriteClientFiles() {
        DevWorld::write_client(device_root, {"127.0.0.1:1"}, kInstanceKey, settings_file());
        return ClientSettings::Load(settings_file());
    }

    // Every line the log received, and every one a failing load would give.
    void ExpectNoSecretLogged() {
        // Covers only what was logged up to this call, so call it after the steps under test.
        for (const auto& e : log->entries()) {
            EXPECT_EQ(e.text.find(kInstanceKeyHex), std::string::npos) << e.text;
            EXPECT_EQ(e.text.find(kInstanceDeviceId), std::string::npos) << e.text;
        }
    }
};

TEST_F(ClientInstanceTest, SettingsSupplyTheKeyOfTheBuildConfigurationAndTheDevice) {
    ClientSettings settings = WriteClientFiles();
    ZRClient client(settings, device_root);
    const std::string path = ZRUtilPath::GetPublicBuildConfig(true);
    EXPECT_EQ(path, eng::paths::streaming_assets() + "/config_build_public.ini");
    // The text parses as JSON below only if it was decrypted with the key from the settings; the
    // next test shows that the default key does not open it.
    const auto text = ZRUtilFile::WWWReadText(path, true, true);
    ASSERT_TRUE(text);
    const eng::Json build = eng::json::parse(*text);
    EXPECT_EQ(build["productId"], DevWorld::kProductId);
    EXPECT_EQ(build["logonScript"], "LogonOversea");

    // Read before Start, so constructing the client must already have applied the device settings.
    EXPECT_EQ(eng::device::facts().unique_id, kInstanceDeviceId);
    EXPECT_EQ(eng::device::facts().model, "zrclient-dev");
    EXPECT_EQ(eng::device::facts().android_api_level, 30);
    EXPECT_EQ(eng::network::reachability(), eng::Reachability::Other);
    EXPECT_EQ(eng::paths::persistent_data(), (device_root / "PersistentData").generic_string());

    client.Start();
    // The predicate never holds, so this runs for the full 0.1 s and lets lines logged after Start
    // reach the check.
    testing_support::run_real_time_until([] { return false; }, 0.1);
    ExpectNoSecretLogged();
}

TEST_F(ClientInstanceTest, WithTheBuildsDefaultKeyTheFileDoesNotOpen) {
    WriteClientFiles();
    ZRClient client(ClientSettings{}, device_root);
    std::string text;
    // A wrong key may throw, give no text or give garbage. In the first two cases text stays empty
    // and the check below still passes.
    try {
        text = ZRUtilFile::WWWReadText(ZRUtilPath::GetPublicBuildConfig(true), true, true).value_or("");
    } catch (const eng::Exception&) {
        // a wrong key mostly shows as bad padding
    }
    EXPECT_FALSE(text.starts_with("{\"versionAddress\""));
}

TEST_F(ClientInstanceTest, SettingErrorsNameTheKeyButNeverTheValue) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // 18 digits, so it is the wrong length for the 16-digit key and for the 10-digit crash id
    // alike.
    const std::string secret = "AA13579bdf2468ace0";  // one byte too long
    // Each error is a part of the expected message. The integer cases would turn into plausible
    // values if cut to 32 bits: 4294967297 is 2^32 + 1 and becomes 1, and -2147483649 becomes
    // 2147483647. The last case lacks its closing braces, so parsing fails after the secret has
    // been read.
    const Case cases[] = {
        {"key of the wrong length", R"({"crypto":{"des_key":")" + secret + R"("}})",
         "\"crypto.des_key\" must be 16 hexadecimal digits"},
        {"crash id", R"({"crash":{"app_id":")" + secret + R"("}})", "\"crash.app_id\" must be 10 hexadecimal digits"},
        {"reachability", R"({"device":{"reachability":"wifi"}})",
         "\"device.reachability\" must be \"none\", \"mobile\" or \"other\""},
        {"a section that is no object", R"({"sdk":")" + secret + R"("})", "\"sdk\" must be an object"},
        {"unpacked cap", R"({"config_pack":{"max_unpacked_mb":0}})",
         "\"config_pack.max_unpacked_mb\" must be a positive integer"},
        // Integers outside 32 bits stop the client instead of wrapping past the range checks.
        {"wraps to 1", R"({"config_pack":{"max_unpacked_mb":4294967297}})",
         "\"config_pack.max_unpacked_mb\" must be an integer from -2147483648 to 2147483647"},
        {"largest unsigned", R"({"download":{"stall_seconds":18446744073709551615}})",
         "\"download.stall_seconds\" must be an integer from -2147483648 to 2147483647"},
        {"below 32 bits", R"({"device":{"android_api_level":-2147483649}})",
         "\"device.android_api_level\" must be an integer from -2147483648 to 2147483647"},
        {"broken JSON after a key", R"({"crypto":{"des_key":")" + secret + R"(" )", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before Load opens it.
        std::ofstream(settings_file(), std::ios::trunc) << c.text;
        try {
            ClientSettings::Load(settings_file());
            ADD_FAILURE() << "loaded";
        } catch (const eng::Exception& e) {
            EXPECT_NE(e.message().find(c.error), std::string::npos) << e.message();
            // Looks for the first eight digits after "AA" only, so a message quoting a shortened
            // value is caught too.
            EXPECT_EQ(e.message().find("13579bdf"), std::string::npos) << e.message();
        }
    }
}

TEST_F(ClientInstanceTest, TheUnpackedSizeCapOfConfigurationPacksIsASetting) {
    ClientSettings settings;
    settings.configPack.maxUnpackedMb = 1;
    ZRClient client(settings, device_root);
    const auto pack = device_root / "pack.zrbundle";
    // 921600 and 1126400 bytes, one on each side of the 1 MB cap of 1048576.
    for (const size_t size : {size_t{900} << 10, size_t{1100} << 10}) {
        SCOPED_TRACE(size);
        std::ofstream(pack, std::ios::binary | std::ios::trunc)
            << DevWorld::config_pack({{"57-cn.sqlite", std::string(size, 'x')}});
        // The call takes no cap, so the limit can only come from the settings of the living
        // client. The smaller pack must unpack and the larger must be refused.
        EXPECT_EQ(LoadingStaticLib::UncompressZRBundle(pack.string(), (device_root / "out").string()), size < (1u << 20));
    }
}

TEST_F(ClientInstanceTest, StartLoadsTheStartScene) {
    ZRClient client(WriteClientFiles(), device_root);
    client.Start();
    // No frame runs after Start, so the scene must be active by the time Start returns.
    EXPECT_EQ(eng::Scenes::active().name(), ZRClient::kStartScene);
    EXPECT_NE(eng::Scenes::find("LoadStartup"), nullptr);
}

TEST_F(ClientInstanceTest, ARestartKeepsPreferencesAndDownloadsButNotTheProcessState) {
    const auto world = device_root / "world";
    testing_support::LocalServices services(world);
    const ClientSettings settings = WriteClientFiles();
    const std::string pack = "/static/" + std::to_string(DevWorld::kStaticLibVersion) + ".zrbundle";
    // Declared outside the block because the path is needed after the first client is gone.
    std::string saved;
    {
        // The block ends this client's life before the second is built; two at once would throw.
        ZRClient first(settings, device_root);
        eng::Prefs::set_text("STATIC_LIB_VERSION_cn", "57");
        first.processState().isBegin = true;
        Startup::versionConfig().staticLibVersion = 57;
        const auto folder = std::filesystem::path(eng::paths::persistent_data()) / "StaticLibDownload";
        std::filesystem::create_directories(folder);
        auto r = eng::http::Request::get(services.download.url() + pack);
        r->save_to((folder / "57.zrbundle").string());
        ASSERT_TRUE(testing_support::run_real_time_until([&] { return r->done(); }));
        ASSERT_EQ(r->error(), "");
        saved = r->saved_path();
    }
    ZRClient second(settings, device_root);
    EXPECT_FALSE(second.processState().isBegin);
    EXPECT_EQ(Startup::versionConfig().staticLibVersion, 0);
    EXPECT_EQ(eng::Prefs::get_text("STATIC_LIB_VERSION_cn"), "57");
    ASSERT_TRUE(std::filesystem::exists(saved));
    // substr(1) drops the leading slash, since joining a path with an absolute one would discard
    // world.
    EXPECT_EQ(std::filesystem::file_size(saved), std::filesystem::file_size(world / pack.substr(1)));
    // The one request is the first client's, so the restart fetched nothing again.
    EXPECT_EQ(services.download.gets().size(), 1u);
}

TEST_F(ClientInstanceTest, OnlyOneClientRunsAtATime) {
    ZRClient client(ClientSettings{}, device_root);
    EXPECT_THROW(ZRClient(ClientSettings{}, device_root), eng::InvalidOperationError);
    // The refused construction must leave the running client registered as the current one.
    EXPECT_EQ(ZRClient::current(), &client);
}

}  // namespace
