#pragma once
// Arithmetic on ZRUtils::Tick values (32-bit milliseconds) done on unsigned
// values, so a difference across a wrap is right and never overflows.
#include <cstdint>

namespace NetTick {
// now - then, in milliseconds.
inline int32_t Elapsed(int32_t now, int32_t then) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}
// tick - ms.
inline int32_t Minus(int32_t tick, int64_t ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(tick) - static_cast<uint32_t>(ms));
}
}  // namespace NetTick
