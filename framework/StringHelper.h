#pragma once
// The JSON-safe text helpers under a second name; one implementation with ZRUtils.
// An absent character list counts as empty.
#include <cstddef>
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
    // Rule texts are stored with their line breaks as the two characters
    // "\\" "n"; each such pair, left to right, becomes a line break.
    static std::string StoredLineBreaks(std::string_view stored) {
        std::string text;
        text.reserve(stored.size());
        for (size_t i = 0; i < stored.size(); ++i) {
            if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += stored[i];
            }
        }
        return text;
    }
};
