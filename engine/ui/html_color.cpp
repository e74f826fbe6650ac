/*
 * Turns colour text into a colour by one of two routes: text starting with '#' goes to the digit
 * parser, other text is lowered and looked up in a fixed name table. Both routes give 8-bit
 * channels, which the entry point scales to the range 0 to 1. Failure on either route comes back
 * as an empty optional.
 */
#include "engine/ui/html_color.h"

#include <cctype>
#include <string>

namespace eng {

namespace {
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color32> hex_color(std::string_view v) {
    // Alpha starts opaque, and the three- and six-digit forms never reach it.
    uint8_t c[4] = {0, 0, 0, 255};
    if (v.size() == 3 || v.size() == 4) {
        // One digit per channel, doubled: "f" is 0xff.
        for (size_t k = 0; k < v.size(); ++k) {
            int d = hex(v[k]);
            if (d < 0) return std::nullopt;
            // Times 17 puts the digit in both halves of the byte: 8 gives 136, or 0x88.
            c[k] = static_cast<uint8_t>(d * 17);
        }
    } else if (v.size() == 6 || v.size() == 8) {
        for (size_t k = 0; k * 2 < v.size(); ++k) {
            int hi = hex(v[2 * k]), lo = hex(v[2 * k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[k] = static_cast<uint8_t>(hi * 16 + lo);
        }
    } else {
        return std::nullopt;
    }
    return Color32{c[0], c[1], c[2], c[3]};
}

std::optional<Color32> named_color(std::string_view v) {
    struct Named {
        const char* name;
        Color32 c;
    };
    static const Named named[] = {
        {"aqua", {0, 255, 255, 255}},    {"black", {0, 0, 0, 255}},        {"blue", {0, 0, 255, 255}},
        {"brown", {165, 42, 42, 255}},   {"cyan", {0, 255, 255, 255}},     {"darkblue", {0, 0, 160, 255}},
        {"fuchsia", {255, 0, 255, 255}}, {"green", {0, 128, 0, 255}},      {"grey", {128, 128, 128, 255}},
        {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},   {"magenta", {255, 0, 255, 255}},
        {"maroon", {128, 0, 0, 255}},    {"navy", {0, 0, 128, 255}},       {"olive", {128, 128, 0, 255}},
        {"orange", {255, 165, 0, 255}},  {"purple", {128, 0, 128, 255}},   {"red", {255, 0, 0, 255}},
        {"silver", {192, 192, 192, 255}}, {"teal", {0, 128, 128, 255}},    {"white", {255, 255, 255, 255}},
        {"yellow", {255, 255, 0, 255}},
    };
    // The match is exact, so a caller must lower the name first; "Red" finds nothing here.
    for (const Named& n : named)
        if (v == n.name) return n.c;
    return std::nullopt;
}

std::optional<Color> parse_html_color(std::string_view text) {
    std::optional<Color32> c;
    if (!text.empty() && text[0] == '#') {
        c = hex_color(text.substr(1));
    } else {
        std::string lower(text);
        // The cast to unsigned char matters because tolower is undefined for negative values,
        // which non-ASCII bytes have where char is signed.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        c = named_color(lower);
    }
    if (!c) return std::nullopt;
    return Color{c->r / 255.0f, c->g / 255.0f, c->b / 255.0f, c->a / 255.0f};
}

}  // namespace eng
