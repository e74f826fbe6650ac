#pragma once
// Reading configuration cells for the card models: lists split with empty
// pieces kept, and indexed reads that fail with an error instead of running
// past the end of a list a cell or a server record gave.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/HotHelper.h"

namespace cardcfg {

inline std::vector<std::string> Split(std::string_view text, char separator) {
    return HotHelper::Split(text, separator);
}

template <class Vec>
auto& At(Vec& list, long long index) {
    if (index < 0 || static_cast<unsigned long long>(index) >= list.size())
        throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
    return list[static_cast<size_t>(index)];
}

// Adds the "," separated integer ids of a skill cell; every piece, an empty
// one included, must be an integer.
inline void AppendIds(std::vector<int>& ids, std::string_view text) {
    for (const auto& piece : Split(text, ',')) ids.push_back(eng::cs::parse_int32(piece));
}

// A float as an int, for values that must be whole numbers in range: NaN,
// infinities and values outside int's range throw instead of being undefined.
inline int ToInt32(double value) {
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        throw eng::OverflowError("Value was either too large or too small for an Int32.");
    return static_cast<int>(value);
}

}  // namespace cardcfg
