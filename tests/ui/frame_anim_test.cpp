// Flip-books: sprite-sheet tiles and their timing, the pause and the single
// play of UIFrameAnim, and the sprite sequence of UMovie.
#include <gtest/gtest.h>

#include "tests/ui/effects_fixture.h"
#include "ui/effects/FrameAnims.h"

namespace {

// Drives UIFrameAnim and UMovie with fixed frame steps and checks which tile or sprite shows after
// them. Objects are built inactive, given their settings and then activated, so the effects wake
// with their final values. The sheet tests share go, which sheet fills and img reads, so sheet has
// to run first. Their timing is counted in frames: eight tiles of 0.05 s make a 0.4 s cycle,
// followed by a pause of interval seconds.
class FrameAnimTest : public testing_support::EffectsTest {
protected:
    UIFrameAnim& sheet(int x, int y, float interval, bool loop = true) {
        go = element<eng::RawImage>("Sheet");
        auto& a = go->add<UIFrameAnim>();
        a.tileX = x;
        a.tileY = y;
        a.interval = interval;
        a.Loop = loop;
        go->set_active(true);
        return a;
    }
    eng::RawImage& img() { return *go->get<eng::RawImage>(); }
    eng::Ref<eng::SceneObject> go;
};

TEST_F(FrameAnimTest, TilesRunLeftToRightThenTopToBottom) {
    auto& a = sheet(4, 2, 1);
    struct Case {
        int frames;  // 0.05 s frames into the cycle; each shows the tile of its time
        int tile;
        eng::Rect uv;
    };
    // Tiles count from the top of the sheet while v grows upwards: tile 1 (column 1, row 0) has x
    // = 1/4 and y = 1 - 1/2 = 0.5, and tile 5 (column 1, row 1) has x = 0.25 and y = 0.
    const Case cases[] = {{1, 1, {0.25f, 0.5f, 0.25f, 0.5f}},
                          {4, 4, {0, 0, 0.25f, 0.5f}},
                          {5, 5, {0.25f, 0, 0.25f, 0.5f}},
                          {7, 7, {0.75f, 0, 0.25f, 0.5f}}};
    int at = 0;
    for (const Case& c : cases) {
        // A frame time a little above the tile length keeps float sums off the edges.
        step(c.frames - at, 0.0501f);
        at = c.frames;
        EXPECT_EQ(a.Index(), c.tile) << c.frames;
        EXPECT_NEAR(img().uv_rect.x, c.uv.x, 1e-5f) << c.tile;
        EXPECT_NEAR(img().uv_rect.y, c.uv.y, 1e-5f) << c.tile;
        EXPECT_NEAR(img().uv_rect.width, c.uv.width, 1e-5f);
        EXPECT_NEAR(img().uv_rect.height, c.uv.height, 1e-5f);
    }
}

TEST_F(FrameAnimTest, ACycleOfPointFourSecondsThenASecondHidden) {
    auto& a = sheet(4, 2, 1);
    step(7, 0.0501f);
    EXPECT_TRUE(img().enabled());
    step(1, 0.0501f);  // 0.4 s: the cycle is over
    EXPECT_FALSE(img().enabled());
    EXPECT_TRUE(a.IsWaiting());
    EXPECT_EQ(a.Index(), 0) << "tile 0 again under the hidden image";
    // The pause counts from the frame that ended the cycle: 19 frames make 0.952 s and the image
    // is still hidden, the 20th makes 1.002 s and shows it.
    step(19, 0.0501f);
    EXPECT_FALSE(img().enabled());
    step(1, 0.0501f);
    EXPECT_TRUE(img().enabled()) << "after 1 s";
    EXPECT_FALSE(a.IsWaiting());
    step(1, 0.0501f);
    EXPECT_EQ(a.Index(), 1);
}

TEST_F(FrameAnimTest, NoIntervalMeansNoPause) {
    auto& a = sheet(4, 2, 0);
    // The eighth frame ends the cycle at 0.4008 s; with interval 0 the image stays on, and the
    // next frame already moves to tile 1.
    step(8, 0.0501f);
    EXPECT_TRUE(img().enabled());
    EXPECT_FALSE(a.IsWaiting());
    step(1, 0.0501f);
    EXPECT_EQ(a.Index(), 1);
}

TEST_F(FrameAnimTest, WithoutLoopOneCycleSwitchesTheObjectOffAndReEnablingFinishesThePause) {
    auto& a = sheet(4, 2, 1, false);
    step(8, 0.0501f);
    EXPECT_FALSE(go->active_self());
    EXPECT_FALSE(img().enabled());
    go->set_active(true);
    // No frame ran while the object was off, so the whole second is still owed: 19 frames stay
    // hidden and the 20th shows the image.
    step(19, 0.0501f);
    EXPECT_FALSE(img().enabled());
    step(1, 0.0501f);
    EXPECT_TRUE(img().enabled());
    step(2, 0.0501f);
    EXPECT_EQ(a.Index(), 2);
}

TEST_F(FrameAnimTest, MovieSwitchesStrictlyAfterItsFrameTime) {
    go = element<eng::Image>("Movie");
    auto& m = go->add<UMovie>();
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(std::make_shared<eng::Sprite>("s" + std::to_string(i)));
        sprites.back()->width = 10.f * (i + 1);
        sprites.back()->height = 20;
        m.m_sprites.emplace_back(sprites.back().get());
    }
    go->set_active(true);
    step(1, 0.025f);  // start shows frame 0
    auto* image = go->get<eng::Image>();
    EXPECT_EQ(image->sprite.get(), sprites[0].get());
    EXPECT_EQ(eng::LayoutRect::of(*go)->size_delta(), (eng::Vec2{10, 20})) << "native size";
    step(1, 0.025f);  // 0.05 s, not above it
    EXPECT_EQ(m.CurrentFrame(), 0);
    step(1, 0.025f);
    EXPECT_EQ(m.CurrentFrame(), 1);
    EXPECT_EQ(image->sprite.get(), sprites[1].get());
    // The timer restarts from zero at each switch and drops the surplus, so every change takes
    // three frames (0.075 s): sprite 1 at the third, sprite 2 at the sixth, sprite 0 at the ninth.
    step(3, 0.025f);
    EXPECT_EQ(m.CurrentFrame(), 2);
    step(3, 0.025f);
    EXPECT_EQ(m.CurrentFrame(), 0) << "back to the start";
    EXPECT_EQ(image->sprite.get(), sprites[0].get());
}

TEST_F(FrameAnimTest, MovieWithoutSpritesShowsNothing) {
    go = element<eng::Image>("Movie");
    go->add<UMovie>();
    go->set_active(true);
    // Five frames run to 0.25 s, past the point where a movie with sprites would have switched.
    step(5, 0.05f);
    EXPECT_FALSE(go->get<eng::Image>()->sprite);
}

}  // namespace

namespace {

TEST_F(FrameAnimTest, TemplatesCarryTheSheetAndTheEffectSettings) {
    write("Effects/Sheet.prefab",
          R"({"format":"zr.template/1","root":{"name":"Sheet","components":[{"type":"LayoutRect"},{"type":"RawImage"},)"
          R"({"type":"UIFrameAnim","tileX":4,"tileY":2,"interval":0,"Loop":false},)"
          R"({"type":"MeltEffect","loopType":"PingPong","duration":2,"from":0,"to":3,"beginPos":7}]}})");
    auto proto = ZRResources::Load<eng::SceneObject>("Effects/Sheet.prefab");
    ASSERT_TRUE(proto);
    auto go = eng::instantiate(*proto, &panel->transform());
    auto* a = go->get<UIFrameAnim>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tileX, 4);
    EXPECT_EQ(a->tileY, 2);
    EXPECT_FALSE(a->Loop);
    EXPECT_FLOAT_EQ(a->interval, 0);
    auto* m = go->get<UIEffect::MeltEffect>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->loopType, UIEffect::LoopType::PingPong);
    EXPECT_FLOAT_EQ(m->duration, 2);
    // The template gives beginPos as the number 7, which loads as Bottom, while loopType is given
    // by name. The material then receives (0.5, 0) as its start.
    EXPECT_EQ(m->beginPos, UIEffect::MeltEffect::BeginPosType::Bottom);
    ASSERT_NE(m->mat(), nullptr) << "the instance made its material";
    EXPECT_EQ(m->mat()->get_vector("_BeginPos"), (eng::Vec4{0.5f, 0, 0, 0}));
}

}  // namespace
