// The screen blur within one frame: a second grab reads no screen and gets a
// copy of the first picture; a screen smaller than the reduction still gives
// a picture.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics.h"
#include "engine/ui/canvas.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/GrabBlurTexture.h"
#include "tests/presentation/effects_fixture.h"

namespace {

class GrabBlurFrameTest : public testing_support::PresentationEffectsTest {
protected:
    std::shared_ptr<GrabBlurTexture> grabber() {
        write_asset(GrabBlurTexture::kShaderPath, R"({"name":"Hidden/FastBlur"})");
        auto cam = eng::SceneObject::create("UICamera3D");
        return HotGameObjectExt::AddHotComponent<GrabBlurTexture>(*cam);
    }
};

TEST_F(GrabBlurFrameTest, ASecondGrabInTheFrameGetsACopyOfTheFirstPicture) {
    auto g = grabber();
    g->downsample = 2;
    std::vector<std::shared_ptr<eng::RenderTexture>> got;
    auto keep = [&](std::shared_ptr<eng::RenderTexture> t) { got.push_back(t); };
    g->GrabEndOfFrame(keep);
    g->GrabEndOfFrame(keep);
    step();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0] && got[1]);
    EXPECT_EQ(eng::graphics::grab_count(), 1) << "one screen read per frame";
    EXPECT_NE(got[0], got[1]) << "each caller owns its own texture";
    EXPECT_EQ(got[1]->width(), 480);
    EXPECT_EQ(got[1]->height(), 270);
    const eng::graphics::BlitRecord& copy = eng::graphics::blits().back();
    EXPECT_EQ(copy.source.get(), got[0].get());
    EXPECT_EQ(copy.destination.get(), got[1].get());
    EXPECT_EQ(copy.material, "") << "a plain copy";
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 2);

    // The next frame reads the screen again; so does a grab after the first
    // picture was given back.
    g->GrabEndOfFrame([&](std::shared_ptr<eng::RenderTexture> t) {
        eng::RenderTexture::release_temporary(t.get());
    });
    g->GrabEndOfFrame(keep);
    step();
    EXPECT_EQ(eng::graphics::grab_count(), 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2]->width(), 480);
    for (auto& t : got) eng::RenderTexture::release_temporary(t.get());
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
}

TEST_F(GrabBlurFrameTest, AScreenSmallerThanTheReductionGivesOneTexel) {
    eng::Screen::set_size(1, 1);
    auto g = grabber();
    g->downsample = 2;
    std::shared_ptr<eng::RenderTexture> got;
    g->GrabEndOfFrame([&](std::shared_ptr<eng::RenderTexture> t) { got = t; });
    step();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 1);
    EXPECT_EQ(got->height(), 1);
    for (const auto& p : g->LastPasses()) EXPECT_EQ(p.width * p.height, 1);
    eng::RenderTexture::release_temporary(got.get());
}

}  // namespace
