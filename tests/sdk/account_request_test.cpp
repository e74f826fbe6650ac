// The account service's request primitive against the service as a real
// peer: the body and address, the reply's readings, the transport's failures,
// and that no body or reply reaches the log.
#include <gtest/gtest.h>

#include "sdk/account/ZRSDKHelper.h"
#include "tests/sdk/account_fixture.h"

namespace {

using account_testing::AccountTest;
using testing_support::AccountService;
using testing_support::HttpPeer;

// The command ends up in the address, as /rpc/zrsdk.logic_test.echo, and in the log lines that the
// tests look for.
constexpr const char* kCmd = "zrsdk.logic_test.echo";

// Tests set or queue the service's answer for one command, send a request through ZRSDKHelper and
// compare the error and the object given to the callback. Send covers the usual case: it pumps
// until the callback ran and hands back what it got. The tests of the timeout, the missing
// language and the refused address call Request themselves, because they need to look at the state
// before an answer or without one. The number of callback runs is checked in most places, since a
// request has to end exactly once.
class AccountRequestTest : public AccountTest {
protected:
    struct Result {
        int calls = 0;
        std::string err;
        eng::Json obj;
    };
    // Sends one request; answers once the callback ran.
    Result Send(eng::Json body, double real_seconds = 10) {
        // Shared with the callback, so a reply that comes after the wait gave up still writes to a
        // living object and not to a local that is gone.
        auto result = std::make_shared<Result>();
        ZRSDKHelper::Request(service.url(), kCmd, std::move(body), [result](const std::string& err, const eng::Json& obj) {
            ++result->calls;
            result->err = err;
            result->obj = obj;
        });
        EXPECT_TRUE(pump_http_until([&] { return result->calls > 0; }, real_seconds));
        return *result;
    }
};

TEST_F(AccountRequestTest, TheBodyIsTheCallersMapWithTheLanguageForcedPostedAsJson) {
    InitSdk("tw");
    service.on(kCmd, eng::Json{{"k", 1}});
    // The caller's "en" has to give way to the "tw" given to InitSdk, while the other keys pass
    // unchanged and 2 stays a number.
    const Result r = Send({{"appId", "1035"}, {"__forceLanguage", "en"}, {"n", 2}});
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.obj, (eng::Json{{"k", 1}}));
    const auto got = service.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cmd, kCmd);
    EXPECT_EQ(got[0].content_type, "application/json");
    EXPECT_EQ(got[0].body, (eng::Json{{"appId", "1035"}, {"__forceLanguage", "tw"}, {"n", 2}}));
}

TEST_F(AccountRequestTest, TheRepliesAndTheTransportsFailures) {
    InitSdk();
    struct Case {
        const char* name;
        HttpPeer::Answer answer;
        std::string err;
        eng::Json obj;
    };
    // Data is handed on only when errmsg is there and empty. A filled errmsg becomes the error
    // itself, and a reply without one is "NET ERROR" even though it holds data. In each failing
    // row the object is null.
    const Case cases[] = {
        {"success", HttpPeer::Answer::reply(200, R"({"errmsg":"","data":{"a":"b"}})"), "", {{"a", "b"}}},
        {"service error", HttpPeer::Answer::reply(200, R"({"errmsg":"X"})"), "X", nullptr},
        {"empty 200", AccountService::empty_reply(), "NET ERROR", nullptr},
        {"500", HttpPeer::Answer::reply(500, "oops"), "HTTP ERROR: 500", nullptr},
        {"an array", HttpPeer::Answer::reply(200, R"([1,2])"), "NET ERROR", nullptr},
        {"no JSON", HttpPeer::Answer::reply(200, "<html>"), "NET ERROR", nullptr},
        {"no errmsg", HttpPeer::Answer::reply(200, R"({"data":1})"), "NET ERROR", nullptr},
        {"a held reply in time", AccountService::held(200, R"({"errmsg":"","data":7})"), "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.queue(kCmd, c.answer);
        const Result r = Send(eng::Json::object());
        EXPECT_EQ(r.calls, 1);
        // Only the beginning is compared, so an error may carry more detail after "HTTP ERROR:
        // 500".
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        // An empty expected text is the beginning of any error, so a success needs this exact
        // check.
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
        EXPECT_EQ(r.obj, c.obj);
    }
    // The log line gives the reply's size and not its text; the six bytes are those of the "no
    // JSON" row.
    EXPECT_TRUE(log_has_error("ZRSDK: the reply of zrsdk.logic_test.echo is no JSON text (6 bytes)"));
}

TEST_F(AccountRequestTest, AClosedConnectionIsATransportError) {
    InitSdk();
    service.queue(kCmd, HttpPeer::Answer::close());
    const Result r = Send(eng::Json::object());
    EXPECT_EQ(r.calls, 1);
    // Only the prefix is fixed here; what follows it is the transport's own description of the
    // failure.
    EXPECT_EQ(r.err.rfind("HTTP ERROR: ", 0), 0u) << r.err;
    EXPECT_TRUE(log_has_error("ZRSDK: request " + service.url() + "/rpc/" + kCmd + " failed: HTTP ERROR"));
}

TEST_F(AccountRequestTest, AReplyHeldPastTwelveSecondsTimesOut) {
    InitSdk();
    service.queue(kCmd, HttpPeer::Answer::hold(200, R"({"errmsg":"","data":1})"));
    int calls = 0;
    std::string err = "unset";
    // The callback writes to this test's locals, so they have to outlive the request, including
    // the late reply below.
    ZRSDKHelper::Request(service.url(), kCmd, eng::Json::object(), [&](const std::string& e, const eng::Json&) {
        ++calls;
        err = e;
    });
    ASSERT_TRUE(pump_until_frozen([&] { return service.count() == 1; }));
    // The limit has to be passed, not just reached: at exactly 12.0 seconds the callback hasn't
    // run, and 0.01 more brings the timeout.
    advance(12.0);
    EXPECT_EQ(calls, 0);
    frame(0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(err, "HTTP TIMEOUT");
    // The late reply is let go now, and the count has to stay at 1: a request that has timed out
    // must not report again.
    service.peer.release();
    pump_real(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(AccountRequestTest, WithoutALanguageNothingIsSent) {
    int calls = 0;
    std::string err;
    ZRSDKHelper::Request(service.url(), kCmd, eng::Json::object(), [&](const std::string& e, const eng::Json& obj) {
        ++calls;
        err = e;
        EXPECT_TRUE(obj.is_null());
    });
    // InitSdk is not called in this test, so there is no language. The count is read without
    // pumping, which shows that the callback runs before Request returns.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(err, "_language == null");
    // Gives a request sent by mistake time to arrive before the service's count is read.
    pump_real(0.2);
    EXPECT_EQ(service.count(), 0u);
}

TEST_F(AccountRequestTest, OnlyHttpsOrThisMachine) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {{"https://zrsdk.example.com", true}, {"HTTPS://a.b", true},         {"http://127.0.0.1:80", true},
                 {"http://localhost/x", true},        {"http://zrsdk.example.com", false},
                 {"http://127.0.0.1.evil.com", false}, {"http://localhost.evil.com", false}, {"ftp://a", false}};
    for (const auto& c : cases) EXPECT_EQ(ZRSDKHelper::IsSecureAddress(c.url), c.ok) << c.url;

    InitSdk();
    std::string err;
    ZRSDKHelper::Request("http://zrsdk.example.com", kCmd, eng::Json::object(),
                         [&](const std::string& e, const eng::Json&) { err = e; });
    // Like the missing language, the refusal is reported at once, with no request in flight
    // afterwards.
    EXPECT_EQ(err, "HTTP ERROR: the account service needs https");
    EXPECT_EQ(eng::http::in_flight(), 0u);
    EXPECT_TRUE(log_has_error("refused to send zrsdk.logic_test.echo to an address that is not https"));
}

TEST_F(AccountRequestTest, NoBodyOrReplyReachesTheLog) {
    InitSdk();
    const std::string marker = "Pw-9f3c-marker";
    service.on(kCmd, [&](const eng::Json&) {
        return AccountService::Reply{"", {{"newPassword", marker}, {"echo", marker + "x"}}};
    });
    // The marker travels both ways and under plain keys such as "note" and "echo" as well as
    // password keys, so masking by key name alone would not pass.
    const Result ok = Send({{"username", "alice"}, {"password", marker}, {"note", marker}});
    EXPECT_EQ(ok.obj["echo"], marker + "x");
    // A reply that can't be parsed takes the path that logs an error, where quoting the text would
    // give the marker away.
    service.queue(kCmd, HttpPeer::Answer::reply(200, "not json " + marker));
    EXPECT_EQ(Send(eng::Json::object()).err, "NET ERROR");
    // Shows that the request did leave a log line, so the missing marker below isn't just the
    // result of an empty log.
    EXPECT_TRUE(logged(eng::LogLevel::Info, "/rpc/zrsdk.logic_test.echo"));  // the address is logged
    EXPECT_FALSE(log_contains_anywhere(marker));
}

}  // namespace
