#include "framework/ZRRange.h"

#include <cmath>
#include <type_traits>

#include "engine/log.h"

namespace {
// Integer ranges wrap around like the game's other 32-bit arithmetic.
template <class T>
T Add(T a, T b) {
    if constexpr (std::is_integral_v<T>) return static_cast<T>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    else return a + b;
}
template <class T>
T Sub(T a, T b) {
    if constexpr (std::is_integral_v<T>) return static_cast<T>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    else return a - b;
}

// A float taken to int32 the way the game's runtime does on this processor:
// anything outside the range (or NaN) gives the smallest value.
int32_t ToInt32(float f) {
    if (!(f >= -2147483648.0f && f < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(f);
}
}  // namespace

template <class T>
ZRRange<T>::ZRRange(T start_, T end_) : start(start_) {
    set_end(end_);
}

template <class T>
void ZRRange<T>::set_length(T value) {
    if (value < 0) {
        eng::log::error("length can not less than zero");
        return;
    }
    _length = value;
}

template <class T>
T ZRRange<T>::end() const {
    return Add(start, _length);
}

template <class T>
void ZRRange<T>::set_end(T value) {
    if (value < start) {
        eng::log::error("end can not less than start");
        return;
    }
    // A difference too large for the type wraps negative and is refused there.
    set_length(Sub(value, start));
}

template <class T>
void ZRRange<T>::Set(T start_, T end_) {
    start = start_;
    set_end(end_);
}

template <class T>
bool ZRRange<T>::Contains(T val) const {
    return start <= val && val <= end();
}

template class ZRRange<float>;
template class ZRRange<int32_t>;

float ZRRangeFloat::Lerp(float t) const { return start + _length * t; }

int32_t ZRRangeInt::Lerp(float t) const {
    // nearbyint rounds halves to even under the default rounding mode.
    return Add(start, ToInt32(std::nearbyint(static_cast<float>(_length) * t)));
}
