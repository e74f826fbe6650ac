// Reading a render target back into a texture, and the texture as PNG bytes.
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto.h"
#include "engine/png.h"
#include "engine/render_texture.h"
#include "tests/support/png_header.h"

namespace {

// Reads a render target's clear colour into a texture, then encodes a texture as PNG and checks
// the bytes. The active target is state shared across tests: read_pixels takes its source from it
// and copies nothing when none is set. It is therefore cleared after each test, and the first test
// relies on starting without one.
class PngTest : public ::testing::Test {
protected:
    void TearDown() override { eng::RenderTexture::set_active(nullptr); }
};

TEST_F(PngTest, AReadTakesTheActiveTargetsClearColourCutToBothSizes) {
    eng::RenderTexture target(4, 2);
    target.clear_color = {0, 1, 0, 1};
    eng::Texture2D picture("p", 3, 3);
    picture.read_pixels(0, 0, 4, 2, 0, 0);
    EXPECT_EQ(picture.pixel(0, 0), (eng::Color{0, 0, 0, 0})) << "no active target: nothing read";

    eng::RenderTexture::set_active(&target);
    // From x = 1 the target has 3 of the 4 columns asked for, and from (1, 1) the 3x3 picture has
    // room for 2x2, so only (1, 1) to (2, 2) turn green.
    picture.read_pixels(1, 0, 4, 2, 1, 1);
    EXPECT_FALSE(picture.applied());
    picture.apply();
    EXPECT_TRUE(picture.applied());
    const eng::Color green{0, 1, 0, 1}, none{0, 0, 0, 0};
    const struct {
        int x, y;
        eng::Color want;
    } cases[] = {{0, 0, none}, {1, 0, none}, {0, 1, none}, {1, 1, green}, {2, 2, green}, {2, 0, none}, {3, 1, none}};
    for (const auto& c : cases) EXPECT_EQ(picture.pixel(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(PngTest, TheBytesHoldTheHeaderAndTheRowsFromTheTop) {
    eng::RenderTexture target(2, 2);
    target.clear_color = {1, 0.5f, 0, 1};
    eng::Texture2D picture("p", 2, 3);
    eng::RenderTexture::set_active(&target);
    picture.read_pixels(0, 0, 2, 2, 0, 0);  // the bottom two rows
    const eng::Bytes png = eng::encode_to_png(picture);
    const std::string text(png.begin(), png.end());
    ASSERT_GT(text.size(), 33u);
    EXPECT_EQ(text.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(text.substr(12, 4), "IHDR");
    // Width 2 and height 3 as big-endian 32-bit numbers, then 8 bits a channel and colour type 6,
    // RGBA. The explicit length keeps the zero bytes in the string.
    EXPECT_EQ(text.substr(16, 13), std::string("\0\0\0\x02\0\0\0\x03\x08\x06\0\0\0", 13));
    EXPECT_EQ(text.substr(text.size() - 8, 4), "IEND");
    const auto raw = testing_support::png_rows(text);
    ASSERT_TRUE(raw);
    // Each row is a filter byte 0 and two RGBA pixels, 9 bytes; 0.5 becomes 128. Texture row 0 is
    // the bottom one, so it comes last here.
    const eng::Bytes want = {0, 0, 0, 0, 0, 0, 0, 0, 0,  // the top row was never read
                             0, 255, 128, 0, 255, 255, 128, 0, 255,
                             0, 255, 128, 0, 255, 255, 128, 0, 255};
    EXPECT_EQ(*raw, want);
    EXPECT_TRUE(eng::encode_to_png(eng::Texture2D("empty", 0, 0)).empty());
}

}  // namespace
