// The text's generated glyphs and lines, on the headless metric.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ui/html_color.h"
#include "engine/ui/text_metric.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace {

using text_metric::Glyph;

enum class TagKind { Bold, Italic, Size, Color, Material, Quad };

struct Tag {
    // Indexes into the glyph list, from the "<" to the ">".
    size_t first, last;  // glyph range, both included
    TagKind kind;
    bool closing = false;
    float size = 0;     // Size, Quad
    Color32 color{};    // Color
    // Set by find_tags once the tag has its partner; a Quad needs none.
    bool valid = false;
};

// Digits only, so a sign or a space is refused. Six digits at most keep n at 999999 or below,
// which cannot overflow.
std::optional<int> read_int(std::string_view v) {
    if (v.empty() || v.size() > 6) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Rich text takes "#RRGGBB", "#RRGGBBAA" and the colour names as spelled.
std::optional<Color32> read_color(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        return hex_color(v.substr(1));
    }
    return named_color(v);
}

// The tag spelled by `body` (the text between "<" and ">"), if it is one.
std::optional<Tag> read_tag(std::string_view body, float font_size) {
    Tag t{};
    if (!body.empty() && body[0] == '/') {
        t.closing = true;
        body.remove_prefix(1);
        // A closing tag is the bare name, so "/size=3" stays literal, as does "/quad".
        if (body == "b") t.kind = TagKind::Bold;
        else if (body == "i") t.kind = TagKind::Italic;
        else if (body == "size") t.kind = TagKind::Size;
        else if (body == "color") t.kind = TagKind::Color;
        else if (body == "material") t.kind = TagKind::Material;
        else return std::nullopt;
        return t;
    }
    // The "=" must follow the key directly: "size=20" gives "20", while "sizes=20" gives nothing.
    auto value_of = [&](std::string_view key) -> std::optional<std::string_view> {
        if (body.size() <= key.size() || body.substr(0, key.size()) != key || body[key.size()] != '=')
            return std::nullopt;
        return body.substr(key.size() + 1);
    };
    if (body == "b") t.kind = TagKind::Bold;
    else if (body == "i") t.kind = TagKind::Italic;
    else if (auto v = value_of("size")) {
        auto n = read_int(*v);
        if (!n) return std::nullopt;
        t.kind = TagKind::Size;
        t.size = static_cast<float>(*n);
    } else if (auto v = value_of("color")) {
        auto c = read_color(*v);
        if (!c) return std::nullopt;
        t.kind = TagKind::Color;
        t.color = *c;
    } else if (auto v = value_of("material")) {
        // The number is only checked for form; its value is not kept.
        if (!read_int(*v)) return std::nullopt;
        t.kind = TagKind::Material;
    } else if (body == "quad" || body.substr(0, 5) == "quad ") {
        // An inline image: a square of its size (the font's by default).
        t.kind = TagKind::Quad;
        t.size = font_size;
        size_t at = body.find(" size=");
        if (at != std::string_view::npos) {
            // Skips the six characters of " size=" and reads up to the next space: "quad size=20
            // width=1" gives 20.
            std::string_view rest = body.substr(at + 6);
            auto n = read_int(rest.substr(0, rest.find(' ')));
            if (!n) return std::nullopt;
            t.size = static_cast<float>(*n);
        }
    } else {
        return std::nullopt;
    }
    return t;
}

// Every well-formed tag, closing tags matched in order with their opening
// tag; the rest stay literal.
std::vector<Tag> find_tags(std::string_view text, const std::vector<Glyph>& g, float font_size) {
    std::vector<Tag> tags;
    for (size_t i = 0; i < g.size(); ++i) {
        if (g[i].cp != U'<') continue;
        size_t j = i + 1;
        while (j < g.size() && g[j].cp != U'>' && g[j].cp != U'<' && g[j].cp != U'\n') ++j;
        // A line feed or another "<" before the ">" leaves this "<" literal. The scan then goes on
        // at the next glyph, so the "<b>" in "< <b>" is still found.
        if (j >= g.size() || g[j].cp != U'>') continue;
        std::string_view body = text.substr(g[i].end, g[j].begin - g[i].end);
        if (auto t = read_tag(body, font_size)) {
            t->first = i;
            t->last = j;
            tags.push_back(*t);
            i = j;
        }
    }
    // A closing tag pairs only with the innermost open one. In "<b><i></b></i>" the "</b>" meets
    // an open i and is passed over, then "</i>" pairs with "<i>"; both b tags stay invalid and
    // show as text.
    std::vector<size_t> open;
    for (size_t k = 0; k < tags.size(); ++k) {
        Tag& t = tags[k];
        if (t.kind == TagKind::Quad) {
            t.valid = true;
        } else if (!t.closing) {
            open.push_back(k);
        } else if (!open.empty() && tags[open.back()].kind == t.kind) {
            t.valid = tags[open.back()].valid = true;
            open.pop_back();
        }
    }
    // What remains is in glyph order without overlaps, which lets generate walk it with a single
    // index.
    std::erase_if(tags, [](const Tag& t) { return !t.valid; });
    return tags;
}

enum class Role : uint8_t { Visible, Tag, QuadImage, LineBreak };

struct Styled {
    Role role = Role::Visible;
    float size = 0;
    Color32 color{};
};

}  // namespace

// Gives each glyph a role, size and colour, derives its advance from them, splits the glyphs into
// lines, drops lines that do not fit and emits the quads. All steps share one glyph index, so
// glyphs that draw nothing, such as tags, keep their place instead of being removed.
TextLayout Text::generate() const {
    TextLayout out;
    const float base = static_cast<float>(font_size);
    std::vector<Glyph> g = text_metric::glyphs(text, base);
    std::vector<Styled> st(g.size(), Styled{Role::Visible, base, Color32::from(color)});
    for (size_t i = 0; i < g.size(); ++i)
        if (g[i].cp == U'\n') st[i].role = Role::LineBreak;
    if (rich_text) {
        std::vector<Tag> tags = find_tags(text, g, base);
        // The bottom entry is the text's own size. Tags come in nested pairs, so a closing tag
        // pops only what its partner pushed and back() always has an entry.
        std::vector<float> sizes{base};
        std::vector<Color32> colors{Color32::from(color)};
        size_t next = 0;
        for (size_t i = 0; i < g.size(); ++i) {
            if (next < tags.size() && tags[next].first == i) {
                const Tag& t = tags[next++];
                if (t.kind == TagKind::Size) t.closing ? sizes.pop_back() : sizes.push_back(t.size);
                if (t.kind == TagKind::Color) t.closing ? colors.pop_back() : colors.push_back(t.color);
                for (size_t k = t.first; k <= t.last; ++k) st[k] = {Role::Tag, sizes.back(), colors.back()};
                // The whole image sits on the tag's "<" glyph; the others keep the Tag role and
                // take no width.
                if (t.kind == TagKind::Quad) st[t.first] = {Role::QuadImage, t.size, colors.back()};
                i = t.last;
                continue;
            }
            st[i].size = sizes.back();
            st[i].color = colors.back();
        }
    }
    for (size_t i = 0; i < g.size(); ++i) {
        const Styled& s = st[i];
        // Replaces the advance measured at the base size, and must precede wrapping, which works
        // on these widths.
        g[i].advance = s.role == Role::Visible     ? s.size * text_metric::em(g[i].cp)
                       : s.role == Role::QuadImage ? s.size
                                                   : 0;
    }

    // Lines: paragraphs at line feeds (the feed ends its line), wrapped.
    LayoutRect* lr = layout_rect();
    Rect r = lr ? lr->rect() : Rect{};
    // Zero means no wrapping, which is also the case without a layout rect.
    float max_width = wrap && r.width > 0 ? r.width : 0;
    struct Line {
        size_t begin, end, next;  // drawn glyphs [begin, end); the line owns glyphs up to next
        float width = 0, height = 0;
    };
    std::vector<Line> lines;
    for (size_t p = 0;;) {
        size_t q = p;
        while (q < g.size() && g[q].cp != U'\n') ++q;
        std::vector<Glyph> para(g.begin() + static_cast<std::ptrdiff_t>(p), g.begin() + static_cast<std::ptrdiff_t>(q));
        std::vector<text_metric::LineSpan> spans =
            max_width > 0 ? text_metric::wrap(para, max_width) : std::vector<text_metric::LineSpan>{{0, para.size()}};
        for (size_t k = 0; k < spans.size(); ++k) {
            // A wrapped line owns everything up to the next line's start, and a paragraph's last
            // line also owns its line feed. For "ab\ncd" without wrapping, the first line draws
            // glyphs 0 and 1 and owns up to 3.
            size_t owns = k + 1 < spans.size() ? p + spans[k + 1].begin : std::min(q + 1, g.size());
            lines.push_back({p + spans[k].begin, p + spans[k].end, owns});
        }
        if (q >= g.size()) break;
        p = q + 1;
        if (p == g.size()) {  // a text ending in a line feed has an empty last line
            lines.push_back({p, p, p});
            break;
        }
    }
    for (Line& l : lines) {
        float tallest = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            l.width += g[i].advance;
            if (st[i].role == Role::Visible || st[i].role == Role::QuadImage) tallest = std::max(tallest, st[i].size);
        }
        // A line with nothing to draw takes the base size, so blank lines keep their height.
        l.height = text_metric::line_height(tallest > 0 ? tallest : base, line_spacing);
    }
    size_t kept = lines.size();
    if (vertical_overflow == VerticalOverflow::Truncate && lr) {
        float h = 0;
        // Only whole lines are kept, with a small allowance for float rounding: lines of 20 in a
        // height of 50 leave two.
        for (kept = 0; kept < lines.size() && h + lines[kept].height <= r.height + 1e-3f; ++kept) h += lines[kept].height;
    }
    float block = 0;
    for (size_t k = 0; k < kept; ++k) block += lines[k].height;
    int a = static_cast<int>(alignment);
    int column = a % 3, row = a / 3;
    // y grows upwards. For a middle row in a rect from 0 to 100, a block of 40 starts at 70 and
    // ends at 30.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + r.height / 2 + block / 2 : r.y + block;

    // UTF-16 units before each glyph.
    std::vector<int> unit(g.size() + 1, 0);
    // Code points above 0xFFFF take two units. The extra last entry holds the total.
    for (size_t i = 0; i < g.size(); ++i) unit[i + 1] = unit[i] + (g[i].cp > 0xFFFF ? 2 : 1);

    auto emit = [&](float x0, float x1, float y0, float y1, Color32 c) {
        UiVertex v[4]{};
        v[0].position = {x0, y1, 0};
        v[1].position = {x1, y1, 0};
        v[2].position = {x1, y0, 0};
        v[3].position = {x0, y0, 0};
        for (UiVertex& x : v) {
            x.color = c;
            out.vertices.push_back(x);
        }
    };
    for (size_t k = 0; k < kept; ++k) {
        const Line& l = lines[k];
        float bottom = top - l.height;
        out.lines.push_back({unit[l.begin], top, l.height});
        float pen = column == 0 ? r.x : column == 1 ? r.x + (r.width - l.width) / 2 : r.x + r.width - l.width;
        for (size_t i = l.begin; i < l.next; ++i) {
            bool drawn = i < l.end && (st[i].role == Role::Visible || st[i].role == Role::QuadImage);
            float x1 = drawn ? pen + g[i].advance : pen;
            // Undrawn glyphs get an empty quad, and wide code points a second one below, so the
            // vertices stay at four per UTF-16 unit.
            emit(pen, x1, bottom, drawn ? bottom + st[i].size : bottom, st[i].color);
            if (g[i].cp > 0xFFFF) emit(x1, x1, bottom, bottom, st[i].color);
            pen = x1;
        }
        top = bottom;
    }
    // Counts units up to the first dropped line, tags and line feeds included.
    out.character_count_visible = kept < lines.size() ? unit[lines[kept].begin] : unit[g.size()];
    return out;
}

}  // namespace eng
