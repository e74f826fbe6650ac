#pragma once
// The JSON-safe text helpers under a second name; one implementation with ZRUtils.
// An absent character list counts as empty.
#include <string>
#include <string_view>

#include "framework/ZRUtils.h"

class StringHelper {
public:
    StringHelper() = delete;

    static std::string Trunc(std::string_view str, int length) { return ZRUtils::Trunc(str, length); }
    static std::string ReplaceChars(std::string_view str, std::u16string_view oldValues, std::u16string_view newValues) {
        return ZRUtils::ReplaceChars(str, oldValues, newValues);
    }
    static std::string ReplaceJsonSpecialChars(std::string_view str) { return ZRUtils::ReplaceJsonSpecialChars(str); }
};
