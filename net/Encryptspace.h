#pragma once
// The frame body scramblers. Each is its own inverse.
#include <cstdint>
#include <string_view>

#include "engine/bytes.h"

namespace Encryptspace {

class Encrypt {
public:
    Encrypt() = delete;

    // Every byte XOR the seed.
    static eng::Bytes customSym1(eng::ByteView bytes, size_t length, uint8_t seed);
    // A running key: starts at the seed, then 1..254 over and over.
    static eng::Bytes customSym2(eng::ByteView bytes, size_t length, uint8_t seed);
    // In place, for the socket's own buffers.
    static void customSym1InPlace(uint8_t* bytes, size_t length, uint8_t seed);
    static void customSym2InPlace(uint8_t* bytes, size_t length, uint8_t seed);

    // One byte per character: its code raised by a fixed constant. Unused.
    static eng::Bytes encrypt(std::string_view text);
};

}  // namespace Encryptspace
