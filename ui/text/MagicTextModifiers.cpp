/*
 * Finds rich-text tags in UTF-16 text, shuffles indices in groups of four, and supplies two mesh
 * effects, one that spreads letters apart and one that outlines them. Both effects unpack the mesh
 * into a triangle stream, edit it and write it back, and leave the mesh alone while inactive. The
 * spacing finds a glyph by its position in the text, six stream vertices per UTF-16 unit with tag
 * characters included, so vertices added or reordered by an earlier effect would break its
 * indexing.
 */
#include "ui/text/MagicTextModifiers.h"

#include <algorithm>
#include <string_view>

#include "engine/random.h"
#include "engine/text.h"

// ---------------------------------------------------------------- MagicTextUtils

namespace {
// Length of the tag matching at `p`, or 0.
int tag_at(const std::u16string& s, size_t p) {
    static const std::u16string_view fixed_before[] = {u"<b>", u"</b>", u"<i>", u"</i>"};
    struct Valued {
        std::u16string_view open, close;
    };
    static const Valued valued[] = {{u"<size=", u"</size>"}, {u"<color=", u"</color>"}, {u"<material=", u"</material>"}};
    std::u16string_view rest = std::u16string_view(s).substr(p);
    for (auto f : fixed_before)
        if (rest.starts_with(f)) return static_cast<int>(f.size());
    for (const Valued& v : valued) {
        // An opening tag with no ">" on its own line is not a tag and ends up as length 0. An
        // empty value does match: "<size=20>" gives 9 and "<size=>" gives 7.
        if (rest.starts_with(v.open)) {
            // The shortest value up to a ">" that does not cross a line feed.
            for (size_t k = v.open.size(); k < rest.size() && rest[k] != u'\n'; ++k)
                if (rest[k] == u'>') return static_cast<int>(k + 1);
        }
        if (rest.starts_with(v.close)) return static_cast<int>(v.close.size());
    }
    return 0;
}
}  // namespace

// Matches come out in ascending order without overlap, which lets the spacing loop walk them with
// a single cursor. Opening and closing tags are not paired up. "a<b>c</b>" gives {1, 3} and {5,
// 4}.
std::vector<MagicTextTagMatch> MagicTextUtils::MatchTags(const std::u16string& text) {
    std::vector<MagicTextTagMatch> out;
    for (size_t p = 0; p < text.size();) {
        if (text[p] == u'<') {
            if (int len = tag_at(text, p)) {
                out.push_back({static_cast<int>(p), len});
                p += static_cast<size_t>(len);
                continue;
            }
        }
        ++p;
    }
    return out;
}

// Starts from the identity order and swaps whole groups of four, so an entry keeps its place
// within its group. With len 10 the first two groups may trade places while entries 8 and 9 stay
// put; below 4 nothing is drawn.
std::vector<int> MagicTextUtils::GetRandomOrder(int len) {
    std::vector<int> list(static_cast<size_t>(std::max(len, 0)));
    for (int i = 0; i < len; ++i) list[static_cast<size_t>(i)] = i;
    int n = len / 4;
    // Whole groups only: a group reaching past the end would swap entries that do not exist.
    for (int off = 0; off + 4 <= len; off += 4) {
        int a = eng::Random::range_int(0, n);
        for (int k = 0; k < 4; ++k) std::swap(list[static_cast<size_t>(off + k)], list[static_cast<size_t>(4 * a + k)]);
    }
    return list;
}

// ---------------------------------------------------------------- MagicText_WordSpace

void MagicText_WordSpace::set_offset(float value) {
    // An unchanged value must not mark the vertices dirty, as that would ask for a needless
    // rebuild.
    if (value == space) return;
    space = value;
    if (eng::Graphic* g = graphic()) g->set_vertices_dirty();
}

std::vector<MagicTextTagMatch> MagicText_WordSpace::GetRegexMatchedTags(const std::u16string& text,
                                                                        int& lengthWithoutTags) {
    std::vector<MagicTextTagMatch> matches = MagicTextUtils::MatchTags(text);
    lengthWithoutTags = static_cast<int>(text.size());
    for (const MagicTextTagMatch& m : matches) lengthWithoutTags -= m.length;
    return matches;
}

void MagicText_WordSpace::modify_mesh(eng::UiMesh& mesh) {
    if (!is_active_and_enabled()) return;
    auto* text = attached() ? owner().get<eng::Text>() : nullptr;
    if (!text) return;
    std::vector<eng::UiVertex> verts = mesh.triangle_stream();
    eng::TextLayout layout = text->generate();
    std::u16string all = eng::text::to_u16(text->text);
    // The offset is a percentage of the font size: 10 at size 20 moves neighbouring letters 2
    // units further apart.
    const float letterOffset = offset() * static_cast<float>(text->font_size) / 100;
    // The remainder by 3 is the horizontal column, giving the share of the added width that is
    // taken back on the left: none, half or all.
    int column = static_cast<int>(text->alignment) % 3;
    const float alignment = column == 0 ? 0.f : column == 1 ? 0.5f : 1.f;
    const int visible = layout.character_count_visible;
    int g = 0;
    bool stop = false;
    for (size_t n = 0; n < layout.lines.size() && !stop; ++n) {
        size_t start = std::min(static_cast<size_t>(std::max(layout.lines[n].start_char, 0)), all.size());
        size_t end = n + 1 < layout.lines.size()
                         ? std::min(static_cast<size_t>(std::max(layout.lines[n + 1].start_char, 0)), all.size())
                         : all.size();
        std::u16string line = all.substr(start, end > start ? end - start : 0);
        std::u16string str = line;
        int len = static_cast<int>(line.size());
        // The line runs past the visible characters, so it is cut there and one space is added as
        // a closing glyph. With 5 visible and g at 3, a line of 10 becomes 2 characters plus the
        // space.
        if (visible - g < len) {
            len = std::max(visible - g, 0);
            str = line.substr(0, static_cast<size_t>(len)) + u" ";
            len += 1;
        }
        std::vector<MagicTextTagMatch> matches;
        // This overwrites len with the untagged length of str, so tags do not widen the line when
        // it is aligned.
        if (text->rich_text) matches = GetRegexMatchedTags(str, len);
        int b = !line.empty() && (line.back() == u' ' || line.back() == u'\n') ? 1 : 0;
        // There is one gap fewer than there are characters, and a trailing space or line feed
        // takes off another. Centred "abc\n" has len 4 and b 1, so the shift is minus one
        // letterOffset and a, b, c move by -1, 0 and +1 offsets.
        float lineShift = alignment * letterOffset * static_cast<float>(b - (len - 1));
        size_t m = 0;
        for (int k = 0, p = 0; k < static_cast<int>(str.size()); ++k, ++g, ++p) {
            if (m < matches.size() && matches[m].index == k) {
                // A tag counts as one glyph, its last character, at the place before it.
                k += matches[m].length - 1;
                g += matches[m].length - 1;
                p -= 1;
                ++m;
            }
            // g runs on across lines, so once the stream is used up no later line has glyphs
            // either, and the flag ends the outer loop too.
            if (static_cast<size_t>(6 * g + 5) >= verts.size()) {
                stop = true;
                break;
            }
            for (int v = 0; v < 6; ++v) verts[static_cast<size_t>(6 * g + v)].position.x += lineShift + letterOffset * static_cast<float>(p);
        }
    }
    mesh.set_triangle_stream(std::move(verts));
}

// ---------------------------------------------------------------- MagicText_Outline

void MagicText_Outline::modify_mesh(eng::UiMesh& mesh) {
    if (!is_active_and_enabled()) return;
    std::vector<eng::UiVertex> verts = mesh.triangle_stream();
    const float dx = effect_distance.x, dy = effect_distance.y;
    // The factor 0.7 is close to 1/√2, which keeps diagonal steps about as long as straight ones:
    // a distance of 10 by 10 gives 7 by 7, roughly 9.9 long.
    const eng::Vec2 steps[8] = {{-0.7f * dx, -0.7f * dy}, {-0.7f * dx, 0.7f * dy}, {0.7f * dx, -0.7f * dy},
                                {0.7f * dx, 0.7f * dy},   {-dx, 0},                {dx, 0},
                                {0, -dy},                 {0, dy}};
    eng::Color32 color = eng::Color32::from(effect_color);
    size_t start = 0, end = verts.size();
    for (const eng::Vec2& s : steps) {
        apply_shadow(verts, color, start, end, s.x, s.y);
        // The next pass covers only the vertices appended by this one, so copies already placed
        // are not shifted again.
        start = end;
        end = verts.size();
    }
    mesh.set_triangle_stream(std::move(verts));
}
