// RpcClient: request outcomes, time-outs on virtual time, the session states,
// wait boxes, the test delay, the server time and what the log may show.
#include <gtest/gtest.h>

#include <random>

#include "data/ZRLanguageBuiltin.h"
#include "engine/routine.h"
#include "framework/ZRUtils.h"
#include "net/KQTcpClientManager.h"
#include "tests/net/rpc_fixture.h"

namespace {

using net_testing::RpcTest;
using Rule = testing_support::GameServerPeer::Rule;

constexpr const char* kCmd = "main.logic_test.on_call";
// OnSpecialError gets this same text for SIGN_ERROR and for SESSION_EXPIRED; the code passed
// beside it tells the two apart.
constexpr const char* kLoginExpired = "登录过期，点击确定自动回到登录界面";

std::string Builtin(const char* key) { return ZRLanguageBuiltin::GetLoadedString(key); }

TEST_F(RpcTest, SingletonIsAPersistentComponentMadeAgainWhenDestroyed) {
    EXPECT_EQ(rpc->owner().name(), "RpcClient");
    EXPECT_TRUE(rpc->owner().persistent());
    EXPECT_EQ(RpcClient::inst(), rpc);
    // rpc still holds the old pointer after this, so the checks below go through the pointer that
    // inst() returns anew.
    eng::destroy_now(rpc->owner());
    RpcClient* again = RpcClient::inst();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->destroyed());
    EXPECT_EQ(again->owner().name(), "RpcClient");
}

// Runs one RpcWait per kind of answer over a single connection and compares the callbacks in
// order: the general event comes before the request's own callback, for success ("all" then "ok")
// as for a special error ("special" then "err").
TEST_F(RpcTest, RequestOutcomes) {
    struct Case {
        const char* name;
        Rule rule;
        std::vector<std::string> events;
        double waitSeconds;  // virtual time after the reply was handled
        const char* logged;  // an error line that must appear, or ""
    };
    Rule success(Rule::Kind::Now, "", eng::Json{{"gold", 5}});
    Rule failure(Rule::Kind::Now, "ITEM_NOT_ENOUGH", eng::Json::object());
    Rule sign(Rule::Kind::Now, "SIGN_ERROR");
    Rule expired(Rule::Kind::Now, "SESSION_EXPIRED");
    // An answer without its data field cannot be matched to a callback, so the request stays
    // pending and ends by time-out like one never answered; only the logged line differs.
    Rule missing(Rule::Kind::Missing, "", std::nullopt, "data");
    Rule never(Rule::Kind::Never);
    Rule twice(Rule::Kind::Twice, "", eng::Json{{"n", 1}});
    const Case cases[] = {
        {"success", success, {"all:{\"gold\":5}", "ok:{\"gold\":5}"}, 0, ""},
        {"error text", failure, {"err:ITEM_NOT_ENOUGH"}, 0, ""},
        {"sign error", sign, {std::string("special:SIGN_ERROR|") + kLoginExpired, "err:SIGN_ERROR"}, 0, ""},
        {"session expired", expired,
         {std::string("special:SESSION_EXPIRED|") + kLoginExpired, "err:SESSION_EXPIRED"}, 0, ""},
        {"missing field", missing, {"err:Client Time Out !"}, 9.5,
         "没有找到sendId、errmsg或者data字段，解析失败的消息:"},
        {"no answer", never, {"err:Client Time Out !"}, 9.5, "【超时删除】此次删除的所有过期请求（数量：1）："},
        {"answered twice", twice, {"all:{\"n\":1}", "ok:{\"n\":1}"}, 0,
         "【超时接收】收到服务器返回消息，但是请求容器中已经没有此请求ID了！ 收到的消息: "},
    };
    Connect();
    // Subscribed once, outside the loop: the handlers add up, so a second call would record each
    // "all" and "special" event twice.
    ListenAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Without this, a line logged by an earlier case could satisfy the check of a later one.
        log->clear();
        const std::string cmd = std::string("main.logic_test.") + c.name;
        peer.reply(cmd, c.rule);
        // The peer's list grows through the whole loop, so the wait below is for one more than it
        // held here.
        const size_t before = peer.requests().size();
        auto req = rpc->RpcWait(cmd, eng::Json{{"q", 1}}, Ok(), Err());
        ASSERT_TRUE(req);
        EXPECT_EQ(rpc->PendingCount(), 1);
        ASSERT_TRUE(peer.wait_requests(before + 1, 5));
        // Events cannot tell when these two are done. The missing field raises no callback before
        // the time-out, and for the double answer the events are complete after the first copy,
        // while the second shows only in the log.
        if (c.rule.kind == Rule::Kind::Missing || c.rule.kind == Rule::Kind::Twice) {
            const std::string line = c.logged;
            ASSERT_TRUE(pump_until([&] { return logged(eng::LogLevel::Error, line); }));
        } else if (c.rule.kind == Rule::Kind::Now) {
            // Waits for the full number of events, not the first: a success gives two, and
            // stopping at one could compare a half-filled list.
            ASSERT_TRUE(pump_until([&] { return events.size() >= c.events.size(); }));
        }
        // The default window closes between 8 and 9 virtual seconds, so 9.5 is past it. Cases that
        // are already answered wait 0.
        advance(c.waitSeconds);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(rpc->PendingCount(), 0);
        if (*c.logged) {
            EXPECT_TRUE(logged(eng::LogLevel::Error, c.logged));
        }
        // The box list is not cleared between cases, so this also covers the connecting box and
        // the boxes of all earlier cases.
        EXPECT_TRUE(EveryBoxHiddenOnce());
    }
}

// A peer that keeps nothing answers from the request's envelope and sends the
// data text back as it came; what the client reads must not change.
TEST_F(RpcTest, APeerThatRecordsNothingAnswersTheSame) {
    // With recording off, peer.requests() stays empty, so this test cannot wait on request counts
    // and waits on callbacks or log lines instead.
    peer.set_recording(false);
    const eng::Json rich = eng::Json::parse(
        R"({"s":"q\"uo\\te\u0001 \u4e2d","n":[1,-2,3.5,1e+300,true,null],"o":{"a":{"b":[]}},"e":{}})");
    eng::Json big = eng::Json::object();
    // Brackets, quotes and a backslash inside a string value, after 4000 plain characters: a
    // reader that looks for the end of the data by counting brackets without following strings
    // would stop at the wrong place.
    big["rows"] = std::string(4000, 'x') + "}{][\",\\\"";
    big["more"] = rich;
    struct Case {
        const char* name;
        Rule rule;
        eng::Json data;
        std::vector<std::string> events;
    };
    // ListenAll is not called in this test, so a success gives the "ok" event alone, without an
    // "all" before it.
    const Case cases[] = {
        {"echo", Rule(), rich, {"ok:" + rich.dump()}},
        {"echo long", Rule(), big, {"ok:" + big.dump()}},
        {"echo text", Rule(), eng::Json("plain"), {"ok:\"plain\""}},
        {"echo twice", Rule(Rule::Kind::Twice), rich, {"ok:" + rich.dump()}},
        {"given data", Rule(Rule::Kind::Now, "", eng::Json{{"gold", 5}}), rich, {"ok:{\"gold\":5}"}},
        {"error text", Rule(Rule::Kind::Now, "ITEM_NOT_ENOUGH"), rich, {"err:ITEM_NOT_ENOUGH"}},
        // Read whole: the reply without its errmsg is logged with the data.
        {"field left out", Rule(Rule::Kind::Missing, "", std::nullopt, "errmsg"), big, {}},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        const std::string cmd = std::string("main.logic_test.") + c.name;
        peer.reply(cmd, c.rule);
        ASSERT_TRUE(rpc->Rpc(cmd, c.data, Ok(), Err()));
        if (c.rule.kind == Rule::Kind::Missing) {
            // The closing brace right after the data makes this match only if the data is logged
            // complete and as the last field of its message.
            const std::string line = "\"data\":" + c.data.dump() + "}";
            ASSERT_TRUE(pump_until([&] { return logged(eng::LogLevel::Error, line); }));
            advance(9.5);  // ends the request
            // Drops the error that the time-out just raised. The case expects an empty list, and
            // its real proof is the log line found above.
            events.clear();
        } else {
            ASSERT_TRUE(pump_until([&] { return !events.empty(); }));
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(rpc->PendingCount(), 0);
    }
    EXPECT_TRUE(peer.requests().empty());
}

// A computed rule answers from what its handler keeps, after the queued
// answers and in place of the standing one; a throwing handler answers its
// text as the error, recorded or not.
TEST_F(RpcTest, AComputedRuleAnswersFromItsStateAfterTheQueuedOnes) {
    Connect();
    // The handler kept by the peer refers to this local, so it must live as long as requests can
    // reach that handler.
    int total = 0;
    peer.reply(kCmd, Rule(Rule::Kind::Now, "", eng::Json{{"standing", true}}));
    peer.reply(kCmd, [&total](const eng::Json& data) {
        if (!data.contains("add")) throw std::runtime_error("NO_ADD");
        total += data["add"].get<int>();
        return Rule(Rule::Kind::Now, "", eng::Json{{"total", total}});
    });
    // Used up by the first request of the first pass. The loop does not queue it again, so in the
    // second pass the handler gets all three requests.
    peer.reply_once(kCmd, Rule(Rule::Kind::Now, "", eng::Json{{"queued", true}}));
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recorded" : "not recorded");
        peer.set_recording(recording);
        events.clear();
        // Sent one at a time, each after the answer to the one before, so the running totals have
        // a fixed order.
        for (const eng::Json& data : {eng::Json{{"add", 2}}, eng::Json{{"add", 3}}, eng::Json::object()}) {
            const size_t before = events.size();
            ASSERT_TRUE(rpc->Rpc(kCmd, data, Ok(), Err()));
            ASSERT_TRUE(pump_until([&] { return events.size() > before; }));
        }
        if (recording) {
            // The queued answer takes the request with add 2, so the handler never sees it and
            // total goes from 0 to 3. The empty object then throws and leaves total as it was.
            EXPECT_EQ(events, (std::vector<std::string>{"ok:{\"queued\":true}", "ok:{\"total\":3}", "err:NO_ADD"}));
        } else {
            // total carries over from the recorded pass: 3 + 2 = 5, then 5 + 3 = 8.
            EXPECT_EQ(events, (std::vector<std::string>{"ok:{\"total\":5}", "ok:{\"total\":8}", "err:NO_ADD"}));
        }
    }
    // A standing rule set again replaces the handler.
    peer.reply(kCmd, Rule(Rule::Kind::Now, "", eng::Json{{"standing", true}}));
    events.clear();
    ASSERT_TRUE(rpc->Rpc(kCmd, eng::Json{{"add", 1}}, Ok(), Err()));
    ASSERT_TRUE(pump_until([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"ok:{\"standing\":true}"}));
    // Still 8, not 9: the handler did not run for the last request.
    EXPECT_EQ(total, 8);
}

TEST_F(RpcTest, RequestRecordOnTheWire) {
    Connect();
    // Must come before the request, since uid and token go into the signature when the record is
    // made.
    rpc->SetupUid("10086", "tok-SAMPLE-9f3a", 1, 8, 480);
    auto req = rpc->Rpc(kCmd, eng::Json{{"a", 1}}, Ok(), Err());
    ASSERT_TRUE(req);
    ASSERT_TRUE(peer.wait_requests(1, 5));
    const eng::Json r = peer.requests()[0];
    EXPECT_EQ(r["language"], "cn");
    EXPECT_EQ(r["sendId"], req->sendId);
    EXPECT_EQ(r["uid"], "10086");
    // The signature is the MD5 of sendId, uid and token joined in that order with no separator,
    // computed here again from the sendId the client returned.
    EXPECT_EQ(r["sign"], ZRUtils::GetMD5(req->sendId + "10086" + "tok-SAMPLE-9f3a"));
    EXPECT_EQ(r["needBack"], "1");
    EXPECT_TRUE(r["options"].is_null());
    EXPECT_EQ(peer.frames()[0].main, 10);
    EXPECT_EQ(peer.frames()[0].sub, 11);
    // Looks through the text of all frames, not just the request: the token may leave the client
    // only inside the digest.
    for (const auto& f : peer.frames()) EXPECT_EQ(f.text.find("tok-SAMPLE-9f3a"), std::string::npos);
    EXPECT_EQ(rpc->TimeZoneOffset(), 480);
    EXPECT_TRUE(rpc->IsVerified());
}

TEST_F(RpcTest, SecretsNeverReachTheLog) {
    Connect();
    rpc->SetupUid("10086", "tok-SAMPLE-9f3a", 1, 8, 0);
    rpc->RpcWait("main.logic_player.on_enter", eng::Json{{"token", "tok-SAMPLE-9f3a"}, {"password", "pw-SAMPLE-77"}},
                 Ok(), Err());
    ASSERT_TRUE(pump_until([&] { return !events.empty(); }));
    // The server got the data as it was; only the log is masked.
    EXPECT_EQ(peer.requests()[0]["data"]["token"], "tok-SAMPLE-9f3a");
    // These two lines must be found first. The checks for absence below would also pass on a log
    // that held nothing.
    EXPECT_TRUE(logged(eng::LogLevel::Info, "---->发送Rpc(Tcp)消息"));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "<----收到Rpc(Tcp)络返回消息"));
    EXPECT_FALSE(log_contains_anywhere("tok-SAMPLE-9f3a"));
    EXPECT_FALSE(log_contains_anywhere("pw-SAMPLE-77"));
    EXPECT_FALSE(log_contains_anywhere(peer.requests()[0]["sign"].get<std::string>()));
}

// Connect is not called, and nothing is pumped between a call and its check, so each error has to
// be raised inside the call itself.
TEST_F(RpcTest, RefusedAtOnce) {
    // Before the first success: no box, no send.
    rpc->RpcWait(kCmd, nullptr, Ok(), Err());
    EXPECT_EQ(events, (std::vector<std::string>{"err:ERROR: HAVE NOT INIT"}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string("还没有初始化完成，不能发起请求！请求命令：") + kCmd));
    events.clear();
    // The client is still not initialised here, yet the error is about the command: the empty
    // command is checked first.
    EXPECT_FALSE(rpc->Rpc("", nullptr, Ok(), Err()));
    EXPECT_EQ(events, (std::vector<std::string>{"err:rpcCmd == null！"}));
    events.clear();
    rpc->CreateTcpClient("127.0.0.1", 0, "cn", nullptr, Err());
    EXPECT_EQ(events, (std::vector<std::string>{"err:topPort == 0"}));
}

TEST_F(RpcTest, WhileTheSocketIsDown) {
    Connect();
    // The peer stops listening before it drops the connection; in the other order the client could
    // reconnect at once and the state under test would be gone.
    peer.stop_listening();
    peer.drop();
    ASSERT_TRUE(pump_until([&] { return rpc->IsDisconnected; }));
    EXPECT_EQ(BoxesWithText(Builtin(ZRLanguageBuiltin::disconnectToServerAndConnectAgain)), 1);
    const size_t shown = boxes.size();
    EXPECT_FALSE(rpc->RpcWait(kCmd, nullptr, Ok(), Err()));
    EXPECT_EQ(events, (std::vector<std::string>{"err:ERROR: NOT CONNECTED"}));
    // A refused RpcWait still opens a box, with empty text, and hides it within the same call. The
    // reconnect box is a separate one and stays open.
    ASSERT_EQ(boxes.size(), shown + 1);
    EXPECT_EQ(boxes.back().second, "");
    EXPECT_EQ(hidden[boxes.back().first], 1);
    EXPECT_FALSE(rpc->isConnected());
    // Back again: the reconnect box goes.
    peer.listen_again();
    int reconnected = 0;
    rpc->OnReconnected += [&] { ++reconnected; };
    // The test makes no call to reconnect; the client does it by itself while frames are pumped.
    ASSERT_TRUE(pump_until([&] { return reconnected == 1; }));
    EXPECT_TRUE(rpc->isConnected());
    EXPECT_TRUE(EveryBoxHiddenOnce());
}

TEST_F(RpcTest, WithoutBackKeepsNothingPending) {
    Connect();
    auto req = rpc->RpcWithoutBack(kCmd, eng::Json{{"x", 1}});
    ASSERT_TRUE(req);
    EXPECT_EQ(rpc->PendingCount(), 0);
    ASSERT_TRUE(peer.wait_requests(1, 5));
    EXPECT_EQ(peer.requests()[0]["needBack"], "0");
    // Longer than the default window, to show that a request without an answer raises no time-out
    // error either.
    advance(10);
    EXPECT_TRUE(events.empty());
}

// ---------------------------------------------------------------- time-outs

TEST_F(RpcTest, DefaultTimeoutFallsBetweenEightAndNineSeconds) {
    Connect();
    peer.reply(kCmd, Rule(Rule::Kind::Never));
    auto req = rpc->RpcWait(kCmd, nullptr, Ok(), Err());
    ASSERT_TRUE(req);
    // The two steps bracket the time-out: still open at 8.0 seconds, ended by 9.0. The exact
    // moment in between is left free.
    advance(8.0);
    EXPECT_TRUE(events.empty());
    // The connecting box is already hidden, so the open one belongs to this request.
    EXPECT_EQ(OpenBoxes(), 1);
    advance(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"err:Client Time Out !"}));
    EXPECT_TRUE(EveryBoxHiddenOnce());
    EXPECT_TRUE(logged(eng::LogLevel::Error, std::string("【超时删除】此次删除的所有过期请求（数量：1）：\n") + kCmd +
                                                 " : " + req->sendId + ";\n\n"));
}

TEST_F(RpcTest, ExplicitTimeoutOutlastsTheDefault) {
    Connect();
    peer.reply(kCmd, Rule(Rule::Kind::Never));
    auto req = rpc->RpcWithTimeout(kCmd, nullptr, true, 30000, Ok(), Err());
    ASSERT_TRUE(req);
    ASSERT_TRUE(peer.wait_requests(1, 5));
    EXPECT_EQ(eng::json::dump(peer.requests()[0]["options"]), "{\"timeoutMS\":30000}");
    // 29.5 seconds is far past the default window but within the 30000 ms asked for; the next step
    // brings the total to 31.
    advance(29.5);
    EXPECT_TRUE(events.empty());
    advance(1.5);
    EXPECT_EQ(events, (std::vector<std::string>{"err:Client Time Out !"}));
    EXPECT_TRUE(EveryBoxHiddenOnce());
}

TEST_F(RpcTest, LateReplyIsDropped) {
    Connect();
    peer.reply(kCmd, Rule(Rule::Kind::Later, "", eng::Json{{"late", true}}));
    rpc->Rpc(kCmd, nullptr, Ok(), Err());
    // The request has to be held by the peer before time moves on, or the release below would have
    // no late answer to send.
    ASSERT_TRUE(peer.wait_requests(1, 5));
    advance(9.5);
    ASSERT_EQ(events, (std::vector<std::string>{"err:Client Time Out !"}));
    peer.release_later(1);
    ASSERT_TRUE(pump_until([&] { return logged(eng::LogLevel::Error, "【超时接收】"); }));
    EXPECT_EQ(events.size(), 1u);
}

// A release that comes before the held request has reached the peer answers
// it on arrival; the one after it is held again.
TEST_F(RpcTest, AReleaseAnswersAHeldRequestStillOnItsWayAndHoldsTheNext) {
    Connect();
    peer.reply(kCmd, Rule(Rule::Kind::Later, "", eng::Json{{"late", true}}));
    // The peer's read in progress takes the start of a long filler and reads
    // no more, so the request waits behind it in the socket.
    peer.hold_reads();
    // The fixed seed gives the same filler on each run.
    std::mt19937 rng(7);
    std::string filler;
    while (filler.size() < 40000) filler += static_cast<char>('a' + rng() % 26);
    rpc->RpcWithoutBack("test.filler", eng::Json{{"p", filler}});
    rpc->Rpc(kCmd, nullptr, Ok(), Err());
    // Nothing is held yet, so this release is kept and spent on the next request that arrives.
    peer.release_later(1);
    EXPECT_TRUE(peer.requests_for(kCmd).empty()) << "released before it arrived";
    peer.release_reads();
    ASSERT_TRUE(pump_until([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"ok:{\"late\":true}"}));
    rpc->Rpc(kCmd, nullptr, Ok(), Err());
    // The marker inside Answered travels behind the second request on the same connection. Once it
    // is answered, the peer has handled that request too, so the missing event means held and not
    // merely slow.
    ASSERT_TRUE(Answered());
    EXPECT_EQ(peer.requests_for(kCmd).size(), 2u);
    EXPECT_EQ(events.size(), 1u) << "the next one is held";
    peer.release_later(1);
    ASSERT_TRUE(pump_until([&] { return events.size() == 2; }));
}

TEST_F(RpcTest, LossEndsEveryPendingRequestAtTheNextPass) {
    Connect();
    peer.reply(kCmd, Rule(Rule::Kind::Never));
    // The tag carries the index, so the events below show which request ended and in what order.
    for (int i = 0; i < 3; ++i) rpc->RpcWait(kCmd, eng::Json(i), Ok(), Err("err" + std::to_string(i)));
    ASSERT_TRUE(peer.wait_requests(3, 5));
    int disconnects = 0;
    rpc->OnDisconnected += [&] { ++disconnects; };
    peer.stop_listening();
    peer.drop();
    // The clock stands still during this wait, so the loss can be seen while the three requests
    // are still pending; the advance below lets the pass that ends them run.
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->IsDisconnected; }, 5));
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(BoxesWithText(Builtin(ZRLanguageBuiltin::disconnectToServerAndConnectAgain)), 1);
    EXPECT_TRUE(events.empty());
    advance(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"err0:Network disconnected", "err1:Network disconnected",
                                                "err2:Network disconnected"}));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "【断开连接删除】此次删除的所有请求（数量：3）："));
    EXPECT_EQ(OpenBoxes(), 1);  // only the reconnect box
}

TEST_F(RpcTest, OneWatcherHoweverOftenTheSessionIsOpened) {
    Connect();
    advance(6);  // the connect timer has ended
    // Taken after the same 6 second wait as the second count, so both sessions are compared in the
    // same settled state.
    const size_t routines = eng::routines::running_count();
    rpc->Reset();
    Connect();
    advance(6);
    EXPECT_EQ(eng::routines::running_count(), routines);
    // And the window is still the default one.
    peer.reply(kCmd, Rule(Rule::Kind::Never));
    rpc->Rpc(kCmd, nullptr, Ok(), Err());
    advance(8.0);
    EXPECT_TRUE(events.empty());
    advance(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"err:Client Time Out !"}));
}

TEST_F(RpcTest, ResetHidesTheConnectionBox) {
    // The connection cannot complete while accepts are held, so the box is still open when Reset
    // is called.
    peer.hold_accepts();
    rpc->CreateTcpClient(peer.host(), peer.port(), "tw", nullptr, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, Builtin(ZRLanguageBuiltin::connecting));
    rpc->Reset();
    EXPECT_TRUE(EveryBoxHiddenOnce());
    EXPECT_FALSE(rpc->IsInitSuccuss());
    EXPECT_EQ(rpc->Language(), "");
}

TEST_F(RpcTest, ConnectingBoxUntilTheFirstSuccess) {
    Connect();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].second, Builtin(ZRLanguageBuiltin::connecting));
    EXPECT_TRUE(EveryBoxHiddenOnce());
    EXPECT_TRUE(rpc->isConnected());
    EXPECT_EQ(rpc->CData().Host, peer.host());
    EXPECT_EQ(rpc->CData().topPort, peer.port());
}

// ---------------------------------------------------------------- delay and time

TEST_F(RpcTest, TestDelayHoldsRepliesAndPushesButNotServerRequests) {
    Connect();
    // In seconds: the check below expects at least 2000 ticks between sending and the callbacks.
    rpc->set_TestDelay(2);
    rpc->On("BROADCAST_A", [this](const eng::Json& d) { events.push_back("push:" + d.dump()); });
    // Read before the request is sent, so the difference cannot come out shorter than the true
    // delay.
    const int32_t sent = ZRUtils::Tick();
    rpc->Rpc(kCmd, eng::Json(1), Ok(), Err());
    ASSERT_TRUE(peer.wait_requests(1, 5));
    peer.send_push("BROADCAST_A", 2);
    peer.send_server_request(eng::Json{{"sendId", "s-1"}, {"cmd", "UNHEARD"}, {"data", 3}});
    // The server request is answered at once, with virtual time standing still.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests().size() == 2; }, 5));
    pump_real(0.1);
    EXPECT_TRUE(events.empty());
    int32_t ranAt = 0;
    ASSERT_TRUE(pump_until([&] {
        // Zero stands for "not yet seen", so the tick is kept from the first check that finds both
        // events.
        if (events.size() == 2 && !ranAt) ranAt = ZRUtils::Tick();
        return events.size() == 2;
    }));
    EXPECT_GE(ranAt - sent, 2000);
    EXPECT_EQ(events, (std::vector<std::string>{"ok:1", "push:2"}));  // in arrival order
}

TEST_F(RpcTest, ServerTime) {
    EXPECT_EQ(rpc->ServerTimeMS(), 0);
    Connect();
    EXPECT_EQ(rpc->ServerTimeMS(), 0);
    peer.send_heartbeat(1700000000123);
    // With the clock frozen, no time is added to the heartbeat's value and the exact comparison
    // below can hold.
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->ServerTimeMS() != 0; }, 5));
    EXPECT_EQ(rpc->ServerTimeMS(), 1700000000123);
    // Whole seconds, with the remaining 123 ms cut off.
    EXPECT_EQ(rpc->ServerTime(), 1700000000);
    rpc->Reset();
    EXPECT_EQ(rpc->ServerTimeMS(), 0);
}

TEST_F(RpcTest, DestroyingTheClientEndsItsRequests) {
    Connect();
    peer.reply(kCmd, Rule(Rule::Kind::Never));
    rpc->RpcWait(kCmd, nullptr, Ok(), Err());
    ASSERT_TRUE(peer.wait_requests(1, 5));
    eng::destroy(rpc->owner());
    // destroy, unlike destroy_now, is followed by a frame here before the effects are checked. The
    // request then ends with the same text as after a lost connection.
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"err:Network disconnected"}));
    EXPECT_TRUE(EveryBoxHiddenOnce());
    peer.release_later(0);
    // Keeps pumping after the client is gone, so that work left over from it would run inside this
    // test.
    pump_real(0.1);
}

}  // namespace
