#pragma once
// Coloured and multi-value info lines.
#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/error.h"
#include "engine/json.h"
#include "engine/object.h"
#include "framework/ZRCollections.h"
#include "framework/ZRUtils.h"

// A colour of four bytes.
struct ZRColor32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class DebugHelper {
public:
    DebugHelper() = delete;

    // Logs "<color=#RRGGBBAA>message</color>" as an info line.
    static void LogColor(std::string_view message, ZRColor32 color);

    // Joins the text of every value, each followed by a tab, logs it as an info
    // line and returns it. An absent value throws NullReferenceException.
    template <class... T>
    static std::string Log(const T&... data) {
        std::string line;
        ((line += TextOf(data), line += '\t'), ...);
        LogLine(line);
        return line;
    }

    // The text form of one value, as the log shows it.
    template <class T>
    static std::string TextOf(const T& v) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            ThrowAbsent();
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, v);
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            if (!v) ThrowAbsent();
            return v;
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            return std::is_same_v<T, float> ? zr_numtext::Float(static_cast<float>(v)) : zr_numtext::Double(v);
        } else if constexpr (std::is_integral_v<T>) {
            return fmt::format("{}", v);
        } else if constexpr (std::is_same_v<T, eng::Json>) {
            return eng::json::dump(v);
        } else if constexpr (requires { v.has_value(); *v; }) {
            if (!v.has_value()) ThrowAbsent();
            return TextOf(*v);
        } else if constexpr (ZRCollections::handle_traits<T>::is_handle) {
            auto* p = ZRCollections::handle_traits<T>::get(v);
            if (!p) ThrowAbsent();
            return TextOf(*p);
        } else if constexpr (std::is_base_of_v<eng::Object, T>) {
            return ObjectText(v);
        } else {
            return v.ToString();
        }
    }

private:
    static void LogLine(const std::string& line);
    [[noreturn]] static void ThrowAbsent();
    static std::string ObjectText(const eng::Object& o);
};
