#pragma once
// zlib (RFC 1950) packing of bytes, streams, files and Base64 texts. The network
// client packs large bodies with the text form; replay records use it too.
// Inflating stops at an output cap, so a hostile body cannot be a bomb.
#include <istream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/crypto.h"

namespace Stringcp::Compress {

class ZlibCompress {
public:
    ZlibCompress() = delete;

    static constexpr size_t kDefaultOutputCap = eng::crypto::kDefaultInflateCap;

    // None on any failure; a failure of the copy is logged once.
    static std::optional<eng::Bytes> CompressBytes(eng::ByteView SourceByte);
    static std::optional<eng::Bytes> DecompressBytes(eng::ByteView SourceByte, size_t outputCap = kDefaultOutputCap);

    // The bytes from the source's position to its end; the result is a new
    // in-memory stream positioned at its end. Null on failure.
    static std::unique_ptr<std::stringstream> CompressStream(std::istream& SourceStream);
    static std::unique_ptr<std::stringstream> DecompressStream(std::istream& SourceStream,
                                                               size_t outputCap = kDefaultOutputCap);

    // Base64 of the compressed UTF-8 bytes, and back. DecompressString throws
    // FormatError when the text is not Base64.
    static std::optional<std::string> CompressString(std::string_view SourceString);
    static std::optional<std::string> DecompressString(std::string_view SourceString,
                                                       size_t outputCap = kDefaultOutputCap);

    // A source that cannot be opened throws (the target is left untouched); a
    // failed copy answers false. The target is replaced only by a complete result.
    static bool CompressFile(const std::string& FileName, const std::string& CompressedFileName);
    static bool DecompressFile(const std::string& CompressedFileName, const std::string& DecompressFileName,
                               size_t outputCap = kDefaultOutputCap);
};

}  // namespace Stringcp::Compress
