/*
 * Packs and unpacks zlib data held as bytes, streams, files or Base64 text. Both directions run
 * through Pump, which works on the whole input in memory; TryPump turns its engine exceptions into
 * an empty optional, and the public methods convert their input and output around that. Stream and
 * file forms therefore also load everything before producing a result. Failures outside the zlib
 * step, such as an unreadable file or text that is not Base64, are thrown instead.
 */
#include "framework/ZlibCompress.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/log.h"
#include "engine/text.h"
#include "framework/ZRUtilFile.h"

namespace Stringcp::Compress {
namespace {
using eng::crypto::ZlibStream;

// The one copy routine of both directions: the whole source goes through the zlib
// stream as one piece, then the stream is finished. A failure is logged once and
// passed on.
eng::Bytes Pump(ZlibStream::Mode mode, eng::ByteView source, size_t cap) {
    // Declared outside the try so the handler can log them. A failure in write reports 0 copied
    // and the full size as the piece; one in finish reports the full size copied and a piece of 0.
    size_t copied = 0;
    size_t piece = source.size();
    try {
        ZlibStream z(mode, -1, cap);
        z.write(source);
        copied = piece;
        piece = 0;
        z.finish();
        return z.take_output();
    } catch (const eng::Exception& e) {
        eng::log::error(fmt::format("解压异常: curindex:{} inputLen:{}， readlen:{}， errmsg:{}", copied, source.size(),
                                    piece, e.full_text()));
        // Rethrown unchanged, so TryPump decides what the caller sees.
        throw;
    }
}

std::optional<eng::Bytes> TryPump(ZlibStream::Mode mode, eng::ByteView source, size_t cap) {
    try {
        return Pump(mode, source, cap);
    } catch (const eng::Exception&) {
        // Already logged by Pump. Exceptions of other types, such as std::bad_alloc, still pass
        // through.
        return std::nullopt;
    }
}

eng::Bytes ReadRest(std::istream& in) {
    // Stream buffer iterators skip no whitespace, which binary data needs.
    return eng::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<std::stringstream> ToStream(const std::optional<eng::Bytes>& bytes) {
    if (!bytes) return nullptr;
    auto s = std::make_unique<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    s->write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // The read position is left at the end, so a caller must seek to the start before reading.
    s->seekg(0, std::ios::end);
    return s;
}

bool PumpFile(ZlibStream::Mode mode, const std::string& from, const std::string& to, size_t cap) {
    eng::Bytes source = ZRUtilFile::ReadAllBytes(from);  // throws first: the target stays untouched
    auto result = TryPump(mode, source, cap);
    if (!result) return false;
    // Written after the whole result exists, so a failed conversion leaves the old target alone.
    ZRUtilFile::WriteAllBytes(to, *result);
    return true;
}
}  // namespace

std::optional<eng::Bytes> ZlibCompress::CompressBytes(eng::ByteView SourceByte) {
    return TryPump(ZlibStream::Mode::Compress, SourceByte, 0);
}

std::optional<eng::Bytes> ZlibCompress::DecompressBytes(eng::ByteView SourceByte, size_t outputCap) {
    return TryPump(ZlibStream::Mode::Inflate, SourceByte, outputCap);
}

std::unique_ptr<std::stringstream> ZlibCompress::CompressStream(std::istream& SourceStream) {
    return ToStream(CompressBytes(ReadRest(SourceStream)));
}

std::unique_ptr<std::stringstream> ZlibCompress::DecompressStream(std::istream& SourceStream, size_t outputCap) {
    return ToStream(DecompressBytes(ReadRest(SourceStream), outputCap));
}

std::optional<std::string> ZlibCompress::CompressString(std::string_view SourceString) {
    auto packed = CompressBytes(eng::as_bytes(SourceString));
    if (!packed) return std::nullopt;
    return eng::crypto::base64_encode(*packed);
}

std::optional<std::string> ZlibCompress::DecompressString(std::string_view SourceString, size_t outputCap) {
    auto packed = eng::crypto::base64_decode(SourceString);
    // Two kinds of bad input differ: text that is not Base64 throws, while Base64 around broken
    // zlib data gives an empty optional.
    if (!packed) throw eng::FormatError("The input is not a valid Base-64 string.");
    auto plain = DecompressBytes(*packed, outputCap);
    if (!plain) return std::nullopt;
    // Malformed bytes become U+FFFD in place, without a round trip through UTF-16.
    std::string text = eng::to_text(*plain);
    // This can change bytes, so data that is not UTF-8 text should go through DecompressBytes.
    eng::text::scrub_utf8(text);
    return text;
}

bool ZlibCompress::CompressFile(const std::string& FileName, const std::string& CompressedFileName) {
    return PumpFile(ZlibStream::Mode::Compress, FileName, CompressedFileName, 0);
}

bool ZlibCompress::DecompressFile(const std::string& CompressedFileName, const std::string& DecompressFileName,
                                  size_t outputCap) {
    return PumpFile(ZlibStream::Mode::Inflate, CompressedFileName, DecompressFileName, outputCap);
}

}  // namespace Stringcp::Compress
