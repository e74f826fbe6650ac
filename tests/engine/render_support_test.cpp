// The rendering stand-ins the presentation effects use: camera image effects
// chained through temporaries, the lightmaps in use and the clock since the
// last scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/lightmaps.h"
#include "engine/render_texture.h"
#include "engine/scene_clock.h"
#include "engine/ui/camera.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineTest;

TEST_F(EngineTest, ACamerasEffectsChainThroughTemporariesIntoItsTarget) {
    auto go = eng::SceneObject::create("camera");
    auto& cam = go->add<eng::Camera>();
    auto target = std::make_shared<eng::RenderTexture>(64, 32);
    cam.target_texture = eng::Ref<eng::RenderTexture>(target.get());
    auto owner = eng::SceneObject::create("effects");
    struct Call {
        int effect;
        int srcWidth;
        eng::RenderTexture* dst;
    };
    std::vector<Call> calls;
    // Makes a callback that notes its number, source width and destination. It captures n by
    // value, because the parameter is gone when the callback runs, and calls by reference, so
    // calls must exist for as long as a frame can run the effect.
    auto record = [&](int n) {
        return [&calls, n](const eng::Texture* src, eng::RenderTexture* dst) {
            // The cast is unchecked: it relies on the source being an eng::RenderTexture and not
            // some other kind of texture.
            calls.push_back({n, static_cast<const eng::RenderTexture*>(src)->width(), dst});
        };
    };
    eng::graphics::add_image_effect(cam, *owner, record(1));
    int second = eng::graphics::add_image_effect(cam, *owner, record(2));
    step();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].effect, 1);
    EXPECT_EQ(calls[0].srcWidth, 64);
    ASSERT_NE(calls[0].dst, nullptr);
    EXPECT_NE(calls[0].dst, target.get()) << "an inner step writes a temporary";
    EXPECT_EQ(calls[1].dst, target.get()) << "the last writes the camera's target";
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);

    // Removal goes by the number that adding returned. Effect 1 is then both first and last in the
    // chain, so it needs no temporary and writes straight to the final destination.
    eng::graphics::remove_image_effect(second);
    cam.target_texture = {};
    calls.clear();
    step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].dst, nullptr) << "without a target: the screen";
    EXPECT_EQ(calls[0].srcWidth, 1920);

    cam.set_enabled(false);
    calls.clear();
    step();
    EXPECT_TRUE(calls.empty()) << "a disabled camera renders nothing";
    // Enabled again before the owner goes, so that a disabled camera cannot be the reason why
    // nothing is drawn.
    cam.set_enabled(true);
    eng::destroy_now(*owner);
    step();
    EXPECT_TRUE(calls.empty()) << "an effect goes with its owner";
}

TEST_F(EngineTest, LightmapsAndTheClockSinceTheSceneLoadedGoBackAtReset) {
    eng::Texture2D color("light");
    eng::set_lightmaps({{eng::Ref<eng::Texture2D>(&color), {}}});
    ASSERT_EQ(eng::lightmaps().size(), 1u);
    EXPECT_EQ(eng::lightmaps()[0].color.get(), &color);
    eng::Scenes::register_scene("A", [](eng::Scene&) {});
    eng::Scenes::register_scene("B", [](eng::Scene&) {});
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(eng::time_since_scene_load(), 0.25f);
    eng::Scenes::load("A");
    step(1, 0.25f);
    // A plain load restarts the clock: without that, the two steps of 0.25 would add up to 0.5
    // here.
    EXPECT_FLOAT_EQ(eng::time_since_scene_load(), 0.25f);
    eng::Scenes::load("B", eng::LoadMode::Additive);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(eng::time_since_scene_load(), 0.5f) << "an additive load does not restart it";
    eng::Engine::instance().reset();
    EXPECT_TRUE(eng::lightmaps().empty());
    EXPECT_FLOAT_EQ(eng::time_since_scene_load(), 0);
}

}  // namespace
