/*
 * Wraps nettle and zlib in objects that take input in pieces, with whole-buffer helpers that build
 * one, feed it once and finish it. CbcCipher carries bytes that do not yet make a releasable block
 * over to the next call, while ZlibStream gathers output until take_output hands it on. For both,
 * finish comes last: it writes or checks the padding, or the end of the compressed stream. The
 * streaming types report failure by throwing, and the whole-buffer zlib helpers turn that into an
 * empty optional.
 */
#include "engine/crypto.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>
#include <zlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <random>

namespace eng::crypto {

// ---------------------------------------------------------------- MD5

struct Md5Stream::Impl {
    md5_ctx ctx;
};

Md5Stream::Md5Stream() : impl_(std::make_unique<Impl>()) { md5_init(&impl_->ctx); }
Md5Stream::~Md5Stream() = default;

void Md5Stream::update(ByteView data) {
    // An empty view may carry a null pointer, so it is not passed on to nettle.
    if (!data.empty()) md5_update(&impl_->ctx, data.size(), data.data());
}

Md5Digest Md5Stream::finish() {
    Md5Digest d{};
    md5_digest(&impl_->ctx, d.size(), d.data());  // also re-initialises the context
    return d;
}

Md5Digest md5(ByteView data) {
    Md5Stream s;
    s.update(data);
    return s.finish();
}

std::string hex(ByteView bytes, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// ---------------------------------------------------------------- CBC ciphers

struct CbcCipher::Impl {
    Algorithm algorithm;
    Direction direction;
    des_ctx des{};
    des3_ctx des3{};
    // The chaining state: nettle replaces it with the last cipher block of each run, so successive
    // runs continue one CBC chain.
    uint8_t iv[kBlock];
    Bytes pending;  // input not yet processed (encrypt: < 1 block; decrypt: <= 1 block held back)

    // n must be a multiple of kBlock, which the callers see to; the direction picks both the CBC
    // mode and the matching single-block function.
    void run(const uint8_t* in, size_t n, uint8_t* out) {
        if (n == 0) return;
        if (algorithm == Algorithm::Des) {
            if (direction == Direction::Encrypt)
                cbc_encrypt(&des, reinterpret_cast<nettle_cipher_func*>(des_encrypt), kBlock, iv, n, out, in);
            else
                cbc_decrypt(&des, reinterpret_cast<nettle_cipher_func*>(des_decrypt), kBlock, iv, n, out, in);
        } else {
            if (direction == Direction::Encrypt)
                cbc_encrypt(&des3, reinterpret_cast<nettle_cipher_func*>(des3_encrypt), kBlock, iv, n, out, in);
            else
                cbc_decrypt(&des3, reinterpret_cast<nettle_cipher_func*>(des3_decrypt), kBlock, iv, n, out, in);
        }
    }
};

CbcCipher::CbcCipher(Algorithm algorithm, Direction direction, ByteView key, ByteView iv)
    : impl_(std::make_unique<Impl>()) {
    impl_->algorithm = algorithm;
    impl_->direction = direction;
    if (iv.size() != kBlock) throw CryptoError("Specified initialization vector (IV) does not match the block size for this algorithm.");
    std::memcpy(impl_->iv, iv.data(), kBlock);
    bool good = false;
    if (algorithm == Algorithm::Des) {
        if (key.size() != DES_KEY_SIZE) throw CryptoError("Specified key is not a valid size for this algorithm.");
        // nettle returns 1 for an accepted key and 0 for a weak one; the shared check below turns
        // 0 into an exception.
        good = des_set_key(&impl_->des, key.data()) == 1;
    } else {
        uint8_t k[DES3_KEY_SIZE];
        // nettle wants all 24 bytes, so the first 8 bytes of a two-part key are repeated as the
        // third part.
        if (key.size() == 16) {
            std::memcpy(k, key.data(), 16);
            std::memcpy(k + 16, key.data(), 8);
        } else if (key.size() == 24) {
            std::memcpy(k, key.data(), 24);
        } else {
            throw CryptoError("Specified key is not a valid size for this algorithm.");
        }
        good = des3_set_key(&impl_->des3, k) == 1;
    }
    if (!good) throw CryptoError("Specified key is a known weak key and cannot be used.");
}

CbcCipher::~CbcCipher() = default;

// Processes the whole blocks in pending and keeps the rest. Given 20 bytes at once, either
// direction releases 16 and keeps 4; given 16, encryption releases all of them but decryption only
// 8. The result may be empty.
Bytes CbcCipher::update(ByteView data) {
    auto& p = impl_->pending;
    p.insert(p.end(), data.begin(), data.end());
    size_t ready = p.size() / kBlock * kBlock;
    // Decryption keeps the last full block: it may carry the padding.
    if (impl_->direction == Direction::Decrypt && ready == p.size() && ready > 0) ready -= kBlock;
    Bytes out(ready);
    impl_->run(p.data(), ready, out.data());
    p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(ready));
    return out;
}

Bytes CbcCipher::finish() {
    auto& p = impl_->pending;
    Bytes out;
    if (impl_->direction == Direction::Encrypt) {
        // Five pending bytes get three bytes of value 3. With none pending a full block of eight
        // 8s is added, so the decrypting side can rely on finding padding.
        uint8_t pad = static_cast<uint8_t>(kBlock - p.size() % kBlock);
        p.insert(p.end(), pad, pad);
        out.resize(p.size());
        impl_->run(p.data(), p.size(), out.data());
    } else {
        // After update, pending holds 1 to 8 bytes, or none if no data ever came. Anything but 8
        // means the cipher text was empty or not a multiple of the block size.
        if (p.size() != kBlock) {
            p.clear();
            throw CryptoError("Length of the data to decrypt is invalid.");
        }
        out.resize(kBlock);
        impl_->run(p.data(), kBlock, out.data());
        uint8_t pad = out.back();
        bool ok = pad >= 1 && pad <= kBlock;
        // The last plain byte gives the padding length, and each of the last pad bytes must repeat
        // it. An ending of 03 03 03 passes and loses three bytes; 02 03 03 fails at the 02. If pad
        // itself is out of range the loop does not run.
        for (size_t i = kBlock - (ok ? pad : 0); ok && i < kBlock; ++i) ok = out[i] == pad;
        if (!ok) {
            p.clear();
            throw CryptoError("Padding is invalid and cannot be removed.");
        }
        out.resize(kBlock - pad);
    }
    // Only the pending input is cleared. The IV keeps its chained value, so a further message
    // would continue this chain and not start from the constructor's IV.
    p.clear();
    return out;
}

namespace {
// Output of update must precede that of finish, since finish yields the end of the message. A
// CryptoError from the constructor or from finish passes through to the caller.
Bytes run_whole(CbcCipher::Algorithm a, CbcCipher::Direction d, ByteView key, ByteView iv, ByteView data) {
    CbcCipher c(a, d, key, iv);
    Bytes out = c.update(data);
    Bytes tail = c.finish();
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}
}  // namespace

Bytes des_cbc_encrypt(ByteView key8, ByteView iv8, ByteView plain) {
    return run_whole(CbcCipher::Algorithm::Des, CbcCipher::Direction::Encrypt, key8, iv8, plain);
}
Bytes des_cbc_decrypt(ByteView key8, ByteView iv8, ByteView cipher) {
    return run_whole(CbcCipher::Algorithm::Des, CbcCipher::Direction::Decrypt, key8, iv8, cipher);
}
Bytes des3_cbc_encrypt(ByteView key, ByteView iv8, ByteView plain) {
    return run_whole(CbcCipher::Algorithm::TripleDes, CbcCipher::Direction::Encrypt, key, iv8, plain);
}
Bytes des3_cbc_decrypt(ByteView key, ByteView iv8, ByteView cipher) {
    return run_whole(CbcCipher::Algorithm::TripleDes, CbcCipher::Direction::Decrypt, key, iv8, cipher);
}

// ---------------------------------------------------------------- Base64

std::string base64_encode(ByteView bytes) {
    // The macro gives the exact padded length, 4 characters for every 3 bytes begun: 4 bytes make
    // 8 characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    if (!bytes.empty()) base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

std::optional<Bytes> base64_decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    if (clean.size() % 4 != 0) return std::nullopt;
    // Padding only at the very end, at most two characters.
    size_t pads = 0;
    while (pads < clean.size() && clean[clean.size() - 1 - pads] == '=') ++pads;
    // An '=' before the trailing run is misplaced. In "QQ==" the first one is at 2 and 4 - 2 is 2,
    // so it passes; with no '=' at all, find returns npos, which is not below the size.
    if (pads > 2 || clean.find('=') < clean.size() - pads) return std::nullopt;
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // Sized for unpadded text; the decoder sets n to the bytes really written, and the resize
    // below trims to that.
    Bytes out(BASE64_DECODE_LENGTH(clean.size()));
    size_t n = out.size();
    if (!base64_decode_update(&ctx, &n, out.data(), clean.size(), clean.data())) return std::nullopt;
    if (!base64_decode_final(&ctx)) return std::nullopt;
    out.resize(n);
    return out;
}

// ---------------------------------------------------------------- GUID

std::string new_guid() {
    // One generator per thread, seeded on that thread's first call, so no lock is needed.
    static thread_local std::mt19937_64 gen([] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }());
    uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        uint64_t r = gen();
        std::memcpy(b + i, &r, 8);
    }
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string h = hex(ByteView(b, 16));
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

// ---------------------------------------------------------------- zlib

struct ZlibStream::Impl {
    Mode mode;
    size_t cap;
    z_stream z{};
    bool ended = false;    // inflate saw the stream's end, or deflate was finished
    // Counts everything produced, including what take_output has already handed over, so draining
    // the output does not restart the cap.
    size_t produced = 0;
    Bytes out;

    // Runs zlib over the current input until it is consumed (or the stream ends).
    void pump(int flush) {
        uint8_t chunk[16384];
        for (;;) {
            z.next_out = chunk;
            z.avail_out = sizeof chunk;
            int rc = mode == Mode::Compress ? deflate(&z, flush) : inflate(&z, Z_NO_FLUSH);
            size_t got = sizeof chunk - z.avail_out;
            // Checked before the chunk is appended, so out never grows past the cap.
            if (mode == Mode::Inflate && produced + got > cap) throw ZlibError("inflated data exceeds the limit");
            out.insert(out.end(), chunk, chunk + got);
            produced += got;
            if (rc == Z_STREAM_END) {
                ended = true;
                return;
            }
            if (rc == Z_BUF_ERROR) return;  // no progress possible: needs more input
            if (rc != Z_OK) throw ZlibError(z.msg ? std::string(z.msg) : fmt::format("zlib error {}", rc));
            // Input used up and room left in the chunk means zlib has nothing more to give for
            // now. A full chunk may leave output waiting inside zlib, so the loop goes round
            // again.
            if (z.avail_in == 0 && z.avail_out != 0) return;
        }
    }
};

ZlibStream::ZlibStream(Mode mode, int level, size_t output_cap) : impl_(std::make_unique<Impl>()) {
    impl_->mode = mode;
    impl_->cap = output_cap;
    // A positive window size of 15 selects the zlib header and checksum, not raw deflate or gzip.
    int rc = mode == Mode::Compress ? deflateInit2(&impl_->z, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY)
                                    : inflateInit2(&impl_->z, 15);
    if (rc != Z_OK) throw ZlibError("zlib stream could not be initialised");
}

// z_stream does not free what zlib allocated for it, so the End call must match the mode used at
// initialisation.
ZlibStream::~ZlibStream() {
    if (impl_->mode == Mode::Compress) deflateEnd(&impl_->z);
    else inflateEnd(&impl_->z);
}

void ZlibStream::write(ByteView data) {
    // Data written after a deflate stream was finished is dropped as well, without an error.
    if (data.empty() || impl_->ended) return;
    // Large pieces go through in slices zlib's 32-bit counters can hold.
    size_t left = data.size();
    const uint8_t* p = data.data();
    while (left > 0 && !impl_->ended) {
        uInt n = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
        impl_->z.next_in = const_cast<Bytef*>(p);
        impl_->z.avail_in = n;
        impl_->pump(Z_NO_FLUSH);
        size_t used = n - impl_->z.avail_in;
        p += used;
        left -= used;
        // No input was taken although the stream goes on; stopping here prevents an endless loop.
        if (used == 0 && !impl_->ended) break;
    }
    // The caller's buffer need not outlive this call, so no pointer into it is kept.
    impl_->z.next_in = nullptr;
    impl_->z.avail_in = 0;
}

void ZlibStream::finish() {
    if (impl_->mode == Mode::Compress) {
        // A second finish finds ended set and adds nothing to the output.
        if (!impl_->ended) impl_->pump(Z_FINISH);
        return;
    }
    if (!impl_->ended) throw ZlibError("unexpected end of the compressed stream");
}

Bytes ZlibStream::take_output() { return std::exchange(impl_->out, Bytes{}); }
size_t ZlibStream::output_size() const { return impl_->out.size(); }

// Empty input still gives a valid stream, because finish writes the header and trailer.
std::optional<Bytes> zlib_compress(ByteView data, int level) {
    try {
        ZlibStream z(ZlibStream::Mode::Compress, level);
        z.write(data);
        z.finish();
        return z.take_output();
    } catch (const ZlibError&) {
        return std::nullopt;
    }
}

// Corrupt data, a cut-off stream and output past the cap all give none, and partial output is
// discarded. Empty input gives none too, as the stream's end is never seen.
std::optional<Bytes> zlib_inflate(ByteView data, size_t output_cap) {
    try {
        ZlibStream z(ZlibStream::Mode::Inflate, -1, output_cap);
        z.write(data);
        z.finish();
        return z.take_output();
    } catch (const ZlibError&) {
        return std::nullopt;
    }
}

uint32_t crc32(ByteView data) {
    // A null buffer asks zlib for the starting value, which is also the result for empty data.
    // Passing crc back in makes the chunks count as one run of bytes.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes at most uInt bytes a call.
    constexpr size_t kChunk = size_t{1} << 30;
    for (size_t at = 0; at < data.size(); at += kChunk) {
        const size_t n = std::min(kChunk, data.size() - at);
        crc = ::crc32(crc, data.data() + at, static_cast<uInt>(n));
    }
    return static_cast<uint32_t>(crc);
}

}  // namespace eng::crypto
