// Camera and scene effects: the background scale per aspect ratio, the grey
// fade's image effect and its interrupted tweens, the camera rendered into a
// UI picture, and the map scene's lightmap table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics.h"
#include "engine/lightmaps.h"
#include "engine/renderer.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/ScreenEffects.h"
#include "tests/presentation/effects_fixture.h"

namespace {

// Builds small scenes by hand, adds the component under test and lets step() run frames, then
// reads the outcome from what the engine recorded: transforms, the list of blits, the lightmap
// table and the log. The shader and the map's files are written with write_asset before the
// components that load them exist. The fades are driven by explicit step lengths, so their values
// do not depend on real time.
class ScreenEffectsTest : public testing_support::PresentationEffectsTest {};

TEST_F(ScreenEffectsTest, TheBackgroundGrowsWithTheDistanceOfTheAspectFromTheDesign) {
    struct Case {
        float w, h;
        float x, y;
    };
    // The scale is the larger ratio between the screen's aspect and 1.78, with y a further 1.15
    // times. At 2.0 that is 2 / 1.78 = 1.124 and 1.124 x 1.15 = 1.292; at 1.5 it is 1.78 / 1.5 =
    // 1.187 and 1.365. Both wider and narrower screens therefore enlarge the background, and z
    // stays 1.
    for (const Case& c : {Case{2000, 1000, 1.124f, 1.292f}, Case{1500, 1000, 1.187f, 1.365f},
                          Case{1780, 1000, 1.f, 1.15f}}) {
        eng::Screen::set_size(c.w, c.h);
        auto go = eng::SceneObject::create("bg");
        HotGameObjectExt::AddHotComponent<BGScale>(*go);
        step();
        eng::Vec3 s = go->transform().local_scale();
        EXPECT_NEAR(s.x, c.x, 5e-4) << c.w / c.h;
        EXPECT_NEAR(s.y, c.y, 5e-4) << c.w / c.h;
        EXPECT_FLOAT_EQ(s.z, 1);
    }
}

TEST_F(ScreenEffectsTest, TheGreyFadeDrawsEachRenderAndAKilledFadeHandsOverWhereItStood) {
    write_asset(GrayFadeEffect::kShaderPath, R"({"name":"Q41/UI/Gray"})");
    auto go = eng::SceneObject::create("camera");
    go->add<eng::Camera>();
    auto& fade = go->add<GrayFadeEffect>();
    step();
    ASSERT_FALSE(eng::graphics::blits().empty());
    EXPECT_EQ(eng::graphics::blits().back().material, "Q41/UI/Gray");
    EXPECT_FALSE(eng::graphics::blits().back().destination) << "the last effect draws to the screen";
    ASSERT_NE(fade.material(), nullptr);
    EXPECT_FLOAT_EQ(fade.material()->get_float("_Factor"), 1);

    int firstDone = 0, secondDone = 0;
    fade.FadeInGray(1, [&] { ++firstDone; });
    // Half of the one-second fade: 10 x 0.05 s. The value must be strictly between the ends here,
    // or the hand-over below would prove nothing.
    step(10, 0.05f);
    float reached = fade.grayFactory;
    EXPECT_GT(reached, 0.f);
    EXPECT_LT(reached, 1.f);
    EXPECT_FLOAT_EQ(fade.material()->get_float("_Factor"), reached) << "each render passes the value";
    fade.FadeOutGary(1, [&] { ++secondDone; });
    // A step this short hardly moves the new fade, so the value read is still its starting point;
    // a restart from a fixed end would show as a jump.
    step(1, 0.001f);
    EXPECT_NEAR(fade.grayFactory, reached, 0.01) << "the second fade starts from the value reached";
    // 0.001 + 19 x 0.05 = 0.951 s, still short of the end; the three steps after it pass one
    // second. The duration is not shortened for the smaller distance left to cover.
    step(19, 0.05f);
    EXPECT_LT(fade.grayFactory, 1.f) << "over a full second";
    step(3, 0.05f);
    EXPECT_FLOAT_EQ(fade.grayFactory, 1);
    EXPECT_EQ(secondDone, 1);
    // About 1.6 s have passed since the first fade began, longer than its own second, so a fade
    // that was still alive would have reported by now.
    EXPECT_EQ(firstDone, 0) << "the killed fade never reports";

    size_t blits = eng::graphics::blits().size();
    fade.set_enabled(false);
    EXPECT_EQ(fade.material(), nullptr) << "the material goes when it is disabled";
    step();
    EXPECT_EQ(eng::graphics::blits().size(), blits);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0) << "the camera's picture is given back";
}

TEST_F(ScreenEffectsTest, TheCameraRendersIntoATextureOfThePicturesSize) {
    auto camGo = eng::SceneObject::create("crystal camera");
    auto& cam = camGo->add<eng::Camera>();
    auto picture = eng::SceneObject::create("picture");
    // The fractions matter: 100.7 has to become 100, which shows that the size is cut down to
    // whole pixels and not rounded.
    picture->add<eng::LayoutRect>().init({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.7f, 50.2f});
    auto& raw = picture->add<eng::RawImage>();
    picture->set_active(false);
    auto ctrlGo = eng::SceneObject::create("ctrl");
    // Kept inactive so that the controller does not start before its camera and picture are
    // assigned. The picture is inactive as well, because the controller is expected to switch it
    // on.
    ctrlGo->set_active(false);
    auto& ctrl = ctrlGo->add<RenderTextureCtrl>();
    ctrl.CrystalCamera = eng::Ref<eng::Camera>(&cam);
    ctrl.TargetRenderTexture = eng::Ref<eng::RawImage>(&raw);
    ctrlGo->set_active(true);
    step();
    eng::RenderTexture* rt = ctrl.renderTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->width(), 100);
    EXPECT_EQ(rt->height(), 50);
    EXPECT_EQ(rt->depth(), 24);
    EXPECT_EQ(rt->format(), eng::RenderTextureFormat::ARGB32);
    EXPECT_EQ(cam.target_texture.get(), rt);
    EXPECT_EQ(raw.texture.get(), rt);
    EXPECT_TRUE(picture->active_self());
    eng::destroy_now(*ctrlGo);
    EXPECT_EQ(rt->release_count(), 1);
    EXPECT_FALSE(rt->is_created());
}

TEST_F(ScreenEffectsTest, TheMapSceneTakesItsLightmapAndEachNamedChildItsPart) {
    write_asset(MapPlayerLightmapLoader::kColorMap, "");
    write_asset(MapPlayerLightmapLoader::kDirectionMap, "");
    // The table and the children differ on purpose: "broken" has two numbers instead of four,
    // "missing" names no child, and the child "unlisted" has no entry. One bad entry must not stop
    // "lit" from getting its values.
    write_asset(MapPlayerLightmapLoader::kTable,
                R"j({"lit": "(0.5,0.25,0.125,-0.75)", "broken": "(1,2)", "missing": "(1,1,0,0)"})j");
    eng::Scenes::register_scene("Main", [](eng::Scene&) {});
    eng::Scenes::register_scene(MapPlayerLightmapLoader::kSceneName, [](eng::Scene&) {
        auto root = eng::SceneObject::create("Map_Player_Root");
        for (const char* n : {"lit", "unlisted", "broken"})
            eng::SceneObject::create(n, &root->transform())->add<eng::Renderer>();
        HotGameObjectExt::AddHotComponent<MapPlayerLightmapLoader>(*root);
    });
    eng::Scenes::load("Main");
    eng::Scenes::load(MapPlayerLightmapLoader::kSceneName, eng::LoadMode::Additive);
    // An additive load leaves the active scene as it was. It is the loader that makes the map
    // scene active, and only once a frame has run.
    EXPECT_EQ(eng::Scenes::active().name(), "Main");
    step();
    EXPECT_EQ(eng::Scenes::active().name(), MapPlayerLightmapLoader::kSceneName);
    ASSERT_EQ(eng::lightmaps().size(), 1u);
    ASSERT_TRUE(eng::lightmaps()[0].color);
    ASSERT_TRUE(eng::lightmaps()[0].direction);
    EXPECT_EQ(eng::lightmaps()[0].color->name(), "Lightmap-0_comp_light");
    EXPECT_EQ(eng::lightmaps()[0].direction->name(), "Lightmap-0_comp_dir");
    auto renderer = [](const char* path) { return eng::Scenes::find(path)->get<eng::Renderer>(); };
    EXPECT_EQ(renderer("Map_Player_Root/lit")->lightmap_index, 0);
    EXPECT_EQ(renderer("Map_Player_Root/lit")->lightmap_scale_offset, (eng::Vec4{0.5f, 0.25f, 0.125f, -0.75f}));
    EXPECT_EQ(renderer("Map_Player_Root/unlisted")->lightmap_index, -1);
    EXPECT_EQ(renderer("Map_Player_Root/broken")->lightmap_index, -1);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "lightmap scale and offset are not four numbers: broken"));
}

}  // namespace
