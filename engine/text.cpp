/*
 * Measures, cuts, converts and repairs UTF-8 text, counting positions in UTF-16 units but slicing
 * by byte offset. Reading goes through one decoder that moves at least one byte per call, so the
 * loops end on malformed input too, and writing goes through one encoder. Because length, cuts and
 * conversion share that decoder, a bad byte counts as one unit in each of them. Percent-decoding
 * stands apart and works on raw bytes.
 */
#include "engine/text.h"

#include <cstdint>
#include <cstring>

#include "engine/error.h"

namespace eng::text {
namespace {
// Decodes one code point at s[i]; advances i. Malformed input yields U+FFFD for one byte.
char32_t decode(std::string_view s, size_t& i) {
    // The caller must pass i < s.size(), as this read has no check of its own. The cast keeps
    // bytes from 0x80 up from turning negative where char is signed.
    auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    if (b0 < 0x80) { ++i; return b0; }
    if ((b0 & 0xE0) == 0xC0 && cont(i + 1)) {
        char32_t c = ((b0 & 0x1F) << 6) | (s[i + 1] & 0x3F);
        // A value that fits in one byte is an overlong form and falls through to the error: C0 80
        // gives 0, below 0x80.
        if (c >= 0x80) { i += 2; return c; }
    } else if ((b0 & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. The test below turns away overlong forms
        // and the surrogate range, which UTF-8 may not encode.
        char32_t c = ((b0 & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) { i += 3; return c; }
    } else if ((b0 & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        char32_t c = ((b0 & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
        if (c >= 0x10000 && c <= 0x10FFFF) { i += 4; return c; }
    }
    // Skipping just one byte lets a valid character right after a broken lead byte still be found.
    ++i;
    return 0xFFFD;
}
size_t units(char32_t c) { return c >= 0x10000 ? 2 : 1; }
void append_u8(std::string& out, char32_t c) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

namespace {
// The number of bytes below 0x80 from s[i] on, eight at a time where it can:
// texts are mostly ASCII, and each such byte is one unit of its own.
size_t ascii_run(std::string_view s, size_t i) {
    const size_t from = i;
    while (i + 8 <= s.size()) {
        uint64_t word;
        // memcpy may read from an unaligned address, which a cast pointer may not.
        std::memcpy(&word, s.data() + i, 8);
        // A set top bit marks a non-ASCII byte somewhere in the eight, whatever the byte order;
        // the loop below finds where.
        if (word & 0x8080808080808080ull) break;
        i += 8;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i - from;
}
}  // namespace

size_t u16_len(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t run = ascii_run(s, i);
        n += run;
        i += run;
        if (i < s.size()) n += units(decode(s, i));
    }
    return n;
}

std::string u16_substr(std::string_view s, size_t start, size_t count) {
    size_t total = u16_len(s);
    if (start > total) throw ArgumentOutOfRangeError("startIndex cannot be larger than length of string.");
    if (count == std::string::npos) count = total - start;
    // Compared with what is left, since start + count could wrap round for a huge count.
    if (count > total - start) throw ArgumentOutOfRangeError("Index and length must refer to a location within the string.");
    size_t end = start + count;
    size_t pos = 0;  // units before byte i
    size_t from = std::string::npos, to = s.size();
    for (size_t i = 0; i < s.size();) {
        size_t at = i;
        char32_t c = decode(s, i);
        size_t u = units(c);
        // With a surrogate pair followed by "a", start 1 is not yet reached at pos 0 and is passed
        // at pos 2, so the slice begins at the "a".
        if (from == std::string::npos && pos >= start) from = at;
        if (pos + u > end) { to = at; break; }
        pos += u;
        if (pos == end) { to = i; break; }
    }
    if (from == std::string::npos || from > to) return {};
    return std::string(s.substr(from, to - from));
}

std::string u16_cut(std::string_view s, size_t max_units) {
    size_t pos = 0;
    for (size_t i = 0; i < s.size();) {
        size_t at = i;
        size_t u = units(decode(s, i));
        if (pos + u > max_units) return std::string(s.substr(0, at));
        pos += u;
    }
    return std::string(s);
}

std::u16string to_u16(std::string_view s) {
    std::u16string out;
    // Enough for any input: a byte gives at most one unit, and four bytes give two.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c = decode(s, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits 0x3D give D83D, the lower ten
            // 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

void scrub_utf8(std::string& s) {
    // Only a one-byte step that yields U+FFFD is malformed; a real U+FFFD takes three.
    size_t bad = std::string::npos;
    for (size_t i = 0; i < s.size();) {
        i += ascii_run(s, i);
        if (i == s.size()) break;
        const size_t at = i;
        if (decode(s, i) == 0xFFFD && i == at + 1) {
            bad = at;
            break;
        }
    }
    if (bad == std::string::npos) return;
    // Everything before the first bad byte has already decoded cleanly, so it is copied without
    // re-encoding.
    std::string out(s, 0, bad);
    out.reserve(s.size() + 16);
    for (size_t i = bad; i < s.size();) append_u8(out, decode(s, i));
    s.swap(out);
}

std::string to_u8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        append_u8(out, c);
    }
    return out;
}

namespace {
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string percent_decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, "A". The output is not scanned again, so "%2541"
            // becomes "%41".
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace eng::text
