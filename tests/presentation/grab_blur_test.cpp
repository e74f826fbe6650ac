// The screen blur: the grab at the end of the frame, its passes and sizes,
// and the answers without a material or without shader support.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/ClassRegistry.h"
#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "engine/graphics.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRHotAppDomain.h"
#include "presentation/GrabBlurTexture.h"
#include "tests/support/engine_fixture.h"

namespace {

// Exercises the screen blur in its two forms: GrabEndOfFrame, which answers through a callback
// when the frame ends, and GrabImmediately, which returns the picture from the call. SetUp starts
// the hot domain and its updater, then the resource layer, before a test adds the component to a
// camera object. The tests read the component's list of passes and the engine's records of blits,
// screen reads and live temporary textures. A returned texture belongs to the caller, who has to
// release it.
class GrabBlurTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAllClasses();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        ZRResources::Init(ZRBundleType::Full);
    }
    // Kept out of SetUp so that a test can run without the material. It is called before
    // grabber(), since a component made earlier finds no shader.
    void write_shader() {
        auto p = device_root / "Resources" / GrabBlurTexture::kShaderPath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << R"({"name":"Hidden/FastBlur"})";
    }
    std::shared_ptr<GrabBlurTexture> grabber() {
        auto cam = eng::SceneObject::create("UICamera3D");
        return HotGameObjectExt::AddHotComponent<GrabBlurTexture>(*cam);
    }
};

TEST_F(GrabBlurTest, TheBlurRunsAtTheEndOfTheFrameIntoTheReducedSize) {
    write_shader();
    auto g = grabber();
    EXPECT_TRUE(g->isSupport);
    std::vector<bool> marquee;
    bool showing = true;
    // The pair is a getter and a setter: the first tells whether the marquee shows, the second
    // switches it.
    GrabBlurTexture::SetMarquee({[&] { return showing; }, [&](bool on) {
                                     showing = on;
                                     marquee.push_back(on);
                                 }});
    std::shared_ptr<eng::RenderTexture> got;
    int calls = 0;
    g->GrabEndOfFrame([&](std::shared_ptr<eng::RenderTexture> t) {
        ++calls;
        got = t;
        EXPECT_FALSE(showing) << "the marquee is hidden while the screen is read";
    });
    EXPECT_EQ(calls, 0) << "not before the end of the frame";
    step();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    // The default reduction halves the screen: 1920 to 960 and 1080 to 540.
    EXPECT_EQ(got->width(), 960);
    EXPECT_EQ(got->height(), 540);
    // One hide and one restore: the marquee was showing before the grab, so it is switched on
    // again afterwards.
    EXPECT_EQ(marquee, (std::vector<bool>{false, true}));
    // A first pass, then two per repetition; the spread grows by one each time.
    struct P {
        int pass;
        float spread;
    };
    // Two repetitions by default, so 1 + 2 * 2 = 5 passes; passes 1 and 2 run with spread 1 and
    // then with spread 2.
    const std::vector<P> expected = {{0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}};
    ASSERT_EQ(g->LastPasses().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g->LastPasses()[i].pass, expected[i].pass) << i;
        EXPECT_FLOAT_EQ(g->LastPasses()[i].spread, expected[i].spread) << i;
        EXPECT_EQ(g->LastPasses()[i].width, 960) << i;
    }
    // One blit per pass, so no extra copy is made.
    ASSERT_EQ(eng::graphics::blits().size(), 5u);
    EXPECT_EQ(eng::graphics::blits()[0].material, "Hidden/FastBlur");
    // The last pass draws straight into the texture that the callback received.
    EXPECT_EQ(eng::graphics::blits().back().destination.get(), got.get());
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 1) << "only the answer is held; the caller frees it";
    eng::RenderTexture::release_temporary(got.get());
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
}

TEST_F(GrabBlurTest, TheCallersSettingsChangeSizeAndSpread) {
    write_shader();
    auto g = grabber();
    g->downsample = 2;
    g->blurSize = 1;
    g->blurIterations = 1;
    std::shared_ptr<eng::RenderTexture> got;
    g->GrabEndOfFrame([&](std::shared_ptr<eng::RenderTexture> t) { got = t; });
    step();
    ASSERT_TRUE(got);
    // The reduction is a shift, not a divisor: downsample 2 gives 1920 >> 2 = 480 and 1080 >> 2 =
    // 270.
    EXPECT_EQ(got->width(), 1920 >> 2);
    EXPECT_EQ(got->height(), 1080 >> 2);
    // One repetition leaves 1 + 2 * 1 = 3 passes.
    ASSERT_EQ(g->LastPasses().size(), 3u);
    // The spread shrinks with the picture: blurSize 1 divided by 2^2 is 0.25. It stays there up to
    // the last pass, because it would grow only with a second repetition.
    EXPECT_FLOAT_EQ(g->LastPasses()[0].spread, 0.25f);
    EXPECT_FLOAT_EQ(g->LastPasses()[2].spread, 0.25f);
}

TEST_F(GrabBlurTest, WithoutMaterialOrSupportItAnswersAtOnceWithNone) {
    struct Case {
        bool shader, supported;
        const char* text;
        eng::LogLevel level;
    };
    // The case without a shader has to come first, since the file written for the second case
    // stays on disk.
    for (const Case& c : {Case{false, true, "none blur material", eng::LogLevel::Error},
                          Case{true, false, "blur effect is not support", eng::LogLevel::Warning}}) {
        if (c.shader) write_shader();
        // Set before the component is made, because isSupport is read right after its creation.
        eng::graphics::set_shader_supported("Hidden/FastBlur", c.supported);
        auto g = grabber();
        EXPECT_EQ(g->isSupport, c.supported);
        int calls = 0;
        bool none = false;
        g->GrabEndOfFrame([&](std::shared_ptr<eng::RenderTexture> t) {
            ++calls;
            none = !t;
        });
        // No step has run, so a refusal answers inside the call instead of waiting for the frame's
        // end.
        EXPECT_EQ(calls, 1) << c.text;
        EXPECT_TRUE(none) << c.text;
        ASSERT_FALSE(log->texts(c.level).empty()) << c.text;
        EXPECT_EQ(log->texts(c.level).back(), c.text);
        // An unsupported device is no fault of the caller: a warning, never an error.
        if (c.level == eng::LogLevel::Warning) {
            EXPECT_FALSE(log->has(eng::LogLevel::Error, c.text));
        }
    }
    auto g = grabber();
    // The shader is still unsupported here, yet the missing callback is what gets reported, and as
    // an error.
    g->GrabEndOfFrame(nullptr);
    EXPECT_EQ(log->texts(eng::LogLevel::Error).back(), "null callback");
    // None of the refused grabs has read the screen.
    EXPECT_EQ(eng::graphics::grab_count(), 0);
}

// The immediate grab reads the screen at once, without waiting for the frame's
// end; an unsupported shader only warns, a missing material gives none.
TEST_F(GrabBlurTest, TheImmediateGrabBlursAtOnceAndOnlyAMissingMaterialStopsIt) {
    auto bare = grabber();
    // Without a callback to answer, the refusal is a null return, with the same error text as the
    // deferred grab.
    EXPECT_EQ(bare->GrabImmediately(), nullptr);
    EXPECT_EQ(log->texts(eng::LogLevel::Error).back(), "none blur material");
    EXPECT_EQ(eng::graphics::grab_count(), 0);

    write_shader();
    for (bool supported : {true, false}) {
        SCOPED_TRACE(supported);
        eng::graphics::set_shader_supported("Hidden/FastBlur", supported);
        auto g = grabber();
        // The count runs on through both rounds, so each round compares with its own starting
        // value.
        const int grabs = eng::graphics::grab_count();
        std::shared_ptr<eng::RenderTexture> got = g->GrabImmediately();
        ASSERT_TRUE(got);
        EXPECT_EQ(eng::graphics::grab_count(), grabs + 1) << "the screen is read in the call";
        EXPECT_EQ(got->width(), 960);
        EXPECT_EQ(got->height(), 540);
        EXPECT_EQ(g->LastPasses().size(), 5u);
        // The log is not cleared between rounds. The supported round has to run first, or the
        // warning of the other would still be found in it.
        EXPECT_EQ(log->has(eng::LogLevel::Warning, "blur effect is not support"), !supported);
        eng::RenderTexture::release_temporary(got.get());
        // Ends the frame, so that the next round reads the screen in a frame of its own.
        step();
    }
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
}

}  // namespace
