#pragma once
// Whether a text is a lowercase GUID in the 8-4-4-4-12 form; with `v4`, also a
// random (version 4, RFC 4122 variant) one.
#include <string>

namespace testing_support {

inline bool is_guid_text(const std::string& s, bool v4 = false) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    if (v4 && (s[14] != '4' || std::string("89ab").find(s[19]) == std::string::npos)) return false;
    return true;
}

}  // namespace testing_support
