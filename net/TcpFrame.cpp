// The frame codec of KQTcpClient: layout, check code, compression, scrambling.
#include <string>

#include "engine/crypto.h"
#include "engine/error.h"
#include "engine/text.h"
#include "framework/ZlibCompress.h"
#include "net/Encryptspace.h"
#include "net/KQTcpClient.h"
#include "net/NetLog.h"

using Stringcp::Compress::ZlibCompress;

void KQTcpClient::WriteBytesLE(eng::Bytes& frame, size_t offset, uint8_t value) { frame.at(offset) = value; }

// Low byte first: 0x0A0B is stored as 0B 0A.
void KQTcpClient::WriteBytesLE(eng::Bytes& frame, size_t offset, uint16_t value) {
    // Called only for its range check: testing the last byte first means a field that runs past
    // the end raises before any byte is written.
    frame.at(offset + 1);
    frame[offset] = static_cast<uint8_t>(value);
    frame[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void KQTcpClient::WriteBytesLE(eng::Bytes& frame, size_t offset, uint32_t value) {
    frame.at(offset + 3);
    for (int i = 0; i < 4; ++i) frame[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void KQTcpClient::WriteBytesLE(eng::Bytes& frame, size_t offset, eng::ByteView bytes) {
    // With no bytes, the check below would test the byte before offset, and at offset 0 the index
    // would wrap around.
    if (bytes.empty()) return;
    frame.at(offset + bytes.size() - 1);
    std::copy(bytes.begin(), bytes.end(), frame.begin() + static_cast<std::ptrdiff_t>(offset));
}

uint8_t KQTcpClient::ReadUInt8LE(eng::ByteView frame, size_t offset) { return frame[offset]; }

// The readers do no range check of their own; DecodePacket reads header fields only once a whole
// header is buffered.
uint16_t KQTcpClient::ReadUInt16LE(eng::ByteView frame, size_t offset) {
    return static_cast<uint16_t>(frame[offset] | (frame[offset + 1] << 8));
}

// Starts at the highest byte and shifts down to the lowest: 00 40 01 00 gives 0x00014000, which is
// 81920.
uint32_t KQTcpClient::ReadUInt32LE(eng::ByteView frame, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | frame[offset + i];
    return v;
}

// XOR fold over everything from byte 2 on. Byte 1 is left out because it holds the code itself,
// and byte 0, the version, is compared separately by DecodePacket. If the bytes from 2 on were
// just 01 and 03, the result would be 0x5A ^ 0x01 ^ 0x03 = 0x58.
uint8_t KQTcpClient::computeCheckCode(eng::ByteView frame) {
    uint8_t code = TcpDefine::CHECK_CODE_INIT;
    for (size_t i = 2; i < frame.size(); ++i) code ^= frame[i];
    return code;
}

void KQTcpClient::EncryptoPacket(uint8_t* body, size_t length, TcpDefine::CRYPTOTYPE cryptType) {
    // One routine serves both directions, so each scrambler has to be its own inverse; one that is
    // not would need separate branches here.
    DecryptoPacket(body, length, static_cast<uint8_t>(cryptType));
}

// Works in place and keeps the length. A type that matches neither scrambler, NONE included,
// leaves the body as it is.
void KQTcpClient::DecryptoPacket(uint8_t* body, size_t length, uint8_t cryptType) {
    if (cryptType == static_cast<uint8_t>(TcpDefine::CRYPTOTYPE::CUSTOM_SYM_2))
        Encryptspace::Encrypt::customSym2InPlace(body, length, TcpDefine::CRYPT_SEED);
    else if (cryptType == static_cast<uint8_t>(TcpDefine::CRYPTOTYPE::CUSTOM_SYM_1))
        Encryptspace::Encrypt::customSym1InPlace(body, length, TcpDefine::CRYPT_SEED);
}

namespace {

// A long text is tried on its first bytes before the whole of it is compressed:
// a sample that comes out longer shows data that compression cannot shrink.
constexpr size_t kSampleBytes = 4096;
// Below this the whole compression costs little more than the sample.
constexpr size_t kSampleFrom = 4 * kSampleBytes;

// Padded Base64 turns every started group of 3 bytes into 4 characters: 10 bytes make 4 groups, so
// 16 characters.
size_t Base64Length(size_t bytes) { return (bytes + 2) / 3 * 4; }

// Whether the sample at the start of the text grows when compressed.
bool SampleGrows(std::string_view text) {
    // text[cut] needs a text longer than kSampleBytes, which the kSampleFrom test in EncodePacket
    // ensures. In a text of three-byte characters, byte 4096 falls inside a character, so the cut
    // moves back to 4095 and the sample holds 1365 whole ones.
    size_t cut = kSampleBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a whole character
    const std::string_view sample = text.substr(0, cut);
    const auto packed = eng::crypto::zlib_compress(eng::as_bytes(sample));
    // Compares characters to be sent with UTF-16 units. For 4096 ASCII characters, 3072 packed
    // bytes make exactly 4096 and do not count as growth, while 3073 make 4100 and do. A sample
    // that could not be compressed at all counts as not growing.
    return packed && Base64Length(packed->size()) > eng::text::u16_len(sample);
}

// The compressed body: Base64 of the zlib stream, decoded as UTF-8. Malformed
// bytes read as U+FFFD; a valid text is kept as it is.
std::optional<std::string> InflateBody(std::string_view body, std::string& reason) {
    const auto packed = eng::crypto::base64_decode(body);
    if (!packed) {
        reason = "The input is not a valid Base-64 string.";
        return std::nullopt;
    }
    // The size limit keeps a small body from expanding without bound. A failure here leaves reason
    // empty, and DecodePacket then reports the fault without a detail.
    auto plain = eng::crypto::zlib_inflate(*packed, TcpDefine::MAX_INFLATED_BODY);
    if (!plain) return std::nullopt;
    std::string text(plain->begin(), plain->end());
    eng::text::scrub_utf8(text);
    return text;
}

void WarnNotCompressed(std::string_view jsonText) {
    // Tested before the message is built, because joining it copies the whole text.
    if (!NetLog::Enabled(eng::LogLevel::Error)) return;
    NetLog::Error(std::string("警告：压缩后比原字符串还长，使用原字符串，不压缩！原字符串：") + std::string(jsonText));
}

}  // namespace

// Compresses the text if that pays, lays out header and body, scrambles the body and writes the
// check code last. DecodePacket undoes these steps in reverse order, so a change to the layout or
// the order here has to be made there too. Returns nothing when the frame would be too long.
std::optional<eng::Bytes> KQTcpClient::EncodePacket(uint16_t mainCmd, uint16_t subCmd, std::string_view jsonText,
                                                    TcpDefine::CRYPTOTYPE cryptType) {
    std::string_view text = jsonText;
    std::optional<std::string> compressed;
    uint8_t compressType = TcpDefine::COMPRESSTYPE_NONE;
    // The threshold counts UTF-16 units, not bytes: 500 three-byte characters take 1500 bytes but
    // only 500 units and stay uncompressed. Up to 1024 bytes the exact count is not needed, as it
    // could not pass the limit either.
    const size_t units = jsonText.size() > static_cast<size_t>(TcpDefine::COMPRESS_SIZE)
                             ? eng::text::u16_len(jsonText)
                             : jsonText.size();  // never more units than bytes
    if (units > static_cast<size_t>(TcpDefine::COMPRESS_SIZE)) {
        // Skipping is taken only while the text fits a frame uncompressed: a
        // text too long to send plain always gets its full try.
        const bool fitsPlain = TcpDefine::TCP_HEADSIZE + jsonText.size() <= TcpDefine::TCP_PACKAGE_SIZE;
        if (fitsPlain && jsonText.size() >= kSampleFrom && SampleGrows(jsonText)) {
            WarnNotCompressed(jsonText);
        } else {
            compressed = ZlibCompress::CompressString(jsonText);
            // Base64 is ASCII: its length in bytes is its length in units.
            if (compressed && compressed->size() > units) {
                WarnNotCompressed(jsonText);
            } else if (compressed) {
                // text is only a view into compressed, which is why that string is declared
                // outside this block and lives until the frame is filled. If compression gave no
                // result, text still points at the plain input.
                text = *compressed;
                compressType = TcpDefine::COMPRESSTYPE_ZIP;
            }
        }
    }
    const size_t total = TcpDefine::TCP_HEADSIZE + text.size();
    // The header counts towards the limit, so the longest body is 81920 - 16 = 81904 bytes,
    // measured after compression.
    if (total > TcpDefine::TCP_PACKAGE_SIZE) {
        NetLog::Error("error! 发送数据超长， 长度:" + std::to_string(total));
        return std::nullopt;
    }
    eng::Bytes frame(total, 0);
    WriteBytesLE(frame, 0, TcpDefine::TCP_NET_VER);
    WriteBytesLE(frame, 1, uint8_t{0});
    WriteBytesLE(frame, 2, compressType);
    WriteBytesLE(frame, 3, static_cast<uint8_t>(cryptType));
    WriteBytesLE(frame, 4, mainCmd);
    WriteBytesLE(frame, 6, subCmd);
    // The length field holds header and body together, and DecodePacket uses it to find the end of
    // the frame.
    WriteBytesLE(frame, 8, static_cast<uint32_t>(total));
    WriteBytesLE(frame, 12, uint32_t{0});
    WriteBytesLE(frame, TcpDefine::TCP_HEADSIZE, eng::as_bytes(text));
    EncryptoPacket(frame.data() + TcpDefine::TCP_HEADSIZE, text.size(), cryptType);
    // Has to come after the scrambling and after all other header fields, since the code covers
    // the bytes exactly as they travel.
    frame[1] = computeCheckCode(frame);
    return frame;
}

// Looks at the start of the buffer and reports one frame, a need for more bytes, or a fault. The
// buffer may hold more than one frame; frameSize tells how many bytes this one took.
KQTcpClient::Decoded KQTcpClient::DecodePacket(eng::ByteView buffered) {
    Decoded d;
    if (buffered.size() < TcpDefine::TCP_HEADSIZE) return d;
    const uint8_t version = ReadUInt8LE(buffered, 0);
    const uint8_t check = ReadUInt8LE(buffered, 1);
    const uint8_t compressType = ReadUInt8LE(buffered, 2);
    const uint8_t cryptType = ReadUInt8LE(buffered, 3);
    const uint32_t total = ReadUInt32LE(buffered, 8);
    // Preset so that the early returns below report a fault unless they set another status.
    d.status = Decoded::Status::Fault;
    // Length and version are judged from the header alone, before waiting for the body. Otherwise
    // a corrupt length could keep the reader waiting for bytes that never come.
    if (total > TcpDefine::TCP_PACKAGE_SIZE) {
        d.fault = "数据包超长， 接收到包大小：" + std::to_string(total);
        return d;
    }
    if (total < TcpDefine::TCP_HEADSIZE) {
        d.fault = "数据包非法，比包头还小，接收到包大小：" + std::to_string(total);
        return d;
    }
    if (version != TcpDefine::TCP_NET_VER) {
        d.fault = "数据包版本错误，接收到包版本：" + std::to_string(version);
        return d;
    }
    if (buffered.size() < total) {
        d.status = Decoded::Status::NeedMore;
        return d;
    }
    // Cut to this frame, so that bytes of a following one do not enter the check code.
    const eng::ByteView frame = buffered.first(total);
    const uint8_t computed = computeCheckCode(frame);
    if (computed != check) {
        // Logged once, by the disconnect it causes.
        d.fault = "错误的数据包校验码:" + std::to_string(check) + "计算结果:" + std::to_string(computed);
        return d;
    }
    // Copied because the input is a read-only view and the unscrambling works in place. A frame
    // with a header only gives an empty text.
    d.text.assign(reinterpret_cast<const char*>(frame.data()) + TcpDefine::TCP_HEADSIZE,
                  total - TcpDefine::TCP_HEADSIZE);
    DecryptoPacket(reinterpret_cast<uint8_t*>(d.text.data()), d.text.size(), cryptType);
    // Runs after the unscrambling, as the sender compresses first and scrambles second.
    if (compressType == TcpDefine::COMPRESSTYPE_ZIP) {
        std::string reason;
        std::optional<std::string> inflated = InflateBody(d.text, reason);
        if (!inflated) {
            d.fault = "数据包解压失败，接收到包大小：" + std::to_string(total) + (reason.empty() ? "" : "，" + reason);
            d.text.clear();
            return d;
        }
        d.text = std::move(*inflated);
    }
    d.status = Decoded::Status::Frame;
    d.mainCmd = ReadUInt16LE(frame, 4);
    d.subCmd = ReadUInt16LE(frame, 6);
    d.frameSize = total;
    return d;
}
