// RpcHttpClient against a real local HTTP server.
#include <gtest/gtest.h>

#include <set>

#include "data/ZRLanguageBuiltin.h"
#include "engine/crypto.h"
#include "engine/http.h"
#include "net/RpcHttpClient.h"
#include "tests/net/net_fixture.h"
#include "tests/support/http_peer.h"

namespace {

using testing_support::HttpPeer;
using Answer = HttpPeer::Answer;

// Works out the expected sign apart from the client's own code. Each byte gives two lower-case
// digits, high half first: 0xAF becomes "af".
std::string md5_hex(const std::string& s) {
    const auto d = eng::crypto::md5(eng::ByteView(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) out += {kHex[b >> 4], kHex[b & 15]};
    return out;
}

// Fixture for RpcHttpClient with one server. Outcomes, shown wait boxes and hidden wait boxes go
// to separate lists, so a test can check that every box shown is also taken away.
class HttpRpcTest : public net_testing::NetTest {
protected:
    HttpPeer peer;
    RpcHttpClient* rpc = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;

    void SetUp() override {
        NetTest::SetUp();
        rpc = RpcHttpClient::inst();
        // The id comes from the number of boxes shown so far, so the first is "box-1". The hide
        // callback must receive the id that the show callback returned.
        rpc->SetupRpcHttpWaitUI(
            [this](const std::string& text) {
                shown.push_back(text);
                return "box-" + std::to_string(shown.size());
            },
            [this](const std::string& id) { hidden.push_back(id); });
        // Special errors go to the same list as the normal callbacks, which makes their order
        // visible: the request's own error comes first.
        rpc->OnSpecialError += [this](const std::string& code, const std::string& text) {
            events.push_back("special:" + code + "|" + text);
        };
    }
    // Not part of SetUp, because the pre-check test needs a client without an address.
    void InitPeer() { rpc->Init(ConnHttpData(peer.host(), peer.port()), "cn"); }
    ZRCallBackobject Ok() {
        return [this](const eng::Json& d) { events.push_back("ok:" + eng::json::dump(d)); };
    }
    ZRCallBackString Err() {
        return [this](const std::string& e) { events.push_back("err:" + e); };
    }
    bool until_events(size_t n, double seconds = 5) {
        return pump_http_until([&] { return events.size() >= n; }, seconds);
    }
};

TEST_F(HttpRpcTest, RequestRecordOnTheWire) {
    InitPeer();
    // The language given here replaces the "cn" from Init, which is why the record carries "tw".
    rpc->SetupUid("u1", "T0KEN", "tw");
    rpc->RpcHttp("logon.logic_logon.on_logon", eng::json::parse(R"({"b":1,"a":[true]})"), Ok(), Err());
    rpc->RpcHttpWithoutBack("x.y.z", nullptr);
    ASSERT_TRUE(pump_until([&] { return peer.count() == 2; }));
    auto reqs = peer.requests();
    // The two posts may reach the server in either order. The logon record has the longer command
    // and data, so sorting by size puts it first.
    std::sort(reqs.begin(), reqs.end(), [](const auto& a, const auto& b) { return a.body.size() > b.body.size(); });
    for (const auto& r : reqs) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.target, "/");
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        // The token only goes into the hash of the sign; it must not appear in the body, nor, as
        // checked below, in the log.
        EXPECT_EQ(r.body.find("T0KEN"), std::string::npos);
    }
    const eng::Json body = eng::json::parse(reqs[0].body);
    std::vector<std::string> keys;
    for (const auto& [k, v] : body.items()) keys.push_back(k);
    // The order of the keys counts too. The data below likewise keeps "b" before "a", as the
    // caller wrote it.
    EXPECT_EQ(keys, (std::vector<std::string>{"language", "sendId", "uid", "sign", "needBack", "rpcCmd", "data",
                                              "options", "_post_version"}));
    EXPECT_EQ(body["language"], "tw");
    EXPECT_EQ(body["uid"], "u1");
    EXPECT_EQ(body["sendId"].get<std::string>().size(), 36u);
    // The three parts are joined without separators, and the order sendId, uid, token matters for
    // the hash.
    EXPECT_EQ(body["sign"], md5_hex(body["sendId"].get<std::string>() + "u1" + "T0KEN"));
    EXPECT_EQ(body["needBack"], "1");
    EXPECT_EQ(body["rpcCmd"], "logon.logic_logon.on_logon");
    EXPECT_EQ(eng::json::dump(body["data"]), R"({"b":1,"a":[true]})");
    EXPECT_TRUE(body["options"].is_null());
    EXPECT_EQ(body["_post_version"], "2.0");
    EXPECT_EQ(eng::json::parse(reqs[1].body)["needBack"], "0");
    EXPECT_FALSE(log_contains_anywhere("T0KEN"));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "发送Rpc(HTTP)消息，命令码：logon.logic_logon.on_logon,内容："));
}

TEST_F(HttpRpcTest, PreChecksFailInsideTheCallInOrder) {
    struct Case {
        const char* name;
        bool init;
        std::string host;
        int port;
        std::string error;
        std::string line;
    } cases[] = {
        {"not initialised", false, "127.0.0.1", 1, "ERROR: HAVE NOT INIT", "还没有初始化完成，不能发起请求！请求命令：c.d"},
        {"port 0 and no host", true, "", 0, "ERROR: NOT CONFIG HTTP PORT", "没有配置HTTP端口，不能进行HTTP访问！"},
        {"no host", true, "", 80, "ERROR: NOT CONFIG HTTP IP", "没有配置HTTP IP，不能进行HTTP访问！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Undoes the Init of the previous case, so each case starts from an uninitialised client.
        rpc->Reset();
        if (c.init) rpc->Init(ConnHttpData(c.host, c.port), "cn");
        rpc->RpcHttpWait("c.d", nullptr, Ok(), Err());
        // No frame has run yet, so the error has to come from inside the call. The second case
        // lacks both port and host and reports the port, which fixes the order of the checks.
        EXPECT_EQ(events, std::vector<std::string>{"err:" + c.error});
        EXPECT_TRUE(logged(eng::LogLevel::Error, c.line));
    }
    pump_real(0.1);
    EXPECT_EQ(peer.count(), 0u);
    EXPECT_EQ(eng::http::in_flight(), 0u);
    // The checks come before the wait box, so a refused request must not show one.
    EXPECT_TRUE(shown.empty());
}

TEST_F(HttpRpcTest, AnswersDecodeToSuccessOrErrorText) {
    InitPeer();
    const std::string defaultMsg = ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::loginFailOrElsewhereLogin);
    // Code 1 stands for text that does not parse, code 2 for an answer of the wrong shape, which
    // includes an empty body. A null errmsg counts as no error, yet a missing one is a decode
    // error. Only the sign and session errors raise the special event as well.
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> events;
    } cases[] = {
        {"object", R"({"errmsg":"","data":{"k":[1,2]}})", {R"(ok:{"k":[1,2]})"}},
        {"number, null errmsg", R"({"errmsg":null,"data":5})", {"ok:5"}},
        // The login notice board answers with a bare text or a list as its data.
        {"text data", R"({"errmsg":"","data":"NO_NOTICE"})", {R"(ok:"NO_NOTICE")"}},
        {"list data", R"({"errmsg":"","data":[{"title":"a"},7]})", {R"(ok:[{"title":"a"},7])"}},
        {"server error", R"({"errmsg":"NO_ROLE","data":null})", {"err:NO_ROLE"}},
        {"sign error", R"({"errmsg":"SIGN_ERROR","data":null})", {"err:SIGN_ERROR", "special:SIGN_ERROR|" + defaultMsg}},
        {"session expired", R"({"errmsg":"SESSION_EXPIRED"})", {"err:SESSION_EXPIRED", "special:SESSION_EXPIRED|" + defaultMsg}},
        {"list", "[1,2]", {"err:Decode Error! code:2"}},
        {"empty body", "", {"err:Decode Error! code:2"}},
        {"text value", "\"hi\"", {"err:Decode Error! code:2"}},
        {"malformed", "{", {"err:Decode Error! code:1"}},
        {"no errmsg", R"({"data":1})", {"err:Decode Error! code:2"}},
        {"no data", R"({"errmsg":""})", {"err:Decode Error! code:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        shown.clear();
        // With the lists emptied, the numbering of the boxes starts at "box-1" again in each case.
        hidden.clear();
        peer.queue(Answer::reply(200, c.body));
        rpc->RpcHttpWait("c.d", nullptr, Ok(), Err());
        ASSERT_TRUE(until_events(c.events.size()));
        // The wait ends at the expected number of events; these frames would reveal an additional
        // one.
        pump_real(0.05);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(shown, std::vector<std::string>{""});
        EXPECT_EQ(hidden, std::vector<std::string>{"box-1"});
    }
    EXPECT_TRUE(logged(eng::LogLevel::Error, "error！ JSON解析失败: "));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "url:" + peer.url() + ", JSON内容：{"));
}

TEST_F(HttpRpcTest, ThrowingErrorCallbackIsLoggedAndSkipsTheSpecialError) {
    InitPeer();
    peer.queue(Answer::reply(200, R"({"errmsg":"SIGN_ERROR","data":null})"));
    bool called = false;
    rpc->RpcHttpWait("a.b.c", nullptr, Ok(), [&](const std::string&) {
        // Set before the throw, since the wait below has nothing else to go by: the events list
        // has to stay empty here.
        called = true;
        throw eng::Exception("InvalidOperationException", "bad handler");
    });
    ASSERT_TRUE(pump_until([&] { return called; }));
    EXPECT_TRUE(logged(eng::LogLevel::Error,
                       "【ERROR】请检查此命令的失败逻辑处理：a.b.c，失败回调的逻辑处理出错：InvalidOperationException: bad handler"));
    EXPECT_TRUE(events.empty());
    // The box is taken away even though the callback threw.
    EXPECT_EQ(hidden.size(), 1u);
}

TEST_F(HttpRpcTest, TransportFailuresRetryEveryTwoSecondsWithFreshRecords) {
    InitPeer();
    for (int i = 0; i < 3; ++i) peer.queue(Answer::close());
    peer.queue(Answer::reply(200, R"({"errmsg":"","data":"fine"})"));
    rpc->RpcHttpWait("a.b.c", nullptr, Ok(), Err());
    // With game time standing still no retry is posted.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.count() == 1; }, 5));
    // Real time passes here but game time does not, so a retry timed by the real clock would show
    // up as a second request.
    pump_real(0.3);
    EXPECT_EQ(peer.count(), 1u);
    // Changed between the first send and the retries to show that each retry builds its record
    // anew instead of sending the old body again.
    rpc->SetupUid("u2", "tok2", "cn");
    ASSERT_TRUE(until_events(1, 10));
    pump_real(0.05);
    EXPECT_EQ(events, std::vector<std::string>{"ok:\"fine\""});
    // One box covers all four sends; it is not shown again for a retry and goes away only with the
    // final answer.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(hidden, std::vector<std::string>{"box-1"});
    const auto reqs = peer.requests();
    ASSERT_EQ(reqs.size(), 4u);
    std::set<std::string> ids, signs;
    for (size_t i = 0; i < reqs.size(); ++i) {
        const eng::Json b = eng::json::parse(reqs[i].body);
        ids.insert(b["sendId"].get<std::string>());
        signs.insert(b["sign"].get<std::string>());
        // The first record was sent before any SetupUid, so its uid and token are empty and its
        // sign is the hash of the sendId alone.
        const std::string uid = i == 0 ? "" : "u2";
        EXPECT_EQ(b["uid"], uid);
        EXPECT_EQ(b["sign"], md5_hex(b["sendId"].get<std::string>() + uid + (i == 0 ? "" : "tok2")));
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(signs.size(), 4u);
}

TEST_F(HttpRpcTest, TestDelayHoldsSuccessesOnly) {
    InitPeer();
    rpc->set_TestDelay(1.5f);
    peer.queue(Answer::reply(200, R"({"errmsg":"","data":1})"));
    peer.queue(Answer::reply(200, R"({"errmsg":"E","data":1})"));
    rpc->RpcHttp("a.b.c", nullptr, Ok(), Err());
    // Clock standing: the answer arrives and the success is held.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.count() == 1 && eng::http::in_flight() == 0; }, 5));
    pump_real(0.05);
    EXPECT_TRUE(events.empty());
    rpc->RpcHttp("a.b.c", nullptr, Ok(), Err());
    // The clock still stands, so this error can only arrive if failures bypass the delay.
    ASSERT_TRUE(pump_until_frozen([&] { return !events.empty(); }, 5));
    EXPECT_EQ(events, std::vector<std::string>{"err:E"});
    // 1.499 s is just short of the delay and 0.001 s more reaches 1.5 s: the success is due at
    // that point and not a frame earlier.
    frame(1.499f);
    EXPECT_EQ(events.size(), 1u);
    frame(0.001f);
    EXPECT_EQ(events, (std::vector<std::string>{"err:E", "ok:1"}));
}

TEST_F(HttpRpcTest, PinnedRequestsKeepTheirAddressAndStopQuietly) {
    HttpPeer other;
    InitPeer();
    other.queue(Answer::close());
    other.queue(Answer::reply(200, R"({"errmsg":"","data":"pinned"})"));
    auto stop = std::make_shared<bool>(false);
    rpc->RpcHttpWaitTo(ConnHttpData(other.host(), other.port()), "p.i.ng", nullptr, Ok(), Err(), stop);
    ASSERT_TRUE(pump_until_frozen([&] { return other.count() == 1; }, 5));
    // The first send has failed and its retry is pending. The retry must still go to the pinned
    // address, not to the new one set here.
    rpc->Init(ConnHttpData("127.0.0.1", 1), "cn");  // re-pointed meanwhile
    ASSERT_TRUE(until_events(1));
    EXPECT_EQ(events, std::vector<std::string>{"ok:\"pinned\""});
    EXPECT_EQ(other.count(), 2u);
    EXPECT_EQ(peer.count(), 0u);

    events.clear();
    other.set_default(Answer::close());
    rpc->RpcHttpWaitTo(ConnHttpData(other.host(), other.port()), "p.i.ng", nullptr, Ok(), Err(), stop);
    // The third request counted over the whole test: two from the first part and now the first
    // send of this one.
    ASSERT_TRUE(pump_until_frozen([&] { return other.count() == 3; }, 5));
    *stop = true;
    // Moves game time past the two-second retry point, where a request without the stop flag would
    // post again.
    advance(3.0);
    pump_real(0.2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(other.count(), 3u);
    // A stopped request calls neither callback, but its wait box must still be hidden.
    EXPECT_EQ(shown.size(), hidden.size());
}

}  // namespace
