#pragma once
// The client's file protections, digests and Base64.
//
// These are obfuscation for file-format compatibility, not secrecy: the XOR
// scrambler (hot code, script files) and single DES whose key doubles as the IV
// (build configuration, stored downloads). No token or password is ever stored
// through them. The keys come from the build configuration (ZREncryptSettings);
// the tools that prepare the protected files must use the same ones.
#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/crypto.h"

// Text encodings the helpers accept. UTF-8 never writes a byte-order mark and
// decodes invalid sequences to U+FFFD; ASCII writes "?" for anything past 7 bits.
enum class ZREncoding { UTF8, ASCII };

namespace ZRText {
eng::Bytes GetBytes(std::string_view text, ZREncoding encoding = ZREncoding::UTF8);
std::string GetString(eng::ByteView bytes, ZREncoding encoding = ZREncoding::UTF8);
}  // namespace ZRText

// Build settings of the protections; set once at start-up, before first use.
struct ZREncryptSettings {
    std::array<uint8_t, 5> scrambleKey{0x5A, 0x52, 0x48, 0x6F, 0x74};
    std::array<uint8_t, 8> desKey{0x5A, 0x52, 0x43, 0x6C, 0x69, 0x65, 0x6E, 0x74};  // also the IV
    std::array<uint8_t, 8> des3Iv{0x33, 0x44, 0x45, 0x53, 0x49, 0x56, 0x30, 0x31};
};

class ZRUtilEncrypt {
public:
    ZRUtilEncrypt() = delete;

    static const ZREncryptSettings& Settings();
    static void Configure(const ZREncryptSettings& settings);

    // ---- own scrambler: XOR with the repeating 5-byte key, optional zlib first
    static eng::Bytes ZREncrypt(eng::ByteView rscBytes, bool needCompress = false);
    // None when decompression was asked for and failed (logged once).
    static std::optional<eng::Bytes> ZRDecrypt(eng::ByteView rscBytes, bool needDecompress = false,
                                               size_t outputCap = eng::crypto::kDefaultInflateCap);
    // Text forms over Base64. Absent or empty input is the result itself. The
    // decrypting form throws FormatError on a text that is not Base64, and an
    // error when decompression was asked for and failed.
    static std::optional<std::string> ZREncrypt(const std::optional<std::string>& input, bool needCompress = false);
    static std::optional<std::string> ZRDecrypt(const std::optional<std::string>& input, bool needDecompress = false);

    // ---- Base64
    static std::string Base64Encrypt(std::string_view input, ZREncoding encode = ZREncoding::UTF8);
    // Throws FormatError on a text that is not Base64.
    static std::string Base64Decrypt(std::string_view input, ZREncoding encode = ZREncoding::UTF8);

    // ---- DES-CBC, PKCS #7, key = IV = the build's key. Output is 8 x (L/8 + 1) bytes.
    // Decryption throws CryptoError on a bad length or bad padding.
    static eng::Bytes DESEncrypt(eng::ByteView rscBytes);
    static eng::Bytes DESDecrypt(eng::ByteView encryptBytes);
    // Stream forms: copy in 4096-byte blocks, flush the final block; both streams
    // stay open and belong to the caller.
    static void DESEncrypt(std::istream& input, std::ostream& output);
    static void DESDecrypt(std::istream& input, std::ostream& output);

    // ---- MD5: 32 lower-case hex digits
    static std::string MD5Encrypt(std::string_view input, ZREncoding encode = ZREncoding::UTF8);
    // From the stream's position to its end.
    static std::string MD5Encrypt(std::istream& stream);
    // 16 upper-case hex digits: digest bytes 4 to 11.
    static std::string MD5Encrypt16(std::string_view input, ZREncoding encode = ZREncoding::UTF8);

    // ---- triple DES (ASCII key of 16 or 24 bytes, CBC, PKCS #7, Base64 text).
    // A key of another length throws CryptoError. Decryption gives none for any
    // other failure, so a failure never looks like an empty plain text.
    static std::string DES3Encrypt(std::string_view data, std::string_view key);
    static std::optional<std::string> DES3Decrypt(std::string_view data, std::string_view key);

    // The scrambling step alone (its own inverse).
    static eng::Bytes Scramble(eng::ByteView bytes);
};
