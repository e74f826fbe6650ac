#pragma once
// A value holder that announces its changes: setting a different value stores
// it first, then calls the listeners with the old and the new value.
#include <cmath>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/delegate.h"
#include "framework/ZRTypeName.h"
#include "framework/ZRUtils.h"

namespace zr_detail {
// A value's text form: numbers as the client prints them, "True"/"False",
// "null" for none, a class's own ToString(), else its full class name.
template <class V>
std::string ValueText(const V& v) {
    if constexpr (std::is_same_v<V, std::string>) return v;
    else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
    else if constexpr (std::is_same_v<V, float>) return zr_numtext::Float(v);
    else if constexpr (std::is_floating_point_v<V>) return zr_numtext::Double(static_cast<double>(v));
    else if constexpr (std::is_integral_v<V>) return std::to_string(v);
    else if constexpr (std::is_enum_v<V>) return std::to_string(static_cast<std::underlying_type_t<V>>(v));
    else if constexpr (requires { v.ToString(); }) return v.ToString();
    else if constexpr (requires { v == nullptr; *v; }) return v == nullptr ? std::string("null") : ValueText(*v);
    else if constexpr (requires { v.has_value(); *v; }) return v.has_value() ? ValueText(*v) : std::string("null");
    else return ZRFullTypeName<V>();
}
}  // namespace zr_detail

template <class T>
class BindableProperty {
public:
    using ValueChangedHandler = eng::Delegate<void(T oldValue, T newValue)>;

    // The listeners, called in the order they were added. A listener that
    // throws stops the rest, and the exception reaches the setter's caller.
    class ValueChangedEvent {
    public:
        void operator+=(const ValueChangedHandler& h) {
            if (h) _handlers.push_back(h);
        }
        // Removes the most recently added equal listener.
        void operator-=(const ValueChangedHandler& h) {
            for (size_t i = _handlers.size(); i-- > 0;)
                if (_handlers[i] == h) {
                    _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
        }
        explicit operator bool() const { return !_handlers.empty(); }
        size_t size() const { return _handlers.size(); }
        void operator()(const T& oldValue, const T& newValue) const {
            // The listeners present when the change happened, even if one of them
            // adds or removes listeners.
            std::vector<ValueChangedHandler> now = _handlers;
            for (auto& h : now) h(oldValue, newValue);
        }

    private:
        std::vector<ValueChangedHandler> _handlers;
    };

    ValueChangedEvent OnValueChanged;

    BindableProperty() = default;

    const T& Value() const { return _value; }
    void set_Value(T value) {
        if (Same(_value, value)) return;
        T old = std::move(_value);
        _value = value;
        // The listeners get the value as set, even if one of them sets another.
        ValueChanged(old, value);
    }

    std::string ToString() const { return zr_detail::ValueText(_value); }

private:
    // The type's own equality; for floating types 0 equals -0 and NaN equals NaN.
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) return a == b || (std::isnan(a) && std::isnan(b));
        else return a == b;
    }
    void ValueChanged(const T& oldValue, const T& newValue) {
        if (OnValueChanged) OnValueChanged(oldValue, newValue);
    }

    T _value{};
};
