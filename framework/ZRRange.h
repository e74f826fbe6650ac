#pragma once
// Value ranges given by a start and a length that is never negative; scene
// data carries them as plain fields. A setter given a bad value logs an error
// and keeps the old state.
#include <cstdint>

template <class T>
class ZRRange {
public:
    ZRRange() = default;
    // The start, then the end setter.
    ZRRange(T start, T end);

    T start{};

    T length() const { return _length; }
    // A negative value logs "length can not less than zero".
    void set_length(T value);
    T end() const;
    // A value below start logs "end can not less than start".
    void set_end(T value);
    void Set(T start, T end);
    // start <= val <= end, both ends included.
    bool Contains(T val) const;

protected:
    T _length{};
};

class ZRRangeFloat : public ZRRange<float> {
public:
    using ZRRange::ZRRange;
    // start + length x t, for any t.
    float Lerp(float t) const;
};

class ZRRangeInt : public ZRRange<int32_t> {
public:
    using ZRRange::ZRRange;
    // start + (length x t in float, to the nearest integer, ties to even).
    int32_t Lerp(float t) const;
};
