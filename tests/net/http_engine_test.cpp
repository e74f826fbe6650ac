// The platform's HTTP requests against a real local HTTP server.
#include <gtest/gtest.h>

#include <thread>

#include "engine/http.h"
#include "tests/net/net_fixture.h"
#include "tests/support/http_peer.h"

namespace {

using testing_support::HttpPeer;
using Answer = HttpPeer::Answer;

// Fixture for requests made straight through eng::http. Results are collected only while a test
// pumps frames, so the tests post a request, pump, and then read the request object.
class HttpEngineTest : public net_testing::NetTest {
protected:
    // Game time stands still while this pumps; only real time runs. The result is false when the
    // seconds run out first, so callers assert on it before they read any result.
    bool until_done(const std::shared_ptr<eng::http::Request>& r, double seconds = 5.0) {
        return pump_until_frozen([&] { return r->done(); }, seconds);
    }
};

TEST_F(HttpEngineTest, PostsSendExactlyTheCallersHeadersAndBody) {
    HttpPeer peer;
    struct Case {
        const char* name;
        eng::http::Fields headers;
        std::string content_type;  // "" = none may arrive
    } cases[] = {{"plain", {}, ""},
                 {"json", {{"Content-Type", "application/json"}}, "application/json"},
                 {"custom", {{"X-Tag", "7"}}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer is shared by all cases, so the check further down is against the count from
        // before this post: exactly one new request, with no resend.
        const size_t before = peer.count();
        std::string big(3 << 20, 'x');  // large enough for curl's own Expect default
        auto r = eng::http::Request::post(peer.url(), big, c.headers);
        ASSERT_TRUE(until_done(r));
        EXPECT_EQ(r->error(), "");
        ASSERT_EQ(peer.count(), before + 1);
        const auto req = peer.requests().back();
        EXPECT_EQ(req.method, "POST");
        EXPECT_EQ(req.target, "/");
        EXPECT_EQ(req.body, big);
        // curl adds "Expect: 100-continue" to large posts by itself. Its absence shows that the
        // engine turns this default off, and the size of the body is what makes the check
        // meaningful.
        EXPECT_FALSE(req.has_header("Expect"));
        // curl also gives a POST its own form content type when none is set. The plain and custom
        // cases therefore demand that the header is missing altogether, not merely different.
        EXPECT_EQ(req.has_header("Content-Type"), !c.content_type.empty());
        EXPECT_EQ(req.header("Content-Type"), c.content_type);
        for (const auto& [k, v] : c.headers) EXPECT_EQ(req.header(k), v);
    }
}

TEST_F(HttpEngineTest, FormsAreUrlencodedInFieldOrder) {
    HttpPeer peer;
    // "z" stands before "a" so that sorting the fields would show. The values cover a space, both
    // form separators, the two characters used for escaping, multi-byte text and an empty value.
    const eng::http::Fields fields = {{"z", "x y"}, {"a", "1&2=3"}, {"名", "文+%"}, {"empty", ""}};
    auto r = eng::http::Request::post_form(peer.url(), fields);
    ASSERT_TRUE(until_done(r));
    const auto req = peer.requests().at(0);
    EXPECT_EQ(req.header("Content-Type"), "application/x-www-form-urlencoded");
    // Traced: the space becomes +, & becomes %26 and = becomes %3D; 名 is the UTF-8 bytes E5 90 8D,
    // each escaped on its own. A literal + must become %2B or it would read back as a space. The
    // empty value keeps its equals sign.
    EXPECT_EQ(req.body, "z=x+y&a=1%262%3D3&%E5%90%8D=%E6%96%87%2B%25&empty=");
    EXPECT_EQ(req.form(), fields);
}

TEST_F(HttpEngineTest, GetReportsBytesAgainstTheAnnouncedLength) {
    HttpPeer peer;
    const std::string body(200000, 'b');
    peer.queue(Answer::reply(200, body));
    auto r = eng::http::Request::get(peer.url() + "/files/a.bin?v=1");
    // Read before any frame is pumped: progress must already have a defined value, 0, while
    // nothing has arrived.
    EXPECT_FLOAT_EQ(r->progress(), 0.0f);
    ASSERT_TRUE(until_done(r));
    EXPECT_EQ(peer.requests().at(0).method, "GET");
    EXPECT_EQ(peer.requests().at(0).target, "/files/a.bin?v=1");
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->bytes_expected(), 200000);
    EXPECT_EQ(r->bytes_received(), 200000u);
    EXPECT_EQ(r->body(), body);
    EXPECT_FLOAT_EQ(r->progress(), 1.0f);
    EXPECT_EQ(r->response_header("content-type"), "application/json");
}

TEST_F(HttpEngineTest, SeveralRequestsRunAtOnceAndCallBackOnTheMainThread) {
    // One peer for each request, so that the held answer cannot delay the other two on the
    // server's side.
    HttpPeer slow, fast1, fast2;
    slow.queue(Answer::hold(200, "slow"));
    fast1.queue(Answer::reply(200, "one"));
    fast2.queue(Answer::reply(200, "two", 0.05));
    const auto main_id = std::this_thread::get_id();
    std::vector<std::string> order;
    bool off_main = false;
    auto watch = [&](const std::shared_ptr<eng::http::Request>& r) {
        r->on_done([&](eng::http::Request& done) {
            // The flag is only ever or-ed, so a single callback on a wrong thread is enough to
            // fail the test.
            off_main |= std::this_thread::get_id() != main_id;
            order.push_back(done.body());
        });
    };
    auto a = eng::http::Request::post(slow.url(), "a");
    auto b = eng::http::Request::post(fast1.url(), "b");
    auto c = eng::http::Request::post(fast2.url(), "c");
    watch(a), watch(b), watch(c);
    // Only the place of "slow" is fixed. The order of "one" and "two" depends on timing and is not
    // checked.
    ASSERT_TRUE(pump_until_frozen([&] { return b->done() && c->done(); }, 5));
    EXPECT_FALSE(a->done());
    EXPECT_EQ(eng::http::in_flight(), 1u);
    slow.release();
    ASSERT_TRUE(until_done(a));
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), "slow");
    EXPECT_FALSE(off_main);
}

TEST_F(HttpEngineTest, AbortEndsTheTransferWithoutCallback) {
    HttpPeer peer;
    peer.queue(Answer::hold(200, "late"));
    auto r = eng::http::Request::post(peer.url(), "x");
    int called = 0;
    r->on_done([&](eng::http::Request&) { ++called; });
    // The abort has to hit an open transfer, so the test first waits until the server has the
    // request, whose answer is held back.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.count() == 1; }, 5));
    r->abort();
    // No frame runs between the abort and these checks: the state and the in-flight count must
    // change inside the call.
    EXPECT_TRUE(r->done());
    EXPECT_TRUE(r->aborted());
    EXPECT_EQ(eng::http::in_flight(), 0u);
    peer.release();
    // The server notices the closed connection once it is released. The pumping also gives a
    // wrongly kept callback its chance to run before the counter is checked.
    EXPECT_TRUE(pump_until_frozen([&] { return peer.dropped_by_client() == 1; }, 5));
    EXPECT_EQ(called, 0);
}

TEST_F(HttpEngineTest, FailuresCarryTheirText) {
    struct Case {
        const char* name;
        Answer answer;
        size_t cap;
        std::string error;  // "" = any non-empty text
        std::string body;
    } cases[] = {
        {"error status", Answer::reply(500, "oops"), eng::http::kDefaultBodyCap, "500 Internal Server Error", "oops"},
        {"closed without answer", Answer::close(), eng::http::kDefaultBodyCap, "", ""},
        {"body at the cap", Answer::reply(200, std::string(1000, 'k')), 1000, "-", std::string(1000, 'k')},
        {"body over the cap", Answer::reply(200, std::string(1001, 'k')), 1000, "response too large", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpPeer peer;
        peer.queue(c.answer);
        auto r = eng::http::Request::post(peer.url(), "x");
        // The cap is inclusive: 1000 bytes under a cap of 1000 arrive whole, while 1001 bytes fail
        // and leave an empty body, not the first 1000 bytes. The 500 case shows that an error
        // status does keep its body.
        r->set_body_cap(c.cap);
        ASSERT_TRUE(until_done(r));
        // A dash in the table means that no error may be set, because the empty string is already
        // taken for "any text will do".
        if (c.error == "-") EXPECT_EQ(r->error(), "");
        else if (c.error.empty()) EXPECT_NE(r->error(), "");
        else EXPECT_EQ(r->error(), c.error);
        EXPECT_EQ(r->body(), c.body);
    }
}

TEST_F(HttpEngineTest, RefusedConnectionFailsAndResetEndsOpenTransfers) {
    HttpPeer peer;
    peer.stop_listening();
    auto refused = eng::http::Request::post(peer.url(), "x");
    ASSERT_TRUE(until_done(refused));
    EXPECT_NE(refused->error(), "");
    peer.listen_again();
    peer.queue(Answer::hold());
    auto open = eng::http::Request::post(peer.url(), "x");
    ASSERT_TRUE(pump_until_frozen([&] { return peer.count() == 1; }, 5));
    // The reset must end the open transfer before it returns; no frame is pumped before the two
    // checks.
    eng::Engine::instance().reset();
    EXPECT_TRUE(open->aborted());
    EXPECT_EQ(eng::http::in_flight(), 0u);
}

}  // namespace
