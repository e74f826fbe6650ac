// The version check against real version and login services on 127.0.0.1,
// the state table of its answers, and the server version request with the
// reading of its answer.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/LoadingRequestVersion.h"
#include "app/Startup.h"
#include "app/ZRClient.h"
#include "app/state/ProcessState.h"
#include "engine/app_control.h"
#include "engine/ui_events.h"
#include "net/RpcHttpClient.h"
#include "net/ZRVersionConfig.h"
#include "tests/net/net_fixture.h"
#include "tests/support/alert_box.h"
#include "tests/support/local_services.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AlertWidgets.h"

namespace {

using alert_testing::ShownAlert;

using testing_support::DevWorld;
using testing_support::HttpPeer;
using testing_support::LoginService;
using testing_support::VersionService;

// Drives a whole client through its version check against local HTTP services and judges it by log
// lines, alerts, recorded requests and opened addresses. The fixture writes a build configuration
// naming the version services, launches the client and pumps transfers and frames until a
// condition holds. An answer that names a login address sets up the RPC client, which then sends
// the server version request to the login service. The stored version configuration and the RPC
// client are reached through static accessors, so their state has to be watched between launches
// and passes. The last two tests call the parser alone, with no client.
constexpr std::array<uint8_t, 8> kVersionKey{0x52, 0x19, 0xA4, 0x3C, 0x77, 0xE1, 0x08, 0xBD};
// The reason follows this text, so tests append it to find one failure or count the bare text.
// Both the version check and the later server version request log it.
constexpr const char* kFailed = "请求版本信息失败，2秒后重试获取，此次错误信息：";
// Logged for an answer that could be read but carries a non-empty errmsg; a body that is not JSON
// is logged under kFailed instead.
constexpr const char* kAnswerError = "请求版本信息返回错误，2秒后重试获取，此次错误信息：";
// Logged once for each accepted answer, so a forwarded check logs it twice.
constexpr const char* kAccepted = "版本检测返回：";

std::string AddressOf(const HttpPeer& peer) { return "127.0.0.1:" + std::to_string(peer.port()); }

// The port is read when this is called, so the result fits only the login service passed in.
eng::Json UseLogin(const LoginService& login) {
    return {{"state", "USE_INIT_CONFIG"}, {"address", "127.0.0.1:" + std::to_string(login.port())}};
}

// The event is handed to the button's own object with no screen position, so the test does not
// depend on the layout.
void Click(eng::Button& button) {
    eng::PointerEventData click;
    eng::ui::execute(button.owner(), eng::EventTriggerType::PointerClick, click);
}

class VersionCheckTest : public net_testing::NetTest {
protected:
    // The standing answer of the login service, so a test that only cares about the check still
    // reaches a stored configuration. Tests that need another answer register or queue their own.
    void SetUp() override {
        NetTest::SetUp();
        login.on(LoadingRequestVersion::kCommand, VersionInfo());
    }
    // The client is destroyed while the base fixture is still up, in the reverse of the order in
    // which they were built.
    void TearDown() override {
        client.reset();
        NetTest::TearDown();
    }

    // The staticLibVersion of 57 is the mark VersionInfoArrived waits for; change both together.
    static eng::Json VersionInfo() {
        return {{"dllVersion", 0},           {"dllMD5", ""},        {"dllDownloadUrls", ""},
                {"staticLibVersion", 57},    {"staticDownloadUrls", "http://127.0.0.1:1/static/57.zrbundle"},
                {"bundleVer", 2},            {"bundleUrl", "http://127.0.0.1:1/bundles/"}};
    }

    // A client (a new process) whose build configuration names `addresses`,
    // started and past its first frame.
    void Launch(const std::vector<std::string>& addresses) {
        // The old client has to go before the new one is built: the assignment below would
        // otherwise construct the second while the first still exists.
        client.reset();
        // Each launch starts from the same fixed time, so waits do not depend on the machine's
        // clock.
        eng::wall_clock::set_manual(1'700'000'000'000);
        // The file has to be written before the next line, which loads the settings from it.
        DevWorld::write_client(device_root, addresses, kVersionKey, device_root / "zrclient.json");
        client = std::make_unique<ZRClient>(ClientSettings::Load(device_root / "zrclient.json"), device_root);
        // Drops the lines of earlier launches and of the construction, so counts in a test cover
        // only what this client logs from its start on.
        log->clear();
        client->Start();
        frame();
    }
    Startup* StartScreen() {
        auto* go = eng::Scenes::find("LoadStartup/Startup(Clone)");
        return go ? go->get<Startup>() : nullptr;
    }
    static bool RpcReady() { return RpcHttpClient::inst()->IsInitSuccuss(); }
    // The server version configuration arrived.
    static bool VersionInfoArrived() { return Startup::versionConfig().staticLibVersion == 57; }
    // Until the first accepted answer has been acted on.
    bool PumpUntilAccepted() {
        // Launch empties the log, so a line left by an earlier case cannot satisfy this.
        return pump_http_until([&] { return log->has(eng::LogLevel::Info, kAccepted); });
    }
    // Every open transfer has ended and its callbacks ran.
    void Settle() {
        // The short advance lets callbacks act while staying far below the 2 s retry delay, so a
        // test can still check afterwards that nothing has been asked again.
        pump_http_until([] { return eng::http::in_flight() == 0; });
        advance(0.1, 0.02f);
    }

    // Declared before the client, so it outlives the client when the members are destroyed.
    LoginService login;
    std::unique_ptr<ZRClient> client;
};

// ---------------------------------------------------------------- several addresses

TEST_F(VersionCheckTest, AClosedAddressIsAskedEvery2sUntilTheLiveOneIsAccepted) {
    // Opening a peer and then closing it yields a port where nothing listens, so the transfer
    // fails instead of being answered.
    HttpPeer closed;
    closed.stop_listening();
    VersionService live;
    live.set_state(UseLogin(login));
    // The live service is closed too, so the first rounds fail at both addresses and the retry can
    // be timed. Its port is kept for listen_again.
    live.peer.stop_listening();
    Launch({AddressOf(closed), live.address()});
    const std::string closedUrl = "WWW请求失败！http://" + AddressOf(closed);
    const std::string liveUrl = "WWW请求失败！http://" + live.address();

    // Both are asked at once and both fail.
    ASSERT_TRUE(pump_http_until([&] {
        return count_logged(eng::LogLevel::Error, closedUrl) == 1 && count_logged(eng::LogLevel::Error, liveUrl) == 1;
    }));
    // This line is logged once for each failed address, hence two for one round.
    EXPECT_EQ(count_logged(eng::LogLevel::Error, kFailed), 2);
    // 1.9 s is just short of the delay, so no transfer may be open; the further 0.2 s below makes
    // 2.1 s and starts the second round at both addresses.
    advance(1.9);
    EXPECT_EQ(eng::http::in_flight(), 0u);
    EXPECT_EQ(count_logged(eng::LogLevel::Error, closedUrl), 1);
    advance(0.2);
    ASSERT_TRUE(pump_http_until([&] {
        return count_logged(eng::LogLevel::Error, closedUrl) == 2 && count_logged(eng::LogLevel::Error, liveUrl) == 2;
    }, 10, 0.5));

    // The live address comes up: its answer is accepted and the closed one is
    // asked no more.
    live.peer.listen_again();
    ASSERT_TRUE(pump_http_until(RpcReady));
    const auto& address = RpcHttpClient::inst()->HttpCData();
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(address->connHost, "127.0.0.1");
    EXPECT_EQ(address->connHttpPort, login.port());
    EXPECT_EQ(RpcHttpClient::inst()->Language(), "cn");
    // Taken after the acceptance, so equality after the wait below shows that the closed address
    // has dropped out of the retries.
    const int failures = count_logged(eng::LogLevel::Error, kFailed);
    // The condition is never true, so the pump runs to its limits and gives an unwanted retry time
    // to show itself.
    pump_http_until([] { return false; }, 5, 8);
    EXPECT_EQ(count_logged(eng::LogLevel::Error, kFailed), failures);
    // Two failures are certain from the rounds above; the margin covers rounds that may run before
    // the live answer is accepted.
    EXPECT_LE(count_logged(eng::LogLevel::Error, closedUrl), 4);

    const auto checks = live.checks();
    ASSERT_FALSE(checks.empty());
    // The form's address field holds the version service that was asked, not the login server. The
    // pairs are compared in order.
    EXPECT_EQ(checks.back(), (std::vector<std::pair<std::string, std::string>>{
                                 {"version", DevWorld::kVersion}, {"product", DevWorld::kProductId},
                                 {"address", live.address()}}));
    EXPECT_TRUE(VersionInfoArrived());
}

TEST_F(VersionCheckTest, TheFirstAcceptedAnswerWinsAndALaterOneIsIgnored) {
    VersionService first, second;
    first.set_state(UseLogin(login));
    // Acting on this answer would show an alert, which the end of the test rules out.
    const eng::Json update = {{"errmsg", ""},
                              {"data", {{"state", "UPDATE"}, {"downloadUrl", "http://x"}, {"versionTip", "tip"}}}};
    // The held answer lets the request arrive but keeps the reply back until release, which fixes
    // the order of the two answers.
    second.peer.queue(HttpPeer::Answer::hold(200, update.dump()));
    Launch({first.address(), second.address()});
    // Waiting for both matters: the first answer is accepted and the second request is already at
    // its peer, so its reply is sure to come late.
    ASSERT_TRUE(pump_http_until([&] { return RpcReady() && second.peer.count() == 1; }));
    second.peer.release();
    Settle();
    ASSERT_TRUE(pump_http_until(VersionInfoArrived));
    // The late answer is dropped before it is logged as accepted, so neither its alert nor its
    // address appears.
    EXPECT_EQ(log->count(eng::LogLevel::Info, kAccepted), 1);
    EXPECT_EQ(ShownAlert(), nullptr);
    EXPECT_TRUE(eng::app::opened_urls().empty());
}

// ---------------------------------------------------------------- the state table

TEST_F(VersionCheckTest, StatesThatEndTheCheckShowOrLogTheirTexts) {
    // An empty alert or toast means that none may be shown; an empty error means only that no
    // error text is looked for.
    struct Case {
        const char* name;
        eng::Json data;
        const char* alert;  // the alert's message, "" for none
        const char* toast;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"update", {{"state", "UPDATE"}, {"downloadUrl", "http://store/zr"}, {"versionTip", "请更新"}}, "请更新", "", ""},
        {"forwarding without an address", {{"state", "TARGET_LOGON"}, {"logonConfig", ""}}, "",
         "版本配置登陆地址转发错误，请联系管理员，谢谢!", ""},
        {"login address missing", {{"state", "USE_INIT_CONFIG"}}, "", "address登陆地址转发错误，请联系管理员，谢谢!", ""},
        {"an unknown state", {{"state", "HOLIDAY"}}, "", "", "do not exist the case:HOLIDAY"},
        {"no state", eng::Json::object(), "", "", "do not exist the case:NO_STATE"},
        {"a login address without a port", {{"state", "USE_INIT_CONFIG"}, {"address", "127.0.0.1"}}, "", "",
         "the login server's address is not host:port: 127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VersionService version;
        version.queue_state(c.data);
        // The queued answer serves the first check only. A second check would get this one and set
        // up the RPC client, which RpcReady below would reveal.
        version.set_state(UseLogin(login));  // what a further check would get
        Launch({version.address()});
        ASSERT_TRUE(PumpUntilAccepted());
        // Counted before the long pump, so the result does not depend on how long a toast stays on
        // screen.
        const size_t toasts = AlertBoxMini::Instances().size();
        pump_http_until([] { return false; }, 3, 5);
        EXPECT_EQ(version.checks().size(), 1u);
        EXPECT_FALSE(RpcReady());
        // The first character tells whether a text is given: for "" it is the terminating zero, so
        // no toast is expected.
        EXPECT_EQ(toasts, *c.toast ? 1u : 0u);
        AlertBox* box = ShownAlert();
        EXPECT_EQ(box ? box->labelContent->text : "", c.alert);
        if (*c.toast) {
            EXPECT_TRUE(log->has(eng::LogLevel::Info, c.toast));
        }
        if (*c.error) {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, c.error));
        }
    }
}

TEST_F(VersionCheckTest, UpdateHoldsTheClientOnItsAlertAndEachOkOpensTheAddress) {
    VersionService version;
    version.set_state({{"state", "UPDATE"}, {"downloadUrl", "https://store.example/zr"}, {"versionTip", "新版本"}});
    Launch({version.address()});
    ASSERT_TRUE(PumpUntilAccepted());
    // The second round finds the same alert still open after OK, and the list of opened addresses
    // grows by one with each press.
    for (int i = 1; i <= 2; ++i) {
        AlertBox* box = ShownAlert();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->labelContent->text, "新版本");
        EXPECT_TRUE(box->isModal());
        // With the cancel button hidden, OK is the only button, and it does not close the box.
        EXPECT_FALSE(box->BtnCancel->owner().active_in_hierarchy());
        Click(*box->BtnOk);
        ASSERT_EQ(eng::app::opened_urls().size(), static_cast<size_t>(i));
        EXPECT_EQ(eng::app::opened_urls().back(), "https://store.example/zr");
    }
    ASSERT_NE(ShownAlert(), nullptr);
    // Neither the presses nor the time that passes may start another check, so the count stays at
    // one.
    pump_http_until([] { return false; }, 3, 5);
    EXPECT_EQ(version.checks().size(), 1u);
}

TEST_F(VersionCheckTest, FixingShowsItsNotesAndOkChecksEveryAddressAgain) {
    for (const bool withNotes : {true, false}) {
        SCOPED_TRACE(withNotes ? "with notes" : "without notes");
        VersionService a, b;
        eng::Json fixing = {{"state", "FIXING"}};
        if (withNotes) fixing["fixingNotes"] = "维护中，18:00开服";
        // Each service answers FIXING once and then names the login server, so the round started
        // by OK can succeed.
        a.queue_state(fixing);
        b.queue_state(fixing);
        a.set_state(UseLogin(login));
        b.set_state(UseLogin(login));
        Launch({a.address(), b.address()});
        // Both answer FIXING; neither is held, so the alert shows the notes.
        ASSERT_TRUE(pump_http_until([&] { return a.checks().size() == 1 && b.checks().size() == 1; }));
        // Lets both answers be acted on before the button is pressed, so a late FIXING cannot land
        // in the second round.
        Settle();
        AlertBox* box = ShownAlert();
        ASSERT_NE(box, nullptr);
        // Without the fixingNotes key the alert shows a fixed fallback text.
        EXPECT_EQ(box->labelContent->text, withNotes ? "维护中，18:00开服" : "NO_fixingNotes");
        EXPECT_EQ(box->TextOk->text, "确认");
        // This holds in the second pass of the loop as well, so a new launch does not start with
        // the previous client's RPC set-up.
        EXPECT_FALSE(RpcReady());
        Click(*box->BtnOk);
        ASSERT_TRUE(pump_http_until(RpcReady));
        // One press asks both services again, although only one of them is needed to go on.
        ASSERT_TRUE(pump_http_until([&] { return a.checks().size() == 2 && b.checks().size() == 2; }));
    }
}

TEST_F(VersionCheckTest, ForwardingPostsTheSameFormToTheNamedAddress) {
    VersionService version, target;
    version.set_state({{"state", "TARGET_LOGON"}, {"logonConfig", target.address()}});
    // Nothing has to listen on port 9001: the test only looks at the port stored in the RPC
    // client.
    target.set_state({{"state", "USE_INIT_CONFIG"}, {"address", "127.0.0.1:9001"}});
    Launch({version.address()});
    ASSERT_TRUE(pump_http_until(RpcReady));
    ASSERT_EQ(target.checks().size(), 1u);
    // Version and product are carried over, while the address field now names the forwarding
    // target.
    EXPECT_EQ(target.checks()[0], (std::vector<std::pair<std::string, std::string>>{
                                      {"version", DevWorld::kVersion}, {"product", DevWorld::kProductId},
                                      {"address", target.address()}}));
    EXPECT_EQ(target.peer.requests()[0].target, VersionService::kPath);
    EXPECT_EQ(RpcHttpClient::inst()->HttpCData()->connHttpPort, 9001);
    // One acceptance for the forwarding answer and one for the target's own.
    EXPECT_EQ(log->count(eng::LogLevel::Info, kAccepted), 2);
}

TEST_F(VersionCheckTest, AnErrorAnswerIsAskedAgainAfter2s) {
    VersionService version;
    // Three answers in turn: a refusal with an errmsg, a body that is not JSON, and then the
    // standing good one. The first two are each followed by a retry.
    version.peer.queue(HttpPeer::Answer::reply(200, R"({"errmsg":"BUSY","data":null})"));
    version.peer.queue(HttpPeer::Answer::reply(200, "not json"));
    version.set_state(UseLogin(login));
    Launch({version.address()});
    ASSERT_TRUE(pump_http_until([&] { return log->has(eng::LogLevel::Error, std::string(kAnswerError) + "BUSY"); }));
    Settle();
    // Settle has already used 0.1 s, so about 1.9 s have passed and the second check is not due
    // yet.
    advance(1.8);
    EXPECT_EQ(version.checks().size(), 1u);
    ASSERT_TRUE(pump_http_until([&] { return log->count(eng::LogLevel::Error, kFailed) == 1; }));
    EXPECT_EQ(version.checks().size(), 2u);
    ASSERT_TRUE(pump_http_until(RpcReady));
    EXPECT_EQ(version.checks().size(), 3u);
}

// ---------------------------------------------------------------- HTTP RPC set-up

TEST_F(VersionCheckTest, TheHttpRpcClientIsSetUpOncePerProcessAndASecondPassGoesOn) {
    VersionService version;
    version.set_state(UseLogin(login));
    Launch({version.address()});
    // The queued answer is used before the standing one, and holding it keeps the client in the
    // middle of the request so the mask can be examined.
    login.peer.queue(HttpPeer::Answer::hold(200, eng::Json{{"errmsg", ""}, {"data", VersionInfo()}}.dump()));
    ASSERT_TRUE(pump_http_until([&] { return login.peer.count() == 1; }));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "网络初始化进度：0.8， 信息：服务器连接成功"));
    // The server version request waits under the loading mask.
    ASSERT_NE(AlertLoading::Instance(), nullptr);
    // One open id stands for the one request that is waiting; it is gone once the answer is in.
    EXPECT_EQ(AlertLoading::Instance()->OpenIds().size(), 1u);
    login.peer.release();
    ASSERT_TRUE(pump_http_until(VersionInfoArrived));
    EXPECT_TRUE(AlertLoading::Instance()->OpenIds().empty());
    EXPECT_TRUE(ProcessState::current().isNetInited);

    // Back to the start scene: the check runs again, names another login
    // address, and the client keeps its first set-up.
    version.set_state({{"state", "USE_INIT_CONFIG"}, {"address", "127.0.0.1:1"}});
    // The configuration from the first pass would satisfy VersionInfoArrived at once, so it is
    // emptied before the second.
    Startup::versionConfig() = ZRVersionConfig{};
    // Leaves only the second pass in the log, so the missing progress line below shows that the
    // set-up was not repeated.
    log->clear();
    Startup::ChangeToStartupScene();
    ASSERT_TRUE(pump_http_until(VersionInfoArrived));
    EXPECT_EQ(version.checks().size(), 2u);
    // The second version request went to the first login service too, although the check now named
    // port 1.
    EXPECT_EQ(login.peer.count(), 2u);
    EXPECT_EQ(RpcHttpClient::inst()->HttpCData()->connHttpPort, login.port());
    EXPECT_FALSE(log->has(eng::LogLevel::Info, "网络初始化进度："));
}

// ---------------------------------------------------------------- server version request

TEST_F(VersionCheckTest, TheVersionRequestCarriesTheProductAndItsAnswerIsStored) {
    VersionService version;
    version.set_state(UseLogin(login));
    eng::Json info = VersionInfo();
    info["dllVersion"] = "3";
    info["dllMD5"] = "0123456789abcdef0123456789abcdef";
    // The doubled separator makes an empty middle piece, which the stored list keeps.
    info["dllDownloadUrls"] = "http://a/x.dll;;http://b/x.dll";
    login.on(LoadingRequestVersion::kCommand, info);
    Launch({version.address()});
    // Waits for 3 because staticLibVersion is still 57 here and would not show that the changed
    // values were read.
    ASSERT_TRUE(pump_http_until([] { return Startup::versionConfig().dllVersion == 3; }));
    const auto records = login.records_for(LoadingRequestVersion::kCommand);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["data"], (eng::Json{{"product_id", DevWorld::kProductId},
                                             {"product_version", DevWorld::kVersion},
                                             {"product_osplatform", "ANDROID"},
                                             {"product_isIL2CPP", 1},
                                             {"product_isEditor", 0}}));
    EXPECT_EQ(records[0]["language"], "cn");
    EXPECT_EQ(login.bad_signatures(), 0);
    const ZRVersionConfig& c = Startup::versionConfig();
    EXPECT_EQ(c.dllMd5, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(c.dllDownloadUrls, (std::vector<std::string>{"http://a/x.dll", "", "http://b/x.dll"}));
    // The answer ends in "bundles/"; one trailing slash is removed when it is stored.
    EXPECT_EQ(c.bundleUrl, "http://127.0.0.1:1/bundles");
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "请求版本信息，请求命令： logon.logic_logon.on_getVersionInfo"));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "bundle info:"));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "分包类型：Split"));
}

TEST_F(VersionCheckTest, AVersionErrorShowsTheMismatchAlertAndOtherErrorsAreRetriedAfter2s) {
    VersionService version;
    version.set_state(UseLogin(login));
    // Counts requests so that each gets its own kind of failure: a server error, an unreadable
    // value, then a version mismatch.
    int calls = 0;
    login.on(LoadingRequestVersion::kCommand, [&calls](const eng::Json&, const eng::Json&) {
        ++calls;
        if (calls == 1) return LoginService::Reply{"SERVER_BUSY", nullptr};
        if (calls == 2) return LoginService::Reply{"", {{"dllVersion", "x"}}};  // cannot be read
        // The pieces between the # signs are the code, the address that OK opens and the text of
        // the alert.
        return LoginService::Reply{"ERROR_VERSION#http://x#请下载新版本", nullptr};
    });
    Launch({version.address()});
    ASSERT_TRUE(pump_http_until([&] { return log->has(eng::LogLevel::Error, std::string(kFailed) + "SERVER_BUSY"); }));
    Settle();
    // With the 0.1 s of Settle this makes about 1.9 s, so the retry after SERVER_BUSY has not been
    // sent yet.
    advance(1.8);
    EXPECT_EQ(login.records_for(LoadingRequestVersion::kCommand).size(), 1u);
    ASSERT_TRUE(pump_http_until([&] { return ShownAlert() != nullptr; }));
    // The server error and the unreadable answer each led to one retry; the third answer ends the
    // series.
    EXPECT_EQ(login.records_for(LoadingRequestVersion::kCommand).size(), 3u);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "\"dllVersion\" is not a decimal integer: x"));
    AlertBox* box = ShownAlert();
    EXPECT_EQ(box->labelContent->text, "请下载新版本");
    Click(*box->BtnOk);
    ASSERT_EQ(eng::app::opened_urls().size(), 1u);
    EXPECT_EQ(eng::app::opened_urls()[0], "http://x");
    // The alert stays after OK, and the pump below shows that a mismatch is not retried, unlike
    // the other two errors.
    EXPECT_NE(ShownAlert(), nullptr);
    pump_http_until([] { return false; }, 3, 5);
    EXPECT_EQ(login.records_for(LoadingRequestVersion::kCommand).size(), 3u);
    EXPECT_FALSE(VersionInfoArrived());
}

// ---------------------------------------------------------------- reading the answer

TEST(VersionConfigParse, TheAnswerTableReadsNumbersAsTextAndShapesTheAddresses) {
    // A complete, valid answer. Each case replaces or adds only the keys it is about.
    const eng::Json base = {{"dllVersion", 0},         {"dllMD5", ""},           {"dllDownloadUrls", ""},
                            {"staticLibVersion", 57},  {"staticDownloadUrls", ""}, {"bundleVer", 2},
                            {"bundleUrl", "http://d/b"}};
    struct Case {
        const char* name;
        eng::Json changes;
        std::function<void(const ZRVersionConfig&)> check;
    };
    const std::vector<Case> cases = {
        {"numbers as text", {{"dllVersion", "12"}, {"staticLibVersion", " 58 "}, {"bundleVer", "-3"}},
         [](const ZRVersionConfig& c) {
             EXPECT_EQ(c.dllVersion, 12);
             // Spaces around a number are ignored: " 58 " is read as 58.
             EXPECT_EQ(c.staticLibVersion, 58);
             EXPECT_EQ(c.bundleVer, -3);
         }},
        {"an empty pack address drops the pack version", {{"bundleUrl", ""}, {"bundleVer", 9}},
         [](const ZRVersionConfig& c) {
             EXPECT_EQ(c.bundleUrl, "");
             // The answer said 9, but a pack version without an address to load from is stored as
             // 0.
             EXPECT_EQ(c.bundleVer, 0);
         }},
        {"one trailing slash goes", {{"bundleUrl", "http://d/b//"}},
         [](const ZRVersionConfig& c) { EXPECT_EQ(c.bundleUrl, "http://d/b/"); }},
        {"hot-code addresses keep empty pieces, pack addresses drop them",
         {{"dllDownloadUrls", "http://a;;http://b"}, {"staticDownloadUrls", "http://a;;http://b"}},
         [](const ZRVersionConfig& c) {
             // The same text gives three pieces here and two below, since only the pack list
             // leaves out the empty one.
             EXPECT_EQ(c.dllDownloadUrls, (std::vector<std::string>{"http://a", "", "http://b"}));
             EXPECT_EQ(c.staticDownloadUrls, (std::vector<std::string>{"http://a", "http://b"}));
         }},
        {"empty lists", eng::Json::object(),
         [](const ZRVersionConfig& c) {
             // Splitting an empty text and keeping empty pieces gives one empty string, not an
             // empty list; the pack list drops it and ends up empty.
             EXPECT_EQ(c.dllDownloadUrls, std::vector<std::string>{""});
             EXPECT_TRUE(c.staticDownloadUrls.empty());
             // The base answer has no hotfixLua key, so a missing one reads as empty text and is
             // no error.
             EXPECT_EQ(c.hotfixLua, "");
             EXPECT_EQ(c.bundleType, ZRBundleType::Split);
             EXPECT_EQ(c.loadedDllVersion, 0);
         }},
        {"the hot-fix text is Base64", {{"hotfixLua", "5L2g5aW9"}},
         [](const ZRVersionConfig& c) { EXPECT_EQ(c.hotfixLua, "你好"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Json data = base;
        for (const auto& [k, v] : c.changes.items()) data[k] = v;
        c.check(ZRVersionConfig::Parse(data));
    }
}

TEST(VersionConfigParse, AMissingOrUnreadableValueNamesItsKey) {
    const eng::Json base = {{"dllVersion", 0},        {"dllMD5", ""},           {"dllDownloadUrls", ""},
                            {"staticLibVersion", 57}, {"staticDownloadUrls", ""}, {"bundleVer", 2},
                            {"bundleUrl", ""}};
    // Every key of the base table is required, so each is removed once. An optional key such as
    // hotfixLua must not be added to this table.
    for (const auto& [key, _] : base.items()) {
        SCOPED_TRACE(key);
        eng::Json data = base;
        data.erase(key);
        // Caught by hand because the message is examined too, which EXPECT_THROW alone does not
        // allow.
        try {
            ZRVersionConfig::Parse(data);
            ADD_FAILURE() << "read without " << key;
        } catch (const eng::Exception& e) {
            // The quotes around the key keep it from matching as a part of a longer word in the
            // message.
            EXPECT_NE(e.message().find("\"" + key + "\""), std::string::npos) << e.message();
        }
    }
    // Present but unreadable values: a fraction, a word, a boolean, and text that is not Base64.
    // An optional key may be missing but not malformed.
    const std::vector<std::pair<const char*, eng::Json>> bad = {
        {"dllVersion", 1.5}, {"bundleVer", "two"}, {"staticLibVersion", true}, {"hotfixLua", "***"}};
    for (const auto& [key, value] : bad) {
        SCOPED_TRACE(key);
        eng::Json data = base;
        data[key] = value;
        EXPECT_THROW(ZRVersionConfig::Parse(data), eng::Exception);
    }
    // An answer that is not a table at all is rejected with the same exception type.
    EXPECT_THROW(ZRVersionConfig::Parse(eng::Json::array()), eng::Exception);
}

}  // namespace
