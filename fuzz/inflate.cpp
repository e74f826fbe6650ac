// Capped inflate of downloaded and received data: never more output than the
// cap, whole-buffer and streamed forms agree, and the text form (Base64 of
// zlib) used by the session's compressed frames.
#include <algorithm>

#include "engine/crypto.h"
#include "framework/ZlibCompress.h"
#include "fuzz/fuzz_support.h"

namespace {
constexpr size_t kCap = 1u << 20;
}

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    out.add("text", eng::ByteView(*eng::crypto::zlib_compress(eng::as_bytes(std::string_view("hello hello hello")))));
    out.add("zeros", eng::ByteView(*eng::crypto::zlib_compress(eng::Bytes(300000, 0), 9)));
    out.add("base64", *Stringcp::Compress::ZlibCompress::CompressString("{\"k\":\"v\"}"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const eng::ByteView in = zr_fuzz::bytes(data, size);
    const auto whole = eng::crypto::zlib_inflate(in, kCap);
    if (whole && whole->size() > kCap) zr_fuzz::fail("inflate passed its cap");

    // The same stream in pieces of 1..64 bytes.
    std::optional<eng::Bytes> streamed;
    try {
        eng::crypto::ZlibStream s(eng::crypto::ZlibStream::Mode::Inflate, -1, kCap);
        size_t piece = 1 + (size % 64);
        for (size_t at = 0; at < size; at += piece) s.write(in.subspan(at, std::min(piece, size - at)));
        s.finish();
        streamed = s.take_output();
    } catch (const eng::crypto::ZlibError&) {
    }
    if (whole.has_value() != streamed.has_value() || (whole && *whole != *streamed))
        zr_fuzz::fail("whole and streamed inflate disagree");

    try {
        const auto text = Stringcp::Compress::ZlibCompress::DecompressString(zr_fuzz::text(data, size), kCap);
        if (text && text->size() > kCap) zr_fuzz::fail("text inflate passed its cap");
    } catch (const eng::Exception&) {
    }
    return 0;
}
