// Frame codec: byte layout, compression threshold, scramblers, limits and
// malformed frames, checked against hand-computed bytes and the peer's own codec.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/crypto.h"
#include "engine/text.h"
#include "net/Encryptspace.h"
#include "net/KQTcpClient.h"
#include "tests/net/net_fixture.h"
#include "tests/support/game_server_peer.h"

namespace {

using net_testing::NetTest;
using testing_support::wire::Build;
using Status = KQTcpClient::Decoded::Status;
namespace wire = testing_support::wire;

// Sends texts through KQTcpClient::EncodePacket and DecodePacket and compares the results with
// fixed hex or with the wire helpers of the test peer. For sending, Encode below makes the frame
// and wire::take reads it back; for receiving, wire::frame builds the bytes from a Build, whose
// fields a test changes to get unusual or broken headers. The scramblers and the little-endian
// helpers are also called directly. Tests that check log lines run on a NetTest fixture.
std::string Hex(const eng::Bytes& b) { return eng::crypto::hex(b); }
std::string AsString(const eng::Bytes& b) { return std::string(b.begin(), b.end()); }
eng::Bytes AsBytes(const std::string& s) { return eng::Bytes(s.begin(), s.end()); }

// Printable ASCII without quote or backslash, drawn at random: zlib and Base64
// together make it longer.
std::string Incompressible(size_t n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    // The range holds 92 characters, about 6.5 bits of information each, while a Base64 character
    // carries 6. So 3000 characters pack to roughly 2450 bytes, or about 3260 Base64 characters,
    // longer than the input.
    std::uniform_int_distribution<int> d(0x23, 0x7E);
    std::string s(n, ' ');
    for (auto& c : s) {
        c = static_cast<char>(d(rng));
        if (c == '\\') c = '!';
    }
    return s;
}

std::optional<eng::Bytes> Encode(uint16_t main, uint16_t sub, const std::string& text) {
    return KQTcpClient::EncodePacket(main, sub, text, TcpDefine::CRYPTOTYPE::CUSTOM_SYM_2);
}

TEST(FrameLayout, ExactBytes) {
    struct Case {
        uint16_t main, sub;
        std::string text;
        std::string hex;
    };
    // Written out by hand from the layout table: version 102, check code,
    // compress 0, crypt 2, main and sub and total little-endian, reserved 0,
    // then the body scrambled with the running key.
    const Case cases[] = {
        {0, 1, "null", "6652000200000100140000000000000005190102"},
        {10, 11, "{\"a\":1}", "664800020a000b001700000000000000104e0c4c55410c"},
        {0x1234, 0xABCD, "", "660800023412cdab1000000000000000"},
        {10, 11, "\xE4\xB8\xAD", "66d100020a000b0013000000000000008fd4c0"},
    };
    // In the first case the body 6E 75 6C 6C becomes 05 19 01 02, so the key bytes are 6B 6C 6D
    // 6E: XOR with a key that rises by one per byte. The total 14 00 00 00 is 20, the 16-byte
    // header plus four.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto frame = Encode(c.main, c.sub, c.text);
        ASSERT_TRUE(frame);
        EXPECT_EQ(Hex(*frame), c.hex);
        Build b;
        b.main = c.main;
        b.sub = c.sub;
        EXPECT_EQ(AsString(*frame), wire::frame(b, c.text));
    }
}

TEST(FrameLayout, HeartbeatAnswerIsTwentyBytes) {
    auto frame = Encode(0, 1, "null");
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->size(), 20u);
    EXPECT_EQ((*frame)[2], 0);  // not compressed
    EXPECT_EQ((*frame)[3], 2);  // crypt type 2
}

class CompressionTest : public NetTest {};

TEST_F(CompressionTest, ThresholdCountsUtf16Units) {
    const std::string cjk = "\xE4\xB8\xAD";          // one unit, three bytes
    const std::string astral = "\xF0\x9F\x98\x80";   // outside the BMP: two units
    struct Case {
        const char* name;
        std::string text;
        uint8_t compress;
    };
    // The cases tell three ways of counting apart. 700 CJK characters are 2100 bytes but 700
    // units, so a byte count would compress them; 1023 letters plus the astral character are 1024
    // code points but 1025 units, so a code point count would leave them plain.
    const Case cases[] = {
        {"1024 units", std::string(1024, 'a'), 0},
        {"1025 units", std::string(1025, 'a'), 1},
        {"700 CJK characters (2100 bytes)", [&] {
             std::string s;
             for (int i = 0; i < 700; ++i) s += cjk;
             return s;
         }(), 0},
        {"1022 + astral = 1024 units", std::string(1022, 'a') + astral, 0},
        {"1023 + astral = 1025 units", std::string(1023, 'a') + astral, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = Encode(10, 11, c.text);
        ASSERT_TRUE(frame);
        EXPECT_EQ((*frame)[2], c.compress);
        std::string buf = AsString(*frame);
        auto peer = wire::take(buf);
        ASSERT_TRUE(peer);
        EXPECT_TRUE(peer->check_ok);
        EXPECT_EQ(peer->text, c.text);
    }
}

TEST_F(CompressionTest, IncompressibleTextKeptWithWarning) {
    // 3000 units are over the threshold, so packing is tried; the result is longer and the plain
    // body is used, hence flag 0 and a frame of 3016 bytes.
    const std::string text = Incompressible(3000);
    auto frame = Encode(10, 11, text);
    ASSERT_TRUE(frame);
    EXPECT_EQ((*frame)[2], 0);
    EXPECT_EQ(frame->size(), 16 + text.size());
    EXPECT_TRUE(logged(eng::LogLevel::Error, "警告：压缩后比原字符串还长，使用原字符串，不压缩！原字符串：" + text));
}

TEST_F(CompressionTest, LongTextsAreTriedOnTheirStartFirst) {
    // A long text whose start does not compress goes plain, with the warning once.
    const std::string noise = Incompressible(30000);
    auto plain = Encode(10, 11, noise);
    ASSERT_TRUE(plain);
    EXPECT_EQ((*plain)[2], 0);
    EXPECT_EQ(count_logged(eng::LogLevel::Error, "警告：压缩后比原字符串还长，使用原字符串，不压缩！原字符串：" + noise), 1);
    // One too long to go plain always gets the whole try: it fits compressed.
    const std::string mixed = Incompressible(6000) + std::string(90000, 'a');
    // Plain, this would take 96000 + 16 bytes, over the limit of 81920. Its first 6000 characters
    // do not shrink, so judging it by its start alone would turn down a text that fits once
    // packed.
    auto packed = Encode(10, 11, mixed);
    ASSERT_TRUE(packed);
    EXPECT_EQ((*packed)[2], 1);
    std::string buf = AsString(*packed);
    auto peer = wire::take(buf);
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->text, mixed);
    // A long text that compresses from its start goes compressed.
    const std::string records = [] {
        std::string s;
        for (int i = 0; s.size() < 40000; ++i) s += "{\"id\":" + std::to_string(i) + ",\"lv\":3},";
        return s;
    }();
    auto small = Encode(10, 11, records);
    ASSERT_TRUE(small);
    EXPECT_EQ((*small)[2], 1);
    EXPECT_LT(small->size(), records.size() / 2);
}

TEST_F(CompressionTest, SendLimitIsInclusive) {
    // The text must be incompressible: both lengths are over the threshold, and a body that shrank
    // would no longer set the frame size. 81904 body bytes plus 16 give exactly 81920; one more
    // gives the 81921 in the log.
    auto fits = Encode(10, 11, Incompressible(81920 - 16));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->size(), 81920u);
    EXPECT_FALSE(Encode(10, 11, Incompressible(81920 - 15)));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "error! 发送数据超长， 长度:81921"));
}

TEST(Scramblers, RunningKeySkipsZeroAnd255) {
    const eng::Bytes zeros(600, 0);
    // Scrambling zeros returns the key itself, since XOR with zero changes nothing. 600 bytes are
    // more than two periods of 254, so the wrap from 254 to 1 lies inside the sample.
    const eng::Bytes key = Encryptspace::Encrypt::customSym2(zeros, zeros.size(), TcpDefine::CRYPT_SEED);
    ASSERT_EQ(key.size(), 600u);
    EXPECT_EQ(key[0], TcpDefine::CRYPT_SEED);
    for (size_t i = 1; i < key.size(); ++i) {
        const uint8_t expected = key[i - 1] >= 254 ? 1 : static_cast<uint8_t>(key[i - 1] + 1);
        ASSERT_EQ(key[i], expected) << i;
        ASSERT_NE(key[i], 0);
        ASSERT_NE(key[i], 255);
    }
    // Period 254 once the key has wrapped.
    for (size_t i = 300; i + 254 < key.size(); ++i) ASSERT_EQ(key[i], key[i + 254]);
}

TEST(Scramblers, EachUndoesItself) {
    eng::Bytes data;
    for (int i = 0; i < 700; ++i) data.push_back(static_cast<uint8_t>(i * 37));
    for (auto* fn : {&Encryptspace::Encrypt::customSym1, &Encryptspace::Encrypt::customSym2}) {
        // The same call with the same seed scrambles and restores, so both ends must start from
        // one seed. The inequality rules out a function that merely returns its input.
        const eng::Bytes once = fn(data, data.size(), TcpDefine::CRYPT_SEED);
        EXPECT_NE(once, data);
        EXPECT_EQ(fn(once, once.size(), TcpDefine::CRYPT_SEED), data);
    }
    EXPECT_EQ(Encryptspace::Encrypt::customSym1(data, 10, 1).size(), 10u);
}

// ---------------------------------------------------------------- decoding

class DecodeTest : public NetTest {};

TEST_F(DecodeTest, ReceivedFramesOfEveryCryptAndCompressType) {
    struct Case {
        const char* name;
        Build build;
        std::string text;
    };
    Build crypt0, crypt1, crypt7, zipped, reserved;
    crypt0.crypt = 0;
    crypt1.crypt = 1;
    crypt7.crypt = 7;
    zipped.compress = true;
    reserved.reserved = 0xDEADBEEF;
    const std::string big = std::string(5000, 'x') + "end";
    const Case cases[] = {
        {"crypt 0", crypt0, "{\"k\":\"v\"}"},
        {"crypt 1", crypt1, "{\"k\":\"v\"}"},
        {"crypt 7 passes through", crypt7, "{\"k\":\"v\"}"},
        {"compressed", zipped, big},
        {"reserved ignored", reserved, "[1,2]"},
        {"empty body", Build{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Bytes frame = AsBytes(wire::frame(c.build, c.text));
        auto d = KQTcpClient::DecodePacket(frame);
        ASSERT_EQ(d.status, Status::Frame) << d.fault;
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.frameSize, frame.size());
        // One byte short is not a frame yet.
        auto partial = KQTcpClient::DecodePacket(eng::ByteView(frame).first(frame.size() - 1));
        // For the empty body this leaves 15 bytes, less than a header; in the other cases the
        // header is complete and its total shows that a byte is missing. Both must read as
        // NeedMore, not as a fault.
        EXPECT_EQ(partial.status, Status::NeedMore);
    }
}

TEST_F(DecodeTest, InflatedBodiesReadAsUtf8) {
    // Valid text (a real U+FFFD and a character outside the BMP included) stays
    // as it is; each malformed byte reads as U+FFFD.
    const std::string valid = "{\"a\":\"\xEF\xBF\xBD \xF0\x9F\x98\x80 \xE4\xB8\xAD\"}" + std::string(2000, 'v');
    // FF, C3, E4 and B8 give four replacement characters. E4 B8 begins a three-byte character that
    // the following 'b' cuts off, and it counts as two malformed bytes, not as one damaged
    // character.
    const std::string broken = std::string("x\xFFy\xC3") + "\xE4\xB8" + std::string(2000, 'b');
    const std::string repaired = "x\xEF\xBF\xBDy\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" + std::string(2000, 'b');
    for (const auto& [sent, read] : {std::pair{valid, valid}, std::pair{broken, repaired}}) {
        Build zipped;
        zipped.main = 10;
        zipped.compress = true;
        auto d = KQTcpClient::DecodePacket(AsBytes(wire::frame(zipped, sent)));
        ASSERT_EQ(d.status, Status::Frame);
        EXPECT_EQ(d.text, read);
        EXPECT_EQ(d.text, eng::text::to_u8(eng::text::to_u16(sent)));  // what the UTF-16 reading gave
    }
}

TEST_F(DecodeTest, HeaderFaultsAsSoonAsTheHeaderIsIn) {
    struct Case {
        const char* name;
        Build build;
        std::string fault;
    };
    Build oversize, zero, fifteen, version;
    oversize.total = 81921;
    zero.total = 0;
    fifteen.total = 15;
    version.version = 101;
    const Case cases[] = {
        {"oversize", oversize, "数据包超长， 接收到包大小：81921"},
        {"total 0", zero, "数据包非法，比包头还小，接收到包大小：0"},
        {"total 15", fifteen, "数据包非法，比包头还小，接收到包大小：15"},
        {"version", version, "数据包版本错误，接收到包版本：101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Bytes frame = AsBytes(wire::frame(c.build, "{}"));
        // The version case has a correct total of 18, of which 16 bytes are passed, and still must
        // give a fault instead of NeedMore. A bad header is thus reported without waiting for a
        // body that may not come.
        auto d = KQTcpClient::DecodePacket(eng::ByteView(frame).first(16));
        EXPECT_EQ(d.status, Status::Fault);
        EXPECT_EQ(d.fault, c.fault);
    }
}

TEST_F(DecodeTest, CheckCodeMismatchIsAFault) {
    Build bad;
    bad.bad_check = true;
    const eng::Bytes frame = AsBytes(wire::frame(bad, "{\"a\":1}"));
    auto d = KQTcpClient::DecodePacket(frame);
    EXPECT_EQ(d.status, Status::Fault);
    EXPECT_EQ(d.fault.rfind("错误的数据包校验码:", 0), 0u) << d.fault;
    EXPECT_NE(d.fault.find("计算结果:"), std::string::npos);
    // The decoder only names the fault; the disconnect it causes logs it once.
    EXPECT_EQ(count_logged(eng::LogLevel::Error, "错误的数据包校验码:"), 0);
}

TEST_F(DecodeTest, InflateIsCapped) {
    // 40 MiB of zeros packs into one legal frame; inflating it must stop.
    const std::string bomb(size_t{40} << 20, '\0');
    const std::string body = wire::base64(wire::deflate(bomb));
    // Deflate shrinks zeros about 1000 to 1, so 41943040 bytes become some 41 KB, and about 54 KB
    // in Base64. The size is asserted because a frame over the limit would be refused for its
    // length, before any inflating.
    ASSERT_LT(body.size() + 16, 81920u);
    Build b;
    b.compress = false;  // the body is already packed
    eng::Bytes frame = AsBytes(wire::frame(b, body));
    frame[2] = 1;        // compress type zip
    // Byte 2 was changed after wire::frame had filled in the check code, so the code is computed
    // again; a stale one could cause a fault of its own and hide the one from inflating.
    frame[1] = static_cast<uint8_t>(wire::check_code(AsString(frame)));
    auto d = KQTcpClient::DecodePacket(frame);
    EXPECT_EQ(d.status, Status::Fault);
    EXPECT_NE(d.fault.find("数据包解压失败"), std::string::npos) << d.fault;

    // Not Base64 at all is the same fault, not a crash.
    eng::Bytes junk = AsBytes(wire::frame(Build{}, "%%%not base64%%%"));
    junk[2] = 1;
    junk[1] = static_cast<uint8_t>(wire::check_code(AsString(junk)));
    EXPECT_EQ(KQTcpClient::DecodePacket(junk).status, Status::Fault);
}

TEST(FrameFunctions, LittleEndianFields) {
    eng::Bytes f(8, 0);
    // The type of the value decides how many bytes are written: two at 0, four at 2, one at 6.
    // Byte 7 is not written and stays 00 in the hex.
    KQTcpClient::WriteBytesLE(f, 0, uint16_t{0xABCD});
    KQTcpClient::WriteBytesLE(f, 2, uint32_t{0x01020304});
    KQTcpClient::WriteBytesLE(f, 6, uint8_t{0x7F});
    EXPECT_EQ(Hex(f), "cdab040302017f00");
    EXPECT_EQ(KQTcpClient::ReadUInt16LE(f, 0), 0xABCD);
    EXPECT_EQ(KQTcpClient::ReadUInt32LE(f, 2), 0x01020304u);
    EXPECT_EQ(KQTcpClient::ReadUInt8LE(f, 6), 0x7F);
    // Four bytes at offset 6 would need a buffer of 10, and this one has 8.
    EXPECT_THROW(KQTcpClient::WriteBytesLE(f, 6, uint32_t{1}), std::out_of_range);
}

}  // namespace
