/*
 * Turns UTF-8 text into glyphs, measures them and breaks them into lines. Text is first cut at
 * each "\n"; a piece that is too wide is decoded into glyphs, wrapped by glyph index, and mapped
 * back to bytes through the byte span stored in each glyph. No state is kept between calls.
 */
#include "engine/ui/text_metric.h"

#include <cstdint>

namespace eng::text_metric {

// Needs i < s.size(), since the lead byte is read before any check.
char32_t next_code_point(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    bool whole = extra >= 0 && i + extra < s.size();
    for (int k = 1; whole && k <= extra; ++k) whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!whole) {
        // Only one byte is consumed, so decoding resumes at the very next one: E4 41 gives U+FFFD
        // and then "A".
        ++i;
        return 0xFFFD;
    }
    // The shift leaves just the payload bits of the lead byte. For E4 BD A0, extra is 2 and the
    // mask 0x0F, giving 4, then 0x13D, then U+4F60.
    char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    return cp;
}

std::vector<Glyph> glyphs(std::string_view s, float size) {
    std::vector<Glyph> out;
    for (size_t i = 0; i < s.size();) {
        size_t b = i;
        char32_t cp = next_code_point(s, i);
        out.push_back({b, i, cp, size * em(cp)});
    }
    return out;
}

std::vector<LineSpan> wrap(const std::vector<Glyph>& g, float max_width) {
    std::vector<LineSpan> out;
    size_t start = 0;  // glyph index where the current line begins
    while (start < g.size()) {
        float w = 0;
        size_t i = start, last_break = start;  // last_break: a line may end before glyph last_break
        bool have_break = false;
        for (; i < g.size(); ++i) {
            // Tested before the width, so the glyph that overflows can itself be the break.
            // Requiring i > start keeps every cut past the line's start, so the outer loop
            // advances.
            if (i > start && (g[i].cp == U' ' || is_wide(g[i].cp) || is_wide(g[i - 1].cp))) {
                last_break = i;
                have_break = true;
            }
            // The first glyph is taken even when it alone exceeds max_width.
            if (w + g[i].advance > max_width && i > start) break;
            w += g[i].advance;
        }
        if (i >= g.size()) {
            out.push_back({start, g.size()});
            return out;
        }
        // With advances of 5 and a width of 20, "ab cd" overflows at "d"; the cut goes back to the
        // space at index 2, giving "ab" and "cd".
        size_t cut = have_break ? last_break : i;
        out.push_back({start, cut});
        start = cut;
        // A space at the break is swallowed.
        while (start < g.size() && g[start].cp == U' ') ++start;
    }
    if (out.empty()) out.push_back({start, start});
    return out;
}

namespace {

void wrap_line(std::string_view line, float size, float max_width, std::vector<std::string>& out) {
    auto g = glyphs(line, size);
    for (LineSpan l : wrap(g, max_width))
        out.emplace_back(l.begin < l.end ? line.substr(g[l.begin].begin, g[l.end - 1].end - g[l.begin].begin)
                                         : std::string_view{});
}

}  // namespace

bool is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool is_zero_width(char32_t c) { return (c >= 0x200B && c <= 0x200D) || c == 0x2060; }

float em(char32_t c) { return is_zero_width(c) ? 0.f : is_wide(c) ? kWideEm : kNarrowEm; }

float width(std::string_view s, float size) {
    float w = 0;
    for (const Glyph& g : glyphs(s, size)) w += g.advance;
    return w;
}

std::vector<std::string> lines(std::string_view s, float size, float max_width) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        size_t nl = s.find('\n', from);
        std::string_view line = s.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        if (max_width <= 0 || width(line, size) <= max_width) out.emplace_back(line);
        else wrap_line(line, size, max_width, out);
        // Tested after the piece is added, so empty text gives one empty line and a trailing "\n"
        // adds one.
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return out;
}

float line_height(float size, float spacing) { return size * kLineEm * spacing; }

}  // namespace eng::text_metric
