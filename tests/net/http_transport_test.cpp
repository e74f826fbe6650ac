// ZRHttpClient and KQHttpClient against a real local HTTP server, with the
// time-out on the pinned tick clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/http.h"
#include "net/KQHttpClient.h"
#include "net/ZRHttpClient.h"
#include "tests/net/net_fixture.h"
#include "tests/support/http_peer.h"

namespace {

using testing_support::HttpPeer;
using Answer = HttpPeer::Answer;

// Posts through the two HTTP client singletons to a local peer and records what their callbacks
// report as strings in one list, so a test can compare outcome, order and count together. Where an
// answer matters it is set on the peer before the post, and frames are then pumped until the
// result shows up in the list. The time-out tests first wait in frames of 0 s, so the request
// reaches the peer without using up the client's limit, and then spend the limit in virtual time.
// Tests with several cases share the peer and clear the list between them.
class HttpTransportTest : public net_testing::NetTest {
protected:
    HttpPeer peer;
    std::vector<std::string> events;

    // The callback captures the fixture and writes into its events. The size is recorded beside
    // the text because it counts bytes: the two characters 你好 give ok:你好|6.
    HttpTransportClient::OnFinishedDownloadText Ok() {
        return [this](const std::string& text, int32_t size) { events.push_back("ok:" + text + "|" + std::to_string(size)); };
    }
    HttpTransportClient::OnFinishedDownloadTextError Err() {
        return [this](const std::string& e) { events.push_back("err:" + e); };
    }
    // Frames of 0 s while real time passes, until the peer has n requests.
    void until_requests(size_t n) { ASSERT_TRUE(pump_until_frozen([&] { return peer.count() >= n; }, 5)); }
};

TEST_F(HttpTransportTest, TimeOutIsCheckedFirstAndAbortsTheTransfer) {
    enum class Entry { Post, Json, Form };
    struct Case {
        const char* name;
        Entry entry;
        int limit_ms;
    } cases[] = {{"post", Entry::Post, 12000}, {"json", Entry::Json, 12000}, {"form", Entry::Form, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // The peer's count keeps growing over the three cases, so each one waits for one request
        // more than it found.
        const size_t before = peer.count();
        peer.queue(Answer::hold(200, "late"));
        auto* client = ZRHttpClient::GetInstance();
        if (c.entry == Entry::Post) client->wwwPost(peer.url(), "m", Ok(), Err());
        if (c.entry == Entry::Json) client->wwwPostJson(peer.url(), "{}", Ok(), Err());
        if (c.entry == Entry::Form) client->wwwPostForm(peer.url(), eng::Json::object(), Ok(), Err());
        until_requests(before + 1);
        // For 12000 ms this is 120 frames of 0.1 s, which bring the tick clock to exactly 12000.
        // The limit itself is still in time; the 1 ms frame further down crosses it.
        advance(c.limit_ms / 1000.0, 0.1f);
        EXPECT_TRUE(events.empty()) << "timed out at exactly the limit";
        frame(0.001f);
        ASSERT_EQ(events, std::vector<std::string>{"err:HTTP TIMEOUT"});
        EXPECT_EQ(eng::http::in_flight(), 0u);  // aborted, not left running
        // The answer is let go only after the abort, and real time then passes, so a second
        // callback from the dead transfer would show up in events.
        peer.release();
        pump_real(0.2);
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(HttpTransportTest, AnAnswerInTheFrameOfTheTimeOutCountsAsLate) {
    peer.queue(Answer::hold(200, "on time?"));
    ZRHttpClient::GetInstance()->wwwPostJson(peer.url(), "{}", Ok(), Err());
    until_requests(1);
    peer.release();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the answer waits in the socket
    // No frame may run between the release and this one, or the client would read the answer in
    // time. This single frame holds both the waiting answer and a clock 1 ms past the limit.
    frame(12.001f);
    EXPECT_EQ(eng::http::in_flight(), 0u);
    EXPECT_EQ(events, std::vector<std::string>{"err:HTTP TIMEOUT"});
}

TEST_F(HttpTransportTest, AnswersAndFailuresReachExactlyOneCallback) {
    struct Case {
        const char* name;
        Answer answer;
        std::string event;
        bool logs_failure;
    } cases[] = {
        {"body", Answer::reply(200, "你好"), "ok:你好|6", false},
        {"empty body", Answer::reply(200, ""), "ok:|0", false},
        {"error status", Answer::reply(500, "{}"), "err:HTTP ERROR: 500 Internal Server Error", true},
        {"too large", Answer::reply(200, std::string(eng::http::kDefaultBodyCap + 1, 'x')),
         "err:HTTP ERROR: response too large", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        log->clear();
        peer.queue(c.answer);
        KQHttpClient::GetInstance()->wwwPostJson(peer.url(), "{}", Ok(), Err());
        ASSERT_TRUE(pump_until_frozen([&] { return !events.empty(); }, 10));
        // Frames go on after the first event, so that a second callback for the same request would
        // be caught.
        pump_real(0.05);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(logged(eng::LogLevel::Error, "WWW请求失败！" + peer.url() + ", error: "), c.logs_failure);
    }
}

TEST_F(HttpTransportTest, ConnectionFailureIsAnHttpError) {
    peer.stop_listening();
    ZRHttpClient::GetInstance()->wwwPost(peer.url(), "m", Ok(), Err());
    ASSERT_TRUE(pump_until_frozen([&] { return !events.empty(); }, 5));
    ASSERT_EQ(events.size(), 1u);
    // rfind with position 0 is a starts-with test. The reason behind the prefix is not pinned,
    // just required to be there.
    EXPECT_EQ(events[0].rfind("err:HTTP ERROR: ", 0), 0u);
    EXPECT_GT(events[0].size(), std::string("err:HTTP ERROR: ").size());
}

TEST_F(HttpTransportTest, WireFormsOfTheThreeEntries) {
    auto* client = ZRHttpClient::GetInstance();
    client->wwwPost(peer.url(), "plain 文", nullptr, nullptr);
    client->wwwPostJson(peer.url(), "{\"a\":1}", nullptr, nullptr);
    client->wwwPostForm(peer.url(), eng::json::parse(R"({"s":"x y","n":5,"f":1.5,"b":true,"z":null})"), nullptr,
                        nullptr);
    until_requests(3);
    auto reqs = peer.requests();
    // The three posts are open at the same time and may arrive in a different order, so they are
    // sorted by body before being told apart by index.
    std::sort(reqs.begin(), reqs.end(), [](const auto& a, const auto& b) { return a.body < b.body; });
    for (const auto& r : reqs) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.target, "/");
    }
    // "plain ..." < "s=..." < "{..."
    EXPECT_EQ(reqs[0].body, "plain 文");
    EXPECT_FALSE(reqs[0].has_header("Content-Type"));
    EXPECT_EQ(reqs[1].header("Content-Type"), "application/x-www-form-urlencoded");
    // The pairs keep the order of the JSON object, which is not alphabetical. True is sent as
    // "True" and null as an empty value.
    const std::vector<std::pair<std::string, std::string>> form = {
        {"s", "x y"}, {"n", "5"}, {"f", "1.5"}, {"b", "True"}, {"z", ""}};
    EXPECT_EQ(reqs[1].form(), form);
    EXPECT_EQ(reqs[2].header("Content-Type"), "application/json");
    EXPECT_TRUE(logged(eng::LogLevel::Info, "发送http消息, url:" + peer.url() + ", msg:plain 文"));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "发送http消息：url:" + peer.url() + ", msg:{\"s\":\"x y\""));
}

TEST_F(HttpTransportTest, BodiesReachTheLogOnlyRedactedOrNotAtAll) {
    peer.set_default(Answer::reply(200, R"({"errmsg":"","data":{"uid":"u","token":"T0KEN-BACK"}})"));
    ZRHttpClient::GetInstance()->wwwPostJson(peer.url(), R"({"password":"PA55","x":1})", Ok(), nullptr);
    KQHttpClient::GetInstance()->wwwPostJson(peer.url(), R"({"account":"SECRET-ACCOUNT"})", Ok(), nullptr, false);
    ASSERT_TRUE(pump_until_frozen([&] { return events.size() == 2; }, 5));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "收到http消息:"));
    EXPECT_FALSE(log_contains_anywhere("T0KEN-BACK"));
    EXPECT_FALSE(log_contains_anywhere("PA55"));
    EXPECT_FALSE(log_contains_anywhere("SECRET-ACCOUNT"));
    // Shows that the first request body was logged, so the missing password comes from redaction
    // and not from a missing line.
    EXPECT_TRUE(log_contains_anywhere("\"x\":1"));
}

TEST_F(HttpTransportTest, TwoSingletonsOnTwoPersistentObjects) {
    auto* zr = ZRHttpClient::GetInstance();
    auto* kq = KQHttpClient::GetInstance();
    EXPECT_EQ(zr, ZRHttpClient::GetInstance());
    EXPECT_EQ(kq, KQHttpClient::GetInstance());
    EXPECT_NE(&zr->owner(), &kq->owner());
    // Both owners carry the same name although they are different objects, so the name cannot tell
    // the two clients apart.
    EXPECT_EQ(zr->owner().name(), "KQHttpClient");
    EXPECT_EQ(kq->owner().name(), "KQHttpClient");
}

}  // namespace
