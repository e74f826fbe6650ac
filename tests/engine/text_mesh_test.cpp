// The text's generated glyphs and lines, the graphics' rebuild cycle, the
// shadow effect, animation curves and the seeded random source.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/tween/curve.h"
#include "engine/ui/html_color.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

using testing_support::EngineTest;

namespace {

class TextMeshTest : public EngineTest {
protected:
    // A 20-unit text in a rectangle from (0, 0): narrow glyphs 10 wide, lines 24 high.
    eng::Text& make_text(const std::string& s, eng::Vec2 size = {200, 48}) {
        // The returned reference outlives `go`, so the caller relies on the engine keeping the
        // object after this handle is gone.
        auto go = eng::SceneObject::create("Label");
        auto& r = go->add<eng::LayoutRect>();
        // With the pivot at the lower left, y runs from 0 at the bottom up to the height, and the
        // first line hangs from the top.
        r.set_pivot({0, 0});
        r.set_size_delta(size);
        auto& t = go->add<eng::Text>();
        t.font_size = 20;
        t.text = s;
        return t;
    }
    // Each character owns four vertices, top-left first and top-right second, so their x distance
    // is its drawn width. `ch` counts text units, tags included, and must be below vertices.size()
    // / 4.
    static float width_of(const eng::TextLayout& l, size_t ch) {
        return l.vertices[4 * ch + 1].position.x - l.vertices[4 * ch].position.x;
    }
};

TEST_F(TextMeshTest, QuadsPerUnitInCornerOrderWithTagsEmpty) {
    eng::Text& t = make_text("a<b>b</b>");
    eng::TextLayout l = t.generate();
    // Nine units with four vertices each: 'a' is unit 0, the opening tag 1 to 3, 'b' 4 and the
    // closing tag 5 to 8. The ASSERT guards the fixed indices below.
    ASSERT_EQ(l.vertices.size(), 36u);
    // 'a': top-left, top-right, bottom-right, bottom-left; the line's top at 48, its bottom at 24.
    EXPECT_EQ(l.vertices[0].position, (eng::Vec3{0, 44, 0}));
    // The glyph is as high as the font size and stands on the line's bottom: 24 + 20 = 44, four
    // below the line's top.
    EXPECT_EQ(l.vertices[1].position, (eng::Vec3{10, 44, 0}));
    EXPECT_EQ(l.vertices[2].position, (eng::Vec3{10, 24, 0}));
    EXPECT_EQ(l.vertices[3].position, (eng::Vec3{0, 24, 0}));
    for (size_t ch : {1u, 2u, 3u, 5u, 6u, 7u, 8u}) EXPECT_EQ(width_of(l, ch), 0) << ch;
    EXPECT_EQ(width_of(l, 4), 10);
    EXPECT_EQ(l.vertices[16].position.x, 10);  // 'b' follows 'a' directly
    // Tag units count as visible although they have no width, so the count stays in step with the
    // source text.
    EXPECT_EQ(l.character_count_visible, 9);
    ASSERT_EQ(l.lines.size(), 1u);

    eng::UiMesh m = t.mesh();
    EXPECT_EQ(m.vertices.size(), 36u);
    // Empty quads keep their triangles as well: 9 * 6 = 54.
    EXPECT_EQ(m.triangle_stream().size(), 54u);  // six per character
}

TEST_F(TextMeshTest, BadTagsStayLiteral) {
    struct Case {
        const char* text;
        int drawn;  // characters with a width
    };
    // The count is what remains after valid tags collapse. In the out-of-order case the <i> pair
    // hides 3 + 4 units, which leaves <b>, 'a' and </b>: 3 + 1 + 4 = 8.
    const Case cases[] = {
        {"<b>ab</b>", 2},
        {"<b>ab", 5},                    // never closed
        {"ab</b>", 6},                   // never opened
        {"<x>a</x>", 8},                 // unknown
        {"<b><i>a</b></i>", 8},          // closed out of order: only <i> .. </i> is a pair
        {"<size=abc>a</size>", 18},      // a size must be a number
        {"<color=#ff0000>a</color>", 1}, // a colour
        {"<color=red>a</color>", 1},
        {"<quad size=30>", 1},           // an image glyph
    };
    for (const Case& c : cases) {
        // The longest literal here is 18 glyphs, 180 wide, so at 1000 no line break can swallow a
        // character and upset the count.
        eng::Text& t = make_text(c.text, {1000, 48});
        eng::TextLayout l = t.generate();
        int drawn = 0;
        for (size_t ch = 0; ch < l.vertices.size() / 4; ++ch) drawn += width_of(l, ch) > 0 ? 1 : 0;
        EXPECT_EQ(drawn, c.drawn) << c.text;
    }
    eng::Text& red = make_text("<color=#ff000080>a</color>b");
    eng::TextLayout l = red.generate();
    // The opening tag fills units 0 to 16, so unit 16 is its '>' and already has the tag's colour,
    // with alpha 0x80 = 128. Unit 25 is the '>' of </color>, where the text's own white is back.
    EXPECT_EQ(l.vertices[4 * 16].color, (eng::Color32{255, 0, 0, 128}));
    EXPECT_EQ(l.vertices[4 * 25].color, (eng::Color32{255, 255, 255, 255}));
    red.rich_text = false;
    EXPECT_EQ(width_of(red.generate(), 0), 10);  // without rich text the tag is text
}

TEST_F(TextMeshTest, NineAlignments) {
    struct Case {
        eng::Text::Anchor anchor;
        float left, top;
    };
    // "ab" is 20 wide and one 24-high line in a 200 x 48 rectangle.
    const Case cases[] = {
        {eng::Text::Anchor::UpperLeft, 0, 48},     {eng::Text::Anchor::UpperCenter, 90, 48},
        {eng::Text::Anchor::UpperRight, 180, 48},  {eng::Text::Anchor::MiddleLeft, 0, 36},
        {eng::Text::Anchor::MiddleCenter, 90, 36}, {eng::Text::Anchor::MiddleRight, 180, 36},
        {eng::Text::Anchor::LowerLeft, 0, 24},     {eng::Text::Anchor::LowerCenter, 90, 24},
        {eng::Text::Anchor::LowerRight, 180, 24},
    };
    // The free space is 200 - 20 = 180 across and 48 - 24 = 24 down. Centring takes half of each:
    // left 90, and top 48 - 12 = 36.
    for (const Case& c : cases) {
        eng::Text& t = make_text("ab");
        t.alignment = c.anchor;
        eng::TextLayout l = t.generate();
        EXPECT_EQ(l.vertices[0].position.x, c.left) << static_cast<int>(c.anchor);
        ASSERT_EQ(l.lines.size(), 1u);
        // Compares the line's top, not the glyph's, which lies four units lower.
        EXPECT_EQ(l.lines[0].top, c.top) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextMeshTest, LinesFirstCharactersAndTruncation) {
    // Wrapped at 30: "ab" | "cd" (the space is swallowed at the break), then a line feed.
    eng::Text& t = make_text("ab cd\nxy", {30, 100});
    // A width of 30 holds three glyphs, and "ab c" would need 40, so the break falls at the space.
    // Units are a0 b1 space2 c3 d4 feed5 x6 y7, hence the starts 0, 3 and 6.
    eng::TextLayout l = t.generate();
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0].start_char, 0);
    EXPECT_EQ(l.lines[1].start_char, 3);
    EXPECT_EQ(l.lines[2].start_char, 6);
    // The swallowed space and the line feed are counted and keep their quads: 8 units, 32
    // vertices.
    EXPECT_EQ(l.character_count_visible, 8);
    EXPECT_EQ(l.vertices.size(), 32u);
    EXPECT_EQ(width_of(l, 2), 0);  // the swallowed space
    EXPECT_EQ(l.vertices[4 * 3].position.x, 0);  // "cd" starts its own line
    // Corner 3 is bottom-left: two lines of 24 down from 100.
    EXPECT_EQ(l.vertices[4 * 3 + 3].position.y, 100 - 48);

    // Two lines fit in 50: the third is not generated.
    t.owner().get<eng::LayoutRect>()->set_size_delta({30, 50});
    // Three lines would need 72. What stays is units 0 to 5, the line feed included, so 6
    // characters and 24 vertices.
    l = t.generate();
    EXPECT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.character_count_visible, 6);
    EXPECT_EQ(l.vertices.size(), 24u);
    t.vertical_overflow = eng::Text::VerticalOverflow::Overflow;
    // With vertical overflow the height no longer limits the lines, so all 8 units return.
    EXPECT_EQ(t.generate().character_count_visible, 8);

    // A character outside the BMP is two units: two quads, the second empty.
    eng::Text& wide = make_text("\xF0\x9F\x98\x80x");
    // Units are counted as in UTF-16, not in bytes: the four UTF-8 bytes make two units, and with
    // 'x' that is three quads. 'x' is unit 2, at vertex 8.
    l = wide.generate();
    ASSERT_EQ(l.vertices.size(), 12u);
    EXPECT_EQ(width_of(l, 0), 10);
    EXPECT_EQ(width_of(l, 1), 0);
    EXPECT_EQ(l.vertices[8].position.x, 10);
}

// Counts the rebuilds it takes part in.
class CountingModifier : public eng::MeshEffect {
public:
    CountingModifier() = default;
    CountingModifier(const CountingModifier&) = default;
    ENG_CLONEABLE(CountingModifier)
    int calls = 0;
    void modify_mesh(eng::UiMesh&) override {
        // The mesh is left as it came, so vertex counts in the test below are those of the text
        // alone.
        if (is_active_and_enabled()) ++calls;
    }
};

TEST_F(TextMeshTest, DirtyGraphicsRebuildOnceInTheCanvasPhase) {
    eng::Text& t = make_text("ab");
    auto& counter = t.owner().add<CountingModifier>();
    EXPECT_TRUE(t.vertices_dirty());  // enabling asked for a rebuild
    // The drawn mesh is the result of the last rebuild, so it stays empty until a frame has run,
    // however the text is set.
    EXPECT_TRUE(t.drawn_mesh().vertices.empty());
    step();
    EXPECT_EQ(counter.calls, 1);
    // Two characters at four vertices: without an effect that expands the mesh, corners stay
    // shared.
    EXPECT_EQ(t.drawn_mesh().vertices.size(), 8u);
    step();
    EXPECT_EQ(counter.calls, 1);  // nothing asked

    // Each of these calls only marks the graphic; the work waits for the frame.
    t.set_text("abc");
    t.set_vertices_dirty();
    t.set_color({1, 0, 0, 1});
    step();
    EXPECT_EQ(counter.calls, 2);  // three requests, one rebuild
    EXPECT_EQ(t.drawn_mesh().vertices.size(), 12u);
    t.set_text("abc");  // the same text asks nothing
    step();
    EXPECT_EQ(counter.calls, 2);

    // A modifier's own enabling asks for a rebuild; a disabled graphic asks nothing.
    counter.set_enabled(false);
    step();
    EXPECT_EQ(counter.calls, 2);
    // No request is pending after the step, so the next rebuild can only come from enabling the
    // modifier again.
    EXPECT_FALSE(t.vertices_dirty());
    counter.set_enabled(true);
    step();
    EXPECT_EQ(counter.calls, 3);
    t.set_enabled(false);
    // The graphic must be disabled before it is asked, since an enabled one would take the
    // request.
    t.set_vertices_dirty();
    EXPECT_FALSE(t.vertices_dirty());
}

TEST_F(TextMeshTest, ShadowCopiesUnderTheMesh) {
    eng::Text& t = make_text("a");
    t.color = {1, 1, 1, 0.5f};
    auto& shadow = t.owner().add<eng::Shadow>();
    shadow.effect_color = {0, 0, 1, 0.5f};
    shadow.effect_distance = {2, -3};
    // The glyph without its shadow, built by hand as the reference: generate() gives vertices
    // before any effect has run. The indices split the quad into the two triangles that mesh()
    // uses, so both streams can be compared position by position.
    std::vector<eng::UiVertex> plain = [&] {
        eng::UiMesh m;
        for (auto& v : t.generate().vertices) m.vertices.push_back(v);
        m.indices = {0, 1, 2, 2, 3, 0};
        return m.triangle_stream();
    }();
    eng::UiMesh m = t.mesh();
    // Six vertices for the shadow come first and six for the glyph after them, since later
    // triangles are drawn on top.
    ASSERT_EQ(m.vertices.size(), 12u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(m.vertices[i].position.x, plain[i].position.x + 2);
        EXPECT_EQ(m.vertices[i].position.y, plain[i].position.y - 3);
        // An alpha of 0.5 is 128 as a byte. Effect and text alpha multiply in whole numbers: 128 *
        // 128 / 255 = 64.
        EXPECT_EQ(m.vertices[i].color, (eng::Color32{0, 0, 255, 128 * 128 / 255}));
        EXPECT_EQ(m.vertices[i + 6].position, plain[i].position);
        EXPECT_EQ(m.vertices[i + 6].color, plain[i].color);
    }
    shadow.use_graphic_alpha = false;
    // Now only the effect's own alpha counts. mesh() builds anew on each call, so no step is
    // needed.
    EXPECT_EQ(t.mesh().vertices[0].color.a, 128);
}

TEST_F(TextMeshTest, OutlineDrawsFourShiftedCopiesUnderTheMesh) {
    eng::Text& t = make_text("a");
    auto& outline = t.owner().add<eng::Outline>();
    outline.effect_color = {1, 0, 0, 1};
    outline.effect_distance = {2, 3};
    eng::UiMesh m = t.mesh();
    // Four copies and the glyph itself, each six vertices of unshared triangles: 5 * 6 = 30.
    ASSERT_EQ(m.vertices.size(), 30u);
    // The order matters: copy k takes vertices 6k to 6k + 5, and the unshifted glyph is last, from
    // 24.
    const eng::Vec2 shifts[] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}};
    for (size_t i = 0; i < 6; ++i) {
        const eng::Vec3 plain = m.vertices[24 + i].position;
        EXPECT_EQ(m.vertices[24 + i].color, (eng::Color32{255, 255, 255, 255}));
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(m.vertices[6 * k + i].position.x, plain.x + shifts[k].x);
            EXPECT_EQ(m.vertices[6 * k + i].position.y, plain.y + shifts[k].y);
            EXPECT_EQ(m.vertices[6 * k + i].color, (eng::Color32{255, 0, 0, 255}));
        }
    }
}

TEST_F(TextMeshTest, HtmlColourTexts) {
    struct Case {
        const char* text;
        std::optional<eng::Color32> color;
    };
    // A short form doubles each digit, so the 8 in #F008 becomes 0x88 = 136. Names ignore case
    // here, five digits fit no form, and hex digits without '#' are not taken.
    const std::vector<Case> cases = {
        {"#FF0000", eng::Color32{255, 0, 0, 255}},
        {"#ff000080", eng::Color32{255, 0, 0, 128}},
        {"#F00", eng::Color32{255, 0, 0, 255}},
        {"#F008", eng::Color32{255, 0, 0, 136}},
        {"#525252FF", eng::Color32{82, 82, 82, 255}},
        {"red", eng::Color32{255, 0, 0, 255}},
        {"LightBlue", eng::Color32{173, 216, 230, 255}},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"FF0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<eng::Color> got = eng::parse_html_color(c.text);
        // An ASSERT, as a mismatch would make the comparison below read an empty optional.
        ASSERT_EQ(got.has_value(), c.color.has_value());
        if (got) {
            EXPECT_EQ(eng::Color32::from(*got), *c.color);
        }
    }
    // Rich text keeps to six or eight digits and names as spelled.
    struct Tagged {
        const char* text;
        size_t at;  // the unit of "a"
        eng::Color32 color;
    };
    // The unit of 'a' is the tag's length: 7 for "<color=", then the value, then one for '>'. That
    // gives 11 for red and 12 for #F00. White means the tag was not accepted and the text kept its
    // own colour.
    for (const Tagged& c : std::vector<Tagged>{{"<color=red>a</color>", 11, {255, 0, 0, 255}},
                                               {"<color=Red>a</color>", 11, {255, 255, 255, 255}},
                                               {"<color=#F00>a</color>", 12, {255, 255, 255, 255}}}) {
        SCOPED_TRACE(c.text);
        eng::Text& t = make_text(c.text, {1000, 48});
        EXPECT_EQ(t.generate().vertices[4 * c.at].color, c.color);
    }
}

TEST_F(TextMeshTest, CurvesInterpolateAndWrap) {
    eng::AnimationCurve line = eng::AnimationCurve::linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(line.evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(line.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(line.evaluate(-1), 0);  // held
    EXPECT_FLOAT_EQ(line.evaluate(3), 1);
    // The wrap applies to times past the last key: 1.25 becomes 0.25 in a loop and 0.75 on the way
    // back in a ping-pong.
    line.post_wrap = eng::WrapMode::Loop;
    EXPECT_FLOAT_EQ(line.evaluate(1.25f), 0.25f);
    line.post_wrap = eng::WrapMode::PingPong;
    EXPECT_FLOAT_EQ(line.evaluate(1.25f), 0.75f);
    // Flat tangents ease in and out.
    eng::AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
    // With flat ends the curve is 3s^2 - 2s^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.evaluate(0.25f), 0.15625f, 1e-6);
    EXPECT_EQ(eng::AnimationCurve().evaluate(0.5f), 0);
    // Two keys at the same time leave a span of 0, which the evaluation must not divide by.
    eng::AnimationCurve same({{1, 1, 0, 0}, {1, 1, 0, 0}});
    for (float x : {-1.f, 0.f, 0.5f, 1.f, 2.f}) EXPECT_EQ(same.evaluate(x), 1);
}

TEST_F(TextMeshTest, RandomIsSeededAndResets) {
    std::vector<int> first;
    // The upper end is exclusive: draws run from 0 to 6.
    for (int i = 0; i < 20; ++i) first.push_back(eng::Random::range_int(0, 7));
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
    // A reset also puts the stream back to its starting seed, so the same draws repeat.
    eng::Engine::instance().reset();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(eng::Random::range_int(0, 7), first[static_cast<size_t>(i)]);
    eng::Random::set_seed(42);
    float f = eng::Random::range(-2, 2);
    eng::Random::set_seed(42);
    EXPECT_EQ(eng::Random::range(-2, 2), f);
    EXPECT_GE(f, -2);
    EXPECT_LE(f, 2);
    // An empty range gives its lower end.
    EXPECT_EQ(eng::Random::range_int(3, 3), 3);
}

TEST_F(TextMeshTest, ScriptedDrawsComeFirstThenTheSeededStreamAsIfUntouched) {
    // Records four integers and then a float from the untouched stream; the replay below must draw
    // in this same order.
    std::vector<int> plain;
    for (int i = 0; i < 4; ++i) plain.push_back(eng::Random::range_int(0, 100));
    const float plainFloat = eng::Random::value();
    eng::Engine::instance().reset();

    eng::Random::script_ints({42, 7, 500, -3});
    eng::Random::script_floats({0.25f, 9.f});
    // Integers and floats wait in separate queues, and this is the sum of both: 4 + 2.
    EXPECT_EQ(eng::Random::scripted_left(), 6);
    EXPECT_EQ(eng::Random::range_int(0, 100), 42);
    EXPECT_EQ(eng::Random::range_int(0, 100), 7);
    // The upper end is exclusive, so 500 is held to 99, and the -3 after it to 0.
    EXPECT_EQ(eng::Random::range_int(0, 100), 99);  // clamped into the asked range
    EXPECT_EQ(eng::Random::range_int(0, 100), 0);
    // A scripted float is the result itself, not a fraction of the range, which would have given
    // -1.
    EXPECT_EQ(eng::Random::range(-2, 2), 0.25f);
    EXPECT_EQ(eng::Random::value(), 1.f);
    EXPECT_EQ(eng::Random::scripted_left(), 0);
    // The script used none of the stream: the seeded draws follow unchanged.
    for (int v : plain) EXPECT_EQ(eng::Random::range_int(0, 100), v);
    EXPECT_EQ(eng::Random::value(), plainFloat);

    eng::Random::script_ints({1, 2});
    // A reset drops scripted draws that were not used, so the next one comes from the seeded
    // stream.
    eng::Engine::instance().reset();
    EXPECT_EQ(eng::Random::scripted_left(), 0);
    EXPECT_EQ(eng::Random::range_int(0, 100), plain[0]);
}

}  // namespace
