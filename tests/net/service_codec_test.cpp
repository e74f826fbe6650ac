// The game server of the local services and the client decode each other's
// frames at the compression edge and at the frame limit; each side has its own
// codec, so a fault shared by both could not hide.
#include <gtest/gtest.h>

#include <random>

#include "net/KQTcpClient.h"
#include "tests/net/net_fixture.h"
#include "tests/support/game_server_peer.h"

namespace {

namespace wire = testing_support::wire;
using Status = KQTcpClient::Decoded::Status;

// Random printable text that zlib and Base64 cannot shorten.
std::string Noise(size_t n) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> d(0x23, 0x7E);
    std::string s(n, ' ');
    for (auto& c : s) {
        const int v = d(rng);
        c = static_cast<char>(v == '\\' ? '!' : v);
    }
    return s;
}

class ServiceCodecTest : public net_testing::NetTest {};

TEST_F(ServiceCodecTest, EachSideDecodesTheOthersFramesAtTheEdges) {
    struct Case {
        const char* name;
        std::string text;
        bool server_compresses;
    };
    const Case cases[] = {
        {"1024 characters, sent plain", std::string(1024, 'a'), false},
        {"1025 characters, compressed", std::string(1025, 'a'), true},
        {"a whole frame of 81920 bytes", Noise(81920 - wire::kHeader), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // client -> server
        auto sent = KQTcpClient::EncodePacket(10, 11, c.text, TcpDefine::CRYPTOTYPE::CUSTOM_SYM_2);
        ASSERT_TRUE(sent);
        std::string buf(sent->begin(), sent->end());
        auto got = wire::take(buf);
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->check_ok);
        EXPECT_EQ(got->compress, c.server_compresses ? 1 : 0);
        EXPECT_EQ(got->text, c.text);
        EXPECT_TRUE(buf.empty());
        // server -> client
        wire::Build b;
        b.main = 0;
        b.sub = 2;
        b.compress = c.server_compresses;
        const std::string frame = wire::frame(b, c.text);
        ASSERT_LE(frame.size(), wire::kMaxFrame);
        auto d = KQTcpClient::DecodePacket(eng::ByteView(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
        ASSERT_EQ(d.status, Status::Frame) << d.fault;
        EXPECT_EQ(d.text, c.text);
    }
    // One byte past the limit: the client refuses to send it, and refuses it
    // from the server.
    const std::string over = Noise(81920 - wire::kHeader + 1);
    EXPECT_FALSE(KQTcpClient::EncodePacket(10, 11, over, TcpDefine::CRYPTOTYPE::CUSTOM_SYM_2));
    const std::string frame = wire::frame(wire::Build{}, over);
    auto d = KQTcpClient::DecodePacket(eng::ByteView(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
    EXPECT_EQ(d.status, Status::Fault);
}

}  // namespace
