#pragma once
// The number of declared values of an enumeration, for tables indexed by one.
// C++ cannot list an enumeration's members, so each enumeration states it:
// specialise EnumTraits<T> with `count`, or declare `End` as the last member of
// a list numbered from 0 (End is a member too, so it counts: End + 1).
#include <type_traits>

template <class T>
struct EnumTraits;

class EnumHelper {
public:
    EnumHelper() = delete;

    template <class T>
        requires std::is_enum_v<T>
    static constexpr int Count() {
        if constexpr (requires { EnumTraits<T>::count; }) {
            return EnumTraits<T>::count;
        } else {
            static_assert(requires { T::End; }, "specialise EnumTraits<T> or declare End last");
            return static_cast<int>(T::End) + 1;
        }
    }
};
