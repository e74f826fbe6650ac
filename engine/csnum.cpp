/*
 * Parses integers, floating-point numbers and booleans from text by the runtime's rules, and
 * rounds halves to even. The public number parsers pass a type and an overflow message to two
 * templates, which scan blanks, sign, digits and blanks and then require the end of the text.
 * Malformed text throws FormatError and a number out of range OverflowError; the form is checked
 * first, so a huge number followed by junk counts as malformed.
 */
#include "engine/csnum.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/error.h"

namespace eng::cs {
namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return,
// whatever the locale.
bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The runtime ignores NUL characters at the very end of a number.
std::string_view drop_trailing_nuls(std::string_view s) {
    while (!s.empty() && s.back() == '\0') s.remove_suffix(1);
    return s;
}

// Length of the Unicode white-space character (or NUL) that starts at s[i], 0 if none.
// The trims of booleans and special float texts follow the runtime's Trim, which
// knows more than the ASCII blanks (U+3000 among them).
size_t white_or_nul_at(std::string_view s, size_t i) {
    // Positions past the end read as 0, so a sequence cut short matches nothing.
    auto b = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    if (s[i] == '\0' || is_white(s[i])) return 1;
    if (b(i) == 0xC2 && (b(i + 1) == 0x85 || b(i + 1) == 0xA0)) return 2;
    if (b(i) == 0xE1 && b(i + 1) == 0x9A && b(i + 2) == 0x80) return 3;  // U+1680
    if (b(i) == 0xE2 && b(i + 1) == 0x80) {
        unsigned c = b(i + 2);
        if ((c >= 0x80 && c <= 0x8A) || c == 0xA8 || c == 0xA9 || c == 0xAF) return 3;  // U+2000..200A, 2028, 2029, 202F
    }
    if (b(i) == 0xE2 && b(i + 1) == 0x81 && b(i + 2) == 0x9F) return 3;  // U+205F
    if (b(i) == 0xE3 && b(i + 1) == 0x80 && b(i + 2) == 0x80) return 3;  // U+3000
    return 0;
}

std::string_view trim_unicode(std::string_view s) {
    while (!s.empty()) {
        size_t w = white_or_nul_at(s, 0);
        if (!w) break;
        s.remove_prefix(w);
    }
    // Trailing: find the last position where a white character ends the text.
    bool trimmed = true;
    while (trimmed && !s.empty()) {
        trimmed = false;
        for (size_t len = 1; len <= 3 && len <= s.size(); ++len) {
            size_t at = s.size() - len;
            // The width must equal the length tried, or a blank before the last character would
            // count as trailing. For a final U+3000 (E3 80 80), lengths 1 and 2 start on a
            // continuation byte and fail, and 3 matches.
            if (white_or_nul_at(s, at) == len) {
                s.remove_suffix(len);
                trimmed = true;
                break;
            }
        }
    }
    return s;
}

template <class I>
I parse_integer(std::string_view text, const char* overflow_message) {
    const std::string_view s = drop_trailing_nuls(text);
    size_t i = 0;
    while (i < s.size() && is_white(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const size_t first_digit = i;
    uint64_t magnitude = 0;
    bool too_big = false;
    for (; i < s.size() && is_digit(s[i]); ++i) {
        auto d = static_cast<uint64_t>(s[i] - '0');
        // Tests whether magnitude * 10 + d would pass the 64-bit limit without computing it. Later
        // digits are still consumed, so the form of the whole text gets checked.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) too_big = true;
        if (!too_big) magnitude = magnitude * 10 + d;
    }
    if (i == first_digit) throw FormatError(kBadFormat);
    while (i < s.size() && is_white(s[i])) ++i;
    if (i != s.size()) throw FormatError(kBadFormat);
    const auto max = static_cast<uint64_t>(std::numeric_limits<I>::max());
    // For int32_t, 2147483648 is accepted after a minus sign and refused without one.
    if (too_big || magnitude > (negative ? max + 1 : max)) throw OverflowError(overflow_message);
    // Negating in unsigned arithmetic wraps and does not overflow, so 2147483648 becomes
    // -2147483648.
    return negative ? static_cast<I>(0 - magnitude) : static_cast<I>(magnitude);
}

// The runtime's special float texts, compared after a trim.
template <class F>
bool special_value(std::string_view text, F& out) {
    const std::string_view t = trim_unicode(text);
    // The comparison is exact: "nan" and "+Infinity" are not accepted.
    if (t == "Infinity") out = std::numeric_limits<F>::infinity();
    else if (t == "-Infinity") out = -std::numeric_limits<F>::infinity();
    else if (t == "NaN") out = std::numeric_limits<F>::quiet_NaN();
    else return false;
    return true;
}

template <class F>
F parse_floating(std::string_view text, const char* overflow_message) {
    const std::string_view s = drop_trailing_nuls(text);
    // A plain "[-]digits[.digits][e[-]digits]" for the converter; group
    // separators are dropped on the way.
    std::string clean;
    clean.reserve(s.size());
    size_t i = 0;
    while (i < s.size() && is_white(s[i])) ++i;
    // A plus sign is skipped and not copied, because std::from_chars rejects it.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    bool digits = false;
    // It ends at 3 for 123.4 and at -1 for 0.05. It serves only to tell overflow from underflow
    // when the converter reports a range error.
    int64_t lead_exponent = 0;  // decimal exponent of the first significant digit, plus one
    bool significant = false;
    for (; i < s.size(); ++i) {
        if (is_digit(s[i])) {
            digits = true;
            if (s[i] != '0') significant = true;
            if (significant) ++lead_exponent;
            clean += s[i];
        } else if (s[i] == ',' && digits) {
            // Commas may stand anywhere after the first digit of the integer part, so "1,2,34"
            // reads as 1234.
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        clean += '.';
        for (; i < s.size() && is_digit(s[i]); ++i) {
            digits = true;
            if (s[i] != '0') significant = true;
            else if (!significant) --lead_exponent;
            clean += s[i];
        }
    }
    if (digits && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // j looks ahead, and i follows only if a digit is found; "1e" therefore leaves i on the
        // 'e' and fails as malformed.
        size_t j = i + 1;
        bool negative_exponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negative_exponent = s[j++] == '-';
        if (j < s.size() && is_digit(s[j])) {
            // Far beyond any float's range; more digits cannot bring it back.
            constexpr int64_t kCap = 1'000'000;
            // The cap keeps this at 9,999,999 or below while the remaining digits are still
            // consumed.
            int64_t exponent = 0;
            for (; j < s.size() && is_digit(s[j]); ++j)
                if (exponent < kCap) exponent = exponent * 10 + (s[j] - '0');
            if (negative_exponent) exponent = -exponent;
            lead_exponent += exponent;
            clean += 'e';
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, exponent);
            clean.append(buf, r.ptr);
            i = j;
        }
    }
    while (i < s.size() && is_white(s[i])) ++i;
    F value{};
    if (!digits || i != s.size()) {
        // The special texts start with no digit, so the scan rejects them and they are tried here,
        // on the original text.
        if (special_value(text, value)) return value;
        throw FormatError(kBadFormat);
    }
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // The converter gives the same code for too large and too small. 1e400 has a lead_exponent of
    // 401 and throws; 1e-400 has -399 and becomes zero with its sign kept.
    if (r.ec == std::errc::result_out_of_range) {
        if (significant && lead_exponent > 0) throw OverflowError(overflow_message);
        return clean.front() == '-' ? -F(0) : F(0);
    }
    if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) throw FormatError(kBadFormat);
    if (std::isinf(value)) throw OverflowError(overflow_message);
    return value;
}

// Folds only A to Z; other bytes must match exactly.
bool equals_ignore_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

int32_t parse_int32(std::string_view text) {
    return parse_integer<int32_t>(text, "Value was either too large or too small for an Int32.");
}

int64_t parse_int64(std::string_view text) {
    return parse_integer<int64_t>(text, "Value was either too large or too small for an Int64.");
}

float parse_float(std::string_view text) {
    return parse_floating<float>(text, "Value was either too large or too small for a Single.");
}

double parse_double(std::string_view text) {
    return parse_floating<double>(text, "Value was either too large or too small for a Double.");
}

// Blanks around the word and its case do not matter, but numbers such as "1" are refused.
bool parse_bool(std::string_view text) {
    const std::string_view t = trim_unicode(text);
    if (equals_ignore_case(t, "True")) return true;
    if (equals_ignore_case(t, "False")) return false;
    throw FormatError("String was not recognized as a valid Boolean.");
}

float round_even(float value) {
    const float away = std::round(value);
    // std::round sends halves away from zero, so only exact halves need correcting. 2.5 gives 2 *
    // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4. NaN and infinities fail the 0.5 test and
    // come back unchanged.
    if (std::fabs(away - value) != 0.5f) return away;
    return 2.0f * std::round(value / 2.0f);
}

}  // namespace eng::cs
