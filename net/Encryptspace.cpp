/*
 * Scrambles byte buffers with a one-byte seed, by a constant or a running XOR key. The copying
 * forms take a prefix of the input and run the in-place forms over it, so both give the same
 * bytes.
 */
#include "net/Encryptspace.h"

#include <algorithm>
#include <string_view>

namespace Encryptspace {
namespace {
constexpr uint8_t kEncryptRaise = 7;

eng::Bytes CopyPrefix(eng::ByteView bytes, size_t length) {
    // A length beyond the input is cut to its size.
    length = std::min(length, bytes.size());
    return eng::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}
}  // namespace

void Encrypt::customSym1InPlace(uint8_t* bytes, size_t length, uint8_t seed) {
    for (size_t i = 0; i < length; ++i) bytes[i] ^= seed;
}

void Encrypt::customSym2InPlace(uint8_t* bytes, size_t length, uint8_t seed) {
    uint8_t k = seed;
    for (size_t i = 0; i < length; ++i) {
        bytes[i] ^= k;
        // Seed 253 gives the keys 253, 254, 1, 2; a seed of 0 or 255 is used once and never comes
        // round again.
        k = k <= 253 ? static_cast<uint8_t>(k + 1) : uint8_t{1};
    }
}

eng::Bytes Encrypt::customSym1(eng::ByteView bytes, size_t length, uint8_t seed) {
    eng::Bytes out = CopyPrefix(bytes, length);
    customSym1InPlace(out.data(), out.size(), seed);
    return out;
}

eng::Bytes Encrypt::customSym2(eng::ByteView bytes, size_t length, uint8_t seed) {
    eng::Bytes out = CopyPrefix(bytes, length);
    customSym2InPlace(out.data(), out.size(), seed);
    return out;
}

eng::Bytes Encrypt::encrypt(std::string_view text) {
    eng::Bytes out;
    out.reserve(text.size());
    // The sum wraps at 256: code 250 becomes 1.
    for (unsigned char c : text) out.push_back(static_cast<uint8_t>(c + kEncryptRaise));
    return out;
}

}  // namespace Encryptspace
