// KQTcpClientManager: per-frame dispatch, stale reports, the connect time-out
// and reconnects, with the real peer and virtual game time.
#include <gtest/gtest.h>

#include "engine/net_tcp.h"
#include "net/KQTcpClientManager.h"
#include "tests/net/net_fixture.h"
#include "tests/support/game_server_peer.h"

namespace {

using net_testing::NetTest;
using testing_support::GameServerPeer;

// Runs a TCP client manager against a real game server peer and records the owner's callbacks, in
// order, as strings. Some tests let the sockets produce the events; others call OnRead,
// OnDisConnected and OnConnectRst themselves, passing the connection id the report claims to
// belong to, and then run a frame to have it dispatched. The manager checks that id, so tests read
// it from the manager after connecting and before closing. Connect time-out and retry delay run on
// virtual time, which lets a test stop just before or after a limit.
class ManagerTest : public NetTest {
protected:
    GameServerPeer peer;
    KQTcpClientManager* manager = nullptr;
    std::vector<std::string> calls;  // the owner's callbacks, in order

    void Create(const std::string& host, int port) {
        manager = KQTcpClientManager::CreateTcpClient(
            nullptr, "TEST", host, port, [this] { calls.push_back("connected"); },
            [this] { calls.push_back("disconnected"); }, [this] { calls.push_back("reconnected"); },
            [this](const TcpReadData& d) { calls.push_back("read:" + d.data); },
            [this](const TcpReadData& d) { calls.push_back("broadcast:" + d.data); },
            [this](const TcpReadData& d) { calls.push_back("request:" + d.data); });
    }
    // Waits for both ends, because the client may report the connection before the peer has
    // counted it. The peer's count is compared with its earlier value since a test may connect
    // more than once. On entry calls must hold no "connected"; on return it is empty.
    void CreateConnected() {
        const int before = peer.accepted();
        Create(peer.host(), peer.port());
        ASSERT_TRUE(pump_until([&] { return Count("connected") == 1; }));
        ASSERT_TRUE(peer.wait_accepted(before + 1, 5));
        calls.clear();
    }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    // Sets the command pair and the text; the other members keep their defaults.
    TcpReadData Frame(uint16_t main, uint16_t sub, std::string text) {
        TcpReadData d;
        d.mainCmd = main;
        d.subCmd = sub;
        d.data = std::move(text);
        return d;
    }
};

TEST_F(ManagerTest, ObjectNameAndConnection) {
    CreateConnected();
    EXPECT_EQ(manager->owner().name(), "KQTcpClientManager:TEST");
    EXPECT_TRUE(manager->owner().persistent());
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_FALSE(logged(eng::LogLevel::Info, "连接已经响应"));  // the timer still waits
    // Success does not cancel the 5 s connect timer. It runs out, finds the attempt answered and
    // then logs its removal, hence 5.1 s.
    advance(5.1);
    EXPECT_TRUE(logged(eng::LogLevel::Info, "连接已经响应，删除连接超时计时器，连接ID：" + manager->connectionId()));
}

TEST_F(ManagerTest, FramesSortedByCommandPair) {
    CreateConnected();
    const std::string id = manager->connectionId();
    // The pair decides the callback: (0,2) is a broadcast, (0,3) a request, and the other two
    // pairs used here, (10,11) and (0,4), go to the read callback. Arrival order is kept across
    // the three callbacks.
    manager->OnRead(id, Frame(10, 11, "reply"));
    manager->OnRead(id, Frame(0, 2, "push"));
    manager->OnRead(id, Frame(0, 3, "ask"));
    manager->OnRead(id, Frame(0, 4, "other"));
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"read:reply", "broadcast:push", "request:ask", "read:other"}));
}

TEST_F(ManagerTest, ThreeSuccessesInOneFrameGiveOneCall) {
    peer.hold_accepts();  // real connects hang and cannot interfere
    Create(peer.host(), peer.port());
    calls.clear();
    for (int i = 0; i < 3; ++i) {
        // Each round starts a new attempt, because an attempt takes one result and a second one
        // would be dropped as already answered. The id is therefore read again after this call.
        manager->_beginConnect([this] { calls.push_back("connected"); }, nullptr,
                               [this] { calls.push_back("reconnected"); }, nullptr, nullptr, nullptr);
        manager->OnConnectRst(manager->connectionId(), true);
    }
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"connected"}));
}

TEST_F(ManagerTest, LossIsDispatchedBeforeTheFramesOfTheSameFrame) {
    CreateConnected();
    const std::string id = manager->connectionId();
    manager->OnRead(id, Frame(10, 11, "a"));
    manager->OnDisConnected(id, "gone");
    manager->OnRead(id, Frame(10, 11, "b"));
    frame();
    // The loss was reported between the two frames but comes out first, and neither frame is
    // discarded because of it.
    EXPECT_EQ(calls, (std::vector<std::string>{"disconnected", "read:a", "read:b"}));
}

TEST_F(ManagerTest, FailingHandlerIsLoggedAndDispatchGoesOn) {
    manager = KQTcpClientManager::CreateTcpClient(
        nullptr, "TEST", peer.host(), peer.port(), nullptr, nullptr, nullptr, [this](const TcpReadData& d) {
            calls.push_back(d.data);
            // The exception must stay inside the dispatch of this one message: "good", queued
            // behind it, is still delivered in the same frame.
            if (d.data == "bad") throw eng::InvalidOperationError("handler broke");
        },
        nullptr, nullptr);
    ASSERT_TRUE(pump_until([&] { return manager->IsConnected(); }));
    const std::string id = manager->connectionId();
    manager->OnRead(id, Frame(10, 11, "bad"));
    manager->OnRead(id, Frame(10, 11, "good"));
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"bad", "good"}));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "error！ 逻辑处理失败: InvalidOperationException: handler broke"));
}

TEST_F(ManagerTest, HandlerThatResetsTheSessionEndsTheDispatch) {
    manager = KQTcpClientManager::CreateTcpClient(
        nullptr, "TEST", peer.host(), peer.port(), nullptr, nullptr, nullptr,
        [this](const TcpReadData& d) {
            calls.push_back(d.data);
            // Resets the manager from inside its own dispatch, with two messages still queued. The
            // object itself stays usable afterwards, as the checks below rely on.
            manager->DestroyThis();
        },
        nullptr, nullptr);
    ASSERT_TRUE(pump_until([&] { return manager->IsConnected(); }));
    const std::string id = manager->connectionId();
    for (const char* t : {"first", "second", "third"}) manager->OnRead(id, Frame(10, 11, t));
    frame();
    // A second frame shows that "second" and "third" are dropped and not just postponed.
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(manager->port(), 0);
}

TEST_F(ManagerTest, StaleReportsAreDropped) {
    CreateConnected();
    manager->OnRead("not-the-current-id", Frame(10, 11, "stale"));
    manager->OnDisConnected("not-the-current-id", "stale loss");
    // The id is the current one, but the real connect has already answered this attempt, so this
    // report is refused with a different message from the two above.
    manager->OnConnectRst(manager->connectionId(), true);  // this attempt already answered
    frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(count_logged(eng::LogLevel::Error, "收到网络回调，但不是属于当前连接，忽略！"), 2);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "已经处理过连接失败的回调！可能是已经连接超时，超时后才连接成功，忽略！"));
}

TEST_F(ManagerTest, ReportsOfAConnectionThisSideClosedAreDroppedQuietly) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disconnected");
        CreateConnected();
        // Taken before the close, so the late reports carry the id of the connection that was just
        // closed.
        const std::string id = manager->connectionId();
        if (destroy) manager->DestroyThis();
        else manager->Disconnect();
        // Cleared after the close, since Disconnect itself calls the disconnected callback.
        log->clear();
        calls.clear();
        manager->OnRead(id, Frame(10, 11, "late"));
        manager->OnDisConnected(id, "late loss");
        frame();
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(count_logged(eng::LogLevel::Error, "收到网络回调，但不是属于当前连接，忽略！"), 0);
    }
}

TEST_F(ManagerTest, SendWithoutConnection) {
    peer.stop_listening();
    Create(peer.host(), peer.port());
    EXPECT_FALSE(manager->Send(10, 11, eng::Json{{"a", 1}}));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "SendString： 未连接"));
    EXPECT_EQ(manager->ServerTime(), 0);
}

TEST_F(ManagerTest, RefusedFirstAttemptRetriesAndStillCountsAsFirstSuccess) {
    peer.stop_listening();
    Create(peer.host(), peer.port());
    ASSERT_TRUE(pump_until([&] { return Count("disconnected") == 1; }));
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "1秒后重新连接..."));
    EXPECT_TRUE(manager->isReConnecting);
    // The peer listens again before the 1 s delay is over, so an attempt made too early would be
    // accepted and counted. 0.9 s leaves the retry still waiting.
    peer.listen_again();
    advance(0.9);
    EXPECT_EQ(peer.accepted(), 0);
    ASSERT_TRUE(pump_until([&] { return Count("connected") == 1; }));
    // No attempt had succeeded before, so the owner hears "connected" even though this was a
    // retry.
    EXPECT_EQ(Count("reconnected"), 0);
    EXPECT_FALSE(manager->isReConnecting);
}

TEST_F(ManagerTest, LossThenReconnect) {
    CreateConnected();
    peer.drop();
    ASSERT_TRUE(pump_until([&] { return Count("disconnected") == 1; }));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "KQTcpClient:TCPReadCallBack err code : 3"));
    ASSERT_TRUE(pump_until([&] { return Count("reconnected") == 1; }));
    EXPECT_EQ(Count("connected"), 0);
    // The total counts the first connection and the one that replaced it.
    EXPECT_TRUE(peer.wait_accepted(2, 5));
}

TEST_F(ManagerTest, SecondReconnectWhileOneWaitsIsRefused) {
    CreateConnected();
    const std::string id = manager->connectionId();
    manager->OnDisConnected(id, "one");
    // One frame is 0.02 s, far less than the 1 s delay, so the first reconnect is still waiting
    // when the second loss comes in. That loss is still reported to the owner, but starts no
    // further reconnect.
    frame();
    manager->OnDisConnected(id, "two");
    frame();
    EXPECT_EQ(Count("disconnected"), 2);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "严重错误! 正在重连！"));
}

TEST_F(ManagerTest, ConnectThatCompletesAfterTheTimeoutIsReplaced) {
    peer.hold_accepts();
    Create(peer.host(), peer.port());
    const std::string first = manager->connectionId();
    advance(5.0);
    ASSERT_TRUE(pump_until_frozen([&] { return Count("disconnected") == 1; }, 2));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "KQTcpClientManager: 连接超时，大于5秒"));
    // The held connect now completes, late: it is dropped, not taken as a success.
    peer.release_accepts();
    // Frames of 0 s keep the 1 s retry from starting while the late connect completes. That is why
    // the id below is still that of the first attempt.
    ASSERT_TRUE(pump_until_frozen([&] {
        return logged(eng::LogLevel::Error, "已经处理过连接失败的回调！可能是已经连接超时，超时后才连接成功，忽略！");
    }, 10));
    EXPECT_EQ(Count("connected"), 0);
    EXPECT_EQ(manager->connectionId(), first);
    // One second after the failure a new attempt replaces it; still the first success.
    ASSERT_TRUE(pump_until([&] { return Count("connected") == 1; }));
    EXPECT_NE(manager->connectionId(), first);
}

TEST_F(ManagerTest, UnresolvableHostRetriesEverySixSeconds) {
    eng::net::set_host_override("nowhere.test", {});
    Create("nowhere.test", 1);
    // A cycle is the 5 s time-out plus the 1 s delay. Attempts start at 0, 6 and 12 s and
    // time-outs fall at 5 and 11 s, so 12.5 s sees three errors and two time-outs.
    advance(12.5);
    // Each attempt fails before its id is known, so only the 5 s timer ends it.
    EXPECT_EQ(count_logged(eng::LogLevel::Error, "KQTcpClient:KQBeginConnect ERROR: "), 3);
    EXPECT_EQ(count_logged(eng::LogLevel::Error, "KQTcpClientManager: 连接超时，大于5秒"), 2);
    EXPECT_EQ(Count("disconnected"), 2);
}

TEST_F(ManagerTest, ResetWhileAReconnectWaitsLeavesTheNextSessionAlone) {
    CreateConnected();
    peer.drop();
    ASSERT_TRUE(pump_until([&] { return manager->isReConnecting; }));
    manager->DestroyThis();
    EXPECT_FALSE(manager->isReConnecting);
    const int accepted = peer.accepted();
    Create(peer.host(), peer.port());  // the same component, reused
    ASSERT_TRUE(pump_until([&] { return Count("connected") == 1; }));
    const std::string session = manager->connectionId();
    // Longer than both the 1 s retry delay and the 5 s connect timer, so a timer left over from
    // the first session would have fired by now.
    advance(7);
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_EQ(manager->connectionId(), session);
    // Gives a stray connect real time to reach the peer before its accepted connections are
    // counted.
    pump_real(0.2);
    EXPECT_EQ(peer.accepted(), accepted + 1);
}

TEST_F(ManagerTest, DisconnectDropsAndReconnects) {
    CreateConnected();
    // Sets a non-zero server time first, so that the 0 after Disconnect proves a reset.
    peer.send_heartbeat(5000);
    ASSERT_TRUE(pump_until([&] { return manager->ServerTime() != 0; }));
    manager->Disconnect();
    // No frame ran since Disconnect, so the callback came from within the call.
    EXPECT_EQ(calls, (std::vector<std::string>{"disconnected"}));
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(manager->ServerTime(), 0);
    ASSERT_TRUE(pump_until([&] { return Count("reconnected") == 1; }));
}

TEST_F(ManagerTest, ServerTimeAdvancesWithRealFrameTime) {
    CreateConnected();
    peer.send_heartbeat(1'000'000);
    ASSERT_TRUE(pump_until_frozen([&] { return manager->ServerTime() != 0; }, 5));
    const int64_t t = manager->ServerTime();
    // step is used in place of frame because it leaves the tick clock alone: server time has to
    // follow the frame time. Truncation happens in each frame, so three frames give 75 and not the
    // 76 of a truncated sum.
    step(3, 0.0255f);  // 25.5 ms a frame: 25 each, truncated
    EXPECT_EQ(manager->ServerTime(), t + 75);
}

}  // namespace
