// The downloaders and the hot-code step against a real download service on
// 127.0.0.1: the saved copy and its MD5, the address cycle, the time-out, the
// saved file (replaced, encrypted, named safely), and the start-up through the
// step. Downloaded code is read and recorded, never run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/ClassRegistry.h"
#include "app/Downloaders.h"
#include "app/LoadingHotDll.h"
#include "app/Startup.h"
#include "app/ZRClient.h"
#include "app/state/ProcessState.h"
#include "engine/http.h"
#include "engine/prefs.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtils.h"
#include "net/NetTick.h"
#include "tests/net/net_fixture.h"
#include "tests/support/client_factory.h"
#include "tests/support/local_services.h"

namespace {

using testing_support::DevWorld;
using testing_support::DownloadService;
using testing_support::LocalServices;
namespace svc = testing_support::svc;

constexpr const char* kVersionPref = "HOT_DLL_VERSION";
constexpr const char* kPathPref = "HOT_DLL_LOCAL_PATH";

DownloadService::Fault Always(DownloadService::Fault f) {
    f.times = -1;
    return f;
}

// A hot-code file as the build writes one.
std::string HotFile(const std::string& payload) {
    return eng::to_text(ZRUtilEncrypt::ZREncrypt(eng::as_bytes(payload), true));
}

class HotCodeTest : public net_testing::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        RegisterAllClasses();
        std::filesystem::create_directories(world());
        download = std::make_unique<DownloadService>(world());
    }
    void TearDown() override {
        client.reset();
        NetTest::TearDown();
    }

    std::filesystem::path world() const { return device_root / "downloads"; }
    void Serve(const std::string& path, const std::string& bytes) {
        const auto file = world() / std::filesystem::path(path).relative_path();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string Url(const std::string& path) const { return download->url() + path; }
    std::string Persistent(const std::string& name) const { return (persistent_root() / name).string(); }

    // A hot-code step on an object of its own, recording what it reports.
    LoadingHotDll& Begin(int version, const std::string& md5, const std::vector<std::string>& urls) {
        auto go = eng::SceneObject::create("Startup");
        LoadingHotDll& step = go->add<LoadingHotDll>();
        step.Begin(
            version, md5, urls, [this](int v) { calls.push_back("ok:" + std::to_string(v)); },
            [this](const std::string& t) { calls.push_back("fail:" + t); },
            [this](float p) { calls.push_back("progress:" + zr_numtext::Float(p)); });
        return step;
    }
    bool Ended() const {
        return !calls.empty() && (calls.back().starts_with("ok:") || calls.back().starts_with("fail:"));
    }
    std::vector<std::string> Tail(size_t n) const {
        return {calls.end() - static_cast<std::ptrdiff_t>(std::min(n, calls.size())), calls.end()};
    }
    // A new process on the same device: preferences and files stay.
    void Restart() {
        eng::Engine::instance().reset();
        eng::wall_clock::set_manual(1'700'000'000'000);
        calls.clear();
        log->clear();
    }
    size_t Gets() const { return download->gets().size(); }

    std::unique_ptr<DownloadService> download;
    std::unique_ptr<ZRClient> client;
    std::vector<std::string> calls;
};

// ---------------------------------------------------------------- the step

TEST_F(HotCodeTest, WithoutHotCodeTheBuiltInCodeLoadsAndASecondBeginReportsItAtOnce) {
    Begin(0, "", {""});
    EXPECT_EQ(calls, (std::vector<std::string>{"progress:1", "ok:0"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "服务器未配置dll，加载本地默认dll"));
    EXPECT_EQ(ZRHotAppDomain::HotType(), ZRHotType::LegacyNoHot);
    EXPECT_NE(HotUpdater::inst(), nullptr);
    EXPECT_EQ(ProcessState::current().loadedDllVersion, 0);
    EXPECT_FALSE(eng::Prefs::has_key(kVersionPref));
    EXPECT_FALSE(eng::Prefs::has_key(kPathPref));
    EXPECT_EQ(eng::http::in_flight(), 0u);

    calls.clear();
    Begin(9, "", {Url("/hot/ZRHot.bytes")});
    EXPECT_EQ(calls, (std::vector<std::string>{"ok:0", "progress:0"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "已加载过dll，跳过此次检测！"));
    pump_http_until([] { return false; }, 1, 3);
    EXPECT_EQ(Gets(), 0u);
}

TEST_F(HotCodeTest, TheSavedCopyIsUsedOnlyWhenVersionFileAndDigestAgree) {
    const std::string saved = HotFile("saved scripts"), served = HotFile("served scripts");
    Serve("/hot/ZRHot.bytes", served);
    struct Case {
        const char* name;
        int savedVersion;
        bool savedFile;
        std::string md5;
        bool downloads;
    };
    const std::vector<Case> cases = {
        {"same version, no digest", 5, true, "", false},
        {"same version and digest", 5, true, svc::md5_hex(saved), false},
        {"same version, another digest", 5, true, svc::md5_hex(served), true},
        {"another version", 4, true, "", true},
        {"the recorded file is gone", 5, false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        eng::Prefs::delete_all();
        std::filesystem::remove(Persistent("ZRHot.bytes"));
        const std::string savedPath = Persistent("saved.bytes");
        std::filesystem::remove(savedPath);
        if (c.savedFile) std::ofstream(savedPath, std::ios::binary) << saved;
        eng::Prefs::set_text(kVersionPref, std::to_string(c.savedVersion));
        eng::Prefs::set_text(kPathPref, savedPath);
        const size_t before = Gets();

        Begin(5, c.md5, {Url("/hot/ZRHot.bytes")});
        ASSERT_TRUE(pump_http_until([&] { return Ended(); }));
        EXPECT_EQ(Tail(3), (std::vector<std::string>{"progress:0.99", "progress:1", "ok:5"}));
        EXPECT_EQ(Gets() - before, c.downloads ? 1u : 0u);
        const std::string loaded = c.downloads ? Persistent("ZRHot.bytes") : savedPath;
        EXPECT_TRUE(log->has(eng::LogLevel::Info, "加载dll：" + loaded + "，版本：5"));
        EXPECT_EQ(eng::Prefs::get_text(kVersionPref), "5");
        EXPECT_EQ(eng::Prefs::get_text(kPathPref), loaded);
        EXPECT_EQ(svc::read_file(loaded), c.downloads ? served : saved);
        EXPECT_EQ(ProcessState::current().loadedDllVersion, 5);
        // The old copy stays where it is.
        EXPECT_EQ(std::filesystem::exists(savedPath), c.savedFile);
        if (c.md5 == svc::md5_hex(served)) {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, "本地dll的md5和服务器不一致，重新下载dll"));
        }
    }
}

TEST_F(HotCodeTest, AFileThatDoesNotMatchItsDigestIsNotLoadedAndTheNextAddressFollows2sLater) {
    const std::string good = HotFile("good scripts");
    Serve("/one/ZRHot.bytes", HotFile("tampered scripts"));
    Serve("/two/ZRHot.bytes", good);
    Begin(6, svc::md5_hex(good), {Url("/one/ZRHot.bytes"), Url("/two/ZRHot.bytes")});
    ASSERT_TRUE(pump_http_until([&] { return log->has(eng::LogLevel::Error, "md5"); }));
    advance(1.9);
    EXPECT_EQ(Gets(), 1u);
    ASSERT_TRUE(pump_http_until([&] { return Ended(); }, 10, 0.5));
    EXPECT_EQ(download->gets(), (std::vector<std::string>{"/one/ZRHot.bytes", "/two/ZRHot.bytes"}));
    EXPECT_EQ(calls.back(), "ok:6");
    EXPECT_EQ(log->count(eng::LogLevel::Info, "加载dll："), 1);
    EXPECT_EQ(eng::Prefs::get_text(kPathPref), Persistent("ZRHot.bytes"));
    EXPECT_EQ(svc::read_file(Persistent("ZRHot.bytes")), good);
}

TEST_F(HotCodeTest, FailingAddressesAreTriedInTurn2sApartAndAnEmptyOneIsSkipped) {
    Serve("/one/ZRHot.bytes", HotFile("one"));
    Serve("/two/ZRHot.bytes", HotFile("two"));
    download->fault("/one/ZRHot.bytes", Always(DownloadService::Fault::answer_status(500)));
    download->fault("/two/ZRHot.bytes", Always(DownloadService::Fault::answer_status(503)));
    LoadingHotDll& step = Begin(6, "", {Url("/one/ZRHot.bytes"), "", Url("/two/ZRHot.bytes")});
    const std::vector<std::string> order = {"/one/ZRHot.bytes", "/two/ZRHot.bytes", "/one/ZRHot.bytes"};
    for (size_t i = 1; i <= order.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(pump_http_until([&] { return log->count(eng::LogLevel::Error, "download failed, url: ") == int(i); }));
        EXPECT_EQ(download->gets(), std::vector<std::string>(order.begin(), order.begin() + i));
        // The empty address after the first costs one more 2 s wait.
        const double wait = i == 1 ? 4.0 : 2.0;
        advance(wait - 0.1);
        EXPECT_EQ(Gets(), i);
        advance(0.5);
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "服务器未配置dll下载地址"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "download failed, url: " + Url("/two/ZRHot.bytes") + ", error: 503"));
    EXPECT_GE(step.countTry, 4);
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(eng::Prefs::has_key(kVersionPref));
}

TEST_F(HotCodeTest, AFileThatCannotBeReadFailsTheLoadClearsTheRecordsAndIsDeleted) {
    Serve("/hot/empty.bytes", "");
    eng::Prefs::set_text(kVersionPref, "3");
    eng::Prefs::set_text(kPathPref, Persistent("old.bytes"));
    Begin(4, "", {Url("/hot/empty.bytes")});
    ASSERT_TRUE(pump_http_until([&] { return Ended(); }));
    EXPECT_EQ(calls.back(), "fail:ERROR: PROJECT LOAD FAILED");
    EXPECT_EQ(eng::Prefs::get_text(kVersionPref), "0");
    EXPECT_EQ(eng::Prefs::get_text(kPathPref), "");
    EXPECT_FALSE(std::filesystem::exists(Persistent("empty.bytes")));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "没有找到DLL路径："));
    EXPECT_EQ(ProcessState::current().loadedDllVersion, -1);
    pump_http_until([] { return false; }, 1, 3);
    EXPECT_EQ(Gets(), 1u);
}

// ---------------------------------------------------------------- saved names

TEST(DownloadFileName, OnlyOnePlainSegmentNamesTheFile) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://h/a/ZRHot.bytes", "ZRHot.bytes"},
        {"http://h/ZRHot.bytes?v=2#top", "ZRHot.bytes"},
        {"http://h/a/hot%20code.bytes", "hot code.bytes"},
        {"http://h/a/..%2F..%2Fx", "fixed.bin"},
        {"http://h/a/%2e%2e", "fixed.bin"},
        {"http://h/a/..", "fixed.bin"},
        {"http://h/a/.", "fixed.bin"},
        {"http://h/a/", "fixed.bin"},
        {"http://h/a/x%5C..%5Cy", "fixed.bin"},
        {"http://h/a/c%3Ax", "fixed.bin"},
        {"http://h/a/x%00y", "fixed.bin"},
        {"http://h", "fixed.bin"},
        {"", "fixed.bin"},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(zr_download::FileNameFromUrl(url, "fixed.bin"), name) << url;
}

TEST_F(HotCodeTest, AHostileAddressSavesUnderTheFixedNameInsideTheDataFolder) {
    const std::string file = HotFile("scripts");
    Serve("/a/..%2F..%2Fx", file);
    Begin(2, svc::md5_hex(file), {Url("/a/..%2F..%2Fx")});
    ASSERT_TRUE(pump_http_until([&] { return Ended(); }));
    EXPECT_EQ(calls.back(), "ok:2");
    EXPECT_EQ(eng::Prefs::get_text(kPathPref), Persistent(LoadingHotDll::kFallbackName));
    EXPECT_EQ(svc::read_file(Persistent(LoadingHotDll::kFallbackName)), file);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(device_root))
        EXPECT_NE(entry.path().filename(), "x") << entry.path();
}

// ---------------------------------------------------------------- the downloaders

struct Result {
    bool done = false;
    std::optional<eng::Bytes> bytes;
    std::optional<std::string> error;
    int32_t at = 0;  // ZRUtils::Tick when it ended
};

OnCompleteBytes Into(Result& r) {
    return [&r](const std::optional<eng::Bytes>& bytes, const std::optional<std::string>& error) {
        r.done = true;
        r.bytes = bytes;
        r.error = error;
        r.at = ZRUtils::Tick();
    };
}

TEST_F(HotCodeTest, ADownloadSavesItsBodyReplacingAFileAndReportsProgressEveryFrame) {
    const std::string body(64 * 1024, 'z');
    Serve("/f/big.bin", body);
    download->fault("/f/big.bin", DownloadService::Fault::throttle(256 * 1024));
    const std::string path = Persistent("deep/er/big.bin");
    std::vector<float> progress;
    Result r;
    LoadingDownloader::inst()->WWWDownloadFile(Url("/f/big.bin"), 10, path, false, Into(r),
                                               [&](float p) { progress.push_back(p); });
    ASSERT_TRUE(pump_until([&] { return r.done; }));
    ASSERT_TRUE(r.bytes.has_value());
    EXPECT_FALSE(r.error.has_value());
    EXPECT_EQ(eng::to_text(*r.bytes), body);
    EXPECT_EQ(svc::read_file(path), body);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "start download from url: " + Url("/f/big.bin")));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "download succuss from url: " + Url("/f/big.bin")));
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "download succuss to local: "));
    EXPECT_NE(eng::Scenes::find("LoadingDownloader"), nullptr);

    // A second download to the same path replaces the file.
    Serve("/f/small.bin", "small");
    Result again;
    LoadingDownloader::inst()->WWWDownloadFile(Url("/f/small.bin"), 10, path, false, Into(again), nullptr);
    ASSERT_TRUE(pump_until([&] { return again.done; }));
    EXPECT_EQ(svc::read_file(path), "small");
}

TEST_F(HotCodeTest, AnEncryptedSaveKeepsTheCipherOnDiskAndHandsOnThePlainBytes) {
    Serve("/f/config.txt", "配置 text");
    std::optional<std::string> text, error;
    bool done = false;
    const std::string path = Persistent("cfg/config.txt");
    LoadingDownloader::inst()->WWWDownloadText(
        Url("/f/config.txt"), 10, path, true,
        [&](const std::optional<std::string>& t, const std::optional<std::string>& e) {
            done = true;
            text = t;
            error = e;
        },
        nullptr);
    ASSERT_TRUE(pump_until([&] { return done; }));
    EXPECT_EQ(text, "配置 text");
    EXPECT_EQ(svc::read_file(path), svc::des_encrypt("配置 text", ZRUtilEncrypt::Settings().desKey));
}

TEST_F(HotCodeTest, AFailedOrStalledDownloadEndsWithItsError) {
    Serve("/f/stall.bin", std::string(4096, 's'));
    download->fault("/f/stall.bin", Always(DownloadService::Fault::stall(100)));
    struct Case {
        const char* name;
        std::string path;
        float timeout;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"missing", "/f/none.bin", 10, "404"},
        {"stalled past its time-out", "/f/stall.bin", 0.5f, "timeout!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result r;
        const int32_t start = ZRUtils::Tick();
        LoadingDownloader::inst()->WWWDownloadFile(Url(c.path), c.timeout, Persistent("f.bin"), false, Into(r), nullptr);
        ASSERT_TRUE(pump_until([&] { return r.done; }));
        EXPECT_FALSE(r.bytes.has_value());
        ASSERT_TRUE(r.error.has_value());
        EXPECT_TRUE(r.error->starts_with(c.error)) << *r.error;
        EXPECT_FALSE(std::filesystem::exists(Persistent("f.bin")));
        if (c.timeout < 1) {
            EXPECT_GE(NetTick::Elapsed(r.at, start), 500.0);
        }
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "download failed, url: " + Url("/f/none.bin") + ", error: 404"));
    EXPECT_EQ(eng::http::in_flight(), 0u);
}

TEST_F(HotCodeTest, WithoutATimeOutAStalledDownloadWaitsUntilItsDownloaderGoes) {
    Serve("/f/stall.bin", std::string(4096, 's'));
    download->fault("/f/stall.bin", Always(DownloadService::Fault::stall(100)));
    Result zero, negative;
    LoadingDownloader::inst()->WWWGetText(Url("/f/stall.bin"), 0,
                                          [&](const std::optional<std::string>&, const std::optional<std::string>&) {
                                              zero.done = true;
                                          });
    LoadingDownloader::inst()->WWWDownloadFile(Url("/f/stall.bin"), -1, "", false, Into(negative), nullptr);
    pump_until([] { return false; }, 1.5);
    EXPECT_FALSE(zero.done);
    EXPECT_FALSE(negative.done);
    EXPECT_EQ(eng::http::in_flight(), 2u);
    eng::destroy_now(LoadingDownloader::inst()->owner());
    frame();
    EXPECT_EQ(eng::http::in_flight(), 0u);
    EXPECT_FALSE(zero.done);
}

TEST_F(HotCodeTest, TheScriptDownloaderAlsoLogsWhereItSaved) {
    Begin(0, "", {""});  // the script domain and the frame pump
    Serve("/f/replay.json", R"({"frames":[]})");
    auto downloader = HotDownloader::inst();
    ASSERT_NE(downloader, nullptr);
    EXPECT_EQ(HotDownloader::inst(), downloader);
    EXPECT_NE(eng::Scenes::find("HotDownloader"), nullptr);
    const std::string path = Persistent("replays/r.json");
    Result r;
    downloader->WWWDownloadFile(Url("/f/replay.json"), 10, path, false, Into(r), nullptr);
    std::optional<std::string> text;
    downloader->WWWGetText(Url("/f/replay.json"), 10,
                           [&](const std::optional<std::string>& t, const std::optional<std::string>&) { text = t; });
    ASSERT_TRUE(pump_until([&] { return r.done && text.has_value(); }));
    EXPECT_EQ(*text, R"({"frames":[]})");
    EXPECT_EQ(svc::read_file(path), R"({"frames":[]})");
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "download succuss to local: " + path));
}

// ---------------------------------------------------------------- through the start-up

TEST_F(HotCodeTest, TheStartUpFetchesTheNamedCodeOnceAndARestartUsesTheSavedCopy) {
    const std::string file = HotFile("scripts of version 3");
    LocalServices services(device_root / "world");
    std::filesystem::create_directories(device_root / "world" / "hot");
    std::ofstream(device_root / "world" / "hot" / "ZRHot.bytes", std::ios::binary) << file;
    services.login.on("logon.logic_logon.on_getVersionInfo",
                      eng::Json{{"dllVersion", 3},
                                {"dllMD5", svc::md5_hex(file)},
                                {"dllDownloadUrls", services.download.url() + "/hot/ZRHot.bytes"},
                                {"staticLibVersion", 57},
                                {"staticDownloadUrls", ""},
                                {"bundleVer", 2},
                                {"bundleUrl", ""}});
    constexpr std::array<uint8_t, 8> key{0x13, 0x57, 0x9B, 0xDF, 0x24, 0x68, 0xAC, 0xE0};
    DevWorld::write_client(device_root, {services.version.address()}, key, device_root / "zrclient.json");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        client.reset();
        eng::wall_clock::set_manual(1'700'000'000'000);
        log->clear();
        client = std::make_unique<ZRClient>(ClientSettings::Load(device_root / "zrclient.json"), device_root);
        testing_support::FillFactoryWithClientClasses();
        client->Start();
        // The configuration pack comes next; this server names no address for it.
        ASSERT_TRUE(pump_http_until(
            [&] { return log->has(eng::LogLevel::Error, "服务器暂未配置静态库版本号或下载地址，2秒后重试"); }));
        EXPECT_EQ(services.download.gets(), std::vector<std::string>{"/hot/ZRHot.bytes"});
        EXPECT_EQ(Startup::versionConfig().loadedDllVersion, 3);
        EXPECT_FLOAT_EQ(client->progress(), 0.2f);
        EXPECT_TRUE(log->has(eng::LogLevel::Info, "dll加载完毕!"));
        EXPECT_EQ(eng::Prefs::get_text(kVersionPref), "3");
        EXPECT_EQ(eng::Prefs::get_text(kPathPref), Persistent("ZRHot.bytes"));
        EXPECT_EQ(log->has(eng::LogLevel::Info, "本地版本和服务器一致，直接开始加载DLL"), run == 2);
    }
}

}  // namespace
