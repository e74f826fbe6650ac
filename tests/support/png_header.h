#pragma once
// The smallest PNG the texture decoder reads: signature and IHDR with the size.
#include <string>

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

}  // namespace testing_support
