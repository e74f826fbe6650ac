// The latency counter over a scripted pinger: interval, time-outs, bounded history.
#include <map>
#include <memory>

#include "engine/net_tcp.h"
#include "net/CountPing.h"
#include "net/LinePing.h"
#include "net/RpcHttpClient.h"
#include "tests/net/net_fixture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_peer.h"

namespace {

// Drives the CountPing singleton in two ways. CountPingTest replaces the ping with a function that
// answers at once for one address and stays silent for another, and it moves time in fixed steps,
// so counts and time-outs are predictable. CountPingLiveTest runs HTTP pings against a local
// server beside a logged-in RpcHttpClient and checks that this client is left as it was. In both,
// init takes the connectors and the results are read from history.
class CountPingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::net::set_host_override("fast.test", {"127.0.0.1"});
        eng::net::set_host_override("slow.test", {"127.0.0.2"});
        eng::net::set_host_override("nowhere.test", {});
        // Answers at once with a fixed time per address; "127.0.0.2" never answers.
        CountPing::SetPinger([this](const std::string&, const RpcCommon::ConnectorAddress& line,
                                      std::shared_ptr<const bool> stop, RpcHttpPing::PingDone done) {
            ++pings[line.host];
            stops.push_back(stop);
            // The answer arrives before the pinger has returned, so the counter must cope with a
            // callback inside its own call. The host is compared as an address because the counter
            // resolves names before it pings.
            if (line.host == "127.0.0.1") done({true, 42, ""});
        });
    }
    CountPing::Connectors connectors(std::initializer_list<std::pair<const char*, const char*>> list) {
        CountPing::Connectors c;
        for (auto& [key, host] : list) {
            RpcCommon::ConnectorAddress a;
            a.host = host;
            a.webPort = 8080;
            c.Set(key, a);
        }
        return c;
    }
    std::map<std::string, int> pings;
    std::vector<std::shared_ptr<const bool>> stops;
};

TEST_F(CountPingTest, MeasuresEachConnectorAtItsIntervalWithABoundedHistory) {
    CountPing* counter = CountPing::inst();
    EXPECT_TRUE(eng::Scenes::find("CountPing")->persistent());
    int callbacks = 0;
    counter->callback_getNowPingData = [&](const CountPing::LatestMap& latest) {
        ++callbacks;
        EXPECT_TRUE(latest.ContainsKey("a") || latest.ContainsKey("b"));
    };
    // The 3 bounds the history: six measurements of "a" leave three entries. A name that does not
    // resolve still counts as a connector, and its warning is logged before time moves on.
    counter->init(connectors({{"a", "fast.test"}, {"b", "slow.test"}, {"c", "nowhere.test"}}), 3, 1, 1);
    EXPECT_EQ(counter->m_ConnectorCount, 3);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "dns解析失败，host：nowhere.test"));
    step(101, 0.05f);  // a little over 5 s: measurements started at 0 s ... 5 s
    EXPECT_EQ(pings["127.0.0.1"], 6);
    EXPECT_EQ(pings["127.0.0.2"], 6);
    ASSERT_NE(counter->history("a"), nullptr);
    EXPECT_EQ(counter->history("a")->size(), 3u);  // bounded
    EXPECT_EQ(counter->history("a")->back().time, 42);
    EXPECT_FALSE(counter->history("a")->back().isTimeOut);
    EXPECT_EQ(counter->getAvgPingTime("a"), 42.f);
    // The silent line times out after its budget, and its echo is released.
    ASSERT_GE(counter->history("b")->size(), 1u);
    EXPECT_EQ(counter->history("b")->front().time, -1);
    EXPECT_TRUE(counter->history("b")->front().isTimeOut);
    // An average of -1 means no answered measurement: "b" has nothing but time-outs and "c" has an
    // empty history, so a time of -1 is never averaged in as a number.
    EXPECT_EQ(counter->getAvgPingTime("b"), -1.f);
    EXPECT_GT(callbacks, 0);
    size_t released = 0;
    for (auto& s : stops) released += *s ? 1 : 0;
    // Six measurements on each of two lines leave 12 flags, of which at least 10 must be true. The
    // silent line accounts for six at most, so answered measurements have to release theirs too.
    EXPECT_GE(released, stops.size() - 2);  // all but the measurements still running
    ASSERT_NE(counter->history("c"), nullptr);  // known, never measured
    EXPECT_TRUE(counter->history("c")->empty());
    EXPECT_EQ(counter->getAvgPingTime("c"), -1.f);
}

TEST_F(CountPingTest, UnknownAreaIsAnErrorLine) {
    EXPECT_EQ(CountPing::inst()->getAvgPingTime("zz"), -1.f);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "不存在地区 (zz)的数据"));
}


// The counter's own HTTP pings against a real server while the player is logged
// in through the shared HTTP RPC client.
class CountPingLiveTest : public net_testing::NetTest {};

TEST_F(CountPingLiveTest, MeasuresWithoutTouchingTheLoggedInClient) {
    testing_support::HttpPeer line;
    line.set_default(testing_support::HttpPeer::Answer::reply(200, R"({"errmsg":"","data":{}})"));
    testing_support::HttpPeer login;
    RpcHttpClient* rpc = RpcHttpClient::inst();
    rpc->Init(ConnHttpData(login.host(), login.port()), "cn");
    rpc->SetupUid("u42", "T0KEN", "cn");
    int shown = 0;
    rpc->SetupRpcHttpWaitUI([&](const std::string&) { return "box-" + std::to_string(++shown); },
                            [](const std::string&) {});

    CountPing::Connectors connectors;
    RpcCommon::ConnectorAddress a;
    a.host = line.host();
    a.webPort = line.port();
    connectors.Set("a", a);
    CountPing* counter = CountPing::inst();
    counter->init(connectors, 5, 1, 2);
    ASSERT_TRUE(pump_http_until([&] {
        const auto* h = counter->history("a");
        return h && h->size() >= 2;
    }, 10));

    for (const auto& m : *counter->history("a")) EXPECT_FALSE(m.isTimeOut);
    for (const auto& r : line.requests())
        EXPECT_EQ(eng::json::parse(r.body)["rpcCmd"], RpcCommon::RPC_PING_HTTP);
    // Pings must not go through the shared client's login state: uid, token and port stay those of
    // the login server, no wait box opens, and that server receives no request.
    EXPECT_EQ(rpc->Uid(), "u42");
    EXPECT_EQ(rpc->Token(), "T0KEN");
    ASSERT_TRUE(rpc->HttpCData());
    EXPECT_EQ(rpc->HttpCData()->connHttpPort, login.port());
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(login.count(), 0u);
}

}  // namespace
