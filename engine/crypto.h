#pragma once
// Digests, block ciphers, Base64, identifiers and zlib streams over vetted
// libraries (nettle, zlib). Every object here is independent, so any thread may
// use its own ones.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/error.h"

namespace eng::crypto {

// Bad keys, bad lengths and bad padding.
struct CryptoError : Exception {
    explicit CryptoError(std::string message) : Exception("CryptographicException", std::move(message)) {}
};
// Corrupt compressed data, an unfinished stream, output past its cap.
struct ZlibError : Exception {
    explicit ZlibError(std::string message) : Exception("ZlibException", std::move(message)) {}
};

// ---------------------------------------------------------------- MD5 (RFC 1321)
using Md5Digest = std::array<uint8_t, 16>;
Md5Digest md5(ByteView data);

// Incremental MD5 over data that arrives in pieces.
class Md5Stream {
public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;
    void update(ByteView data);
    // The digest; the stream starts over afterwards.
    Md5Digest finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Two hex digits per byte, high nibble first.
std::string hex(ByteView bytes, bool upper = false);

// ---------------------------------------------------------------- DES / triple DES, CBC, PKCS #7
// An incremental CBC cipher. Encryption pads with PKCS #7 at finish (always 1 to
// 8 bytes); decryption holds the last block back until finish, checks and strips
// the padding there. A key nettle rates weak is refused.
class CbcCipher {
public:
    enum class Algorithm { Des, TripleDes };
    enum class Direction { Encrypt, Decrypt };
    static constexpr size_t kBlock = 8;

    // DES takes an 8-byte key; triple DES 16 (K1 K2 K1) or 24 bytes. The IV is 8 bytes.
    CbcCipher(Algorithm algorithm, Direction direction, ByteView key, ByteView iv);
    ~CbcCipher();
    CbcCipher(const CbcCipher&) = delete;
    CbcCipher& operator=(const CbcCipher&) = delete;

    // The output of whole blocks that are ready.
    Bytes update(ByteView data);
    // The rest: the padded last block, or the unpadded end of the plain text.
    Bytes finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

Bytes des_cbc_encrypt(ByteView key8, ByteView iv8, ByteView plain);
Bytes des_cbc_decrypt(ByteView key8, ByteView iv8, ByteView cipher);
Bytes des3_cbc_encrypt(ByteView key, ByteView iv8, ByteView plain);
Bytes des3_cbc_decrypt(ByteView key, ByteView iv8, ByteView cipher);

// ---------------------------------------------------------------- Base64 (RFC 4648)
// Standard alphabet, "=" padding, no line breaks.
std::string base64_encode(ByteView bytes);
// White space is skipped; anything else off the alphabet, bad padding or a length
// that is not a multiple of 4 gives none.
std::optional<Bytes> base64_decode(std::string_view text);

// ---------------------------------------------------------------- identifiers
// A random (version 4) GUID: 32 lower-case hex digits in groups 8-4-4-4-12.
std::string new_guid();

// ---------------------------------------------------------------- zlib (RFC 1950)
inline constexpr size_t kDefaultInflateCap = size_t{64} << 20;

// Pushes bytes through a zlib stream: deflate (15-bit window, the given level,
// -1 being the library default 6) or inflate. Inflate refuses to produce more
// than `output_cap` bytes, so hostile input cannot exhaust memory.
class ZlibStream {
public:
    enum class Mode { Compress, Inflate };
    explicit ZlibStream(Mode mode, int level = -1, size_t output_cap = kDefaultInflateCap);
    ~ZlibStream();
    ZlibStream(const ZlibStream&) = delete;
    ZlibStream& operator=(const ZlibStream&) = delete;

    // Throws ZlibError on corrupt data or when the cap is passed. Bytes after the
    // end of an inflated stream are ignored.
    void write(ByteView data);
    // Ends the stream: writes deflate's last block, or checks that the inflated
    // stream is complete (throws ZlibError otherwise).
    void finish();
    // Output produced so far, handed over (the stream keeps none).
    Bytes take_output();
    size_t output_size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whole-buffer forms; none on failure.
std::optional<Bytes> zlib_compress(ByteView data, int level = -1);
std::optional<Bytes> zlib_inflate(ByteView data, size_t output_cap = kDefaultInflateCap);
// zlib's CRC-32 of the bytes (the checksum of PNG and gzip).
uint32_t crc32(ByteView data);

}  // namespace eng::crypto
