// KQTcpClient against the real peer: connect, heartbeat, reassembly, limits,
// malformed frames, reset, and writes from two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "engine/net_tcp.h"
#include "net/KQTcpClient.h"
#include "tests/net/net_fixture.h"
#include "tests/support/game_server_peer.h"

namespace {

using net_testing::NetTest;
using testing_support::GameServerPeer;
namespace wire = testing_support::wire;

// What the client reported, collected from the network thread.
struct Reports : std::enable_shared_from_this<Reports> {
    // Guards the three lists below: the callbacks append on the network thread while the test
    // polls and reads them on its own.
    std::mutex m;
    std::vector<std::pair<std::string, bool>> connects;
    std::vector<TcpReadData> reads;
    std::vector<std::string> losses;

    // The lambda holds a shared_ptr to this object, so a callback the client still keeps can run
    // after the test has let go of its own pointer. shared_from_this needs the object to be owned
    // by a shared_ptr already; on a plain local Reports it would throw.
    OnKQTcpClientConnectRst on_connect() {
        return [self = shared_from_this()](const std::string& id, bool ok) {
            std::lock_guard lock(self->m);
            self->connects.emplace_back(id, ok);
        };
    }
    OnKQTcpClientRead on_read() {
        return [self = shared_from_this()](const std::string&, const TcpReadData& d) {
            std::lock_guard lock(self->m);
            self->reads.push_back(d);
        };
    }
    OnKQTcpClientDisConnected on_loss() {
        return [self = shared_from_this()](const std::string&, const std::string& msg) {
            std::lock_guard lock(self->m);
            self->losses.push_back(msg);
        };
    }
    // Takes the lock itself, so a test that already holds m must read the list directly:
    // std::mutex is not recursive and a second lock from the same thread would hang or worse.
    size_t read_count() {
        std::lock_guard lock(m);
        return reads.size();
    }
    // Returns a copy made under the lock, which lets the caller index it while the network thread
    // goes on appending.
    std::vector<std::string> loss_texts() {
        std::lock_guard lock(m);
        return losses;
    }
    // Judges by the latest report. A test that connects again has to clear connects first, or the
    // earlier success would satisfy the wait at once.
    bool connected_ok() {
        std::lock_guard lock(m);
        return !connects.empty() && connects.back().second;
    }
};

// Builds one complete server frame; whatever is not passed keeps the defaults of wire::Build. The
// tests join several of these strings to make one write.
std::string Text(uint16_t main, uint16_t sub, const std::string& text, uint32_t reserved = 0) {
    wire::Build b;
    b.main = main;
    b.sub = sub;
    b.reserved = reserved;
    return wire::frame(b, text);
}

// Holds one client and one real peer on loopback. Members are destroyed in reverse order, so the
// client goes before the peer and before the shared reports its callbacks fill.
class SocketTest : public NetTest {
protected:
    // Shared with the callbacks, which may still run on the network thread.
    std::shared_ptr<Reports> shared = std::make_shared<Reports>();
    // A reference into shared, so shared has to stay declared above it: members are initialised in
    // the order of declaration.
    Reports& reports = *shared;
    GameServerPeer peer;
    KQTcpClient client;
    std::string id;

    // Goes on when both ends agree: the client has reported success, the peer has accepted one
    // connection more than before the call, and isConnected holds. Taking the count first makes it
    // work for repeated connects in one test. A failed ASSERT here leaves just this helper, not
    // the test that called it.
    void Connect() {
        const int before = peer.accepted();
        id = client.KQBeginConnect(peer.host(), peer.port(), reports.on_connect(), reports.on_read(),
                                   reports.on_loss());
        ASSERT_TRUE(pump_until([&] { return reports.connected_ok(); }));
        ASSERT_TRUE(peer.wait_accepted(before + 1, 5));
        ASSERT_TRUE(client.isConnected());
    }
    // Returns as soon as any loss is listed, so old entries must be cleared before a new fault is
    // provoked.
    bool WaitLoss() {
        return pump_until([&] { return !reports.loss_texts().empty(); });
    }
};

TEST_F(SocketTest, ConnectReportsSuccessWithItsId) {
    Connect();
    std::lock_guard lock(reports.m);
    ASSERT_EQ(reports.connects.size(), 1u);
    EXPECT_EQ(reports.connects[0].first, id);
    EXPECT_TRUE(logged(eng::LogLevel::Info, "KQTcpClient:开始tcp连接default: 127.0.0.1:"));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "KQTcpClient:地址族：InterNetwork"));
}

TEST_F(SocketTest, HeartbeatSetsServerTimeAndIsAnswered) {
    Connect();
    // No heartbeat has arrived yet, so the 16 ms must not start the clock from zero.
    client.RunTime(16);
    EXPECT_EQ(client.ServerTime(), 0);  // nothing to advance yet
    peer.send_heartbeat(1700000000123);
    ASSERT_TRUE(pump_until([&] { return client.ServerTime() != 0; }));
    EXPECT_EQ(client.ServerTime(), 1700000000123);
    client.RunTime(16);
    // Once set, the time runs on locally: 1700000000123 + 16 = 1700000000139, with no second
    // heartbeat.
    EXPECT_EQ(client.ServerTime(), 1700000000139);
    ASSERT_TRUE(peer.wait_frames(1, 5));
    const auto f = peer.frames()[0];
    // 16 bytes of header and the four characters of "null".
    EXPECT_EQ(f.raw.size(), 20u);
    EXPECT_EQ(f.main, 0);
    EXPECT_EQ(f.sub, 1);
    EXPECT_EQ(f.crypt, 2);
    EXPECT_EQ(f.compress, 0);
    EXPECT_TRUE(f.check_ok);
    EXPECT_EQ(f.text, "null");
    EXPECT_EQ(reports.read_count(), 0u);  // heartbeats stay inside
    EXPECT_TRUE(logged(eng::LogLevel::Info, "收到心跳包，发送反馈心跳包..."));
}

TEST_F(SocketTest, ConnectionFaultsCloseWithTheirText) {
    struct Case {
        const char* name;
        std::function<void(GameServerPeer&)> act;
        std::string loss;
    };
    // Each text is the start of the expected loss message. Parts that vary, such as the size after
    // the inflate message, are left out.
    const Case cases[] = {
        {"heartbeat not a number", [](GameServerPeer& p) { p.send_heartbeat_text("abc"); },
         "TCPReadCallBack err code : 4, Input string was not in a correct format."},
        {"peer closes", [](GameServerPeer& p) { p.drop(); }, "TCPReadCallBack err code : 3"},
        {"oversize frame", [](GameServerPeer& p) {
             wire::Build b;
             // The header claims 81,921 bytes, one above the limit, while the body is just two
             // characters. The fault must therefore come from the declared length and not from the
             // bytes that arrived.
             b.total = 81921;
             p.send_frame(b, "{}");
         }, "数据包超长， 接收到包大小：81921"},
        {"total below the header", [](GameServerPeer& p) {
             wire::Build b;
             b.total = 9;
             p.send_frame(b, "{}");
         }, "数据包非法，比包头还小，接收到包大小：9"},
        {"wrong version", [](GameServerPeer& p) {
             wire::Build b;
             b.version = 101;
             p.send_frame(b, "{}");
         }, "数据包版本错误，接收到包版本：101"},
        {"check code", [](GameServerPeer& p) {
             wire::Build b;
             // Commands 0/1 are the heartbeat, so main command 10 makes this an ordinary frame.
             b.main = 10;
             b.bad_check = true;
             p.send_frame(b, "{}");
         }, "错误的数据包校验码:"},
        {"body does not inflate", [](GameServerPeer& p) {
             wire::Build b;
             b.main = 10;
             // Built as a valid plain frame and then marked as compressed. The check byte at index
             // 1 has to be computed again after byte 2 changes; with the old one the frame could
             // be refused for its check code and never reach the inflate step.
             std::string f = wire::frame(b, "%%%not base64%%%");
             f[2] = 1;  // compress type zip
             f[1] = static_cast<char>(wire::check_code(f));
             p.send_raw(f);
         }, "数据包解压失败，接收到包大小："},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these two clears the second round would see the first round's loss and connect,
        // and neither wait would wait for anything.
        reports.losses.clear();
        reports.connects.clear();
        // Flush goes before clear, so that lines it delivers from the previous case are wiped too
        // and the count of one at the end belongs to this case.
        NetLog::Flush();
        log->clear();
        Connect();
        c.act(peer);
        ASSERT_TRUE(WaitLoss());
        // rfind with position 0 can match just at the start, which makes this a prefix test.
        EXPECT_EQ(reports.loss_texts()[0].rfind(c.loss, 0), 0u) << reports.loss_texts()[0];
        // The loss is reported first, then the socket closes (both on the network thread).
        EXPECT_TRUE(pump_until([&] { return !client.isConnected(); }));
        EXPECT_EQ(reports.read_count(), 0u);
        // One fault, one line.
        EXPECT_EQ(count_logged(eng::LogLevel::Error, c.loss), 1);
    }
}

TEST_F(SocketTest, PortOutsideTheTcpRangeFailsTheConnect) {
    // 107,317 would wrap to 41,781 in 16 bits; the peer listens on its own port
    // and must see no connection for any of these.
    for (int port : {0, 65536, 107317, -1}) {
        SCOPED_TRACE(port);
        reports.connects.clear();
        log->clear();
        const int before = peer.accepted();
        id = client.KQBeginConnect(peer.host(), port, reports.on_connect(), reports.on_read(), reports.on_loss());
        // Reported before the id is returned, like any connect that cannot start.
        {
            std::lock_guard lock(reports.m);
            ASSERT_EQ(reports.connects.size(), 1u);
            // One report, carrying the same id that the call returned, and marked as failed.
            EXPECT_EQ(reports.connects[0], std::make_pair(id, false));
        }
        EXPECT_TRUE(logged(eng::LogLevel::Error, "KQTcpClient:KQBeginConnect ERROR: "));
        EXPECT_FALSE(client.isConnected());
        // Gives a connection that was started by mistake the time to reach the peer before the
        // counts are compared.
        pump_real(0.05);
        EXPECT_EQ(peer.accepted(), before);
    }
    // The range's ends are ports like any other.
    Connect();
    EXPECT_TRUE(client.isConnected());
}

TEST_F(SocketTest, FramesReassembledInOrder) {
    Connect();
    // Two frames in one write, one frame byte by byte, an empty body and a
    // reserved field that is not 0.
    peer.send_raw(Text(10, 11, "first") + Text(20, 21, "second"));
    ASSERT_TRUE(pump_until([&] { return reports.read_count() == 2; }));
    // The body is 9 + 300 + 2 = 311 characters, so with the header 327 single bytes go out, 50
    // microseconds apart. The client has to keep a partial header as well as a partial body
    // between reads.
    peer.send_drip(Text(10, 11, "{\"drip\":\"" + std::string(300, 'd') + "\"}"), std::chrono::microseconds(50));
    ASSERT_TRUE(pump_until([&] { return reports.read_count() == 3; }, 10));
    // A frame of header alone still counts as one read, with empty data, and the reserved field
    // does not matter even with all its bits set.
    peer.send_raw(Text(10, 11, "", 0xFFFFFFFF));
    ASSERT_TRUE(pump_until([&] { return reports.read_count() == 4; }));
    std::lock_guard lock(reports.m);
    EXPECT_EQ(reports.reads[0].data, "first");
    EXPECT_EQ(reports.reads[1].data, "second");
    EXPECT_EQ(reports.reads[1].mainCmd, 20);
    EXPECT_EQ(reports.reads[1].subCmd, 21);
    EXPECT_EQ(reports.reads[0].recvAt, reports.reads[1].recvAt);  // one read, one receipt moment
    EXPECT_EQ(reports.reads[2].data, "{\"drip\":\"" + std::string(300, 'd') + "\"}");
    EXPECT_EQ(reports.reads[3].data, "");
}

TEST_F(SocketTest, BurstOf400KilobytesAndLargestFrame) {
    Connect();
    // The fixed seed repeats the same sizes and letters on each run of a build, so a failure can
    // be reproduced.
    std::mt19937 rng(3);
    std::string burst;
    std::vector<std::string> sent;
    while (burst.size() < 400 * 1024) {
        std::string body(std::uniform_int_distribution<int>(1, 20000)(rng), 'a');
        for (auto& ch : body) ch = static_cast<char>('a' + rng() % 26);
        // Kept in sending order; the loop at the end compares content and position together, so a
        // lost, split or swapped frame shows up at its index.
        sent.push_back(body);
        burst += Text(10, 11, body);
    }
    // The largest legal frame, 81,920 bytes.
    sent.push_back(std::string(81920 - 16, 'z'));
    burst += Text(10, 11, sent.back());
    peer.send_raw(burst);
    ASSERT_TRUE(pump_until([&] { return reports.read_count() == sent.size(); }, 10));
    std::lock_guard lock(reports.m);
    for (size_t i = 0; i < sent.size(); ++i) ASSERT_EQ(reports.reads[i].data, sent[i]) << i;
    EXPECT_TRUE(reports.losses.empty());
}

TEST_F(SocketTest, TooLongSendIsRefusedAndTheConnectionStays) {
    Connect();
    std::mt19937 rng(5);
    // A JSON text that compression cannot shrink.
    std::string big(90000, ' ');
    for (auto& ch : big) {
        // The range runs from 0x23 to 0x23 + 0x5B = 0x7E. It starts just after the double quote,
        // 0x22, and the backslash is replaced next, so nothing inside needs escaping and the text
        // is a valid JSON string once both ends are quotes.
        ch = static_cast<char>(0x23 + rng() % 0x5C);
        if (ch == '\\') ch = '!';
    }
    big.front() = big.back() = '"';
    EXPECT_FALSE(client.KQBeginSendText(10, 11, big));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "error! 发送数据超长， 长度:"));
    EXPECT_TRUE(client.isConnected());
    // The largest frame goes out; the peer reads it whole.
    const std::string fits = big.substr(0, 81920 - 17) + '"';
    EXPECT_TRUE(client.KQBeginSendText(10, 11, fits));
    ASSERT_TRUE(peer.wait_frames(1, 5));
    EXPECT_EQ(peer.frames()[0].raw.size(), 81920u);
    EXPECT_EQ(peer.frames()[0].text, fits);
    EXPECT_TRUE(peer.faults().empty());
}

TEST_F(SocketTest, UnresolvableHostFailsBeforeTheIdIsReturned) {
    // The name is overridden with an empty address list, so the look-up fails without asking a
    // real name server.
    eng::net::set_host_override("nowhere.test", {});
    std::string reported;
    bool returned = false;
    bool reportedBeforeReturn = false;
    // The callback may capture locals by reference because it runs inside this call, which is the
    // very thing the test checks.
    const std::string got = client.KQBeginConnect(
        "nowhere.test", 1,
        [&](const std::string& i, bool ok) {
            reported = i;
            // True just for a failure reported while returned is still false, so a late report or
            // a success both leave the test failing.
            reportedBeforeReturn = !returned && !ok;
        },
        reports.on_read(), reports.on_loss());
    returned = true;
    EXPECT_TRUE(reportedBeforeReturn);
    EXPECT_EQ(reported, got);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "KQTcpClient:KQBeginConnect ERROR: No such host is known"));
}

TEST_F(SocketTest, FirstAddressIPv6UsesAnIPv6Socket) {
    std::unique_ptr<GameServerPeer> v6;
    // The peer's constructor throws where it cannot listen on the IPv6 loopback. Such a machine
    // skips the test instead of failing it.
    try {
        v6 = std::make_unique<GameServerPeer>(true);
    } catch (const std::exception&) {
        GTEST_SKIP() << "no IPv6 loopback";
    }
    // Both families are offered with IPv6 first. The peer made above serves the IPv6 side, so a
    // client that preferred IPv4 would not show up there.
    eng::net::set_host_override("gs6.test", {"::1", "127.0.0.1"});
    client.KQBeginConnect("gs6.test", v6->port(), reports.on_connect(), reports.on_read(), reports.on_loss());
    ASSERT_TRUE(pump_until([&] { return reports.connected_ok(); }));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "KQTcpClient:地址族：InterNetworkV6"));
    EXPECT_TRUE(logged(eng::LogLevel::Info, "KQTcpClient:开始tcp连接ipv6: gs6.test:"));
    EXPECT_TRUE(v6->wait_accepted(1, 5));
}

TEST_F(SocketTest, RefusedConnectIsAFailedConnect) {
    // The port number stays in use below, but nobody listens on it any more.
    peer.stop_listening();
    client.KQBeginConnect(peer.host(), peer.port(), reports.on_connect(), reports.on_read(), reports.on_loss());
    ASSERT_TRUE(pump_until([&] {
        std::lock_guard lock(reports.m);
        return !reports.connects.empty();
    }));
    EXPECT_FALSE(reports.connected_ok());
    // The socket's thread reports the failure first and logs it right after.
    EXPECT_TRUE(pump_until([&] { return logged(eng::LogLevel::Error, "KQTcpClient:连接发生错误，错误消息:"); }));
}

TEST_F(SocketTest, NothingArrivesAfterReset) {
    Connect();
    client.Reset();
    EXPECT_FALSE(client.isConnected());
    peer.send_raw(Text(10, 11, "late"));
    peer.drop();
    // There is no event to wait for when nothing should happen, so real time has to pass for the
    // late frame and the drop to arrive.
    pump_real(0.3);
    EXPECT_EQ(reports.read_count(), 0u);
    EXPECT_TRUE(reports.loss_texts().empty());
    // A send now finds no stream; it reports nothing to the forgotten owner.
    EXPECT_FALSE(client.KQBeginSendText(10, 11, "{}"));
    EXPECT_TRUE(reports.loss_texts().empty());
}

TEST_F(SocketTest, WritesThatFillTheSocketStayInOrder) {
    // With the peer not reading, 100 frames of 80 KB outrun the sockets'
    // buffers: the first go out at once, the rest wait in the queue, and none
    // may overtake another.
    Connect();
    peer.hold_reads();
    std::mt19937 rng(5);
    std::vector<std::string> bodies;
    // Each body grows to 80,000 characters and gets two more at the close. Even sent plain that is
    // 80,018 bytes with the header, below the frame limit. The index at the front tells the frames
    // apart.
    for (int i = 0; i < 100; ++i) {
        std::string body = "{\"i\":" + std::to_string(i) + ",\"p\":\"";
        while (body.size() < 80000) body += static_cast<char>('a' + rng() % 26);
        bodies.push_back(body + "\"}");
        // A send that has to wait in the queue reports success just like one that was written at
        // once.
        ASSERT_TRUE(client.KQBeginSendText(10, 11, bodies.back()));
    }
    // A tiny frame behind large ones would be the easiest to slip ahead, so it must come out at
    // index 100.
    ASSERT_TRUE(client.KQBeginSendText(10, 11, "{\"last\":1}"));
    peer.release_reads();
    ASSERT_TRUE(peer.wait_frames(101, 30)) << peer.frames().size();
    EXPECT_TRUE(peer.faults().empty());
    const auto frames = peer.frames();
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(frames[i].text, bodies[i]) << i;
    EXPECT_EQ(frames[100].text, "{\"last\":1}");
}

TEST_F(SocketTest, MainThreadSendsInterleavedWithHeartbeatsStayIntact) {
    Connect();
    constexpr int kEach = 200;
    // Holds the heartbeat thread back until this thread is ready too, so that the two streams
    // really run side by side.
    std::atomic<bool> go{false};
    std::thread beats([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kEach; ++i) peer.send_heartbeat(1000 + i);
    });
    go = true;
    std::vector<std::string> bodies;
    for (int i = 0; i < kEach; ++i) {
        // Long enough that a write and a heartbeat answer would overlap if they
        // were not queued one after the other.
        bodies.push_back("{\"i\":" + std::to_string(i) + ",\"pad\":\"" + std::string(900 + (i * 131) % 3000, 'p') +
                         "\"}");
        ASSERT_TRUE(client.KQBeginSendText(10, 11, bodies.back()));
        if (i % 10 == 0) frame();
    }
    beats.join();
    ASSERT_TRUE(peer.wait_frames(2 * kEach, 10)) << peer.frames().size();
    EXPECT_TRUE(peer.faults().empty());
    // Heartbeat answers may fall anywhere between the texts. The loop takes them out and demands
    // just that the texts keep their own order.
    size_t next = 0;
    int answers = 0;
    for (const auto& f : peer.frames()) {
        ASSERT_TRUE(f.check_ok);
        if (f.main == 0 && f.sub == 1) {
            EXPECT_EQ(f.text, "null");
            ++answers;
        } else {
            ASSERT_LT(next, bodies.size());
            EXPECT_EQ(f.text, bodies[next++]);
        }
    }
    EXPECT_EQ(answers, kEach);
    EXPECT_EQ(next, bodies.size());
}

}  // namespace
