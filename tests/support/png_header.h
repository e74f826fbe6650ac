#pragma once
// The smallest PNG the texture decoder reads: signature and IHDR with the size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/crypto.h"

namespace testing_support {

inline std::string png_header(int w, int h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (int v : {w, h})
        for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s + std::string(5, '\0');
}

// Fixture pictures: twice as wide as high, and square.
inline std::string png_wide() { return png_header(240, 120); }
inline std::string png_square() { return png_header(120, 120); }

// The pixel rows of a PNG written in one IDAT chunk, inflated (a filter byte
// before each row); none without that chunk.
inline std::optional<eng::Bytes> png_rows(std::string_view png) {
    const size_t idat = png.find("IDAT");
    if (idat == std::string_view::npos || idat < 4) return std::nullopt;
    uint32_t length = 0;
    for (size_t i = idat - 4; i < idat; ++i) length = (length << 8) | static_cast<unsigned char>(png[i]);
    return eng::crypto::zlib_inflate(eng::as_bytes(png.substr(idat + 4, length)));
}

}  // namespace testing_support
