#pragma once
// Reading configuration cells for the card models: lists split with empty
// pieces kept, and indexed reads that fail with an error instead of running
// past the end of a list a cell or a server record gave.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace cardcfg
