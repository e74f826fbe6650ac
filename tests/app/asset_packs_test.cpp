// The asset-pack manifest and the pack check against a real download service
// on 127.0.0.1 (and a local pack folder): the decision table, the manifest
// reading and comparison, download order with its progress and speed texts,
// the mobile-data confirmation, and the retryable and fatal errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/BundleDownloadManager.h"
#include "app/ClassRegistry.h"
#include "app/state/ClientSettings.h"
#include "app/ZRClient.h"
#include "data/ZRResources.h"
#include "engine/app_control.h"
#include "engine/assets/store.h"
#include "engine/http.h"
#include "engine/ui_events.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRUtils.h"
#include "tests/net/net_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/local_services.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertBox.h"

namespace {

using alert_testing::ShownAlert;
using alert_testing::AlertText;
using alert_testing::ClickOk;

namespace fs = std::filesystem;
using testing_support::DownloadService;
namespace svc = testing_support::svc;

// Text of the retryable errors, followed by a line with the code. OK on such an alert runs the
// check again.
constexpr const char* kNetShut = "公子，敌方宵小切断了我们的网络，请点击确认重试！";
// Text of the fatal errors, with the code in front. OK on such an alert ends the check with "error
// code:N" as its result.
constexpr const char* kNetShutFatal = "下载出错，请重新进入客户端！";

// One manifest entry. The hash may be any text, and several tests use short labels such as "1"
// where no real digest is needed.
struct Pack {
    std::string name;
    std::string hash;
    int64_t size;
    std::vector<std::string> deps = {};
};

// Writes each pack as name: [hash, size, dependency...], so {"b.ab", "2", 20, {"a.ab"}} becomes
// "b.ab":["2",20,"a.ab"]. Entries keep the order of the vector, which the tests on order rely on.
std::string Manifest(const std::vector<Pack>& packs, const std::string& platform = "android") {
    eng::Json bundles = eng::Json::object();
    for (const auto& p : packs) {
        eng::Json entry = eng::Json::array({p.hash, p.size});
        for (const auto& d : p.deps) entry.push_back(d);
        bundles[p.name] = entry;
    }
    return eng::Json{{"platform", platform}, {"bundles", bundles}}.dump();
}

// A pack file without entries, filled up to `size` bytes (at least 26).
std::string PackBytes(size_t size, char fill) {
    const std::string header = R"({"entries":[]})";
    std::string bytes = eng::assets::kPackMagic;
    // The header's length follows the magic as four bytes, lowest first. This header has 14
    // characters, so the bytes are 14, 0, 0, 0.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((header.size() >> (8 * i)) & 0xff));
    bytes += header;
    // The larger of the two sizes is taken, so a small request cannot cut the header off and the
    // result still opens as a pack.
    bytes.resize(std::max(size, bytes.size()), fill);
    return bytes;
}

class AssetPackTest : public net_testing::NetTest {
protected:
    // The base set-up comes first because the folders used below lie under its roots. The download
    // folder is created before the service that serves it.
    void SetUp() override {
        NetTest::SetUp();
        RegisterAllClasses();
        // Scripts run once the hot-code step chose the domain.
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        canvas = testing_support::use_alert_canvas();
        fs::create_directories(world());
        download = std::make_unique<DownloadService>(world());
        // Both handlers just append, so a test sees the results in the order they came and can
        // tell a missing finish from a repeated one.
        BundleDownloadManager::onDownloadFinish() += [this](const std::string& e) { finishes.push_back(e); };
        // Each report is stamped with the tick of its arrival, from which the speed test measures
        // the time between samples.
        BundleDownloadManager::onProgressChanged() += [this](float p, const std::string& name, const std::string& text) {
            reports.push_back({p, name, text, ZRUtils::Tick()});
        };
    }
    // The client was built on the base's device folder, so it is released before the base is torn
    // down.
    void TearDown() override {
        client.reset();
        NetTest::TearDown();
    }

    fs::path world() const { return device_root / "downloads"; }
    // Holds what ships with the application. A check reads its manifest and version from here and
    // compares the server's against them.
    fs::path OwnDir() const { return streaming_root() / "ZRAssetBundles"; }
    // Holds what a check has fetched, next to the two record files that say which manifest and
    // version the folder stands for.
    fs::path DownloadDir() const { return persistent_root() / "ZRAssetBundles"; }
    // Ends in a slash on purpose. The requests recorded below have a single slash before the file
    // name, so the manager must drop this one.
    std::string ServerUrl() const { return download->url() + "/bundles/"; }

    // A pack file on the server with its manifest entry.
    Pack Serve(const std::string& name, size_t size, char fill = 'x') {
        // The entry returned below carries the requested size, so callers ask for at least 26
        // bytes. With less, the file would be longer than its manifest entry says.
        const std::string bytes = PackBytes(size, fill);
        svc::write_file(world() / "bundles" / name, bytes);
        return {name, svc::md5_hex(bytes), static_cast<int64_t>(size)};
    }
    // Android is the platform the client expects here, so a test passes another one only to be
    // refused.
    void ServeManifest(const std::vector<Pack>& packs, const std::string& platform = "android") {
        svc::write_file(world() / "bundles" / "bundle_config.json", Manifest(packs, platform));
    }
    // Passing std::nullopt leaves the version file out, which is how the 2003 test gets an
    // application without a version of its own.
    void Ship(const std::vector<Pack>& packs, std::optional<int> version = 1) {
        svc::write_file(OwnDir() / "bundle_config.json", Manifest(packs));
        if (version) svc::write_file(OwnDir() / "bundle_version_v2.txt", std::to_string(*version));
    }
    // A download folder as an earlier check left it.
    void Recorded(const std::vector<Pack>& packs, int version) {
        // The packs are copied from the server folder, so Serve has to run before this. The
        // manifest and version written here are what makes the next check take the folder as
        // recorded.
        svc::write_file(DownloadDir() / "bundle_config.json", Manifest(packs));
        svc::write_file(DownloadDir() / "bundle_version_v2.txt", std::to_string(version));
        for (const auto& p : packs) svc::write_file(DownloadDir() / p.name, svc::read_file(world() / "bundles" / p.name));
    }

    // The holder is made once per test and then kept, so later calls reach the component that ran
    // the check and can read its totals.
    std::shared_ptr<BundleDownloadManager> Manager() {
        if (!holder) holder = eng::SceneObject::create("Startup");
        return HotGameObjectExt::RequireHotComponent<BundleDownloadManager>(*holder);
    }
    // A finish is reported as "" for success and as "error code:N" after a fatal error, so this
    // says that the check ended, not that it went well.
    bool Finished() const { return !finishes.empty(); }
    bool AlertUp() const { return ShownAlert() != nullptr; }
    std::vector<std::string> Gets() const { return download->gets(); }
    std::string Downloaded(const std::string& name) const { return svc::read_file(DownloadDir() / name); }

    // One progress event: the overall bar from 0 to 1, the pack it belongs to, the text shown and
    // the arrival tick.
    struct Report {
        float overall;
        std::string name, text;
        int tick;
    };
    std::unique_ptr<DownloadService> download;
    std::unique_ptr<ZRClient> client;
    eng::Ref<eng::SceneObject> canvas, holder;
    std::vector<std::string> finishes;
    std::vector<Report> reports;
};

// ---------------------------------------------------------------- the manifest

TEST_F(AssetPackTest, ManifestMembersReadAsHashSizeAndDependenciesAndMalformedOnesFail) {
    // One size is a text and the other a number, and both are accepted. b.ab stands before a.ab,
    // so an order sorted by name would be noticed.
    const std::string text =
        R"({"platform":"android","bundles":{"b.ab":["h2","300","a.ab","c.ab"],"a.ab":["h1",100]}})";
    auto c = BundleDataConfig::FromJson(text);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->abPlatform, "android");
    const auto list = c->ToList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].bundleName, "b.ab");  // manifest order
    EXPECT_EQ(list[0].bundleSize, 300);
    EXPECT_EQ(list[0].dependencies, (std::vector<std::string>{"a.ab", "c.ab"}));
    EXPECT_EQ(c->GetBundleDataByName("a.ab")->bundleHash, "h1");
    EXPECT_EQ(c->GetBundleDataByName("z.ab"), nullptr);

    struct Bad {
        const char* text;
        const char* error;
    };
    // Covers texts that are not an object, entries that are too short or of the wrong type, and
    // unusable names. A pack's name becomes its file name in the download folder, so separators,
    // ".." and an empty name are refused.
    const std::vector<Bad> bad = {
        {"[1,2]", "JSON解析失败：[1,2]"},
        {"not json", "JSON解析失败：not json"},
        {R"({"bundles":{"a.ab":["h"]}})", "ABCONFIG解析失败，配置内容："},
        {R"({"bundles":{"a.ab":["h","12x"]}})", "ABCONFIG解析失败，配置内容："},
        {R"({"bundles":{"a.ab":[1,2]}})", "ABCONFIG解析失败，配置内容："},
        {R"({"bundles":{"../evil":["h",1]}})", "pack name is not a plain file name: ../evil"},
        {R"({"bundles":{"a/b":["h",1]}})", "pack name is not a plain file name: a/b"},
        {R"({"bundles":{"a\\b":["h",1]}})", "pack name is not a plain file name"},
        {R"({"bundles":{"..":["h",1]}})", "pack name is not a plain file name"},
        {R"({"bundles":{"":["h",1]}})", "pack name is not a plain file name"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        BundleDataConfig config;
        // The same text goes through both readers: LoadFromJson throws with the reason, while
        // FromJson turns the failure into null.
        try {
            config.LoadFromJson(b.text);
            ADD_FAILURE() << "read";
        } catch (const eng::Exception& e) {
            EXPECT_NE(e.full_text().find(b.error), std::string::npos) << e.full_text();
        }
        // A failed read leaves no entries behind, so a caller cannot go on with half a manifest.
        EXPECT_EQ(config.BundleDatas.Count(), 0);
        EXPECT_EQ(BundleDataConfig::FromJson(b.text), nullptr);
    }
    EXPECT_EQ(BundleDataConfig::FromJson(""), nullptr);
}

TEST_F(AssetPackTest, ModifiedMergeAndDiffCompareByHash) {
    const auto origin = BundleDataConfig::FromJson(Manifest({{"a.ab", "1", 10}, {"b.ab", "2", 20}}));
    const auto target =
        BundleDataConfig::FromJson(Manifest({{"c.ab", "3", 30}, {"b.ab", "2x", 21}, {"a.ab", "1", 10}}));
    std::vector<std::string> names;
    // An entry counts as modified if its name is new or its hash differs. c.ab is new, b.ab went
    // from 2 to 2x and a.ab is unchanged. The result follows the target's order.
    for (const auto& d : BundleDataConfig::GetModified(origin->BundleDatas, target->BundleDatas))
        names.push_back(d.bundleName);
    EXPECT_EQ(names, (std::vector<std::string>{"c.ab", "b.ab"}));

    Ship({{"a.ab", "1", 10, {"b.ab"}}, {"b.ab", "2", 20}});
    // The given manifest is laid over the shipped one: a.ab stays with its dependency, b.ab is
    // replaced in its place and c.ab is added at the end.
    const auto merged = BundleDataConfig::FromJson(
        BundleDataConfig::MergeFromStreamToLocal(Manifest({{"b.ab", "2x", 21}, {"c.ab", "3", 30, {"a.ab"}}})));
    ASSERT_NE(merged, nullptr);
    names.clear();
    for (const auto& d : merged->ToList()) names.push_back(d.bundleName + ":" + d.bundleHash);
    EXPECT_EQ(names, (std::vector<std::string>{"a.ab:1", "b.ab:2x", "c.ab:3"}));
    EXPECT_EQ(merged->GetBundleDataByName("a.ab")->dependencies, (std::vector<std::string>{"b.ab"}));
    // An empty text adds nothing, so the two shipped entries come back.
    EXPECT_EQ(BundleDataConfig::FromJson(BundleDataConfig::MergeFromStreamToLocal(""))->BundleDatas.Count(), 2);

    // The sizes in the result are those of the given manifest, since they stand for what has to be
    // fetched: 21 for b.ab, not the shipped 20.
    const auto diff = BundleDataConfig::GetDiffToStream(Manifest({{"a.ab", "1", 10}, {"b.ab", "2x", 21}, {"c.ab", "3", 30}}));
    EXPECT_EQ(diff, (std::map<std::string, int64_t>{{"b.ab", 21}, {"c.ab", 30}}));

    // Without its own manifest the application is broken outside the editor.
    fs::remove(OwnDir() / "bundle_config.json");
    EXPECT_THROW(BundleDataConfig::MergeFromStreamToLocal("{}"), eng::Exception);
}

// ---------------------------------------------------------------- the decision table

TEST_F(AssetPackTest, FullBuildsAndAMissingServerVersionNeedNoDownload) {
    Ship({});
    // Both types finish inside the call, so no pumping is needed before the checks.
    for (ZRBundleType type : {ZRBundleType::Full, ZRBundleType::AssetDatabase}) {
        SCOPED_TRACE(ZRBundleTypeName(type));
        finishes.clear();
        // This file shows whether the folder was touched. For these two types it has to survive,
        // and no version may be recorded.
        svc::write_file(DownloadDir() / "kept.ab", "kept");
        Manager()->CheckDownload(5, type, ServerUrl());
        EXPECT_EQ(finishes, (std::vector<std::string>{""}));
        EXPECT_TRUE(log->has(eng::LogLevel::Info, "AB下载管理日志：完整包，不下载分包资源"));
        EXPECT_EQ(Downloaded("kept.ab"), "kept");
        EXPECT_FALSE(fs::exists(DownloadDir() / "bundle_version_v2.txt"));
    }
    EXPECT_EQ(eng::http::in_flight(), 0u);

    // Server version 0 with an own version file: the application's packs are used.
    finishes.clear();
    // Adds records to the folder that still holds kept.ab. Version 0 then empties it, so old packs
    // can no longer take precedence over the application's own, but the folder itself stays.
    Recorded({}, 3);
    Manager()->CheckDownload(0, ZRBundleType::Split, ServerUrl());
    EXPECT_EQ(finishes, (std::vector<std::string>{""}));
    EXPECT_TRUE(fs::is_directory(DownloadDir()));
    EXPECT_TRUE(fs::is_empty(DownloadDir()));
    EXPECT_FALSE(ZRResources::IsUpdated("kept.ab"));
    // The condition is never met, so this just lets time pass in which an unwanted request would
    // reach the server.
    pump_http_until([] { return false; }, 1, 1);
    EXPECT_TRUE(Gets().empty());
}

TEST_F(AssetPackTest, NoServerVersionAndNoOwnVersionFileIsFatal2003) {
    Ship({}, std::nullopt);
    Manager()->CheckDownload(0, ZRBundleType::Split, ServerUrl());
    // A fatal error does not finish the check when the alert appears. The finish event comes with
    // the click on OK.
    EXPECT_TRUE(finishes.empty());
    EXPECT_EQ(AlertText(), std::string("code:2003 ") + kNetShutFatal);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string("严重错误提示：ERROR REMOTE BUNDLE VERSION, code:2003 ")));
    ClickOk();
    EXPECT_EQ(finishes, (std::vector<std::string>{"error code:2003"}));
    EXPECT_FALSE(fs::exists(DownloadDir()));
}

TEST_F(AssetPackTest, ACurrentFolderMakesNoRequestAndAShortenedPackIsFetchedAgain) {
    const Pack a = Serve("a.ab", 40, 'a'), b = Serve("b.ab", 60, 'b');
    Ship({});
    ServeManifest({a, b});
    Recorded({a, b}, 7);

    // The recorded version equals the server's and both files have their recorded sizes, so the
    // check ends inside the call.
    Manager()->CheckDownload(7, ZRBundleType::Split, ServerUrl());
    EXPECT_EQ(finishes, (std::vector<std::string>{""}));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "download目录的版本与服务器配置一致，下载完成"));
    // Marks the pack as one to be read from the download folder.
    EXPECT_TRUE(ZRResources::IsUpdated("a.ab"));
    EXPECT_TRUE(ZRResources::IsUpdated("b.ab"));
    pump_http_until([] { return false; }, 1, 1);
    EXPECT_TRUE(Gets().empty());

    // One byte short: the folder is emptied and every changed pack comes again.
    finishes.clear();
    // The recorded manifest says 60 bytes. This file has 59, and the difference in length alone
    // makes the integrity check fail.
    svc::write_file(DownloadDir() / "b.ab", std::string(59, 'b'));
    Manager()->CheckDownload(7, ZRBundleType::Split, ServerUrl());
    ASSERT_TRUE(pump_http_until([&] { return Finished(); }));
    EXPECT_EQ(finishes, (std::vector<std::string>{""}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "文件被删除，或文件长度不正确：" + (DownloadDir() / "b.ab").string()));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "完整性校验失败，重新下载资源！"));
    // Emptying the folder also removes its records, so both packs count as needed, including a.ab,
    // which was intact.
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "本地无配置，需要更新的数量：2"));
    EXPECT_EQ(Gets(), (std::vector<std::string>{"/bundles/bundle_config.json", "/bundles/a.ab", "/bundles/b.ab"}));
    EXPECT_EQ(Downloaded("b.ab"), PackBytes(60, 'b'));
    // The version is recorded again at the end, so the next check with 7 can take the short way.
    EXPECT_EQ(svc::read_file(DownloadDir() / "bundle_version_v2.txt"), "7");
}

TEST_F(AssetPackTest, ARecordedPackThatDoesNotOpenIsFetchedAgainOnTheSameCheck) {
    const Pack a = Serve("a.ab", 40, 'a'), b = Serve("b.ab", 60, 'b');
    Ship({});
    ServeManifest({a, b});
    Recorded({a, b}, 7);
    // Damaged in place, its size unchanged: the size check alone passes it.
    svc::write_file(DownloadDir() / "b.ab", std::string(60, '?'));

    Manager()->CheckDownload(7, ZRBundleType::Split, ServerUrl());
    ASSERT_TRUE(pump_http_until([&] { return Finished(); }));
    EXPECT_EQ(finishes, (std::vector<std::string>{""}));
    // Opening the pack finds what its size could not show. The log line gives the full path of the
    // file that is deleted and fetched again.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "分包无法加载，删除后重新下载：not an asset pack: " +
                                                   (DownloadDir() / "b.ab").string()));
    // Unlike after a wrong length, the folder is not emptied. a.ab opens and is kept, so only the
    // broken pack is requested after the manifest.
    EXPECT_EQ(Gets(), (std::vector<std::string>{"/bundles/bundle_config.json", "/bundles/b.ab"}));
    EXPECT_EQ(Downloaded("b.ab"), PackBytes(60, 'b'));
    EXPECT_TRUE(eng::assets::AssetPack::check((DownloadDir() / "b.ab").string()));
    EXPECT_EQ(svc::read_file(DownloadDir() / "bundle_version_v2.txt"), "7");
    // The stored manifest is the server's text byte for byte, not a rewritten form of it.
    EXPECT_EQ(svc::read_file(DownloadDir() / "bundle_config.json"), svc::read_file(world() / "bundles" / "bundle_config.json"));
    EXPECT_TRUE(ZRResources::IsUpdated("b.ab"));
    EXPECT_FALSE(AlertUp());
}

TEST_F(AssetPackTest, APackThatArrivesBrokenTwiceIs2001AndIsNotRecorded) {
    const Pack a = Serve("a.ab", 40, 'a'), b = Serve("b.ab", 60, 'b');
    Ship({});
    ServeManifest({a, b});
    // Replaces the served pack with bytes of the same length that do not open, while the manifest
    // keeps its entry for the good one.
    svc::write_file(world() / "bundles" / "b.ab", std::string(60, '?'));
    Manager()->CheckDownload(5, ZRBundleType::Split, ServerUrl());
    ASSERT_TRUE(pump_http_until([&] { return AlertUp(); }));
    EXPECT_EQ(AlertText(), std::string(kNetShut) + "\ncode:2001");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "严重错误提示：not an asset pack: b.ab"));
    // b.ab is requested twice: a pack that arrives broken gets one more try within the same check
    // before the player is asked.
    EXPECT_EQ(Gets(), (std::vector<std::string>{"/bundles/bundle_config.json", "/bundles/a.ab", "/bundles/b.ab",
                                                "/bundles/b.ab"}));
    EXPECT_TRUE(finishes.empty());
    // The broken file is removed and no version is recorded, so a later check cannot take this
    // folder as complete.
    EXPECT_FALSE(fs::exists(DownloadDir() / "b.ab"));
    EXPECT_FALSE(fs::exists(DownloadDir() / "bundle_version_v2.txt"));

    // Mended on the server, OK fetches what is not recorded.
    svc::write_file(world() / "bundles" / "b.ab", PackBytes(60, 'b'));
    // OK starts the check again by itself. The test makes no new call to CheckDownload.
    ClickOk();
    ASSERT_TRUE(pump_http_until([&] { return Finished(); }));
    EXPECT_EQ(finishes, (std::vector<std::string>{""}));
    EXPECT_EQ(Downloaded("b.ab"), PackBytes(60, 'b'));
    EXPECT_EQ(svc::read_file(DownloadDir() / "bundle_version_v2.txt"), "5");

    // A recorded pack found broken whose new copy is broken too: no silent loop.
    finishes.clear();
    // Now a recorded pack is damaged and its replacement on the server as well. The check has to
    // stop at an alert, because deleting and fetching again would repeat without end.
    svc::write_file(DownloadDir() / "a.ab", std::string(40, '?'));
    svc::write_file(world() / "bundles" / "a.ab", std::string(40, '?'));
    Manager()->CheckDownload(5, ZRBundleType::Split, ServerUrl());
    ASSERT_TRUE(pump_http_until([&] { return AlertUp(); }));
    EXPECT_EQ(AlertText(), std::string(kNetShut) + "\ncode:2001");
    EXPECT_TRUE(finishes.empty());
    // The version recorded by the successful check above has to be gone too, or the next check
    // would find the folder current.
    EXPECT_FALSE(fs::exists(DownloadDir() / "bundle_version_v2.txt"));
}

// ---------------------------------------------------------------- the server manifest

TEST_F(AssetPackTest, AManifestForAnotherPlatformOrWithAHostileNameIsFatal) {
    Ship({});
    struct Case {
        std::string manifest;
        std::string detail;
        int code;
    };
    // A foreign platform gives 3001 and an unusable name or text gives 3002. A pack named like one
    // of the folder's records would overwrite it, so such names are refused as well, also in other
    // letter case or with a temporary file's ending.
    const std::vector<Case> cases = {
        {Manifest({{"a.ab", "1", 1}}, "ios"), "ERROR_AB_PLATFORM:ios", 3001},
        {Manifest({{"../evil", "1", 1}}), "ERROR_AB_CONFIG", 3002},
        {Manifest({{"a/b", "1", 1}}), "ERROR_AB_CONFIG", 3002},
        // The folder's own record files.
        {Manifest({{"a.ab", "1", 1}, {"bundle_config.json", "1", 1}}), "ERROR_AB_CONFIG", 3002},
        {Manifest({{"bundle_version_v2.txt", "1", 1}}), "ERROR_AB_CONFIG", 3002},
        {Manifest({{"Bundle_Version_V2.TXT", "1", 1}}), "ERROR_AB_CONFIG", 3002},
        {Manifest({{"bundle_config.json.tmp-1-0", "1", 1}}), "ERROR_AB_CONFIG", 3002},
        {"not json", "ERROR_AB_CONFIG", 3002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest);
        finishes.clear();
        svc::write_file(world() / "bundles" / "bundle_config.json", c.manifest);
        // Version 4 can be used in each round because a fatal end records nothing, so no round
        // finds the folder current.
        Manager()->CheckDownload(4, ZRBundleType::Split, ServerUrl());
        ASSERT_TRUE(pump_http_until([&] { return AlertUp(); }));
        EXPECT_EQ(AlertText(), "code:" + std::to_string(c.code) + " " + kNetShutFatal);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "严重错误提示：" + c.detail + ", code:"));
        // Confirms this case's alert, so that AlertUp in the next round waits for a new one.
        ClickOk();
        EXPECT_EQ(finishes, (std::vector<std::string>{"error code:" + std::to_string(c.code)}));
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Error,
                         "请求版本信息失败，服务器ab包配置错误，服务器指定的ab包平台：ios，本地期望ab包平台：android"));
    // Written below the download folder, "../evil" would end up here, one level above it.
    EXPECT_FALSE(fs::exists(persistent_root() / "evil"));
    // The manifest is refused as a whole before a pack is requested, so a.ab is not fetched
    // either, although it stands next to a bad name.
    for (const auto& g : Gets()) EXPECT_EQ(g, "/bundles/bundle_config.json");
}

// ---------------------------------------------------------------- order, progress and speed

TEST(BundleProgressTextTest, PositionPercentageAndSpeed) {
    struct Case {
        int position, count;
        float p, speed;
        const char* text;
    };
    // The percentage has two digits before the point, so 0.05 reads 05.0. A speed of -1 means not
    // measured and is left out, while a measured 0 is shown. The unit changes above 1024: 1024
    // still reads 1024.0 KB/S and 1536 reads 1.5 MB/S.
    const std::vector<Case> cases = {
        {2, 3, 0.5f, -1, "资源更新中(2/3个文件,50.0%)..."},
        {1, 3, 0.05f, -1, "资源更新中(1/3个文件,05.0%)..."},
        {1, 1, 1.0f, -1, "资源更新中(1/1个文件,100.0%)..."},
        {1, 2, 0.0f, 0, "资源更新中(1/2个文件,00.0%)...0.0 KB/S"},
        {1, 2, 0.25f, 512, "资源更新中(1/2个文件,25.0%)...512.0 KB/S"},
        {1, 2, 0.25f, 1024, "资源更新中(1/2个文件,25.0%)...1024.0 KB/S"},
        {1, 2, 0.25f, 1536, "资源更新中(1/2个文件,25.0%)...1.5 MB/S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BundleDownloadManager::ProgressText(c.position, c.count, c.p, c.speed), c.text);
    // Bytes and milliseconds go in and KB per second comes out: 2048 bytes in 1000 ms give 2.
    EXPECT_EQ(BundleDownloadManager::CalculateSpeed(2048, 1000), 2);
    // No time passed gives 0 instead of a division by zero.
    EXPECT_EQ(BundleDownloadManager::CalculateSpeed(2048, 0), 0);
}

TEST_F(AssetPackTest, PacksComeSmallestFirstWithProgressAndSpeedMeasuredAtMostOnceASecond) {
    // The manifest lists them as 300, 100 and 6000 bytes, so neither its order nor that of the
    // names matches the expected order by size.
    const Pack big = Serve("big.ab", 300), small = Serve("small.ab", 100), mid = Serve("mid.ab", 6000);
    Ship({});
    ServeManifest({big, small, mid});
    // Slow enough for several reports and speed samples on the middle pack.
    download->fault("/bundles/mid.ab", DownloadService::Fault::throttle(2000));
    Manager()->CheckDownload(3, ZRBundleType::Split, ServerUrl());
    ASSERT_TRUE(pump_http_until([&] { return Finished(); }, 30));
    EXPECT_EQ(finishes, (std::vector<std::string>{""}));
    // The trailing "/" of the address is dropped once.
    EXPECT_EQ(Gets(), (std::vector<std::string>{"/bundles/bundle_config.json", "/bundles/small.ab", "/bundles/big.ab",
                                                "/bundles/mid.ab"}));
    // The sum of the three manifest sizes: 300 + 100 + 6000.
    EXPECT_EQ(Manager()->allDownloadSize(), 6400);
    for (const auto& p : {big, small, mid}) EXPECT_EQ(fs::file_size(DownloadDir() / p.name), uint64_t(p.size));
    EXPECT_EQ(svc::read_file(DownloadDir() / "bundle_config.json"), svc::read_file(world() / "bundles" / "bundle_config.json"));
    EXPECT_EQ(svc::read_file(DownloadDir() / "bundle_version_v2.txt"), "3");
    EXPECT_TRUE(ZRResources::IsUpdated("mid.ab"));

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().name, "small.ab");
    EXPECT_EQ(reports.front().text, "资源更新中(1/3个文件,00.0%)...");
    // The first fifth of the bar is already filled when the packs begin. They share the remaining
    // 0.8.
    EXPECT_FLOAT_EQ(reports.front().overall, 0.2f);
    int midStart = -1, lastSpeedChange = -1;
    std::string lastSpeed;
    int speedSamples = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const Report& r = reports[i];
        const std::string prefix = "资源更新中(";
        ASSERT_TRUE(r.text.starts_with(prefix)) << r.text;
        // The position in the text follows the download order by size, so the name alone tells
        // which number to expect.
        const int position = r.name == "small.ab" ? 1 : r.name == "big.ab" ? 2 : 3;
        EXPECT_TRUE(r.text.starts_with(prefix + std::to_string(position) + "/3个文件,")) << r.text;
        // The overall progress follows the pack's percentage.
        const size_t comma = r.text.find(',');
        const float pct = std::stof(r.text.substr(comma + 1, r.text.find('%') - comma - 1));
        // Packs count equally whatever their size. The second of three at 50% gives 0.2 + 0.8 * (1
        // + 0.5) / 3 = 0.6. The tolerance covers the percentage, which is rounded to one decimal
        // in the text.
        EXPECT_NEAR(r.overall, 0.2f + 0.8f * (static_cast<float>(position - 1) + pct / 100) / 3, 0.001f) << r.text;
        // The two small packs arrive too quickly to say anything about the speed, so the rest
        // looks at the slowed one.
        if (r.name != "mid.ab") continue;
        if (midStart < 0) midStart = r.tick;
        // What follows the dots is the speed, or nothing as long as none was measured.
        const std::string speed = r.text.substr(r.text.find("...") + 3);
        if (speed != lastSpeed && !speed.empty()) {
            ++speedSamples;
            // The first sample has no predecessor. From the second on, more than 1000 ms must lie
            // between two changes of the shown speed.
            if (lastSpeedChange >= 0) {
                EXPECT_GT(r.tick - lastSpeedChange, 1000) << speed;
            }
            lastSpeedChange = r.tick;
            lastSpeed = speed;
            EXPECT_TRUE(speed.ends_with(" KB/S")) << speed;
        }
    }
    // Guards the loop above, which would also pass if no speed had ever been shown.
    EXPECT_GE(speedSamples, 1);
}

// Packs that arrive within a frame, over HTTP or from a local folder: each
// ends on 100%, and no speed is shown where none was measured.
TEST_F(AssetPackTest, APackThatArrivesAtOnceEndsOnAHundredPercentWithoutASpeed) {
    const Pack a = Serve("a.ab", 30, 'a'), b = Serve("b.ab", 40, 'b');
    Ship({});
    ServeManifest({a, b});
    const fs::path folder = device_root / "packs";
    for (const auto& p : {a, b}) svc::write_file(folder / p.name, svc::read_file(world() / "bundles" / p.name));
    svc::write_file(folder / "bundle_config.json", Manifest({a, b}));
    // The same packs come once over HTTP and once from a folder. A plain path in place of a web
    // address makes the manager copy instead of download.
    for (const std::string& url : {ServerUrl(), folder.string()}) {
        SCOPED_TRACE(url);
        reports.clear();
        finishes.clear();
        // Removes the records of the first round. Otherwise the second would find version 7 in
        // place and finish without a single report.
        fs::remove_all(DownloadDir());
        Manager()->CheckDownload(7, ZRBundleType::Split, url);
        ASSERT_TRUE(pump_http_until([&] { return Finished(); }, 10));
        // Later reports overwrite earlier ones, so the map ends with the last report of each pack.
        std::map<std::string, Report> last;
        for (const auto& r : reports) {
            last[r.name] = r;
            EXPECT_EQ(r.text.find("/S"), std::string::npos) << r.text;
        }
        ASSERT_EQ(last.size(), 2u);
        EXPECT_EQ(last["a.ab"].text, "资源更新中(1/2个文件,100.0%)...");
        // The first of two packs is complete: 0.2 + 0.8 * 1 / 2 = 0.6.
        EXPECT_FLOAT_EQ(last["a.ab"].overall, 0.6f);
        EXPECT_EQ(last["b.ab"].text, "资源更新中(2/2个文件,100.0%)...");
        EXPECT_FLOAT_EQ(last["b.ab"].overall, 1.0f);
    }
}

TEST_F(AssetPackTest, OnMobileDataMoreThanOneMegabyteAsksFirst) {
    Ship({});
    eng::network::set_reachability(eng::Reachability::Mobile);
    // The two sizes add up to exactly 1048576 bytes in the first round, which passes without a
    // question. One byte more in the second brings up the alert.
    for (int64_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        finishes.clear();
        Pack a = Serve("a.ab", 30);
        Pack b = Serve("b.ab", 30);
        // Sizes are only summed here; the confirmation counts the manifest's.
        a.size = 1048576 - 1000;
        b.size = 1000 + extra;
        // Gives a.ab a different hash in the second round, so it counts as changed against what
        // the first round recorded.
        a.hash += std::to_string(extra);
        ServeManifest({a, b});
        const size_t before = Gets().size();
        // The version changes with the round as well, so the second check cannot end early on the
        // recorded one.
        Manager()->CheckDownload(10 + static_cast<int>(extra), ZRBundleType::Split, ServerUrl());
        if (extra == 0) {
            ASSERT_TRUE(pump_http_until([&] { return Finished(); }));
            EXPECT_FALSE(AlertUp());
            continue;
        }
        ASSERT_TRUE(pump_http_until([&] { return AlertUp(); }));
        // 1048577 bytes are shown with two decimals, so the single byte over the limit is not
        // visible in the text.
        EXPECT_EQ(AlertText(), "5\n(1.00MB)");
        pump_http_until([] { return false; }, 1, 1);
        EXPECT_EQ(Gets().size(), before + 1);  // the manifest only
        ClickOk();
        ASSERT_TRUE(pump_http_until([&] { return Finished(); }));
        // The manifest and the two packs make three requests. The manifest is not asked for again
        // after OK.
        EXPECT_EQ(Gets().size(), before + 3);
    }
    EXPECT_EQ(finishes, (std::vector<std::string>{""}));
}

// ---------------------------------------------------------------- errors

TEST_F(AssetPackTest, AFailedPackIsRetryableAndTheRetryFetchesEveryUnrecordedPack) {
    const Pack a = Serve("a.ab", 30, 'a'), b = Serve("b.ab", 40, 'b');
    Ship({});
    ServeManifest({a, b});
    // The fault is used up by one request: the retry below gets the pack although the test does
    // not take the fault back.
    download->fault("/bundles/b.ab", DownloadService::Fault::answer_status(500));
    Manager()->CheckDownload(6, ZRBundleType::Split, ServerUrl());
    ASSERT_TRUE(pump_http_until([&] { return AlertUp(); }));
    EXPECT_EQ(AlertText(), std::string(kNetShut) + "\ncode:2001");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "严重错误提示：500"));
    EXPECT_TRUE(finishes.empty());
    // The first pack is already on disk, but neither record file is, because these are written
    // once the whole set has arrived.
    EXPECT_EQ(Downloaded("a.ab"), PackBytes(30, 'a'));
    EXPECT_FALSE(fs::exists(DownloadDir() / "bundle_config.json"));
    EXPECT_FALSE(fs::exists(DownloadDir() / "bundle_version_v2.txt"));

    ClickOk();
    ASSERT_TRUE(pump_http_until([&] { return Finished(); }));
    EXPECT_EQ(finishes, (std::vector<std::string>{""}));
    // The retry begins again with the manifest. a.ab is fetched a second time although its file
    // was complete, since no record vouches for it.
    EXPECT_EQ(Gets(), (std::vector<std::string>{"/bundles/bundle_config.json", "/bundles/a.ab", "/bundles/b.ab",
                                                "/bundles/bundle_config.json", "/bundles/a.ab", "/bundles/b.ab"}));
    EXPECT_EQ(Downloaded("b.ab"), PackBytes(40, 'b'));
    EXPECT_EQ(svc::read_file(DownloadDir() / "bundle_version_v2.txt"), "6");
    EXPECT_TRUE(ZRResources::IsUpdated("a.ab"));
    EXPECT_TRUE(ZRResources::IsUpdated("b.ab"));
}

// A pack the storage cannot take is told as that, with its path and the
// system's reason, not as a network cut; the check is not run again by itself.
TEST_F(AssetPackTest, APackTheStorageCannotTakeIsToldWithItsReasonNotAsANetworkCut) {
    const Pack a = Serve("a.ab", 30, 'a'), big = Serve("big.ab", 200000, 'b');
    Ship({});
    ServeManifest({a, big});
    // From here on a file cannot grow past 100000 bytes. The manifest and a.ab fit, big.ab does
    // not. The served packs are written beforehand, as the limit would stop the test's own 200000
    // bytes too.
    testing_support::FileSizeLimit full(100000);
    Manager()->CheckDownload(8, ZRBundleType::Split, ServerUrl());
    ASSERT_TRUE(pump_http_until([&] { return AlertUp(); }));
    const std::string text = AlertText();
    EXPECT_TRUE(text.starts_with(std::string("code:4001 ") + kNetShutFatal + "\nWriteFile failed: File too large")) << text;
    EXPECT_NE(text.find("big.ab"), std::string::npos) << text;
    // The player must not be sent to check the network when it is the storage that refuses.
    EXPECT_EQ(text.find(kNetShut), std::string::npos) << text;
    // One line, with the reason once.
    const auto errors = log->texts(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    const std::string reason = "WriteFile failed: File too large";
    const size_t at = errors[0].find(reason);
    ASSERT_NE(at, std::string::npos) << errors[0];
    // Searches on from the end of the first match, so a reason appended twice to the same line
    // would be found.
    EXPECT_EQ(errors[0].find("File too large", at + reason.size()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("code:4001"), std::string::npos) << errors[0];
    // Gives a repeated check the time to show itself. The list of requests below must still be the
    // three from the first run.
    pump_http_until([] { return false; }, 3, 3);
    EXPECT_EQ(Gets(), (std::vector<std::string>{"/bundles/bundle_config.json", "/bundles/a.ab", "/bundles/big.ab"}));
    EXPECT_FALSE(fs::exists(DownloadDir() / "bundle_version_v2.txt"));
    // The alert is still open, so the check has not finished yet.
    EXPECT_TRUE(finishes.empty());
}

// The same for a pack copied from a local folder: told as the storage's
// failure with its path and reason, not as a pack that could not start.
TEST_F(AssetPackTest, ALocalPackTheStorageCannotTakeIsToldWithItsReasonNotAs2002) {
    Ship({});
    const fs::path folder = device_root / "packs";
    fs::create_directories(folder);
    svc::write_file(folder / "a.ab", PackBytes(30, 'a'));
    svc::write_file(folder / "big.ab", PackBytes(200000, 'b'));
    // The hashes are plain labels here, and a copy from a folder succeeds with them.
    svc::write_file(folder / "bundle_config.json", Manifest({{"a.ab", "1", 30}, {"big.ab", "2", 200000}}));
    testing_support::FileSizeLimit full(100000);
    Manager()->CheckDownload(8, ZRBundleType::Split, folder.string());
    // Copying from a folder runs inside CheckDownload, so the alert is there without pumping.
    ASSERT_TRUE(AlertUp());
    const std::string text = AlertText();
    EXPECT_TRUE(text.starts_with(std::string("code:4001 ") + kNetShutFatal + "\nWriteFile failed: File too large")) << text;
    // The path named is the one being written in the download folder, not the source in the local
    // folder.
    EXPECT_NE(text.find((DownloadDir() / "big.ab").string()), std::string::npos) << text;
    EXPECT_EQ(text.find("code:2002"), std::string::npos) << text;
    const auto errors = log->texts(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("WriteFile failed: File too large"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("code:4001"), std::string::npos) << errors[0];
    // The smaller pack came first and was copied before the limit was hit.
    EXPECT_EQ(Downloaded("a.ab"), PackBytes(30, 'a'));
    EXPECT_FALSE(fs::exists(DownloadDir() / "bundle_version_v2.txt"));
    EXPECT_TRUE(finishes.empty());
    full.Lift();
    ClickOk();
    EXPECT_EQ(finishes, (std::vector<std::string>{"error code:4001"}));
    // Confirming a fatal error removes the whole download folder, so the a.ab copied above goes
    // with it and the next check starts from nothing.
    EXPECT_FALSE(fs::exists(DownloadDir()));
}

TEST_F(AssetPackTest, ManifestFailuresAreRetryableAndAMissingLocalPackIsFatal) {
    Ship({});
    // Over HTTP: no manifest on the server.
    Manager()->CheckDownload(2, ZRBundleType::Split, ServerUrl());
    ASSERT_TRUE(pump_http_until([&] { return AlertUp(); }));
    EXPECT_EQ(AlertText(), std::string(kNetShut) + "\ncode:1002");

    // From a local folder: no manifest there.
    const fs::path folder = device_root / "packs";
    fs::create_directories(folder);
    finishes.clear();
    // Started while the alert of the first check is still open, and its text replaces the old one.
    // A missing manifest gives 1001 from a folder and 1002 over HTTP.
    Manager()->CheckDownload(2, ZRBundleType::Split, folder.string() + "/");
    EXPECT_EQ(AlertText(), std::string(kNetShut) + "\ncode:1001");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "严重错误提示：6" + folder.string() + "/bundle_config.json"));

    // The manifest names a pack the folder lacks; the first pack is copied.
    svc::write_file(folder / "a.ab", PackBytes(30, 'a'));
    svc::write_file(folder / "bundle_config.json", Manifest({{"a.ab", "1", 30}, {"b.ab", "2", 31}}));
    // Error 1001 is retryable, so OK runs the check again. With a local folder that happens inside
    // the click, and the next alert can be read at once.
    ClickOk();
    // A pack the folder lacks is fatal, unlike the missing manifest before it.
    EXPECT_EQ(AlertText(), std::string("code:2002 ") + kNetShutFatal);
    // a.ab has 30 bytes and b.ab 31, so a.ab is copied before the gap is found.
    EXPECT_EQ(Downloaded("a.ab"), PackBytes(30, 'a'));
    ClickOk();
    EXPECT_EQ(finishes, (std::vector<std::string>{"error code:2002"}));
    EXPECT_FALSE(fs::exists(DownloadDir()));

    // With every pack there the copy succeeds and is recorded.
    finishes.clear();
    svc::write_file(folder / "b.ab", PackBytes(31, 'b'));
    // The same version as in the failed checks still leads to a copy, because none of them
    // recorded it.
    Manager()->CheckDownload(2, ZRBundleType::Split, folder.string());
    EXPECT_EQ(finishes, (std::vector<std::string>{""}));
    EXPECT_EQ(Downloaded("b.ab"), PackBytes(31, 'b'));
    EXPECT_EQ(svc::read_file(DownloadDir() / "bundle_version_v2.txt"), "2");
}

TEST_F(AssetPackTest, TheStallSettingTurnsASilentPackInto2001) {
    // Without the setting the value is 0, and a negative one is rejected when the settings are
    // read.
    EXPECT_EQ(ClientSettings::FromJson(eng::Json::object()).download.stallSeconds, 0);
    EXPECT_THROW(ClientSettings::FromJson({{"download", {{"stall_seconds", -1}}}}), eng::Exception);
    ClientSettings settings = ClientSettings::FromJson({{"download", {{"stall_seconds", 1}}}});
    // The client is created with the one-second setting before the check starts, so the downloads
    // below run under it.
    client = std::make_unique<ZRClient>(settings, device_root);
    canvas = testing_support::use_alert_canvas();
    const Pack a = Serve("a.ab", 100);
    Ship({});
    ServeManifest({a});
    // The server falls silent on this pack for longer than the setting allows.
    download->fault("/bundles/a.ab", DownloadService::Fault::stall(10));
    Manager()->CheckDownload(2, ZRBundleType::Split, ServerUrl());
    ASSERT_TRUE(pump_http_until([&] { return AlertUp(); }, 15));
    // A stall is reported like any other failed pack, with the retryable text. The log line gives
    // the cause.
    EXPECT_EQ(AlertText(), std::string(kNetShut) + "\ncode:2001");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "严重错误提示：stalled"));
}

}  // namespace
