// The configuration-pack step against a real download service on 127.0.0.1:
// the pack format and its hostile forms, where the pack comes from (cache,
// packaged copy, download), the retries after a bad pack or configuration,
// and the stop on a module that cannot read its configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/ClassRegistry.h"
#include "app/LoadingStaticLib.h"
#include "data/StaticJsonManager.h"
#include "data/ZRSqlite.h"
#include "engine/crypto.h"
#include "engine/prefs.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/net/net_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/local_services.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertBox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DownloadService;
namespace svc = testing_support::svc;

// The pack layout, written here apart from the client: each length in the
// first 4 bytes of a 32-byte field whose other 28 bytes hold filler.
std::string LengthField(uint32_t n) {
    // The 28 filler bytes are 0x5A rather than zero, so a reader that took more than the first 4
    // bytes as the length would get a far larger number and fail on good packs.
    std::string f(32, '\x5A');
    // Lowest byte first: 1000 is 0x3E8, so the field starts E8 03 00 00.
    for (int i = 0; i < 4; ++i) f[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return f;
}
// The data goes in exactly as given, compressed or not, which lets a case build a damaged entry
// whose lengths are still right. The name "b.json" with 8 bytes of data takes 32 + 6 + 32 + 8 = 78
// bytes.
std::string RawEntry(const std::string& name, const std::string& data) {
    return LengthField(static_cast<uint32_t>(name.size())) + name + LengthField(static_cast<uint32_t>(data.size())) +
           data;
}
// The second length field counts the compressed bytes, not the size of the content after
// inflating.
std::string Entry(const std::string& name, const std::string& content) { return RawEntry(name, svc::zlib(content)); }

std::string ReadFile(const fs::path& p) { return svc::read_file(p); }
void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read on the next one. Binary mode keeps the pack bytes unchanged, and trunc
    // replaces an earlier file of the same name.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Stands in for the game modules: records each configuration read.
class SpyModule : public EmptyModule {
public:
    std::string key() const override { return "SpyModule"; }
    void OnLoad() override {
        // Counted before the throw, so a read that fails shows up in loads as well; the last test
        // relies on that when it expects one load with fail set.
        ++loads;
        if (fail) throw eng::InvalidOperationError("t_config unreadable");
    }
    int loads = 0;
    bool fail = false;
};

// Runs the step against a download service that serves the files under world(). The step's
// callbacks are collected in calls, its configuration reads in spy, and its downloads in the
// service's own list, so a test can check what was reported, what was loaded and what was fetched.
class ConfigPackTest : public net_testing::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        fs::create_directories(world());
        download = std::make_unique<DownloadService>(world());
        Prepare();
        // Both databases have to be read before StandardPack() runs below, because it compresses
        // the contents of cn and tw as they are at that moment.
        cn = testing_support::DevWorld::config_database("cn");
        tw = testing_support::DevWorld::config_database("tw");
        Serve("/static/57.zrbundle", StandardPack());
    }
    void TearDown() override {
        // The database is reached through a shared instance that outlives the fixture, so it is
        // dropped here and a database opened by one test is not left over for the next.
        ZRSqlite::inst().Destroy();
        NetTest::TearDown();
    }

    // What the start-up has ready when the step runs: the classes, the
    // compiled-in script domain, the frame pump and the alerts' canvas; a
    // module that records its configuration reads.
    void Prepare() {
        // Called by SetUp, and again by the test that resets the engine between its cases:
        // everything registered here has to be put back after such a reset.
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        testing_support::use_alert_canvas();
        // Lets go of the previous scene object, so the next Begin() creates a new one instead of
        // adding the step to an object from before a reset.
        holder = nullptr;
        // A new spy each time, so its count of loads starts at 0 and fail is off.
        spy = std::make_shared<SpyModule>();
        Modules::Add("SpyModule", spy);
    }
    fs::path world() const { return device_root / "downloads"; }
    fs::path cache() const { return persistent_root() / "StaticLibDownload"; }
    fs::path out() const { return device_root / "unpacked"; }
    // The path has to start with a slash, which is cut off here: joining an absolute path with the
    // / operator would replace world() instead of extending it. "/static/57.zrbundle" ends up as
    // static/57.zrbundle inside the served folder.
    void Serve(const std::string& path, const std::string& bytes) { WriteFile(world() / path.substr(1), bytes); }
    std::string Url(const std::string& path) const { return download->url() + path; }
    // Holds the databases of both languages under version 57, so one pack serves the "cn" and the
    // "tw" tests alike, as long as they ask for version 57.
    std::string StandardPack() const {
        return Entry("57-cn.sqlite", cn) + Entry("57-tw.sqlite", tw) + Entry("world.json", R"({"name":"dev"})");
    }

    LoadingStaticLib& Begin(const std::string& lang, int version, const std::vector<std::string>& urls) {
        // The scene object is kept between calls, so a second Begin() in a test adds another step
        // to the same object. A test that wants the earlier step gone destroys the holder and sets
        // it to null first.
        if (!holder) holder = eng::SceneObject::create("Startup");
        auto step = HotGameObjectExt::AddHotComponent<LoadingStaticLib>(*holder);
        step->Begin(
            lang, version, urls, [this] { calls.push_back("result"); },
            [this](float p) {
                // Reports below 0.99 are dropped, so calls does not depend on how many of them a
                // download happens to give. Exactly 1 is kept apart from 0.99 because the two mark
                // different points: a failing module leaves only the 0.99.
                if (p >= 0.99f) calls.push_back(p == 1.0f ? "progress:1" : "progress:0.99");
            });
        return *step;
    }
    // Looks at the last call only, so a test that runs the step twice has to clear calls in
    // between; otherwise the result of the first run would end the second wait at once.
    bool Loaded() const { return !calls.empty() && calls.back() == "result"; }
    // Counts over the whole life of the service, so looping tests take the count before a case and
    // compare the difference.
    size_t Gets() const { return download->gets().size(); }
    std::string Record(const std::string& lang) const {
        return eng::Prefs::get_text(std::string("STATIC_LIB_VERSION_") + lang, "<none>");
    }

    std::unique_ptr<DownloadService> download;
    std::shared_ptr<SpyModule> spy;
    eng::Ref<eng::SceneObject> holder;
    std::string cn, tw;
    std::vector<std::string> calls;
};

// ---------------------------------------------------------------- the pack format

TEST_F(ConfigPackTest, UnpackingTakesPlainEntriesThatFitAndNothingElse) {
    // 2 MiB of one letter, twice the 1 MiB cap passed below. It compresses to a few kilobytes, so
    // the pack itself is far under the cap and only a check on the inflated size can refuse it.
    const std::string big(2u << 20, 'x');
    struct Case {
        const char* name;
        std::string pack;
        bool ok;
        std::vector<std::pair<std::string, std::string>> files;  // expected afterwards
    };
    // The entries are taken in order, and files written before a bad entry stay: with a good
    // a.json ahead of a broken b.json the call fails, yet a.json is expected in the folder. In the
    // two "past the end" cases the length field promises more than is left, such as 40 bytes of
    // name with 5 remaining.
    const std::vector<Case> cases = {
        {"one entry", Entry("57-cn.sqlite", "database"), true, {{"57-cn.sqlite", "database"}}},
        {"two entries", Entry("57-cn.sqlite", "db") + Entry("a.json", "{}"), true, {{"57-cn.sqlite", "db"}, {"a.json", "{}"}}},
        {"an empty file", "", true, {}},
        {"data that is not zlib keeps the earlier files", Entry("a.json", "{}") + RawEntry("b.json", "not zlib at all"),
         false, {{"a.json", "{}"}}},
        {"a cut stream", Entry("a.json", "{}") + RawEntry("b.json", svc::zlib("hello").substr(0, 5)), false, {{"a.json", "{}"}}},
        {"a name past the end", LengthField(40) + "short", false, {}},
        {"data past the end", LengthField(6) + "a.json" + LengthField(1000) + svc::zlib("{}"), false, {}},
        {"half a length field", std::string(10, '\0'), false, {}},
        {"a parent segment", Entry("../x", "evil"), false, {}},
        {"a folder", Entry("a/b", "evil"), false, {}},
        {"an absolute path", Entry("/abs", "evil"), false, {}},
        {"a backslash", Entry("..\\x", "evil"), false, {}},
        {"an empty name", Entry("", "evil"), false, {}},
        {"more than the cap", Entry("big.json", big), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(device_root / "box");
        // The target is one level below box, so that an entry named "../x" would land in box
        // itself, where the count of files further down finds it.
        const fs::path dir = device_root / "box" / "in";
        fs::create_directories(dir);
        const fs::path pack = device_root / "box" / "pack.zrbundle";
        WriteFile(pack, c.pack);
        EXPECT_EQ(LoadingStaticLib::UncompressZRBundle(pack.string(), dir.string(), 1u << 20), c.ok);
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& f : fs::directory_iterator(dir)) files.emplace_back(f.path().filename().string(), ReadFile(f.path()));
        // A directory listing comes in no fixed order, so both sides are sorted before they are
        // compared.
        std::sort(files.begin(), files.end());
        auto expected = c.files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected);
        // Nothing beside the folder but the pack itself.
        size_t beside = 0;
        // Adds 1 for a regular file and 0 for a folder. With two expected entries the total has to
        // be 3, the two files and the pack.
        for (const auto& f : fs::recursive_directory_iterator(device_root / "box")) beside += f.is_regular_file();
        EXPECT_EQ(beside, 1 + expected.size());
        if (!c.ok) {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, "文件解析失败！"));
        }
    }
    // A pack that cannot be opened is a plain false as well, not an exception.
    EXPECT_FALSE(LoadingStaticLib::UncompressZRBundle((device_root / "missing").string(), out().string(), 1u << 20));
}

TEST_F(ConfigPackTest, AnEntryThatDoesNotInflateIsLoggedWithItsOffsets) {
    const std::string first = Entry("a.json", "{}");
    WriteFile(out() / "p", first + RawEntry("b.json", "garbage!"));
    EXPECT_FALSE(LoadingStaticLib::UncompressZRBundle((out() / "p").string(), out().string(), 1u << 20));
    // The broken data starts after the whole first entry, the name's length field (32), the name
    // "b.json" (6) and the data's length field (32). The 8 bytes of "garbage!" bring the input to
    // its full length. The log gives this same offset for readlen, so the bytes that failed to
    // inflate are not counted as read.
    const size_t dataOffset = first.size() + 32 + 6 + 32;
    const std::string inputLen = std::to_string(first.size() + 32 + 6 + 32 + 8);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "解压异常: curindex:" + std::to_string(dataOffset) + " inputLen:" +
                                                   inputLen + "， readlen:" + std::to_string(dataOffset) + "， errmsg:"));
}

// ---------------------------------------------------------------- where the pack comes from

TEST_F(ConfigPackTest, ADownloadedPackIsUnpackedLoadedAndRecorded) {
    Begin("cn", 57, {Url("/static/57.zrbundle")});
    ASSERT_TRUE(pump_http_until([&] { return Loaded(); }));
    // The order matters: 0.99 comes before the configuration is read, 1 after it, and the result
    // callback last.
    EXPECT_EQ(calls, (std::vector<std::string>{"progress:0.99", "progress:1", "result"}));
    EXPECT_EQ(download->gets(), std::vector<std::string>{"/static/57.zrbundle"});
    EXPECT_EQ(Record("cn"), "57");
    EXPECT_EQ(spy->loads, 1);
    EXPECT_TRUE(ZRSqlite::inst().IsOpen());
    // The pack holds both databases, and the language row inside shows that the one asked for was
    // opened, not merely the first or last one unpacked.
    EXPECT_EQ(ZRSqlite::inst().SqlQueryOne("select value from t_config where key='language'")->operator[]("value"), "cn");
    // JSON files are looked up by their name without the extension: world.json becomes "world".
    EXPECT_EQ(StaticJsonManager::GetJsonObject("world")->at("name"), "dev");
    // Saved under the fixed name, and gone once unpacked.
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "download succuss to local: " + (cache() / "staticlib.zrbundle").string()));
    EXPECT_FALSE(fs::exists(cache() / "staticlib.zrbundle"));
    EXPECT_TRUE(fs::exists(cache() / "57-tw.sqlite"));
}

TEST_F(ConfigPackTest, TheSourceFollowsTheRecordAndThePackagedCopy) {
    struct Case {
        const char* name;
        std::string record;       // "" : none
        std::string streamConfig; // "" : no packaged copy
        bool cached;              // the cache folder holds version 57
        size_t gets;
        const char* logged;
    };
    // The packaged record is the version and the pack's path with a backtick between them. The
    // cases cover a record that matches, a packaged copy that matches, a packaged copy of version
    // 56 that has to give way to a download, and a matching version whose pack is not there.
    const std::vector<Case> cases = {
        {"record equal: the cached files", "57", "", true, 0, "本地版本和服务器一致，直接开始加载静态数据"},
        {"packaged copy of the version", "", "57`/StaticLibDir/staticlib.zrbundle", false, 0,
         "stream中的静态库版本和服务器一致，复制到下载目录后，直接开始加载静态数据"},
        {"packaged copy of another version", "56", "56`/StaticLibDir/staticlib.zrbundle", true, 1,
         "stream中的静态库版本：56，路径：/StaticLibDir/staticlib.zrbundle"},
        {"packaged record without its pack", "", "57`/StaticLibDir/gone.zrbundle", false, 1,
         "stream中的静态库版本：57，路径：/StaticLibDir/gone.zrbundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears what earlier cases left in the engine, and Prepare() has to follow it
        // before Begin() can run the step again.
        eng::Engine::instance().reset();
        Prepare();
        calls.clear();
        log->clear();
        // Every case ends with the record "57", so without this the next one would take the cached
        // path whatever its own record says.
        eng::Prefs::delete_all();
        fs::remove_all(cache());
        fs::remove_all(streaming_root() / "StaticLibDir");
        const size_t before = Gets();
        if (!c.record.empty()) eng::Prefs::set_text("STATIC_LIB_VERSION_cn", c.record);
        if (c.cached) {
            WriteFile(cache() / "57-cn.sqlite", cn);
            // No pack contains cached.json, so whether it is still there tells if the cache folder
            // was emptied. The database could not show this, since unpacking writes it anew.
            WriteFile(cache() / "cached.json", "{}");
        }
        if (!c.streamConfig.empty()) {
            WriteFile(streaming_root() / "StaticLibDir" / "config_staticlib.txt", c.streamConfig);
            // The pack is written under this one name even when the record names gone.zrbundle,
            // which is how that case gets a record without its pack.
            WriteFile(streaming_root() / "StaticLibDir" / "staticlib.zrbundle", StandardPack());
        }
        Begin("cn", 57, {Url("/static/57.zrbundle")});
        ASSERT_TRUE(pump_http_until([&] { return Loaded(); }));
        EXPECT_EQ(Gets() - before, c.gets);
        EXPECT_TRUE(log->has(eng::LogLevel::Info, c.logged));
        EXPECT_EQ(Record("cn"), "57");
        // The cached files stay only when the record named them.
        EXPECT_EQ(fs::exists(cache() / "cached.json"), c.record == "57");
        EXPECT_TRUE(fs::exists(cache() / "57-cn.sqlite"));
    }
}

TEST_F(ConfigPackTest, AddressesAreTakenInTurnAndFailuresRetryAfterTwoSeconds) {
    // The first address has no file behind it, so the first try fails and the second has to go to
    // the next address in the list.
    Begin("cn", 57, {Url("/static/missing.zrbundle"), Url("/static/57.zrbundle")});
    ASSERT_TRUE(pump_http_until([&] { return logged(eng::LogLevel::Error, "下载静态库失败，2秒后重试加载静态库"); }));
    // Just short of the 2 s wait: still one request. The next pump runs past it and the second
    // address is asked.
    advance(1.9);
    EXPECT_EQ(Gets(), 1u);
    ASSERT_TRUE(pump_http_until([&] { return Loaded(); }));
    EXPECT_EQ(download->gets(), (std::vector<std::string>{"/static/missing.zrbundle", "/static/57.zrbundle"}));
}

TEST_F(ConfigPackTest, NoAddressOrVersionIsRetriedEveryTwoSeconds) {
    // No address at all, an address that is an empty string, and version 0 are treated alike:
    // nothing is requested and the same message returns.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {{57, {}}, {57, {""}}, {0, {Url("/static/57.zrbundle")}}};
    for (const auto& [version, urls] : cases) {
        log->clear();
        Begin("cn", version, urls);
        // The first message is there as soon as Begin() returns, before time has moved.
        EXPECT_EQ(log->count(eng::LogLevel::Error, "服务器暂未配置静态库版本号或下载地址，2秒后重试"), 1);
        // Takes in the retries at 2 s and 4 s, which makes 1 + 2 = 3 messages; the extra 0.05 s
        // puts the second retry clearly inside the span.
        advance(4.05);
        EXPECT_EQ(log->count(eng::LogLevel::Error, "服务器暂未配置静态库版本号或下载地址，2秒后重试"), 3);
        // The step would go on retrying, and its messages would be counted in the next case, so
        // its object is destroyed first.
        eng::destroy_now(*holder);
        holder = nullptr;
    }
    EXPECT_EQ(Gets(), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ConfigPackTest, ALanguageWithoutARecordEmptiesTheCacheAndFetchesAgain) {
    Begin("cn", 57, {Url("/static/57.zrbundle")});
    ASSERT_TRUE(pump_http_until([&] { return Loaded(); }));
    // The pack has no marker.json, so its absence later can only come from emptying the folder.
    WriteFile(cache() / "marker.json", "{}");
    calls.clear();
    Begin("tw", 57, {Url("/static/57.zrbundle")});
    // Checked before the pump runs: the cache is emptied within Begin(), not when the new pack
    // arrives.
    EXPECT_FALSE(fs::exists(cache() / "marker.json"));
    ASSERT_TRUE(pump_http_until([&] { return Loaded(); }));
    // A second download takes place although the first pack had already brought the "tw" database,
    // because the decision rests on the record of the language and "tw" had none.
    EXPECT_EQ(Gets(), 2u);
    EXPECT_EQ(Record("tw"), "57");
    EXPECT_EQ(Record("cn"), "57");
    EXPECT_EQ(ZRSqlite::inst().SqlQueryOne("select value from t_config where key='language'")->operator[]("value"), "tw");
}

// ---------------------------------------------------------------- failures

TEST_F(ConfigPackTest, ABadPackOrConfigurationIsFetchedAgainAfterTwoSeconds) {
    struct Case {
        const char* name;
        std::string pack;
        const char* logged;
        bool recordZero;
    };
    // recordZero separates two stages. A pack that unpacks but does not load leaves the record at
    // "0"; a pack that fails while unpacking leaves no record. The empty pack belongs to the first
    // group, since unpacking it succeeds with no files.
    const std::vector<Case> cases = {
        {"an empty pack", "", "加载静态库失败，2秒后重试下载静态库，此次错误信息：", true},
        {"no database of the language", Entry("57-tw.sqlite", tw), "NO_SQLITE_PATH", true},
        {"a JSON file that does not parse", Entry("57-cn.sqlite", cn) + Entry("bad.json", "{nope"),
         "JSON PARSE FAILED: bad", true},
        {"a database that is no database", Entry("57-cn.sqlite", "not sqlite"), "加载静态库失败", true},
        {"an entry that is not zlib", RawEntry("57-cn.sqlite", "plain"), "文件解析失败，2秒后重试", false},
        {"a hostile name", Entry("../57-cn.sqlite", cn), "文件解析失败，2秒后重试", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Prefs::delete_all();
        log->clear();
        calls.clear();
        // The index of the case in the vector gives it a path of its own, /static/bad0.zrbundle
        // for the first, so a request can be tied to one pack.
        const std::string path = std::string("/static/bad") + std::to_string(&c - cases.data()) + ".zrbundle";
        Serve(path, c.pack);
        const size_t before = Gets();
        Begin("cn", 57, {Url(path)});
        // The second request is the proof of the retry; the same bad pack is served again, so the
        // step does not get past it.
        ASSERT_TRUE(pump_http_until([&] { return Gets() == before + 2; }, 10, 10));
        EXPECT_TRUE(log_contains_anywhere(c.logged));
        EXPECT_EQ(Record("cn"), c.recordZero ? "0" : "<none>");
        // The cache folder lies directly under persistent_root(), so this is where
        // "../57-cn.sqlite" would have been written.
        EXPECT_FALSE(fs::exists(persistent_root() / "57-cn.sqlite"));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "result"), 0);
        EXPECT_EQ(spy->loads, 0);
        // Ends the pending retry, which would otherwise add a request to the count of the next
        // case.
        eng::destroy_now(*holder);
        holder = nullptr;
    }
}

// A file the storage cannot take (the saved pack, or an unpacked file) is told
// with its path and the system's reason, and the step waits for the player's
// OK instead of fetching again every 2 s as after a network failure.
TEST_F(ConfigPackTest, AFileTheStorageCannotTakeIsToldWithItsReasonAndWaitsForTheOk) {
    const std::string pack = StandardPack();
    // The second limit needs room between the two sizes. With a pack of 3000 bytes and a database
    // of 20000, a limit of 3001 lets the pack be saved and stops the database, while the first
    // limit of 1500 already stops the pack.
    ASSERT_GT(cn.size(), pack.size() + 1) << "the database must be the larger file";
    struct Case {
        const char* name;
        rlim_t limit;
        std::string file;
    };
    const Case cases[] = {
        {"the downloaded pack", pack.size() / 2, "staticlib.zrbundle"},
        {"an unpacked file", pack.size() + 1, "57-cn.sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        log->clear();
        eng::Prefs::delete_all();
        const size_t before = Gets();
        testing_support::FileSizeLimit full(c.limit);
        Begin("cn", 57, {Url("/static/57.zrbundle")});
        ASSERT_TRUE(pump_http_until([&] { return logged(eng::LogLevel::Error, "静态库无法写入本地存储"); }))
            << ::testing::PrintToString(log->texts(eng::LogLevel::Error));
        AlertBox* box = AlertBox::GetInstance();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->owner().active_self());
        const std::string text = box->labelContent->text;
        EXPECT_TRUE(text.starts_with("下载出错，请重新进入客户端！\n")) << text;
        EXPECT_NE(text.find(c.file), std::string::npos) << text;
        // The system's text for EFBIG, the error of a write that goes over the file-size limit.
        EXPECT_NE(text.find("File too large"), std::string::npos) << text;
        EXPECT_FALSE(logged(eng::LogLevel::Error, "2秒后重试"));
        // One cause, one line: not also an unpacking failure.
        const auto errors = log->texts(eng::LogLevel::Error);
        // Fatal on purpose, since the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
        // Long enough for two retries at 2 s, so a step that did not wait for the player would
        // show further requests here.
        advance(5);
        EXPECT_EQ(Gets(), before + 1) << "fetched again by itself";
        EXPECT_FALSE(Loaded());

        // Room again: the player's OK runs the step again.
        full.Lift();
        eng::PointerEventData click;
        eng::ui::execute(box->BtnOk->owner(), eng::EventTriggerType::PointerClick, click);
        ASSERT_TRUE(pump_http_until([&] { return Loaded(); }));
        // The OK starts over with a new download; what the failed run had saved is not used.
        EXPECT_EQ(Gets(), before + 2);
        EXPECT_EQ(Record("cn"), "57");
    }
}

TEST_F(ConfigPackTest, AModuleThatCannotReadItsConfigurationStopsOnAnAlertWhoseOkOnlyClosesIt) {
    spy->fail = true;
    // A record of another version forces the download, and it also serves as a mark: it has to
    // read "56" at the end, because the new version is recorded only once the modules have read
    // it.
    eng::Prefs::set_text("STATIC_LIB_VERSION_cn", "56");
    Begin("cn", 57, {Url("/static/57.zrbundle")});
    ASSERT_TRUE(pump_http_until([&] { return logged(eng::LogLevel::Error, "配置加载失败："); }));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "配置加载失败：InvalidOperationException: t_config unreadable"));
    AlertBox* box = AlertBox::GetInstance();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->owner().active_self());
    EXPECT_EQ(box->labelContent->text, "DATA_ERROR_1002");
    EXPECT_TRUE(box->isModal());
    EXPECT_FALSE(box->BtnCancel->owner().active_in_hierarchy());
    eng::PointerEventData click;
    eng::ui::execute(box->BtnOk->owner(), eng::EventTriggerType::PointerClick, click);
    // Longer than the 2 s wait of the other failures, to show that closing the alert starts
    // nothing: no new request, no second load.
    advance(5);
    EXPECT_FALSE(box->owner().active_self());
    EXPECT_EQ(Record("cn"), "56");
    // The step stopped between 0.99 and 1, so neither the full progress nor the result reached the
    // caller.
    EXPECT_EQ(calls, std::vector<std::string>{"progress:0.99"});
    EXPECT_EQ(Gets(), 1u);
    EXPECT_EQ(spy->loads, 1);
}

}  // namespace
