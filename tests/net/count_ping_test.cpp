// The latency counter over a scripted pinger: interval, time-outs, bounded history.
#include <map>
#include <memory>

#include "engine/net_tcp.h"
#include "net/CountPing.h"
#include "net/LinePing.h"
#include "tests/support/engine_fixture.h"

namespace {

class CountPingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::net::set_host_override("fast.test", {"127.0.0.1"});
        eng::net::set_host_override("slow.test", {"127.0.0.2"});
        eng::net::set_host_override("nowhere.test", {});
        // Answers at once with a fixed time per address; "127.0.0.2" never answers.
        RpcHttpPing::SetPinger([this](const std::string&, const RpcCommon::ConnectorAddress& line,
                                      std::shared_ptr<const bool> stop, RpcHttpPing::PingDone done) {
            ++pings[line.host];
            stops.push_back(stop);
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
    EXPECT_EQ(counter->getAvgPingTime("b"), -1.f);
    EXPECT_GT(callbacks, 0);
    size_t released = 0;
    for (auto& s : stops) released += *s ? 1 : 0;
    EXPECT_GE(released, stops.size() - 2);  // all but the measurements still running
    ASSERT_NE(counter->history("c"), nullptr);  // known, never measured
    EXPECT_TRUE(counter->history("c")->empty());
    EXPECT_EQ(counter->getAvgPingTime("c"), -1.f);
}

TEST_F(CountPingTest, UnknownAreaIsAnErrorLine) {
    EXPECT_EQ(CountPing::inst()->getAvgPingTime("zz"), -1.f);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "不存在地区 (zz)的数据"));
}

}  // namespace
