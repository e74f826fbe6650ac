#pragma once
// The full class name of a type as the game's texts spell it ("BattleLogic.Actor").
// A class states it with `static constexpr const char* kFullName`; otherwise the
// C++ name is used with "::" written as ".".
#include <string>
#include <type_traits>
#include <typeinfo>

namespace zr_detail {
std::string demangled_dotted(const std::type_info& t);
template <class T, class = void>
struct has_full_name : std::false_type {};
template <class T>
struct has_full_name<T, std::void_t<decltype(T::kFullName)>> : std::true_type {};
}  // namespace zr_detail

template <class T>
std::string ZRFullTypeName() {
    if constexpr (zr_detail::has_full_name<T>::value) return T::kFullName;
    else return zr_detail::demangled_dotted(typeid(T));
}
