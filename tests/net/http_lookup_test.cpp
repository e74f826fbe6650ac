// The HTTP line ping and the connector lookup: the choice on scripted pings,
// and both against real local servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/ZRLanguageBuiltin.h"
#include "engine/runtime.h"
#include "net/ConnectorLookup.h"
#include "net/LinePing.h"
#include "net/RpcHttpClient.h"
#include "tests/net/net_fixture.h"
#include "tests/support/http_peer.h"

namespace {

using testing_support::HttpPeer;
using Answer = HttpPeer::Answer;
using Address = RpcCommon::ConnectorAddress;
using B = ZRLanguageBuiltin;

// What a progress report or error shows for a built-in key.
std::string Text(const char* key) { return ZRLanguageBuiltin::GetLoadedString(key); }

// Fixture for RpcHttpPing. It turns each callback into a string or a pair, so a whole run is
// compared with one expected list, and it can replace the real ping by scripted times.
class LineTest : public net_testing::NetTest {
protected:
    // Outcomes in the order they came: "ok:host/tcp/web/ssl" for a chosen line, otherwise the tag
    // of the error callback and its text.
    std::vector<std::string> events;
    std::vector<std::pair<float, std::string>> stages;
    std::map<std::string, std::vector<float>> pingTimes;  // game time of each ping per line

    RpcCommon::callBackSetNetProgress Progress() {
        return [this](float p, const std::string& t) { stages.emplace_back(p, t); };
    }
    RpcCommon::CallBackConnect Chosen() {
        return [this](const std::string& h, int32_t t, int32_t w, int32_t s) {
            events.push_back("ok:" + h + "/" + std::to_string(t) + "/" + std::to_string(w) + "/" + std::to_string(s));
        };
    }
    // The tag tells several error callbacks of one test apart, since they all write to the same
    // list.
    ZRCallBackString Err(const std::string& tag = "err") {
        return [this, tag](const std::string& e) { events.push_back(tag + ":" + e); };
    }
    // Each line answers its pings in turn with the scripted times (ms); -1 fails.
    void Script(std::map<std::string, std::vector<int64_t>> times) {
        // The counters sit behind a shared pointer so that copies of the pinger lambda advance the
        // same position. Every call of Script starts with new counters.
        auto next = std::make_shared<std::map<std::string, size_t>>();
        // The scripted pinger calls done before it returns, so a ping takes no game time; the
        // number it reports is the only thing that is slow or fast.
        RpcHttpPing::SetPinger([this, times, next](const std::string& key, const Address&,
                                                   std::shared_ptr<const bool>, RpcHttpPing::PingDone done) {
            pingTimes[key].push_back(eng::Time::time());
            // at() throws for a line without a script, so a ping to an unexpected key cannot pass
            // unnoticed.
            const auto& list = times.at(key);
            // The position wraps around: {5} answers 5 to every ping, and a list of six starts
            // again at the seventh.
            const int64_t t = list.at((*next)[key]++ % list.size());
            if (t < 0) done({false, 0, "down"});
            else done({true, t, ""});
        });
    }
    // Builds lines with distinct values in every field: n = 2 gives A with h0, 100, 200, 300 and B
    // with h1, 101, 201, 301. An event therefore shows which line was chosen and that its ports
    // were not swapped.
    static RpcHttpPing::Lines Lines(int n) {
        RpcHttpPing::Lines lines;
        for (int i = 0; i < n; ++i)
            lines.Set(std::string(1, static_cast<char>('A' + i)), Address{"h" + std::to_string(i), 100 + i, 200 + i, 300 + i});
        return lines;
    }
    // Returns as soon as at least n events are there. The tests then compare the whole list, so
    // that a surplus event also fails.
    bool until_events(size_t n, double seconds = 10) {
        return pump_http_until([&] { return events.size() >= n; }, seconds);
    }
};

TEST_F(LineTest, OneLineIsReportedWithoutPinging) {
    Script({{"A", {5}}});
    RpcHttpPing::inst()->PingHttpWay(Lines(1), Progress(), Chosen(), Err());
    // Checked without pumping a frame: with a single line the callback runs inside the call
    // itself.
    EXPECT_EQ(events, std::vector<std::string>{"ok:h0/100/200/300"});
    EXPECT_TRUE(pingTimes.empty());
    EXPECT_TRUE(logged(eng::LogLevel::Info, "只有一条线路， 不PING直接返回:h0"));
}

TEST_F(LineTest, TrimmedMeansChooseAndTiesGoToTheLaterLine) {
    // A: drop 100 and 10, mean 30; B: drop 40 and 20, mean 30 -> B; C has no kept time.
    Script({{"A", {100, 10, 30, 30, 30, 30}}, {"B", {40, 20, 30, 30, 31, 29}}, {"C", {-1}}});
    RpcHttpPing::inst()->PingHttpWay(Lines(3), Progress(), Chosen(), Err());
    ASSERT_TRUE(until_events(1));
    EXPECT_EQ(events, std::vector<std::string>{"ok:h1/101/201/301"});
    for (const char* key : {"A", "B", "C"}) {
        // Every line gets its six pings about one second of game time apart, including C, which
        // fails each time: a failure neither ends a line's series nor shortens the interval. The
        // tolerance allows for pings falling on frame boundaries.
        ASSERT_EQ(pingTimes[key].size(), 6u) << key;
        for (size_t i = 1; i < 6; ++i) EXPECT_NEAR(pingTimes[key][i] - pingTimes[key][i - 1], 1.0f, 0.11f) << key;
    }
    // The kept times are left sorted with the extremes gone. A sorts to 10, 30, 30, 30, 30, 100
    // and loses both ends; B sorts to 20, 29, 30, 30, 31, 40, which leaves a sum of 120 over 4,
    // again 30.
    EXPECT_EQ(RpcHttpPing::dicListPingHttps().Get("A"), (std::vector<int64_t>{30, 30, 30, 30}));
    EXPECT_EQ(RpcHttpPing::dicListPingHttps().Get("B"), (std::vector<int64_t>{29, 30, 30, 31}));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "所有线路ping完毕"));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "httpPing(C) (h2) (202)失败err:\"down\""));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "HttpPing获得最优线路 host:h1 tcp:101 web:201 ssl301"));
}

TEST_F(LineTest, ALineWhoseMeanIsZeroIsChosenOverSlowerLinesAfterIt) {
    // Zero is a real measurement here. If a mean of 0 were taken for "no best line yet", B with 30
    // would replace A.
    Script({{"A", {0}}, {"B", {30}}, {"C", {50}}});
    RpcHttpPing::set_TotalPingTimes(1);
    // With one ping per line there is just one time to keep, so nothing may be trimmed from either
    // end.
    RpcHttpPing::set_frontDeleteCount(0);
    RpcHttpPing::set_tailDeleteCount(0);
    RpcHttpPing::inst()->PingHttpWay(Lines(3), Progress(), Chosen(), Err());
    ASSERT_TRUE(until_events(1));
    EXPECT_EQ(events, std::vector<std::string>{"ok:h0/100/200/300"});
}

TEST_F(LineTest, StagesOfARun) {
    Script({{"A", {5}}, {"B", {6}}});
    RpcHttpPing::set_TotalPingTimes(1);
    RpcHttpPing::set_frontDeleteCount(0);
    RpcHttpPing::set_tailDeleteCount(0);
    RpcHttpPing::inst()->PingHttpWay(Lines(2), Progress(), Chosen(), Err());
    ASSERT_TRUE(until_events(1));
    // The value falls from 0.53 back to 0.52 because both lines are started before either one is
    // finished: first the start and check of A, then those of B, then the two "checked" reports.
    // The values are not a steadily rising bar.
    std::vector<std::pair<float, std::string>> expected = {
        {0.5f, Text(B::startCheckingAllLine)}, {0.52f, Text(B::startCheckingEachLine)}, {0.53f, Text(B::checkingLine)},
        {0.52f, Text(B::startCheckingEachLine)}, {0.53f, Text(B::checkingLine)}, {0.55f, Text(B::thisLineChecked)},
        {0.55f, Text(B::thisLineChecked)}, {0.56f, Text(B::allLineChecked)}, {0.57f, Text(B::startLineScreening)},
        {0.6f, Text(B::lineScreenCompleted)}};
    EXPECT_EQ(stages, expected);
    EXPECT_EQ(events, std::vector<std::string>{"ok:h0/100/200/300"});
}

TEST_F(LineTest, SlowFailingAndUntrimmableRuns) {
    // In the first case B answers in exactly 1000 ms and is still dropped, so a time has to be
    // below the time-out to count. In the last case deleting 3 + 3 of 6 times would leave nothing,
    // so A stays untrimmed: 915 / 6 = 152.5, which loses to B's 100. Trimming one time from each
    // end would have given A 3.5 and the win.
    struct Case {
        const char* name;
        std::map<std::string, std::vector<int64_t>> times;
        int32_t front, tail;
        std::string event;
        std::string line;  // a log fragment the run writes
    } cases[] = {
        {"late answers are not kept", {{"A", {1200}}, {"B", {1000}}}, 1, 1, "err:当前无可用线路，重启httpPing",
         "httpPing(A) (h0) 成功,但是超时"},
        {"all failing", {{"A", {-1}}, {"B", {-1}}}, 1, 1, "err:当前无可用线路，重启httpPing",
         "httpPing(A) (h0) (200)失败err:\"down\""},
        {"delete counts too large", {{"A", {1, 2, 3, 4, 5, 900}}, {"B", {100}}}, 3, 3, "ok:h1/101/201/301",
         "去除极值出错。去除个数超过总个数半数。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The log is emptied for each case, or a line written by an earlier case could satisfy the
        // check of a later one.
        log->clear();
        Script(c.times);
        RpcHttpPing::set_frontDeleteCount(c.front);
        RpcHttpPing::set_tailDeleteCount(c.tail);
        RpcHttpPing::inst()->PingHttpWay(Lines(2), Progress(), Chosen(), Err());
        ASSERT_TRUE(until_events(1));
        // Waiting stops at the first event; a few more frames let a second, unwanted one show up.
        pump_real(0.01);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_TRUE(log_contains_anywhere(c.line));
    }
}

TEST_F(LineTest, HttpPingsChooseTheFastestOfSeveralServers) {
    HttpPeer slow, fast, middle;
    // Gaps wide enough that a loaded machine keeps the order: an answer is timed
    // at the frame that reads it, so a stalled frame adds to the fast one.
    // All stay within the 1 s time-out.
    slow.set_default(Answer::reply(200, R"({"errmsg":"","data":null})", 0.8));
    fast.set_default(Answer::reply(200, R"({"errmsg":"","data":null})", 0.0));
    middle.set_default(Answer::reply(200, R"({"errmsg":"","data":null})", 0.45));
    RpcHttpPing::Lines lines;
    // The ping goes to the host and the web port, so only these two must be real. The TCP and SSL
    // values are just markers that have to come back with the chosen line.
    lines.Set("slow", Address{slow.host(), 1, slow.port(), 3});
    lines.Set("fast", Address{fast.host(), 2, fast.port(), 4});
    lines.Set("middle", Address{middle.host(), 5, middle.port(), 6});
    RpcHttpPing::set_TotalPingTimes(3);
    RpcHttpPing::inst()->PingHttpWay(lines, Progress(), Chosen(), Err());
    ASSERT_TRUE(until_events(1, 20));
    EXPECT_EQ(events, std::vector<std::string>{"ok:127.0.0.1/2/" + std::to_string(fast.port()) + "/4"});
    for (const HttpPeer* p : {&slow, &fast, &middle}) {
        // Slow lines are pinged as often as the fast one: the choice is made after all rounds, not
        // at the first good answer.
        ASSERT_EQ(p->count(), 3u);
        for (const auto& r : p->requests())
            EXPECT_EQ(eng::json::parse(r.body)["rpcCmd"], "connector.logic_responseServer.on_PingByHttp");
    }
}

// Adds the version answer in front of the line ping: VersionTool fetches the connector table from
// a local server, and the fixture's scripted pinger or the single-line shortcut settles the
// choice.
class LookupTest : public LineTest {
protected:
    // Both arguments are spliced in as raw JSON text, so they must be valid JSON by themselves.
    // The default config holds all five ping settings.
    static std::string Connectors(const std::string& table, const std::string& config =
                                      R"({"tailDeleteCount":1,"frontDeleteCount":1,"IntervalTimes":1,"TotalPingTimes":6,"TimeOut":1000})") {
        return R"({"errmsg":"","data":{"status":"ok","returnPingConfig":)" + config + R"(,"DicConnectorInfo":)" +
               table + "}}";
    }
    std::string Addr(const HttpPeer& p) { return p.host() + ":" + std::to_string(p.port()); }
};

TEST_F(LookupTest, VersionFailuresRotateThroughTheAddressesAndTheCountersCarryOver) {
    HttpPeer a, b;
    a.set_default(Answer::reply(200, R"({"errmsg":"BUSY","data":null})"));
    b.set_default(Answer::reply(200, R"({"errmsg":"BUSY","data":null})"));
    VersionTool* tool = VersionTool::inst();
    tool->Init({Addr(a), Addr(b)}, "1.0.0", Progress(), Chosen(), Err(), Err("version"));
    // Called while the first lookup is still running. It is refused through its own error
    // callback, and the running lookup keeps its addresses and callbacks: B is still asked later,
    // although this list holds only A.
    tool->Init({Addr(a)}, "1.0.0", nullptr, Chosen(), Err("again"), Err("version"));
    ASSERT_TRUE(until_events(2, 15));
    EXPECT_EQ(events, (std::vector<std::string>{"again:" + Text(B::initingNotInitAgain),
                                                "err:" + Text(B::connectFailOutOfRetryTimes)}));
    // Three attempts in the order A, B, A, which gives two requests for A and one for B.
    EXPECT_EQ(a.count(), 2u);
    EXPECT_EQ(b.count(), 1u);
    EXPECT_EQ(eng::json::parse(a.requests()[0].body)["data"], eng::json::parse(R"({"version":"1.0.0"})"));
    EXPECT_EQ(tool->GetConnectorRetryCount(), 3);
    EXPECT_FALSE(tool->IsRunning());
    // The next lookup starts where this one stopped: B, and no retry left.
    events.clear();
    tool->Init({Addr(a), Addr(b)}, "1.0.0", Progress(), Chosen(), Err(), Err("version"));
    ASSERT_TRUE(until_events(1, 15));
    EXPECT_EQ(events, std::vector<std::string>{"err:" + Text(B::connectFailOutOfRetryTimes)});
    // After A, B, A the rotation goes on with B. The retry count is still used up, so this one
    // failure ends the lookup and A gets no further request.
    EXPECT_EQ(b.count(), 2u);
    EXPECT_EQ(a.count(), 2u);
}

TEST_F(LookupTest, VersionAnswersAreReadWithTheirDefaults) {
    HttpPeer server;
    // Only a status that is present and unknown ends the lookup; answers without one go on to the
    // ping settings. Wrapped to 16 bits, 107317 would read as 41781 and -1 as 65535, while both
    // must give 0. Ports may be numbers or text, an empty text reads as 0, and a missing host
    // becomes 0.0.0.0.
    struct Case {
        const char* name;
        std::string answer;
        std::string event;
    } cases[] = {
        {"maintenance without notice", R"({"errmsg":"","data":{"status":"fixing"}})", "version:fixing"},
        {"maintenance notice", R"({"errmsg":"","data":{"status":"fixing","fixedNotice":"维护中"}})", "version:维护中"},
        {"other status", R"({"errmsg":"","data":{"status":"closed"}})", "err:从version获取dicConnectorInfo失败"},
        {"no ping settings", R"({"errmsg":"","data":{"DicConnectorInfo":{}}})",
         "err:version 配置错误，不存在 returnPingConfig"},
        {"no table", R"({"errmsg":"","data":{"returnPingConfig":{}}})", "err:version 配置错误，不存在 DicConnectorInfo"},
        // A port past 16 bits would wrap to another port: it reads as none.
        {"ports out of range", Connectors(R"({"k":{"connector_Host":"h","connector_TcpPort":107317,"connector_WebPort":"65536","connector_SslPort":-1}})"),
         "ok:h/0/0/0"},
        {"largest port", Connectors(R"({"k":{"connector_Host":"h","connector_TcpPort":65535}})"), "ok:h/65535/0/0"},
        {"defaults of an entry", Connectors(R"({"k":{"connector_WebPort":"","connector_TcpPort":"7001"}})",
                                            R"({"tailDeleteCount":"2","frontDeleteCount":3,"TotalPingTimes":9})"),
         "ok:0.0.0.0/7001/0/0"},
    };
    // Tables that lead to an "ok" hold a single entry, which is taken without a ping, so hosts
    // such as "h" need not exist.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        server.queue(Answer::reply(200, c.answer));
        VersionTool::inst()->Init({Addr(server)}, "v", Progress(), Chosen(), Err(), Err("version"));
        ASSERT_TRUE(until_events(1));
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        // The tool is one shared instance: if it were still running, the Init of the next case
        // would be refused.
        EXPECT_FALSE(VersionTool::inst()->IsRunning());
    }
    // The settings read before the missing IntervalTimes, the others as they were.
    EXPECT_EQ(RpcHttpPing::tailDeleteCount(), 2);
    EXPECT_EQ(RpcHttpPing::frontDeleteCount(), 3);
    // The last answer asked for 9, but reading stopped at the missing IntervalTimes, so 6 from the
    // earlier answers stands. The lookup itself still succeeded.
    EXPECT_EQ(RpcHttpPing::TotalPingTimes(), 6);
    EXPECT_FLOAT_EQ(RpcHttpPing::IntervalTimes(), 1.0f);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "没有 IntervalTimes ,解析失败"));
}

TEST_F(LookupTest, StagesOfASuccessfulLookup) {
    HttpPeer server;
    server.set_default(Answer::reply(200, Connectors(R"({"a":{"connector_Host":"h","connector_TcpPort":1,"connector_WebPort":2,"connector_SslPort":3},"b":{"connector_Host":"g","connector_TcpPort":4,"connector_WebPort":5,"connector_SslPort":6}})")));
    // The script keys are the keys of the connector table, since the ping knows its lines by them.
    // With 20 against 40, "b" wins.
    Script({{"a", {40}}, {"b", {20}}});
    VersionTool::inst()->Init({Addr(server)}, "v", Progress(), Chosen(), Err(), Err("version"));
    ASSERT_TRUE(until_events(1));
    EXPECT_EQ(events, std::vector<std::string>{"ok:g/4/5/6"});
    // The line ping's own stages left out.
    std::vector<std::string> lineStages;
    // Both stages report through the same progress callback, so the line ping's reports can only
    // be told apart by their text.
    for (const char* key : {B::startCheckingAllLine, B::startCheckingEachLine, B::checkingLine, B::aLineWithSomeProblem,
                            B::thisLineChecked, B::allLineChecked, B::startLineScreening, B::lineScreenCompleted})
        lineStages.push_back(Text(key));
    std::vector<std::string> texts;
    for (const auto& [p, t] : stages)
        if (std::find(lineStages.begin(), lineStages.end(), t) == lineStages.end()) texts.push_back(t);
    EXPECT_EQ(texts, (std::vector<std::string>{Text(B::initAndResetNet), Text(B::getVersionInfo),
                                               Text(B::waitForConinfoResponse), Text(B::waitConinfoSuccessful),
                                               Text(B::fixSuccessStartScreening), Text(B::screeningSuccessful)}));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "筛选出最优线路 host:g ,port:4"));
}

TEST_F(LookupTest, AfterFiveFailedChoicesARandomConnectorIsTaken) {
    HttpPeer server;
    server.set_default(Answer::reply(200, Connectors(R"({"a":{"connector_Host":"h","connector_TcpPort":1},"b":{"connector_Host":"g","connector_TcpPort":2}})")));
    Script({{"a", {-1}}, {"b", {-1}}});
    RpcHttpPing::set_TotalPingTimes(1);
    std::vector<int32_t> draws;
    // Replaces the random draw and records its bounds. For two connectors the range is 1 to 2 with
    // both ends included, and the number counts from one: 2 picks "b", the second entry.
    VersionTool::SetRandomSource([&](int32_t lo, int32_t hi) {
        draws.push_back(lo), draws.push_back(hi);
        return 2;
    });
    VersionTool::inst()->Init({Addr(server)}, "v", Progress(), Chosen(), Err(), Err("version"));
    ASSERT_TRUE(until_events(1, 30));
    EXPECT_EQ(events, std::vector<std::string>{"ok:g/2/0/0"});
    // Each failed choice fetches the version answer again, so five choices mean five requests to
    // the server.
    EXPECT_EQ(server.count(), 5u);
    // Two values are one draw: chance decides only after the last failure, not in each round.
    EXPECT_EQ(draws, (std::vector<int32_t>{1, 2}));
    // The fallback connector is handed over as usual, but it is not reported as a successful
    // screening.
    EXPECT_NE(stages.back().second, Text(B::screeningSuccessful));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "最优Connector选择失败，重试超过最大次数！"));
}

}  // namespace
