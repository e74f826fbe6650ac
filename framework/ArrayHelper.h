#pragma once
// Null-safe array tests: an array passed by pointer or optional may be absent.
#include <optional>

class ArrayHelper {
public:
    ArrayHelper() = delete;

    template <class A>
    static bool IsNullOrEmpty(const A* array) {
        return array == nullptr || array->empty();
    }
    template <class A>
    static bool IsNullOrEmpty(const std::optional<A>& array) {
        return !array || array->empty();
    }
    template <class A>
    static int NullableLength(const A* array) {
        return array ? static_cast<int>(array->size()) : 0;
    }
    template <class A>
    static int NullableLength(const std::optional<A>& array) {
        return array ? static_cast<int>(array->size()) : 0;
    }
};
