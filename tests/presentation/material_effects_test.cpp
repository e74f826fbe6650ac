// Material and sprite effects: sheet cells by game time, the one-shot sheet,
// the sprite cycle's timing, the scrolling offset, the distortion's material
// copy and the dissolve threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/ZRResourcesHelper.h"
#include "engine/renderer.h"
#include "engine/scene_clock.h"
#include "engine/sprite_packing.h"
#include "engine/ui/widgets.h"
#include "presentation/MaterialEffects.h"
#include "tests/presentation/effects_fixture.h"

namespace {

// Runs the material and sprite effects on exact amounts of game time and reads the result from the
// material or image they drive. For sheets and scrolling that result is the texture's scale and
// offset; the distortion and the dissolve set shader values, and the sprite cycle changes the
// image's sprite. Objects are built in code, with components configured before the first step or
// before the object is activated. Several tests also check whose material is changed: the
// renderer's own, a copy, or the very one assigned.
class MaterialEffectsTest : public testing_support::PresentationEffectsTest {
protected:
    // The fixture's material goes in as a shared one, so a test can tell changes to it from
    // changes to the renderer's own material.
    eng::Ref<eng::SceneObject> with_renderer(const char* name) {
        auto go = eng::SceneObject::create(name);
        go->add<eng::Renderer>().shared_materials.push_back(eng::Ref<eng::Material>(&material));
        return go;
    }
    // Returns the material that the renderer draws with. The sheet effects write here and leave
    // the shared one alone.
    eng::Material& drawn(eng::SceneObject& go) { return *go.get<eng::Renderer>()->material(); }
    // Game time lands in the middle of sheet frames: (k + 0.5) / fps.
    void to_frame_middle(float fps) { step(1, 0.5f / fps); }
    eng::Material material{"Sheet"};
};

TEST_F(MaterialEffectsTest, TheDefaultSheetStepsAcrossTwentyFourCellsAndWraps) {
    auto go = with_renderer("sheet");
    go->add<uvzouge_basic>();
    to_frame_middle(7);
    // Thirty rounds go past the 24 cells, so k = 24 to 29 show the cells 0 to 5 again.
    for (int k = 0; k < 30; ++k) {
        eng::Material& m = drawn(*go);
        // At k = 25 the cell is 1, which gives an offset of 1/24, about 0.042.
        EXPECT_NEAR(TextureST::Offset(m, "_MainTex").x, static_cast<float>(k % 24) / 24, 1e-5) << k;
        EXPECT_NEAR(TextureST::Offset(m, "_MainTex").y, 0, 1e-6) << k;
        EXPECT_NEAR(TextureST::Scale(m, "_MainTex").x, 1.f / 24, 1e-7);
        EXPECT_FLOAT_EQ(TextureST::Scale(m, "_MainTex").y, 1);
        step(1, 1.f / 7);
    }
}

TEST_F(MaterialEffectsTest, ATwoRowSheetShowsRowsFromTheTopOnEachAnimator) {
    struct Case {
        const char* kind;
        bool ui;
    };
    for (const Case& c : {Case{"basic", false}, Case{"switch", false}, Case{"switch", true}, Case{"new", false},
                          Case{"new", true}}) {
        // Starts the game time over for each case, since the cell is worked out from it.
        eng::Engine::instance().reset();
        auto go = with_renderer(c.kind);
        eng::Material uiMaterial("UiSheet");
        // Both targets are present in each case, so an animator that writes to the wrong one fails
        // the check.
        go->add<eng::RawImage>().material = eng::Ref<eng::Material>(&uiMaterial);
        // The tile counts and the rate belong to the common base and are set through this pointer.
        // isUI is set on the concrete type first.
        UVSheetAnimator* a = nullptr;
        if (std::string(c.kind) == "basic") a = &go->add<uvzouge_basic>();
        if (std::string(c.kind) == "switch") {
            auto& s = go->add<uvzouge_switch>();
            s.isUI = c.ui;
            a = &s;
        }
        if (std::string(c.kind) == "new") {
            auto& s = go->add<uvzouge_new>();
            s.isUI = c.ui;
            a = &s;
        }
        a->uvAnimationTileX = 4;
        a->uvAnimationTileY = 2;
        a->framesPerSecond = 10;
        // 11 * 0.05 = 0.55 s at 10 frames per second is 5.5, so frame 5; with four columns, 5 % 4
        // = 1 and 5 / 4 = 1.
        step(11, 0.05f);  // frame 5: column 1 of row 1
        eng::Material& m = c.ui ? uiMaterial : drawn(*go);
        EXPECT_NEAR(TextureST::Offset(m, "_MainTex").x, 0.25f, 1e-6) << c.kind << c.ui;
        // Rows count from the top while texture offsets count from the bottom, so the lower of two
        // rows has offset 1 - 2 * 0.5 = 0.
        EXPECT_NEAR(TextureST::Offset(m, "_MainTex").y, 0.f, 1e-6) << c.kind << c.ui;
        EXPECT_FLOAT_EQ(TextureST::Scale(m, "_MainTex").x, 0.25f);
        EXPECT_FLOAT_EQ(TextureST::Scale(m, "_MainTex").y, 0.5f);
    }
}

TEST_F(MaterialEffectsTest, EmptyTileCountsOrNoFrameRateShowNothingWithOneWarning) {
    struct Case {
        int x, y;
        float fps;
    };
    for (const Case& c : {Case{0, 1, 7}, Case{24, 0, 7}, Case{-2, 1, 7}, Case{24, 1, 0}, Case{24, 1, -3}}) {
        eng::Engine::instance().reset();
        // A new capture for each case, so that the warning is counted from zero.
        log = std::make_unique<eng::LogCapture>();
        auto go = with_renderer("bad sheet");
        auto& a = go->add<uvzouge_basic>();
        a.uvAnimationTileX = c.x;
        a.uvAnimationTileY = c.y;
        a.framesPerSecond = c.fps;
        // 1.5 s cover several frames at a rate of 7, which shows that the warning is not repeated.
        step(5, 0.3f);
        // A cell that was shown would leave its scale in this vector; all zeros mean that nothing
        // was written.
        EXPECT_EQ(drawn(*go).get_vector("_MainTex_ST"), eng::Vec4{}) << c.x << "x" << c.y << "@" << c.fps;
        EXPECT_EQ(log->count(eng::LogLevel::Warning, "sprite sheet needs"), 1);
    }
}

TEST_F(MaterialEffectsTest, AOneShotSheetDestroysItsObjectAfterTheWholeSheet) {
    auto go = with_renderer("once");
    auto& a = go->add<uvzouge_new>();
    a.isOnce = true;
    const float dt = 0.01f;
    step(1, dt);
    // Taken after the first step, so the measured time starts once the component is running.
    const double begin = eng::Time::time_double();
    while (go && eng::Time::time_double() - begin < 5) step(1, dt);
    // The reference turns empty when the object is destroyed. The loop also gives up after 5 s, in
    // which case this check fails.
    EXPECT_FALSE(go);
    // 24 cells at 7 per second take about 3.43 s; the tolerance is one and a half steps of 0.01 s.
    EXPECT_NEAR(eng::Time::time_double() - begin, 24.0 / 7, 0.015);
    EXPECT_NEAR(TextureST::Offset(material, "_MainTex").x, 0, 1e-6) << "the shared material is never touched";
}

TEST_F(MaterialEffectsTest, TheSpriteCycleHoldsTheLastFrameForTheResetWait) {
    write_any_atlas("Frames");
    auto go = eng::SceneObject::create("frames");
    // Inactive until the sprites are loaded, so the cycle begins with a full list when the object
    // is activated.
    go->set_active(false);
    auto& img = go->add<eng::Image>();
    auto& ani = go->add<TextureFrameAni>();
    ani.AniImg = eng::Ref<eng::Image>(&img);
    ani.LoadSprite("Frames", {"a", "b", "c"});
    ASSERT_EQ(ani.sprites().size(), 3u);
    go->set_active(true);
    std::vector<std::pair<std::string, double>> changes;
    // Notes the sprite's name and the time whenever the name differs from the last one noted,
    // looking before each step.
    auto watch = [&](double seconds) {
        const double until = eng::Time::time_double() + seconds;
        // The small margin keeps rounding in the summed time from adding one more step.
        while (eng::Time::time_double() < until - 1e-9) {
            std::string now = img.sprite ? img.sprite->name() : "";
            if (changes.empty() || changes.back().first != now) changes.emplace_back(now, eng::Time::time_double());
            step(1, 0.005f);
        }
    };
    // The three sprites take 0.1 + 0.1 + 2.1 = 2.3 s, so 2.38 s include the return to "a" but not
    // the next change, near 2.4 s.
    watch(2.38);
    ASSERT_EQ(changes.size(), 4u);
    // How long each sprite stays; a wait ends on the first frame at or after its time.
    const std::vector<std::pair<std::string, double>> expected = {{"a", 0.1}, {"b", 0.1}, {"c", 2.1}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].first, expected[i].first) << i;
        // A wait can end late by a step, and the sampling adds another, so two steps of 0.005 s
        // plus a little are allowed.
        EXPECT_NEAR(changes[i + 1].second - changes[i].second, expected[i].second, 0.0101) << i;
    }
    EXPECT_EQ(changes[3].first, "a");
    // Disabled mid-cycle, it starts again at the first sprite.
    watch(0.06);
    EXPECT_EQ(img.sprite->name(), "b");
    ani.set_enabled(false);
    // Half a second would be enough for another change if the cycle still ran while disabled.
    step(1, 0.5f);
    EXPECT_EQ(img.sprite->name(), "b");
    ani.set_enabled(true);
    // No step lies between: enabling sets the first sprite at once.
    EXPECT_EQ(img.sprite->name(), "a");
}

TEST_F(MaterialEffectsTest, MissingSpritesAreKeptAsNone) {
    write_asset("BuildOut/SpriteAtlas/Fixed.spriteatlas", R"({"sprites": ["a"]})");
    auto go = eng::SceneObject::create("frames");
    auto& ani = go->add<TextureFrameAni>();
    // The atlas has no "zz", but its place in the list is kept, so the other sprites keep their
    // positions.
    ani.LoadSprite("Fixed", {"a", "zz"});
    ASSERT_EQ(ani.sprites().size(), 2u);
    EXPECT_TRUE(ani.sprites()[0]);
    EXPECT_FALSE(ani.sprites()[1]);
}

TEST_F(MaterialEffectsTest, TheScrollFollowsTimeSinceTheSceneLoaded) {
    eng::Scenes::register_scene("Scroll", [](eng::Scene&) {});
    // Lets game time run ahead of the scene's time. An offset taken from game time would then use
    // 1.25 s instead of 0.25 s.
    step(1, 1.f);
    eng::Scenes::load("Scroll");
    // Created after the load, so that it belongs to the new scene.
    auto go = eng::SceneObject::create("scroll");
    eng::Material scrolled("Scrolled");
    auto& uv = go->add<UVAnimation>();
    uv.material = eng::Ref<eng::Material>(&scrolled);
    uv.textureName = "_NoiseTex";
    uv.offset = {0.5f, -1};
    uv.offsetSpeed = 2;
    step(1, 0.25f);
    EXPECT_NEAR(eng::time_since_scene_load(), 0.25f, 1e-6);
    eng::Vec2 got = TextureST::Offset(scrolled, "_NoiseTex");
    // Speed times offset times time: 2 * 0.5 * 0.25 = 0.25.
    EXPECT_NEAR(got.x, 2 * 0.5f * 0.25f, 1e-6);
    EXPECT_NEAR(got.y, 2 * -1.f * 0.25f, 1e-6);
    EXPECT_FLOAT_EQ(TextureST::Scale(scrolled, "_NoiseTex").x, 1) << "the scale stays";
    uv.offsetSpeed = 0;
    step(1, 0.25f);
    // The scene is 0.5 s old by now. The offset is neither advanced nor set to 0, so a stopped
    // scroll rests where it was.
    EXPECT_NEAR(TextureST::Offset(scrolled, "_NoiseTex").x, 0.25f, 1e-6) << "speed 0 leaves the offset";
}

TEST_F(MaterialEffectsTest, TheDistortionCopiesTheMaterialWithTheSpritesUvBoxAndASeed) {
    eng::Material distortion("Distortion");
    eng::SpriteAtlas atlas("atlas");
    eng::Sprite& sprite = atlas.add_sprite("wave");
    // The four corners of the sprite in the atlas; the box takes their lowest and highest values,
    // (0.2, 0.3) and (0.6, 0.9).
    sprite.uvs = {{0.2f, 0.3f}, {0.6f, 0.3f}, {0.2f, 0.9f}, {0.6f, 0.9f}};
    auto go = eng::SceneObject::create("distorted");
    auto& img = go->add<eng::Image>();
    img.sprite = eng::Ref<eng::Sprite>(&sprite);
    img.material = eng::Ref<eng::Material>(&distortion);
    auto& d = go->add<ImageDistortion>();
    step();
    ASSERT_NE(d.copiedMaterial(), nullptr);
    // The image now draws with the copy, so other users of the assigned material do not see the
    // change.
    EXPECT_EQ(img.material.get(), d.copiedMaterial());
    eng::Vec4 box = d.copiedMaterial()->get_vector("_UVAABB");
    EXPECT_FLOAT_EQ(box.x, 0.2f);
    EXPECT_FLOAT_EQ(box.y, 0.3f);
    EXPECT_FLOAT_EQ(box.z, 0.6f);
    EXPECT_FLOAT_EQ(box.w, 0.9f);
    float seed = d.copiedMaterial()->get_float("_Seed");
    // The seed is not fixed, so its range from 0 to 10 is what can be checked.
    EXPECT_GE(seed, 0);
    EXPECT_LE(seed, 10);
    EXPECT_FALSE(distortion.has_float("_Seed")) << "the original stays as it was";
    eng::destroy_now(d);
    // The image is left without a material; the original is not put back.
    EXPECT_FALSE(img.material) << "the copy goes with the component";

    // A raw image gives its uv rectangle.
    auto raw = eng::SceneObject::create("raw");
    auto& r = raw->add<eng::RawImage>();
    r.material = eng::Ref<eng::Material>(&distortion);
    // Given as position and size, while the box holds two corners: 0.1 + 0.5 = 0.6 and 0.2 + 0.25
    // = 0.45.
    r.uv_rect = {0.1f, 0.2f, 0.5f, 0.25f};
    auto& rd = raw->add<ImageDistortion>();
    step();
    ASSERT_NE(rd.copiedMaterial(), nullptr);
    EXPECT_EQ(rd.copiedMaterial()->get_vector("_UVAABB"), (eng::Vec4{0.1f, 0.2f, 0.6f, 0.45f}));
}

TEST_F(MaterialEffectsTest, TheDistortionRefusesWhatItCannotUseAndTriesAgainAtEachEnable) {
    eng::Material distortion("Distortion");
    write_asset("BuildOut/SpriteAtlas/Packed.spriteatlas",
                R"({"sprites": [{"name": "tight", "packing": "tight"}, {"name": "whole", "packing": "rectangle"}]})");
    eng::Ref<eng::Sprite> tight = ZRResourcesHelper::LoadSprite("Packed", "tight");
    ASSERT_TRUE(tight);
    // Confirms that the packing is read for each sprite separately, since both come from the same
    // atlas.
    EXPECT_EQ(eng::packing_mode(*ZRResourcesHelper::LoadSprite("Packed", "whole")), eng::SpritePackingMode::Rectangle);
    struct Case {
        const char* what;
        eng::LogLevel level;
        std::string text;
    };
    const std::vector<Case> cases = {{"no sprite", eng::LogLevel::Warning, "none sprite"},
                                     {"tight", eng::LogLevel::Error, "not support Tight SpritePackingMode, sprite:tight"},
                                     {"no graphic", eng::LogLevel::Error, "not find Image or RawImage component"},
                                     {"no material", eng::LogLevel::Error, "not find material"}};
    for (const Case& c : cases) {
        log = std::make_unique<eng::LogCapture>();
        // The case's name decides what is added below; "no graphic" matches none of the branches,
        // so that object gets the distortion alone.
        auto go = eng::SceneObject::create(c.what);
        std::string what = c.what;
        if (what == "no sprite") go->add<eng::Image>().material = eng::Ref<eng::Material>(&distortion);
        if (what == "tight") {
            auto& img = go->add<eng::Image>();
            img.sprite = tight;
            img.material = eng::Ref<eng::Material>(&distortion);
        }
        if (what == "no material") go->add<eng::RawImage>();
        // Added last, because the first attempt runs as soon as the component is enabled and has
        // to find the graphic already there.
        auto& d = go->add<ImageDistortion>();
        step();
        // Once at the first enable and once at start.
        EXPECT_EQ(log->count(c.level, c.text), 2) << c.what;
        d.set_enabled(false);
        d.set_enabled(true);
        // Switching it off and on makes one more attempt without a step, so a failed setup is not
        // remembered as final.
        EXPECT_EQ(log->count(c.level, c.text), 3) << c.what;
        EXPECT_EQ(d.copiedMaterial(), nullptr) << c.what;
    }
}

TEST_F(MaterialEffectsTest, TheDissolveFeedsItsThresholdToTheFoundMaterial) {
    eng::Material dissolve("Dissolve");
    auto go = eng::SceneObject::create("dissolve");
    // The component is given no material: it finds the one on the graphic beside it.
    go->add<eng::RawImage>().material = eng::Ref<eng::Material>(&dissolve);
    auto& d = go->add<DissolveAnimUIMat>();
    d.Threshold = 0.3f;
    step();
    // The value arrives in the assigned material itself, unlike the distortion, which works on a
    // copy.
    EXPECT_FLOAT_EQ(dissolve.get_float("_Threshold"), 0.3f);
    d.Threshold = 0.7f;
    // A changed threshold is passed on in the next step, so an animation can drive the field.
    step();
    EXPECT_FLOAT_EQ(dissolve.get_float("_Threshold"), 0.7f);
}

}  // namespace
