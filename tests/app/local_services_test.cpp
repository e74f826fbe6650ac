// The local game services against the client's own transports and readers:
// concurrent requests, the HTTP RPC records and their signatures, and the
// development world's files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <thread>

#include "app/state/ClientSettings.h"
#include "engine/asset.h"
#include "engine/assets/store.h"
#include "engine/crypto.h"
#include "engine/http.h"
#include "framework/ZRBuildConfig.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtilFile.h"
#include "net/RpcHttpClient.h"
#include "net/ZRHttpClient.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/local_services.h"
#include "tests/support/real_time.h"
#include "tests/support/tree_paths.h"

namespace {

using testing_support::DevWorld;
using testing_support::HttpPeer;
using testing_support::LocalServices;
using testing_support::run_real_time_until;

// Gives each test a world directory under the device root and one LocalServices object running
// over it. The tests talk to those services through the client's real HTTP classes, so they wait
// in real time, not on simulated frames.
class LocalServicesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp runs first because the world's path is built from the fixture's
        // device_root, and the services take that path when constructed.
        world = device_root / "world";
        services = std::make_unique<LocalServices>(world);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the services are destroyed while the base fixture is still up.
        services.reset();
        EngineTest::TearDown();
    }
    std::filesystem::path world;
    std::unique_ptr<LocalServices> services;
};

// The slow request is posted first and the fast one second, so finishing in the order login,
// version shows that the second did not queue behind the first.
TEST_F(LocalServicesTest, ConcurrentPostsToASlowAndAFastServiceAnswerFastFirstOnTheMainThread) {
    // Queued before the post, so the answer is already waiting when the request arrives. The 0.5
    // holds this reply back; the login request gets no such delay.
    services->version.peer.queue(HttpPeer::Answer::reply(200, R"({"errmsg":"","data":{"state":"FIXING"}})", 0.5));
    const auto main_id = std::this_thread::get_id();
    std::vector<std::string> order;
    bool off_main = false;
    // Builds a success callback that records its label. The label is copied into the callback
    // because the parameter is gone once note returns, while the callback runs later; order and
    // off_main are shared by reference.
    auto note = [&](std::string who) {
        return [&, who](const std::string&, int32_t) {
            // The or-assignment latches: one callback on another thread leaves the flag set, even
            // if a later one arrives on the main thread.
            off_main |= std::this_thread::get_id() != main_id;
            order.push_back(who);
        };
    };
    // Failures go into the same list, so a failed request still brings it to two entries. The wait
    // then ends and the comparison prints the error text instead of timing out.
    auto fail = [&](const std::string& e) { order.push_back("error " + e); };
    auto* http = ZRHttpClient::GetInstance();
    http->wwwPostForm("http://" + services->version.address() + testing_support::VersionService::kPath,
                      {{"version", DevWorld::kVersion}, {"product", DevWorld::kProductId}}, note("version"), fail);
    http->wwwPostJson(services->login.peer.url(), R"({"rpcCmd":"x.y.z","sendId":"1","uid":"","sign":""})",
                      note("login"), fail);
    ASSERT_TRUE(run_real_time_until([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"login", "version"}));
    EXPECT_FALSE(off_main);
    const auto checks = services->version.checks();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0], (std::vector<std::pair<std::string, std::string>>{{"version", DevWorld::kVersion},
                                                                           {"product", DevWorld::kProductId}}));
}

// Goes through three sessions on one client: no uid set, a uid with a wrong token, and the same
// uid with the token the service accepts.
TEST_F(LocalServicesTest, TheLoginServiceChecksEveryRecordsSignature) {
    RpcHttpClient* rpc = RpcHttpClient::inst();
    rpc->Init(ConnHttpData("127.0.0.1", services->login.port()), "cn");
    std::vector<std::string> events;
    auto ok = [&](const eng::Json& d) { events.push_back("ok " + eng::json::dump(d)); };
    auto err = [&](const std::string& e) { events.push_back("error " + e); };
    // Turns the asynchronous call into a blocking one and returns its first event, "ok " plus the
    // JSON or "error " plus the message. It uses EXPECT_TRUE because gtest's ASSERT macros need a
    // function returning void; a timeout therefore falls through to the empty string.
    auto call = [&](const std::string& cmd, const eng::Json& data) {
        events.clear();
        rpc->RpcHttpWait(cmd, data, ok, err);
        EXPECT_TRUE(run_real_time_until([&] { return !events.empty(); }));
        return events.empty() ? std::string() : events[0];
    };

    const std::string versions = call("logon.logic_logon.on_getVersionInfo", {{"product_id", DevWorld::kProductId}});
    EXPECT_NE(versions.find("\"staticLibVersion\":57"), std::string::npos) << versions;
    EXPECT_NE(versions.find(services->download.url() + "/static/57.zrbundle"), std::string::npos) << versions;

    rpc->SetupUid(DevWorld::kUid, "not-the-token", "cn");
    EXPECT_EQ(call("logon.logic_select_area.on_getAllAreaSerInfos", nullptr), "error SIGN_ERROR");
    // The count covers the whole test so far, so 1 also shows that the earlier version request,
    // sent before any uid was set, was not counted as badly signed.
    EXPECT_EQ(services->login.bad_signatures(), 1);

    rpc->SetupUid(DevWorld::kUid, LocalServices::kToken, "cn");
    const std::string areas = call("logon.logic_select_area.on_getAllAreaSerInfos", nullptr);
    // The port comes from the running game server, so the area list has to advertise the live one
    // and not a fixed number.
    EXPECT_NE(areas.find("\"tcpPort\":" + std::to_string(services->game.port())), std::string::npos) << areas;
    // A correctly signed but unknown command has its own error, distinct from SIGN_ERROR.
    EXPECT_EQ(call("logon.logic_nothing.on_here", nullptr), "error NO_SUCH_CMD");

    const auto records = services->login.records_for("logon.logic_logon.on_getVersionInfo");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["data"]["product_id"], DevWorld::kProductId);
    // The test passed only product_id as data; this field and the language are added to the record
    // by the client.
    EXPECT_EQ(records[0]["_post_version"], "2.0");
    EXPECT_EQ(records[0]["language"], "cn");
}

TEST_F(LocalServicesTest, TheWorldsPacksOpenWithTheClientsReaders) {
    // Asset packs: the manifest's hash and size, and the client's pack reader.
    const eng::Json manifest = eng::json::parse(testing_support::svc::read_file(world / "bundles" / "bundle_config.json"));
    EXPECT_EQ(manifest["platform"], "android");
    // Without this an empty manifest would skip the loop below and pass unchecked.
    ASSERT_FALSE(manifest["bundles"].empty());
    std::string valueConfig;
    // Each manifest entry maps a pack's file name to an array: the MD5 in hex at index 0, the size
    // in bytes at index 1.
    for (const auto& [name, info] : manifest["bundles"].items()) {
        SCOPED_TRACE(name);
        const std::string bytes = testing_support::svc::read_file(world / "bundles" / name);
        EXPECT_EQ(info[0], eng::crypto::hex(eng::crypto::md5(eng::ByteView(
                               reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))));
        EXPECT_EQ(info[1], bytes.size());
        std::string error;
        auto pack = eng::assets::AssetPack::open((world / "bundles" / name).string(), &error);
        ASSERT_TRUE(pack) << error;
        EXPECT_FALSE(pack->asset_paths().empty());
        // Each asset is in the pack the client looks for it in.
        for (const std::string& asset : pack->asset_paths()) {
            EXPECT_EQ(ZRUtilPath::GetBundleNameByAssetPath(asset), name);
            if (asset.find("Tilemap/Config/globalValueConfig") != std::string::npos) {
                auto text = pack->load(asset);
                ASSERT_TRUE(text) << asset;
                valueConfig = static_cast<eng::TextAsset*>(text.get())->text();
            }
        }
    }
    // Compares the whole file, so even a trailing newline after the number would fail.
    EXPECT_EQ(testing_support::svc::read_file(world / "bundles" / "bundle_version_v2.txt"), std::to_string(DevWorld::kBundleVersion));
    // The map layer's variable list names the flow table's variables in their
    // shipped order, so that no story step reports index -1.
    {
        // Still empty if no pack listed the asset searched for above; stopping here keeps empty
        // text from reaching the parser.
        ASSERT_FALSE(valueConfig.empty());
        std::vector<std::string> listed, table;
        const eng::Json config = eng::json::parse(valueConfig);
        for (const auto& v : config["values"])
            listed.push_back(v["name"].get<std::string>());
        std::ifstream names(std::filesystem::path(ZR_FLOW_TABLE_TESTDATA) / "variable_names.txt");
        for (std::string name; std::getline(names, name);)
            if (!name.empty()) table.push_back(name);
        // Pins the count so that a names file that failed to open, which leaves the table empty,
        // cannot match an equally empty list.
        EXPECT_EQ(table.size(), 58u);
        EXPECT_EQ(listed, table);
    }

    // The configuration pack: its entries, inflated by the client's zlib, and
    // each language's database opened by SQLite.
    const std::string pack = testing_support::svc::read_file(world / "static" / "57.zrbundle");
    std::vector<std::string> names;
    size_t at = 0;
    // Reads four bytes, lowest first: 10 01 00 00 in hex gives 0x10 + 0x01 * 256 = 272. The cast
    // to uint8_t matters where char is signed, since a byte from 0x80 up would otherwise be
    // negative.
    auto u32 = [&](size_t p) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(pack[p + i])} << (8 * i);
        return v;
    };
    // An entry is a 32-byte header starting with the name's length, the name, another 32-byte
    // header starting with the data's length, then the compressed data. For "57-cn.sqlite" at
    // offset 0, n is 12, the name fills 32 to 43, the second header starts at 44 and the data at
    // 76, so the next entry begins at 76 + d.
    while (at < pack.size()) {
        ASSERT_LE(at + 32, pack.size());
        const uint32_t n = u32(at);
        const std::string name = pack.substr(at + 32, n);
        at += 32 + n;
        const uint32_t d = u32(at);
        at += 32;
        // The view below is built from a raw pointer and d, so the length is checked against the
        // pack before anything is read through it.
        ASSERT_LE(at + d, pack.size());
        auto plain = eng::crypto::zlib_inflate(
            eng::ByteView(reinterpret_cast<const uint8_t*>(pack.data() + at), d));
        ASSERT_TRUE(plain) << name;
        at += d;
        names.push_back(name);
        // Other entries, such as world.json, only need to inflate and appear in the list of names.
        if (!name.ends_with(".sqlite")) continue;
        const auto file = device_root / name;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before SQLite opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(plain->data()),
                                                    static_cast<std::streamsize>(plain->size()));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM t_config WHERE key = 'isIOSVerify'", -1, &st, nullptr),
                  SQLITE_OK);
        // SQLITE_ROW means the key exists; its value is not examined.
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        // The statement is finalized first because sqlite3_close refuses with SQLITE_BUSY while
        // one is outstanding.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"57-cn.sqlite", "57-tw.sqlite", "world.json"}));
}

TEST_F(LocalServicesTest, TheDownloadServiceInjectsAStatusOnceAndAnswersMissingFiles404) {
    services->download.fault("/bundles/bundle_version_v2.txt",
                             testing_support::DownloadService::Fault::answer_status(503));
    const std::vector<std::pair<std::string, int>> gets = {
        {"/bundles/bundle_version_v2.txt", 503},
        {"/bundles/bundle_version_v2.txt", 200},
        {"/bundles/none.ab", 404},
    };
    // Each request finishes before the next starts, so the single fault surely falls on the first:
    // the same path answers 503, then 200.
    for (const auto& [path, status] : gets) {
        SCOPED_TRACE(path);
        auto r = eng::http::Request::get(services->download.url() + path);
        ASSERT_TRUE(run_real_time_until([&] { return r->done(); }));
        EXPECT_EQ(r->status(), status);
    }
    // Requests answered with 503 or 404 are logged too, so the count equals the number sent.
    EXPECT_EQ(services->download.gets().size(), gets.size());
}

}  // namespace

namespace {

// The account world: the client it writes signs in through the account
// service (the logon script and the SDK's server), and the login service
// gives each account name its own game uid, the first the world's player.
TEST_F(LocalServicesTest, TheAccountWorldNamesTheAccountScriptAndGivesEachAccountNameItsOwnUid) {
    services->Account();
    constexpr std::array<uint8_t, 8> key{0x44, 0x17, 0xC3, 0x5A, 0x90, 0x2E, 0xB6, 0x71};
    DevWorld::write_account_client(device_root, {services->version.address()}, key, device_root / "zrclient.json",
                                   services->account.url());
    const ClientSettings settings = ClientSettings::Load(device_root / "zrclient.json");
    EXPECT_EQ(settings.sdk.testAccountServer, services->account.url());
    EXPECT_EQ(settings.sdk.accountRefererSite, services->account.url() + "/");
    // Configured before the load so that the build configuration is read with the encryption
    // settings from the client file just written.
    ZRUtilEncrypt::Configure(settings.encrypt);
    auto build = ZRBuildConfig::Load();
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->logonScript, "LogonZRSDK");
    EXPECT_EQ(build->buildType, ZRBuildType::Debug);

    RpcHttpClient* rpc = RpcHttpClient::inst();
    rpc->Init(ConnHttpData("127.0.0.1", services->login.port()), "cn");
    // An empty uid here covers both the refused cases and bob, so the loop decides on refusal from
    // the type and id instead. Alice appears again after bob to show that a repeated name keeps
    // its uid.
    struct Case {
        const char* accountType;
        const char* accountId;
        std::string uid;  // empty: refused
    } cases[] = {
        {"ZRSDK", "alice", DevWorld::kUid},
        {"ZRSDK", "bob", ""},  // a new uid, filled in below
        {"ZRSDK", "alice", DevWorld::kUid},
        {"Guest", "carol", ""},
        {"ZRSDK", "", ""},
    };
    std::string bobUid;
    for (Case& c : cases) {
        std::optional<eng::Json> answer;
        std::string error;
        rpc->RpcHttpWait("logon.logic_logon.on_logon", {{"accountType", c.accountType}, {"accountId", c.accountId}},
                         [&](const eng::Json& d) { answer = d; }, [&](const std::string& e) { error = e; });
        ASSERT_TRUE(run_real_time_until([&] { return answer || !error.empty(); })) << c.accountId;
        // Either condition is enough: carol is refused for the Guest type, the last case for its
        // empty id despite the ZRSDK type.
        const bool refused = std::string(c.accountType) != "ZRSDK" || std::string(c.accountId).empty();
        if (refused) {
            EXPECT_EQ(error, "ACCOUNT_TYPE_ERROR") << c.accountType << c.accountId;
            continue;
        }
        ASSERT_TRUE(answer) << error;
        // A missing uid reads as an empty string, which fails the checks below for alice and bob
        // alike.
        const std::string uid = answer->value("uid", "");
        EXPECT_EQ(answer->value("token", ""), LocalServices::kToken);
        if (std::string(c.accountId) == "bob") {
            EXPECT_NE(uid, DevWorld::kUid);
            EXPECT_FALSE(uid.empty());
            bobUid = uid;
        } else {
            EXPECT_EQ(uid, c.uid) << c.accountId;
        }
    }
    // The world's player signs its session with the world's token whichever name logged on.
    rpc->SetupUid(bobUid, LocalServices::kToken, "cn");
    // Takes the answer or the error text, so the wait ends either way and a failure prints what
    // came back.
    std::string areas;
    rpc->RpcHttpWait("logon.logic_select_area.on_getAllAreaSerInfos", nullptr,
                     [&](const eng::Json& d) { areas = eng::json::dump(d); }, [&](const std::string& e) { areas = e; });
    ASSERT_TRUE(run_real_time_until([&] { return !areas.empty(); }));
    EXPECT_NE(areas.find("\"tcpPort\""), std::string::npos) << areas;
}

}  // namespace
