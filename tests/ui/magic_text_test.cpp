// The stage-animated text and the spacing and outline modifiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "engine/assets/store.h"
#include "engine/random.h"
#include "engine/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"
#include "ui/alerts/AlertManager.h"
#include "ui/text/MagicText.h"
#include "ui/text/MagicTextModifiers.h"

using testing_support::EngineTest;
using Stage = MagicText::Stage;

namespace {

constexpr float kDt = 1.0f / 32;  // exact in binary: the clock adds up without drift

// Keys read time, value, incoming and outgoing slope. With equal values and zero slopes the curve
// gives `v` at every time from 0 to 1, which takes timing out of a check.
eng::AnimationCurve constant(float v) { return eng::AnimationCurve({{0, v, 0, 0}, {1, v, 0, 0}}); }

class MagicTextTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen = eng::SceneObject::create("Canvas");
        screen->add<eng::LayoutRect>();
        screen->add<eng::Canvas>();
    }
    // A 20-unit text in a 400 x 48 rectangle from (0, 0) (narrow glyphs 10
    // wide), with an animated text beside it set up by `configure` before the
    // object becomes active.
    // `before` adds the components that come before it on the object.
    MagicText& make(const std::string& s, const std::function<void(MagicText&)>& configure = {},
                    const std::function<void(eng::SceneObject&)>& before = {}) {
        // `go` and `text` are replaced by each call, so the helpers below read the label made
        // last. A label made earlier stays under the canvas and keeps running.
        go = eng::SceneObject::create("Label", &screen->transform());
        // The object is inactive while it is put together. Playing starts when the component is
        // enabled, so values set after that point would miss the start.
        go->set_active(false);
        auto& r = go->add<eng::LayoutRect>();
        r.set_pivot({0, 0});
        r.set_size_delta({400, 48});
        text = &go->add<eng::Text>();
        text->font_size = 20;
        text->text = s;
        // Mesh modifiers run in the order of the components, so what `before` adds changes the
        // mesh ahead of the animated text.
        if (before) before(*go);
        MagicText& mt = go->add<MagicText>();
        if (configure) configure(mt);
        go->set_active(true);
        return mt;
    }
    // Frames of kDt until `n` have run.
    void frames(int n) { step(n, kDt); }
    // The drawn mesh is what the modifiers left after the last frame, while generated() below
    // gives the text's own mesh ahead of them. The difference between the two is what the
    // modifiers did.
    const eng::UiMesh& drawn() const { return text->drawn_mesh(); }
    // Counts four vertices a character, so it holds as long as no earlier modifier has turned the
    // quads into triangles.
    int alpha(size_t ch) const { return drawn().vertices[4 * ch].color.a; }
    std::vector<eng::UiVertex> generated() const { return text->generate().vertices; }
    // The angle of a character's top edge, in degrees.
    float top_angle(size_t ch) const {
        // Vertex 0 is the top left corner and vertex 1 the top right one.
        const auto& v = drawn().vertices;
        eng::Vec3 d = v[4 * ch + 1].position - v[4 * ch].position;
        return std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>;
    }

    eng::Ref<eng::SceneObject> screen, go;
    eng::Text* text = nullptr;
};

TEST_F(MagicTextTest, TagTables) {
    MagicText& mt = make("<b>ab</b>");
    frames(1);
    // Nine characters make 36 vertices with the tags counted, and the two visible letters make 8.
    EXPECT_EQ(mt.verticesCountWithTag(), 36);
    EXPECT_EQ(mt.verticesCount(), 8);
    // An entry counts the tag characters in front of that character: both letters have the three
    // of "<b>" before them.
    EXPECT_EQ(mt.tagOffset(), (std::vector<int>{0, 1, 2, 3, 3, 3, 4, 5, 6}));
    // The same count taken from the end of the text, with entry 0 for the last character: the
    // letters are entries 4 and 5 and have the four characters of "</b>" behind them.
    EXPECT_EQ(mt.tagOffsetBack(), (std::vector<int>{0, 1, 2, 3, 4, 4, 4, 5, 6}));
    EXPECT_EQ(mt.firstTextIndex(), 3);
    EXPECT_EQ(mt.lastTextIndex(), 4);

    // A tag text that also appears inside an earlier match marks its own place.
    MagicText& overlap = make("<size=<b>x<b>");
    frames(1);
    EXPECT_EQ(overlap.verticesCount(), 4);
    // The opening "<size=<b>" fills places 0 to 8, so the last "<b>" has to be marked at 10 to 12.
    // Looking its text up from the start would find place 6 instead and leave the end unmarked.
    // Only the x at 9 stays visible.
    std::vector<bool> want(13, true);
    want[9] = false;
    EXPECT_EQ(overlap.textIsTag(), want);

    // Without rich text every character is visible.
    MagicText& plain = make("<b>ab</b>", [this](MagicText&) { text->rich_text = false; });
    frames(1);
    // With the tags shown as plain letters, all nine characters count as visible: 9 x 4 = 36.
    EXPECT_EQ(plain.verticesCount(), 36);
}

TEST_F(MagicTextTest, FadeInCharacterByCharacter) {
    MagicText& mt = make("abc", [](MagicText& m) {
        m.enableAnim = true;
        m.fadein_1 = true;
        m.awakeDelay = 0.25f;
    });
    EXPECT_TRUE(mt.IsStart());  // played when enabled
    frames(1);                  // first rebuild: laid out, the switch to Fadein waits awakeDelay
    EXPECT_TRUE(mt.stageSwitching());
    EXPECT_EQ(mt.nextStage(), Stage::Fadein);
    // The letters are already transparent while the switch is pending, so the text does not flash
    // up before it fades in.
    for (size_t ch = 0; ch < 3; ++ch) EXPECT_EQ(alpha(ch), 0);
    frames(8);  // 0.25 s: the switch
    EXPECT_EQ(mt.curStage(), Stage::Fadein);
    EXPECT_EQ(alpha(0), 0);

    // From here the clock runs 2 curve units per second.
    struct Expect {
        int frames_after_switch;
        int a0, a1, a2;
    };
    // A character's alpha is twice the time since its start, times 255. After 0.5 s character 1,
    // started at 0.3 s, has 0.2 x 2 = 0.4 and so about 101. After 35 frames, 1.094 s, character 2,
    // started at 0.6 s, is at 0.9875 and so 251.
    const Expect table[] = {
        {8, 127, 0, 0},     // 0.25 s: character 0 half way, the others not started
        {16, 255, 101, 0},  // 0.5 s: character 0 done; character 1 started at 0.3 s
        {24, 255, 229, 76}, // 0.75 s: character 2 started at 0.6 s
        {35, 255, 255, 251},
    };
    // The table counts frames from the switch, so each row runs just the difference from the row
    // before.
    int done = 0;
    for (const Expect& e : table) {
        frames(e.frames_after_switch - done);
        done = e.frames_after_switch;
        EXPECT_NEAR(alpha(0), e.a0, 1) << done;
        EXPECT_NEAR(alpha(1), e.a1, 1) << done;
        EXPECT_NEAR(alpha(2), e.a2, 1) << done;
        EXPECT_FALSE(mt.onceEnd());
    }
    frames(1);  // character 2 reaches t >= 1: the pass ends, no further stage
    EXPECT_EQ(alpha(2), 255);
    EXPECT_TRUE(mt.onceEnd());
    EXPECT_FALSE(mt.stageSwitching());
    // The animation still counts as started in the frame that ends the pass; it is the frame after
    // that which stops it.
    EXPECT_TRUE(mt.IsStart());
    frames(1);
    EXPECT_FALSE(mt.IsStart());  // the clock stops on the next frame
    frames(3);
    // Once stopped it asks for no more rebuilds, so a finished text costs no mesh work.
    EXPECT_FALSE(text->vertices_dirty());
}

TEST_F(MagicTextTest, CircleLayoutTurnsCharactersAboutTheMiddle) {
    struct Case {
        const char* text;
        std::vector<float> degrees;
    };
    // Neighbours stand 10 degrees apart and the row is centred, so an odd count has an upright
    // middle letter and an even count has its middle between two letters. Positive angles turn
    // counter-clockwise and lie on the left.
    const Case cases[] = {{"abc", {10, 0, -10}}, {"abcd", {15, 5, -5, -15}}};
    for (const Case& c : cases) {
        make(c.text, [](MagicText& m) { m.layout = MagicText::Layout::Circle; });
        frames(1);
        std::vector<eng::UiVertex> gen = generated();
        size_t n = c.degrees.size();
        // M: the mean of the generated quad centres; the circle's centre 200 below it.
        eng::Vec3 mean{};
        // Corners 0 and 2 are opposite each other, so their mean is the centre of the quad.
        for (size_t ch = 0; ch < n; ++ch) mean = mean + (gen[4 * ch].position + gen[4 * ch + 2].position) * 0.5f;
        mean = mean * (1.f / static_cast<float>(n));
        for (size_t ch = 0; ch < n; ++ch) {
            EXPECT_NEAR(top_angle(ch), c.degrees[ch], 1e-3) << c.text << " " << ch;
            float th = c.degrees[ch] * std::numbers::pi_v<float> / 180;
            const auto& v = drawn().vertices;
            eng::Vec3 centre = (v[4 * ch].position + v[4 * ch + 2].position) * 0.5f;
            // For +10 degrees the centre goes 200 x sin 10 = 34.7 to the left and drops by 200 x
            // (1 - cos 10) = 3.0.
            EXPECT_NEAR(centre.x, mean.x - 200 * std::sin(th), 1e-3) << c.text << " " << ch;
            EXPECT_NEAR(centre.y, mean.y - 200 + 200 * std::cos(th), 1e-3) << c.text << " " << ch;
        }
    }
}

// Modifiers before the animated text hand on a triangle list (six vertices a
// character) and copies of it: every layout groups the vertices by the
// character they came from, whatever the order of the components.
TEST_F(MagicTextTest, LayoutsGroupVerticesByCharacterWhateverTheMeshShape) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void(eng::SceneObject&)> before;
        // How often the whole text appears in the mesh: once for spacing alone, twice with a
        // shadow, and nine times with an outline, which adds eight shifted copies.
        size_t copies;
        std::vector<float> degrees;
    };
    auto wordSpace = [](eng::SceneObject& o) { o.add<MagicText_WordSpace>().set_offset(10); };
    auto outline = [](eng::SceneObject& o) { o.add<MagicText_Outline>().effect_distance = {1, 1}; };
    auto shadow = [](eng::SceneObject& o) { o.add<eng::Shadow>(); };
    const Case cases[] = {
        {"word space, one character", "a", wordSpace, 1, {0}},
        {"word space, three", "abc", wordSpace, 1, {10, 0, -10}},
        {"outline, one", "a", outline, 9, {0}},
        {"outline, three", "abc", outline, 9, {10, 0, -10}},
        {"shadow, four", "abcd", shadow, 2, {15, 5, -5, -15}},
        {"word space then outline", "abc",
         [&](eng::SceneObject& o) {
             wordSpace(o);
             outline(o);
         },
         9, {10, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.text, [](MagicText& m) { m.layout = MagicText::Layout::Circle; }, c.before);
        frames(1);
        const auto& v = drawn().vertices;
        const size_t n = c.degrees.size();
        // Checking the size first protects the indexing below, and it shows that the animated text
        // adds and drops no vertices.
        ASSERT_EQ(v.size(), 6 * n * c.copies);
        for (size_t copy = 0; copy < c.copies; ++copy)
            for (size_t ch = 0; ch < n; ++ch) {
                // The copies lie one after another and each holds all the characters, so character
                // 1 in copy 2 of a three-letter text starts at 6 x (2 x 3 + 1) = 42. Grouping by
                // position in the whole mesh would treat these as 27 characters and spread them
                // over a far wider arc.
                const size_t at = 6 * (copy * n + ch);
                eng::Vec3 d = v[at + 1].position - v[at].position;
                EXPECT_NEAR(std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>, c.degrees[ch], 1e-3)
                    << "copy " << copy << " character " << ch;
                // The two triangles still share their corners.
                EXPECT_EQ(v[at + 2].position, v[at + 3].position);
                EXPECT_EQ(v[at].position, v[at + 5].position);
            }
    }
    // The other layouts move the corners of the same groups.
    for (auto layout : {MagicText::Layout::Italic, MagicText::Layout::Perspective}) {
        // The factors are not zero, so a wrong grouping would pull the shared corners apart.
        make("abc", [layout](MagicText& m) {
            m.layout = layout;
            m.italicFactor = 3;
            m.perspectiveFactor = {1, 2};
        }, outline);
        frames(1);
        const auto& v = drawn().vertices;
        ASSERT_EQ(v.size(), 162u);  // three characters, nine copies
        for (size_t at = 0; at < v.size(); at += 6) {
            EXPECT_EQ(v[at + 2].position, v[at + 3].position) << at;
            EXPECT_EQ(v[at].position, v[at + 5].position) << at;
        }
    }
}

TEST_F(MagicTextTest, PerspectiveAndItalicMoveCorners) {
    make("abcd", [](MagicText& m) {
        m.layout = MagicText::Layout::Perspective;
        m.perspectiveFactor = {4, 2};
        m.strethFactor = 5;
    });
    frames(1);
    std::vector<eng::UiVertex> gen = generated();
    // The tops move towards the middle by the second factor for each place: 2 x 1.5 = 3 for the
    // first letter, 2 x 0.5 = 1 for the second, and the mirror image on the right. Both top
    // corners of a letter move alike, and strethFactor lifts them by 5.
    const float tops[] = {3, 1, -1, -3};
    for (size_t ch = 0; ch < 4; ++ch) {
        const auto& v = drawn().vertices;
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_FLOAT_EQ(v[4 * ch + k].position.x - gen[4 * ch + k].position.x, tops[ch]);
            EXPECT_FLOAT_EQ(v[4 * ch + k].position.y - gen[4 * ch + k].position.y, 5);
        }
        // The first factor widens each letter at its foot: bottom right goes 4 to the right,
        // bottom left 4 to the left, at an unchanged height.
        EXPECT_FLOAT_EQ(v[4 * ch + 2].position.x - gen[4 * ch + 2].position.x, 4);
        EXPECT_FLOAT_EQ(v[4 * ch + 3].position.x - gen[4 * ch + 3].position.x, -4);
        EXPECT_EQ(v[4 * ch + 2].position.y, gen[4 * ch + 2].position.y);
    }

    make("ab", [](MagicText& m) {
        m.layout = MagicText::Layout::Italic;
        m.italicFactor = 6;
    });
    frames(1);
    gen = generated();
    for (size_t i = 0; i < 8; ++i) {
        float dx = drawn().vertices[i].position.x - gen[i].position.x;
        // The two top corners of every letter move by the whole factor and the bottom ones stay,
        // which shears the letter.
        EXPECT_FLOAT_EQ(dx, i % 4 < 2 ? 6 : 0) << i;
    }
}

class MagicTextTypeTest : public MagicTextTest {
protected:
    // A text that goes straight to a Display stage of `type` with a constant curve.
    MagicText& display(const std::string& s, MagicText::Type type, float value,
                       const std::function<void(MagicText&)>& more = {}) {
        // Fade-in stays off, so the text goes from the layout straight to this stage. A flat curve
        // gives the same value in whichever frame the mesh is read. `more` runs last and can
        // override anything set here.
        MagicText& mt = make(s, [&](MagicText& m) {
            m.enableAnim = true;
            m.stage_2 = true;
            m.type_2 = type;
            m.animCurve_2 = constant(value);
            m.animFactor_2 = 2;
            if (more) more(m);
        });
        frames(3);  // laid out; the switch; the first animated rebuild
        EXPECT_EQ(mt.curStage(), Stage::Display);
        return mt;
    }
};

TEST_F(MagicTextTypeTest, TypesMoveAndColourVertices) {
    // Jump along the layout's up vector: on a circle the first character's up is turned by +10 degrees.
    MagicText& jump = display("abc", MagicText::Type::Jump, 1, [](MagicText& m) { m.layout = MagicText::Layout::Circle; });
    {
        // The movement is measured from the recorded laid-out corners, not from the generated
        // ones, since the circle has already moved those.
        const auto& rec = jump.verticesOriPos();
        const auto& v = drawn().vertices;
        float th = 10 * std::numbers::pi_v<float> / 180;
        EXPECT_NEAR(v[0].position.x - rec[0].x, -2 * std::sin(th), 1e-4);
        EXPECT_NEAR(v[0].position.y - rec[0].y, 2 * std::cos(th), 1e-4);
        EXPECT_NEAR(v[4].position.y - rec[4].y, 2, 1e-4);  // the middle character goes straight up
    }
    // Rotate by 2 pi (1 - s): s = 0.75 is a quarter turn counter-clockwise about the quad's centre.
    display("a", MagicText::Type::Rotate, 0.75f);
    {
        std::vector<eng::UiVertex> gen = generated();
        eng::Vec3 c = (gen[0].position + gen[2].position) * 0.5f;
        eng::Vec3 d = gen[0].position - c;  // top-left: (-5, 10)
        // A quarter turn counter-clockwise takes (x, y) to (-y, x): the top left corner (-5, 10)
        // lands at (-10, -5), where the bottom left was.
        EXPECT_NEAR(drawn().vertices[0].position.x, c.x - d.y, 1e-4);
        EXPECT_NEAR(drawn().vertices[0].position.y, c.y + d.x, 1e-4);
    }
    // Scale: s = 0 counts as 1, times the factor 2.
    display("a", MagicText::Type::Scale, 0);
    {
        std::vector<eng::UiVertex> gen = generated();
        eng::Vec3 c = (gen[0].position + gen[2].position) * 0.5f;
        // The corner at (-5, 10) from the centre goes to (-10, 20), so the letter grows about its
        // own centre and not about the origin of the text.
        EXPECT_FLOAT_EQ(drawn().vertices[0].position.x, c.x + (gen[0].position.x - c.x) * 2);
        EXPECT_FLOAT_EQ(drawn().vertices[0].position.y, c.y + (gen[0].position.y - c.y) * 2);
    }
    // Color: half way from the text's colour to the stage colour; the alpha byte stays.
    display("a", MagicText::Type::Color, 0.5f, [this](MagicText&) { text->color = {1, 1, 1, 0.5f}; });
    // Red is at 255 in both colours and stays there, while green and blue are halfway from 255 to
    // 0 and cut to 127. The alpha of 128 is the text's own 0.5, not the alpha of the stage colour.
    EXPECT_EQ(drawn().vertices[0].color, (eng::Color32{255, 127, 127, 128}));
    // Stretch: the tops move up; the bottoms keep the generated corners, not the laid-out ones.
    display("abcd", MagicText::Type::Stretch, 1, [](MagicText& m) {
        m.layout = MagicText::Layout::Perspective;
        m.perspectiveFactor = {4, 0};
    });
    {
        std::vector<eng::UiVertex> gen = generated();
        const auto& v = drawn().vertices;
        MagicText* mt = go->get<MagicText>();
        // The direction is taken from the laid-out left edge, so the stretch follows the lean of
        // the letter instead of going straight up.
        eng::Vec3 up = mt->verticleYDir()[0];
        EXPECT_GT(up.x, 0);  // the laid-out left edge leans: its bottom moved left
        EXPECT_FLOAT_EQ(v[0].position.x, mt->verticesOriPos()[0].x + up.x * 2);
        EXPECT_FLOAT_EQ(v[0].position.y, mt->verticesOriPos()[0].y + up.y * 2);
        // This shows that the layout did move the bottom corner, without which the next two checks
        // could not tell the generated corner from the laid-out one.
        EXPECT_NE(mt->verticesOriPos()[2], gen[2].position);
        EXPECT_EQ(v[2].position, gen[2].position);
        EXPECT_EQ(v[3].position, gen[3].position);
    }
    // Normal: the flat curve gives 1, so only the offset moves a started character.
    display("a", MagicText::Type::Normal, 0, [](MagicText& m) {
        m.openPosOffset_2 = true;
        m.posOffset_2 = {8, 0};
    });
    // The offset is still being applied when the mesh is read, so the check asks for some movement
    // that stays within the full 8.
    EXPECT_GT(drawn().vertices[0].position.x, generated()[0].position.x);
    EXPECT_LE(drawn().vertices[0].position.x, generated()[0].position.x + 8);
}

TEST_F(MagicTextTest, BackOrderStartsAtTheLastCharacter) {
    MagicText& mt = make("abc", [](MagicText& m) {
        m.enableAnim = true;
        m.fadein_1 = true;
        m.order_1 = MagicText::OrderType::Back;
    });
    frames(2);  // laid out, then the switch (awakeDelay 0)
    EXPECT_EQ(mt.curStage(), Stage::Fadein);
    // Backwards the clock starts at 1 and falls, where forwards it starts at 0 and rises.
    EXPECT_FLOAT_EQ(mt.clock(), 1);
    frames(4);  // the clock runs down: 1 - 0.25
    EXPECT_FLOAT_EQ(mt.clock(), 0.75f);
    // The last character: t = 0.75, alpha 1 - 0.75; the others have not started.
    EXPECT_NEAR(alpha(2), 63, 1);
    EXPECT_EQ(alpha(1), 0);
    EXPECT_EQ(alpha(0), 0);
    frames(12);  // 0.375 s on: character 1 started at 0.3 s
    // 16 frames after the switch are 0.5 s: the last letter has reached 1, the middle one has been
    // running for 0.2 s, and the first waits for 0.6 s.
    EXPECT_EQ(alpha(2), 255);
    EXPECT_GT(alpha(1), 0);
    EXPECT_EQ(alpha(0), 0);

    // The curve is read at 1 - t: a rising line lifts the last character by 0.25 of the factor.
    MagicText& jump = make("abc", [](MagicText& m) {
        m.enableAnim = true;
        m.stage_2 = true;
        m.type_2 = MagicText::Type::Jump;
        m.order_2 = MagicText::OrderType::Back;
        m.animCurve_2 = eng::AnimationCurve::linear(0, 0, 1, 1);
        m.animFactor_2 = 8;
    });
    // Two frames to lay out and switch, then four on the clock, as in the first half.
    frames(6);
    EXPECT_FLOAT_EQ(jump.clock(), 0.75f);
    const auto& rec = jump.verticesOriPos();
    // Vertex 8 is the first corner of the third letter. The line read at 1 - 0.75 gives 0.25, and
    // 0.25 x 8 = 2.
    EXPECT_FLOAT_EQ(drawn().vertices[8].position.y - rec[8].y, 2);
    EXPECT_FLOAT_EQ(drawn().vertices[0].position.y - rec[0].y, 0);  // not started: the curve's start
}

TEST_F(MagicTextTest, RandomOrdersPermuteWholeVisibleQuads) {
    // A fixed seed makes the shuffle the same in every run, which the check against the unshuffled
    // order relies on.
    eng::Random::set_seed(7);
    MagicText& mt = make("<b>abcd</b>e", [](MagicText& m) {
        m.enableAnim = true;
        m.fadein_1 = true;
        m.order_1 = MagicText::OrderType::Random;
    });
    frames(3);
    const std::vector<int>& order = mt.randomOrderList();
    // Twelve characters, tags included, take 48 vertices, and the first checks ask that each
    // vertex number occurs exactly once.
    ASSERT_EQ(order.size(), 48u);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 48; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
    std::set<int> visible_quads;
    for (size_t ch = 0; ch < 12; ++ch) {
        // `q` is the quad that takes this character's place. Its four vertices have to follow in
        // their own order, or corners of different letters would mix.
        int q = order[4 * ch] / 4;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(order[4 * ch + static_cast<size_t>(k)], 4 * q + k);
        bool tag = mt.textIsTag()[ch];
        if (tag) {
            EXPECT_EQ(q, static_cast<int>(ch));  // tags stay in place
        } else {
            // A visible letter may trade places with visible letters only; with a tag in its turn,
            // a step of the animation would show nothing. The set below then has to hold all five
            // letters of "abcd" and "e".
            EXPECT_FALSE(mt.textIsTag()[static_cast<size_t>(q)]);
            visible_quads.insert(q);
        }
    }
    EXPECT_EQ(visible_quads.size(), 5u);
    EXPECT_NE(order, [] {
        std::vector<int> id(48);
        for (int i = 0; i < 48; ++i) id[static_cast<size_t>(i)] = i;
        return id;
    }());

    // The utility's shuffle: whole groups; a part group at the end stays.
    eng::Random::set_seed(3);
    // Six vertices hold one whole group, 0 to 3, which has nothing to trade places with, and the
    // rest, 4 and 5, which is left alone.
    std::vector<int> six = MagicTextUtils::GetRandomOrder(6);
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six[4], 4);
    EXPECT_EQ(six[5], 5);
    std::vector<int> twelve = MagicTextUtils::GetRandomOrder(12);
    for (size_t g = 0; g < 3; ++g)
        for (int k = 1; k < 4; ++k) EXPECT_EQ(twelve[4 * g + static_cast<size_t>(k)], twelve[4 * g] + k);
    EXPECT_EQ(twelve[0] % 4, 0);
}

TEST_F(MagicTextTest, WithoutAnimationNoSwitchIsEverPending) {
    MagicText& mt = make("ab", [](MagicText& m) {
        m.fadein_1 = true;
        m.stage_2 = true;
        m.layout = MagicText::Layout::Italic;
        m.italicFactor = 3;
    });
    for (int i = 0; i < 5; ++i) {
        // Marking the text dirty forces a rebuild in each frame, so the layout has five chances to
        // ask for a switch although enableAnim is off.
        text->set_vertices_dirty();
        frames(1);
        EXPECT_FALSE(mt.stageSwitching());
        EXPECT_EQ(mt.curStage(), Stage::Layout);
        // The shift is still 3 after every rebuild: the layout starts again from the generated
        // mesh and does not add up.
        EXPECT_FLOAT_EQ(drawn().vertices[0].position.x - generated()[0].position.x, 3);
    }
}

TEST_F(MagicTextTest, TextChangeGoesBackToLayout) {
    MagicText& mt = make("abc", [](MagicText& m) {
        m.enableAnim = true;
        m.fadein_1 = true;
        m.loop_1 = true;
        m.awakeDelay = 0.25f;
    });
    // One frame for the layout, eight for the delay and three inside the fade-in, which loops so
    // that it cannot end on its own.
    frames(12);
    ASSERT_EQ(mt.curStage(), Stage::Fadein);
    text->set_text("abcd");
    frames(1);
    EXPECT_EQ(mt.curStage(), Stage::Layout);
    EXPECT_TRUE(mt.stageSwitching());
    // The recorded positions belong to the new text: four letters with four vertices each. Those
    // of the old text would be too few for it.
    EXPECT_EQ(mt.verticesOriPos().size(), 16u);
    // Seven frames are 0.219 s, just short of the delay of 0.25 s; the eighth completes it.
    frames(7);
    EXPECT_EQ(mt.curStage(), Stage::Layout);
    frames(1);  // awakeDelay after the rebuild
    EXPECT_EQ(mt.curStage(), Stage::Fadein);
}

TEST_F(MagicTextTest, PlayThenStopInOneFrameLeavesTheLayoutStill) {
    MagicText& mt = make("abc", [](MagicText& m) {
        m.enableAnim = true;
        m.fadein_1 = true;
        m.playOnAwake = false;
        m.layout = MagicText::Layout::Circle;
    });
    frames(1);
    // Play asks for a rebuild and Stop follows before that rebuild happens. The rebuild must still
    // lay out the text but leave no switch waiting, or a stopped text would start to fade in.
    mt.Play();
    mt.Stop();
    frames(1);
    EXPECT_FALSE(mt.IsStart());
    EXPECT_EQ(mt.curStage(), Stage::Layout);
    EXPECT_NEAR(top_angle(0), 10, 1e-3);  // laid out
    // The mesh is kept and compared after ten more frames, so movement shows even if no stage
    // change is reported.
    std::vector<eng::UiVertex> still = drawn().vertices;
    frames(10);
    EXPECT_FALSE(text->vertices_dirty());
    EXPECT_EQ(mt.curStage(), Stage::Layout);
    ASSERT_EQ(drawn().vertices.size(), still.size());
    for (size_t i = 0; i < still.size(); ++i) EXPECT_EQ(drawn().vertices[i].position, still[i].position);
}

TEST_F(MagicTextTest, EachLayoutRebuildRestartsTheWait) {
    MagicText& mt = make("abc", [](MagicText& m) {
        m.enableAnim = true;
        m.fadein_1 = true;
        m.awakeDelay = 0.25f;
    });
    frames(5);
    // The first frame lays the text out and sets the wait to zero; the four after it add 4 / 32 =
    // 0.125 s.
    EXPECT_FLOAT_EQ(mt.tickForSwitch(), 4 * kDt);
    text->set_color({1, 1, 0, 1});  // a rebuild while the switch waits
    frames(1);
    EXPECT_FLOAT_EQ(mt.tickForSwitch(), 0);
    // Counted from the rebuild, eight frames are needed again. Had the earlier 0.125 s been kept,
    // the switch would have come after four.
    frames(7);
    EXPECT_EQ(mt.curStage(), Stage::Layout);
    EXPECT_FALSE(text->vertices_dirty());  // the waiting clock asks for no rebuild
    frames(1);
    EXPECT_EQ(mt.curStage(), Stage::Fadein);
}

TEST_F(MagicTextTest, ForcedFadeoutAfterItsTimePlusTheAwakeDelay) {
    MagicText& mt = make("abc", [](MagicText& m) {
        m.enableAnim = true;
        m.fadein_1 = true;
        m.loop_1 = true;  // the fade-in repeats and never moves on by itself
        m.stage_3 = true;
        m.forceFadeoutDelay_3 = true;
        m.forceFadeoutTime_3 = 0.5f;
        m.awakeDelay = 0.25f;
    });
    ASSERT_NE(go->get<eng::Canvas>(), nullptr);  // looping texts get a canvas of their own
    // The forced change is due 0.5 + 0.25 = 0.75 s after Play, which is frame 24. Play happened
    // when the object became active, so the layout frame counts as well.
    frames(23);  // 0.71875 s since Play
    EXPECT_EQ(mt.curStage(), Stage::Fadein);
    frames(1);  // 0.75 s
    EXPECT_EQ(mt.curStage(), Stage::Fadeout);
    EXPECT_TRUE(mt.isFadeout());
    // More than another 0.75 s goes by. If the forcing repeated, or the looping fade-in took over
    // again, the stage would have changed.
    frames(40);
    EXPECT_EQ(mt.curStage(), Stage::Fadeout);  // forced once only
}

TEST_F(MagicTextTest, CurveCheckHoldsTheEndsOrLogs) {
    struct Case {
        float first, last;
        bool valid;
        const char* log;
    };
    // The ends may miss 0 and 1 by a small amount: 0.005 is let through and 0.02 is refused, with
    // a message that gives the value found.
    const Case cases[] = {
        {0, 1.005f, true, nullptr},
        {0, 1.02f, false, "曲线参数 curve 的横坐标最大值不能超过1,时间可以配合 speed 参数控制. 当前值:1.02"},
        {-0.005f, 1, true, nullptr},
        {-0.02f, 1, false, "曲线参数 curve 的横坐标最小值不能超过0. 当前值:-0.02"},
    };
    for (const Case& c : cases) {
        log->clear();
        eng::AnimationCurve curve({{c.first, 0, 0, 0}, {c.last, 1, 0, 0}});
        // The wrap mode is set to Loop first, so that a change made by the check can be seen.
        curve.post_wrap = eng::WrapMode::Loop;
        EXPECT_EQ(MagicText::CheckOneCurve(curve, MagicText::Type::Jump), c.valid) << c.last;
        if (c.valid) {
            // The check also edits the curve it accepts: both ends are held, so reading past them
            // gives the end values. A refused curve keeps its Loop.
            EXPECT_EQ(curve.pre_wrap, eng::WrapMode::ClampForever);
            EXPECT_EQ(curve.post_wrap, eng::WrapMode::ClampForever);
            EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
        } else {
            EXPECT_EQ(curve.post_wrap, eng::WrapMode::Loop);
            EXPECT_EQ(log->texts(eng::LogLevel::Error), std::vector<std::string>{c.log});
        }
    }
    // A curve without keys passes for the Normal type.
    eng::AnimationCurve none;
    EXPECT_TRUE(MagicText::CheckOneCurve(none, MagicText::Type::Normal));
    MagicText& mt = make("a");
    // A key at time 2 in one stage is enough to fail the check of the whole component, and it is
    // found although no stage or animation is switched on.
    mt.animCurve_2 = eng::AnimationCurve({{0, 0, 0, 0}, {2, 1, 0, 0}});
    EXPECT_FALSE(mt.CheckCurves());
}

// ---------------------------------------------------------------- modifiers

class ModifierTest : public EngineTest {
protected:
    eng::Text& make_text(const std::string& s, eng::Text::Anchor a, eng::Vec2 size = {400, 48}) {
        go = eng::SceneObject::create("Label");
        auto& r = go->add<eng::LayoutRect>();
        r.set_pivot({0, 0});
        r.set_size_delta(size);
        auto& t = go->add<eng::Text>();
        t.font_size = 20;
        t.text = s;
        t.alignment = a;
        return t;
    }
    // The x shift of each glyph (six vertices each) that the spacing adds.
    std::vector<float> shifts(eng::Text& t, float offset) {
        // The plain mesh is taken before the component is added. The text's own quads are expanded
        // to six vertices a glyph, the form the modifier hands on, so both lists line up by index.
        // Each call adds one more spacing component to the current object, so it is meant for a
        // fresh text.
        std::vector<eng::UiVertex> before = t.mesh().triangle_stream();
        auto& ws = go->add<MagicText_WordSpace>();
        ws.set_offset(offset);
        eng::UiMesh after = t.mesh();
        EXPECT_EQ(after.vertices.size(), before.size());
        std::vector<float> out;
        for (size_t g = 0; g * 6 < before.size(); ++g) {
            float d = after.vertices[6 * g].position.x - before[6 * g].position.x;
            // The other five vertices have to move by the same amount, which means the spacing
            // moves glyphs without stretching them.
            for (size_t k = 1; k < 6; ++k)
                EXPECT_FLOAT_EQ(after.vertices[6 * g + k].position.x - before[6 * g + k].position.x, d);
            out.push_back(d);
        }
        return out;
    }
    eng::Ref<eng::SceneObject> go;
};

TEST_F(ModifierTest, WordSpaceShiftsPerLine) {
    struct Case {
        const char* name;
        const char* text;
        eng::Text::Anchor anchor;
        eng::Vec2 size;
        std::vector<float> want;
    };
    using A = eng::Text::Anchor;
    // One place is worth 10 / 100 x 20 = 2 units. Left-aligned lines grow to the right from 0,
    // right-aligned ones to the left from the last glyph, and centred ones both ways. In the cut
    // line four places count, so half of 3 x 2 is taken off: -3, -1, 1.
    const Case cases[] = {
        {"centred", "abc", A::MiddleCenter, {400, 48}, {-2, 0, 2}},
        {"left with a line feed", "ab\n", A::UpperLeft, {400, 48}, {0, 2, 4}},
        {"right", "abc", A::LowerRight, {400, 48}, {-4, -2, 0}},
        // Only the first line fits: three glyphs walked, the appended space counted in the width.
        {"cut short", "ab\ncd", A::UpperCenter, {400, 24}, {-3, -1, 1}},
        // Tags: the letters at 0 and 1; of a tag only its last character moves, to the letter before it.
        {"tags", "a<b>b</b>", A::UpperLeft, {400, 48}, {0, 0, 0, 0, 2, 0, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        eng::Text& t = make_text(c.text, c.anchor, c.size);
        EXPECT_EQ(shifts(t, 10), c.want) << c.name;
    }
}

TEST_F(ModifierTest, WordSpaceOffsetAsksForRebuildsOnlyWhenChanged) {
    eng::Text& t = make_text("ab", eng::Text::Anchor::UpperLeft);
    auto& ws = go->add<MagicText_WordSpace>();
    step();
    EXPECT_FALSE(t.vertices_dirty());
    // Setting the value it already has, the default 0, must not cost a rebuild.
    ws.set_offset(0);
    EXPECT_FALSE(t.vertices_dirty());
    ws.set_offset(5);
    EXPECT_TRUE(t.vertices_dirty());
    EXPECT_FLOAT_EQ(ws.offset(), 5);
    step();
    EXPECT_FLOAT_EQ(t.drawn_mesh().vertices[6].position.x, 11);  // "b" moved by 5 / 100 * 20
    // With the modifier off the mesh goes back from triangles to quads, so "b" begins at vertex 4
    // instead of 6 and stands at its unshifted 10.
    ws.set_enabled(false);
    step();
    EXPECT_EQ(t.drawn_mesh().vertices.size(), 8u);  // the text's own quads
    EXPECT_FLOAT_EQ(t.drawn_mesh().vertices[4].position.x, 10);

    int len = 0;
    // `len` comes back as the number of characters outside the matched tags: 29 in all, less 12
    // and 8, leaves 9. These are the letter and the eight characters of the broken size tag, which
    // is no match and counts as text.
    auto tags = MagicText_WordSpace::GetRegexMatchedTags(u"<color=#fff>a</color><size=\n>", len);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].index, 0);
    EXPECT_EQ(tags[0].length, 12);
    EXPECT_EQ(tags[1].index, 13);
    EXPECT_EQ(len, 29 - 12 - 8);  // a value never spans a line feed
}

TEST_F(ModifierTest, OutlineDrawsEightShiftedCopiesUnderTheText) {
    eng::Text& t = make_text("a", eng::Text::Anchor::UpperLeft);
    std::vector<eng::UiVertex> plain = t.mesh().triangle_stream();
    ASSERT_EQ(plain.size(), 6u);
    auto& outline = go->add<MagicText_Outline>();
    outline.effect_distance = {10, 20};
    outline.effect_color = {0, 1, 0, 1};
    eng::UiMesh m = t.mesh();
    // Nine blocks of six vertices. The untouched text is the last block, so it is drawn over the
    // eight copies.
    ASSERT_EQ(m.vertices.size(), 54u);
    // The four diagonal copies come first, at 0.7 of the distance on each axis, then the four
    // straight ones at the full distance.
    const eng::Vec2 rows[8] = {{-7, -14}, {-7, 14}, {7, -14}, {7, 14}, {-10, 0}, {10, 0}, {0, -20}, {0, 20}};
    for (size_t b = 0; b < 9; ++b)
        for (size_t k = 0; k < 6; ++k) {
            const eng::UiVertex& v = m.vertices[6 * b + k];
            eng::Vec2 want = b < 8 ? rows[b] : eng::Vec2{0, 0};
            EXPECT_NEAR(v.position.x - plain[k].position.x, want.x, 1e-4) << b;
            EXPECT_NEAR(v.position.y - plain[k].position.y, want.y, 1e-4) << b;
            eng::Color32 colour = b < 8 ? eng::Color32{0, 255, 0, 255} : plain[k].color;
            EXPECT_EQ(v.color, colour) << b;
        }
}

TEST_F(ModifierTest, TemplatesCarryTheTextsEffects) {
    // The classes have to be registered before the load, because the template names its components
    // by their class names.
    RegisterUiClasses();
    auto root = device_root / "Resources";
    std::filesystem::create_directories(root / "UI");
    std::ofstream(root / "UI" / "Title.prefab") << R"({"format": "zr.template/1", "root": {"name": "Title",
      "components": [
        {"type": "LayoutRect"},
        {"type": "Text", "text": "abc", "vertical_overflow": "Overflow"},
        {"type": "MagicText", "enableAnim": true, "layout": "Circle", "radius": 120, "perspectiveFactor": [1, 2],
         "fadein_1": true, "type_1": "Jump", "order_1": "Back", "animCurve_1": [[0, 0], [0.5, 1, 0, 0], [1, 0]],
         "textColor_2": [0, 1, 0, 1], "posOffset_3": [3, 4], "loop_3": true},
        {"type": "MagicText_WordSpace", "space": 12},
        {"type": "MagicText_Outline", "effect_color": [1, 0, 0, 1], "effect_distance": [2, 3]},
        {"type": "Shadow", "use_graphic_alpha": false}]}})";
    // The only key of this curve has a time but no value.
    std::ofstream(root / "UI" / "Bad.prefab") << R"({"format": "zr.template/1", "root": {"components": [
        {"type": "MagicText", "animCurve_1": [[0]]}]}})";
    eng::assets::BuiltIn::set_root(root);
    auto proto = eng::assets::BuiltIn::load("UI/Title", &eng::rt::type_of<eng::SceneObject>());
    ASSERT_TRUE(proto);
    auto copy = eng::instantiate(*static_cast<eng::SceneObject*>(proto.get()));
    EXPECT_EQ(copy->get<eng::Text>()->vertical_overflow, eng::Text::VerticalOverflow::Overflow);
    auto* mt = copy->get<MagicText>();
    ASSERT_NE(mt, nullptr);
    EXPECT_TRUE(mt->enableAnim);
    EXPECT_EQ(mt->layout, MagicText::Layout::Circle);
    EXPECT_EQ(mt->radius, 120);
    EXPECT_EQ(mt->perspectiveFactor, (eng::Vec2{1, 2}));
    EXPECT_EQ(mt->type_1, MagicText::Type::Jump);
    EXPECT_EQ(mt->order_1, MagicText::OrderType::Back);
    // A key may be written with two numbers, time and value, or with four that include the slopes;
    // this curve mixes both forms.
    ASSERT_EQ(mt->animCurve_1.keys.size(), 3u);
    EXPECT_FLOAT_EQ(mt->animCurve_1.evaluate(0.5f), 1);
    EXPECT_EQ(mt->textColor_2, (eng::Color{0, 1, 0, 1}));
    // Setting the colour of stage 2 leaves that of stage 1 at its default, and the alpha curve
    // that is not mentioned below keeps its two default keys.
    EXPECT_EQ(mt->textColor_1, (eng::Color{1, 0, 0, 1}));  // defaults stay
    EXPECT_EQ(mt->posOffset_3, (eng::Vec2{3, 4}));
    EXPECT_TRUE(mt->loop_3);
    EXPECT_EQ(mt->alphaCurve_1.keys.size(), 2u);
    EXPECT_FLOAT_EQ(copy->get<MagicText_WordSpace>()->offset(), 12);
    auto* outline = copy->get<MagicText_Outline>();
    EXPECT_EQ(outline->effect_color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(outline->effect_distance, (eng::Vec2{2, 3}));
    bool plain_shadow = false;
    // The outline is itself a kind of Shadow, so the search returns both effects. The cast passes
    // over the outline, whose own flag would otherwise decide the result.
    for (auto* sh : copy->get_all<eng::Shadow>())
        if (!dynamic_cast<MagicText_Outline*>(sh)) plain_shadow = !sh->use_graphic_alpha;
    EXPECT_TRUE(plain_shadow);
    EXPECT_FALSE(eng::assets::BuiltIn::load("UI/Bad", &eng::rt::type_of<eng::SceneObject>()));
    // The error names the field, so the author of a template can find the bad value.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "animCurve_1"));
}

}  // namespace
