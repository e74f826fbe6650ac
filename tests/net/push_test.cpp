// Pushes, server requests and their answers, and sharded payloads.
#include <gtest/gtest.h>

#include <random>

#include "framework/ZRDeviceInfo.h"
#include "framework/ZRUtils.h"
#include "net/PushManager.h"
#include "tests/net/rpc_fixture.h"

namespace {

using net_testing::RpcTest;
using Rule = testing_support::GameServerPeer::Rule;

// Checks how the RPC client handles traffic that the server starts, and how it cuts large
// payloads. A push goes to the all-replies event and then to the listener of its command; a server
// request goes to its handler, whose answer travels back as an ordinary request under the command
// below. Since a push has no reply to wait for, tests end with Settle, which sends a marker behind
// the pushes under test and waits for it. RpcShard is checked from both ends, by the requests the
// peer received and by the text it joined from them. A last, separate suite covers the push
// service without a connection.
constexpr const char* kAnswerCmd = "connector.logic_responseServer.on_response";

class PushTest : public RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        Connect();
        // This line is recorded before that of the command's own callback. A push without a
        // listener does not raise the event, so an unheard command leaves no trace in events.
        rpc->OnRpcBackWithObjData += [this](const eng::Json& d) { events.push_back("all:" + d.dump()); };
    }
    // Pushes a marker behind the pushes under test, so their handling is done.
    void Settle() {
        // The marker needs a listener, or neither of its lines would appear. Its lines come as
        // "all:null" and then "mark", so once "mark" is last there are two to remove. Registering
        // again replaces the earlier listener, which lets a test settle more than once.
        rpc->On("MARK", [this](const eng::Json&) { events.push_back("mark"); });
        peer.send_push("MARK", nullptr);
        ASSERT_TRUE(pump_until([&] { return !events.empty() && events.back() == "mark"; }));
        events.pop_back();
        events.pop_back();  // its all-replies line
    }
    // Answers to server requests reach the peer as requests of the client, so they are picked out
    // by their command.
    std::vector<eng::Json> Answers() { return peer.requests_for(kAnswerCmd); }
};

TEST_F(PushTest, ListenersReplaceEachOther) {
    rpc->On("BROADCAST_CHAT", [this](const eng::Json& d) { events.push_back("first:" + d.dump()); });
    EXPECT_TRUE(rpc->IsListening("BROADCAST_CHAT"));
    EXPECT_FALSE(rpc->IsListening("BROADCAST_OTHER"));
    rpc->On("BROADCAST_CHAT", nullptr);  // refused: the first stays
    // Reads the log without flushing NetLog first, unlike logged().
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "监听命令失败:BROADCAST_CHAT，未监听！"));
    peer.send_push("BROADCAST_CHAT", "hi");
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"all:\"hi\"", "first:\"hi\""}));
    events.clear();
    rpc->On("BROADCAST_CHAT", [this](const eng::Json& d) { events.push_back("second:" + d.dump()); });
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "广播命令（BROADCAST_CHAT）开始监听..."));
    peer.send_push("BROADCAST_CHAT", 2);
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"all:2", "second:2"}));
    events.clear();
    rpc->RemoveOn("BROADCAST_CHAT");
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "广播命令（BROADCAST_CHAT）监听移除成功"));
    EXPECT_FALSE(rpc->IsListening("BROADCAST_CHAT"));
    peer.send_push("BROADCAST_CHAT", 3);
    Settle();
    // With the listener removed, even the all-replies event stays silent for this command.
    EXPECT_TRUE(events.empty());
}

// The peer's after-answer hook: its pushes come behind the answer, built from
// the request; a command without a hook pushes nothing.
TEST_F(PushTest, TheServersAfterAnswerPushesFollowTheAnswer) {
    using Push = testing_support::GameServerPeer::Push;
    constexpr const char* kSayCmd = "main.logic_test.on_say";
    peer.reply(kSayCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    peer.after_answer(kSayCmd, [](const eng::Json& req) {
        return std::vector<Push>{{"BROADCAST_CHAT", {{"echo", req["data"]["say"]}}}};
    });
    rpc->On("BROADCAST_CHAT", [this](const eng::Json& d) { events.push_back("push:" + d.dump()); });
    ASSERT_TRUE(rpc->Rpc(kSayCmd, eng::Json{{"say", "hi"}},
                         [this](const eng::Json& d) { events.push_back("ok:" + d.dump()); }, nullptr));
    // Four lines are due: the event and the callback for the answer, then the same two for the
    // push.
    ASSERT_TRUE(pump_until([&] { return events.size() >= 4; }));
    EXPECT_EQ(events, (std::vector<std::string>{"all:{}", "ok:{}", "all:{\"echo\":\"hi\"}", "push:{\"echo\":\"hi\"}"}));
    events.clear();
    ASSERT_TRUE(rpc->Rpc("test.other", eng::Json::object(), [this](const eng::Json&) { events.push_back("other"); },
                         nullptr));
    ASSERT_TRUE(pump_until([&] { return !events.empty() && events.back() == "other"; }));
    // Waits behind the answer, so that a push sent for the command without a hook would be in
    // events by now.
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"all:{}", "other"}));
}

TEST_F(PushTest, UnheardPushReachesNoOne) {
    peer.send_push("BROADCAST_NOBODY", eng::Json{{"x", 1}});
    Settle();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "error! 收到未监听的命令：BROADCAST_NOBODY"));
}

TEST_F(PushTest, FailingListenerDoesNotStopTheNextPush) {
    rpc->On("BROADCAST_BAD", [](const eng::Json&) { throw eng::InvalidOperationError("listener broke"); });
    rpc->On("BROADCAST_GOOD", [this](const eng::Json& d) { events.push_back("good:" + d.dump()); });
    peer.send_push("BROADCAST_BAD", 1);
    peer.send_push("BROADCAST_GOOD", 2);
    Settle();
    // "all:1" is there because the event is raised before the listener that throws.
    EXPECT_EQ(events, (std::vector<std::string>{"all:1", "all:2", "good:2"}));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "error！ 广播逻辑处理失败: InvalidOperationException: listener broke"));
}

TEST_F(PushTest, MalformedPushes) {
    struct Case {
        std::string body;
        std::string log;
    };
    const Case cases[] = {
        {"not json", "解析失败的消息:not json"},
        {"[1,2]", "ERROR! dic==null!，解析失败的消息:[1,2]"},
        {"{\"cmd\":\"X\"}", "没有找到data或者cmd字段，解析失败的消息:{\"cmd\":\"X\"}"},
    };
    for (const auto& c : cases) {
        testing_support::wire::Build b;
        // Main 0 and sub 2 mark the frame as a push. It is built by hand to carry a body that is
        // not a valid push.
        b.main = 0;
        b.sub = 2;
        peer.send_frame(b, c.body);
    }
    // Also shows that the client still handles a good push after the three bad ones.
    Settle();
    for (const auto& c : cases) EXPECT_TRUE(logged(eng::LogLevel::Error, c.log)) << c.log;
    EXPECT_TRUE(events.empty());
}

TEST_F(PushTest, ServerRequestWithoutHandlerIsAnsweredNoListen) {
    peer.send_server_request(eng::Json{{"sendId", "srv-1"}, {"cmd", "X"}, {"data", eng::Json{{"a", 1}}}});
    ASSERT_TRUE(pump_until([&] { return Answers().size() == 1; }));
    const eng::Json a = Answers()[0];
    // The answer asks for no reply in turn.
    EXPECT_EQ(a["needBack"], "0");
    // Comparing the dumped text pins the key order too. The data is an empty object, so nothing of
    // the request's own data is sent back.
    EXPECT_EQ(eng::json::dump(a["data"]), "{\"sendId\":\"srv-1\",\"errMsg\":\"ERROR_NO_LISTEN: X\",\"data\":{}}");
    EXPECT_TRUE(logged(eng::LogLevel::Error, "error! 收到未监听的请求：X"));
    EXPECT_TRUE(events.empty());  // all-replies is not told of server requests
}

TEST_F(PushTest, ServerRequestWithoutSendIdIsNotAnswered) {
    peer.send_server_request(eng::Json{{"cmd", "X"}, {"data", 1}});
    // This one has an id to answer to but no command, and it is still just logged.
    peer.send_server_request(eng::Json{{"sendId", "srv-2"}, {"data", 1}});
    // There is no answer to wait for, so the marker is what shows that both requests were handled.
    Settle();
    EXPECT_TRUE(logged(eng::LogLevel::Error, "error！ 服务器主动请求逻辑处理失败: ArgumentException: NO sendId:"));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "NO DATA OR CMD:"));
    EXPECT_TRUE(Answers().empty());
}

TEST_F(PushTest, DeferredAnswerAndAnswerWhileDown) {
    std::vector<ZRCallBackCommon> answers;
    rpc->OnServerRequest("ASK", [&](const eng::Json& d, ZRCallBackCommon cb) {
        events.push_back("ask:" + d.dump());
        // The callback is kept and called later. Each one stays tied to the sendId of its own
        // request, so the first answers srv-3 whatever happens to the second.
        answers.push_back(cb);
    });
    peer.send_server_request(eng::Json{{"sendId", "srv-3"}, {"cmd", "ASK"}, {"data", 7}});
    peer.send_server_request(eng::Json{{"sendId", "srv-4"}, {"cmd", "ASK"}, {"data", 8}});
    ASSERT_TRUE(pump_until([&] { return answers.size() == 2; }));
    // Two seconds pass to show that the client sends no answer on its own while the handler holds
    // the callback.
    advance(2);
    EXPECT_TRUE(Answers().empty());
    answers[0]("", eng::Json{{"ok", true}});
    ASSERT_TRUE(pump_until([&] { return Answers().size() == 1; }));
    EXPECT_EQ(eng::json::dump(Answers()[0]["data"]), "{\"sendId\":\"srv-3\",\"errMsg\":\"\",\"data\":{\"ok\":true}}");
    // Down: the second answer goes nowhere, and nobody is told.
    peer.stop_listening();
    // The peer stopped listening before this drop, so the client cannot reconnect before the
    // answer is tried.
    peer.drop();
    ASSERT_TRUE(pump_until([&] { return rpc->IsDisconnected; }));
    events.clear();
    answers[1]("", 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR！还没有连接成功！"));
    // And after the client is gone an answer does nothing.
    eng::destroy_now(rpc->owner());
    // The stored callback outlives the client, so it must cope with the client being gone.
    answers[1]("", 1);
    EXPECT_EQ(Answers().size(), 1u);
}

// ---------------------------------------------------------------- shards

TEST_F(PushTest, ShardCutting) {
    struct Case {
        size_t chars;   // length of the data's JSON text
        size_t shards;  // 0: one ordinary request
        size_t last;    // characters in the last shard
    };
    // A shard holds 81920 characters. Text of exactly that length still goes as one ordinary
    // request, one character more makes a second shard of 1, and 163840 fills two shards with no
    // empty third.
    const Case cases[] = {{81920, 0, 0}, {81921, 2, 1}, {163840, 2, 81920}};
    const std::string cmd = "main.logic_bag.on_save";
    const std::string shardCmd = "main.public_logic_common.on_processShardData";
    peer.reply(shardCmd, Rule(Rule::Kind::Now, "", eng::Json{{"saved", true}}));
    peer.reply(cmd, Rule(Rule::Kind::Now, "", eng::Json{{"saved", true}}));
    size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chars);
        events.clear();
        const eng::Json data = std::string(c.chars - 2, 'a');  // the quotes are two characters
        rpc->RpcShard(cmd, data, Ok(), Err());
        ASSERT_TRUE(pump_until([&] { return !events.empty(); }));
        EXPECT_EQ(events.back(), "ok:{\"saved\":true}");
        auto reqs = peer.requests();
        // The peer keeps the requests of earlier cases, so those already seen are skipped.
        std::vector<eng::Json> mine(reqs.begin() + static_cast<std::ptrdiff_t>(seen), reqs.end());
        seen = reqs.size();
        if (c.shards == 0) {
            ASSERT_EQ(mine.size(), 1u);
            EXPECT_EQ(mine[0]["rpcCmd"], cmd);
            EXPECT_EQ(mine[0]["data"], data);
            continue;
        }
        ASSERT_EQ(mine.size(), c.shards);
        const std::string dataId = mine[0]["data"]["dataId"];
        for (size_t i = 0; i < mine.size(); ++i) {
            const eng::Json& d = mine[i]["data"];
            EXPECT_EQ(mine[i]["rpcCmd"], shardCmd);
            // Just the last shard asks for a reply, so one answer completes the whole call and
            // reaches the callback once.
            EXPECT_EQ(mine[i]["needBack"], i + 1 == mine.size() ? "1" : "0");
            EXPECT_EQ(d["dataId"], dataId);
            EXPECT_EQ(d["index"], static_cast<int>(i));
            // The total and the real command travel with the first shard alone; the later ones are
            // linked to it by the shared dataId.
            EXPECT_EQ(d.contains("count"), i == 0);
            EXPECT_EQ(d.contains("realRpcCmd"), i == 0);
        }
        std::vector<std::string> keys;
        for (const auto& [k, v] : mine[0]["data"].items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"dataId", "index", "shard", "count", "realRpcCmd"}));
        EXPECT_EQ(mine[0]["data"]["count"], 2);
        EXPECT_EQ(mine[0]["data"]["realRpcCmd"], cmd);
        EXPECT_EQ(mine[0]["data"]["shard"].get<std::string>().size(), 81920u);
        EXPECT_EQ(mine.back()["data"]["shard"].get<std::string>().size(), c.last);
        const auto payloads = peer.payloads();
        ASSERT_FALSE(payloads.empty());
        EXPECT_EQ(payloads.back().realRpcCmd, cmd);
        // The peer joins the shards again, and the result must equal the JSON text, quotes
        // included.
        EXPECT_EQ(payloads.back().text, data.dump());
    }
}

TEST_F(PushTest, ShardThatCannotBeSentStopsTheRest) {
    // Printable noise: no shard of it compresses into one frame.
    std::mt19937 rng(11);
    std::string noise(200000, ' ');
    for (auto& ch : noise) {
        // Gives characters from 0x23 to 0x7E, which leaves out the double quote at 0x22. With the
        // backslash replaced as well, nothing is escaped, and the JSON text is 200002 characters
        // long, enough for three shards.
        ch = static_cast<char>(0x23 + rng() % 0x5C);
        if (ch == '\\') ch = '!';
    }
    rpc->RpcShard("main.logic_bag.on_save", noise, Ok(), Err());
    // No frame has run yet, so the error arrives within the call, and once, not per shard.
    EXPECT_EQ(events, (std::vector<std::string>{"err:ERROR: SEND ERROR"}));
    pump_real(0.2);
    EXPECT_TRUE(peer.requests().empty());
}

TEST_F(PushTest, ShardCommandNamesTheTargetServer) {
    // The part before the first dot names the server and is kept; the rest is replaced by the
    // shard command.
    EXPECT_EQ(RpcClient::ShardCommand("main.logic_bag.on_save"), "main.public_logic_common.on_processShardData");
    EXPECT_EQ(RpcClient::ShardCommand("battle.x.y"), "battle.public_logic_common.on_processShardData");
}

}  // namespace

namespace {

class PushServiceTest : public net_testing::NetTest {};

TEST_F(PushServiceTest, RestartServiceWithoutAndroidLogsTheFailure) {
    PushManager::RestartService("push.example", 9000, "logon.logic_logon.on_login");
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "call RestartService"));
    // The failure ends up in the log and does not leave RestartService as an exception.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "NotSupportedException"));
    const std::string& device = ZRUtils::DeviceInfo().deviceId;
    // A search for an empty fragment matches any log entry, so the check below needs a real id to
    // mean something.
    ASSERT_FALSE(device.empty());
    EXPECT_FALSE(log_contains_anywhere(device));
}

}  // namespace
