// The device score and the system-information texts from a device facts
// file, and the render-statistics record.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/json.h"
#include "engine/system_info.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_fixture.h"
#include "tools/dev/ZRSystemInfo.h"

namespace {

using Eval = ZRSystemInfo::PerformanceEval;

// A phone as its device file describes it.
constexpr const char* kDeviceJson = R"({
  "operating_system": "Android OS 10 / API-29",
  "processor_type": "ARM64 FP ASIMD AES",
  "processor_count": 8,
  "processor_frequency_mhz": 2000,
  "system_memory_mb": 3000,
  "graphics_device_name": "Mali-G76",
  "graphics_device_version": "OpenGL ES 3.2",
  "graphics_memory_mb": 1024,
  "graphics_shader_level": 45,
  "max_texture_size": 8192,
  "supported_render_target_count": 4,
  "npot_support": "Full",
  "supports_image_effects": true,
  "supports_raw_shadow_depth_sampling": true,
  "supports_shadows": true,
  "supports_gyroscope": true,
  "render_texture_formats": [["ARGB32", true], ["Depth", false], ["ARGBHalf", null]],
  "texture_formats": [["Alpha8", true], ["ETC2_RGBA8", true]]
})";

// Fixture for the device rating and the texts built from it. Device facts go either straight into
// the rating functions, which take them as arguments, or through set_facts, after which the score,
// level and texts are read without arguments. The second way takes its figures once, so facts,
// screen size and DPI must be in place before the first figure is asked for.
class SystemInfoTest : public testing_support::EngineTest {
protected:
    // Parses the device file anew on each call, so a test can change its copy without affecting
    // another.
    static eng::SystemFacts Device() { return eng::system_info::from_json(eng::json::parse(kDeviceJson)); }
};

TEST_F(SystemInfoTest, TheScoreWeighsTheRatingsAndTheLevelsSplitAtTheirEdges) {
    const eng::SystemFacts device = Device();
    EXPECT_FLOAT_EQ(ZRSystemInfo::RateProcessorCount(8), 100);
    // 2000 MHz rates the same 40 as the unknown frequency 0 checked further down, so this device
    // sits at the floor of that rating.
    EXPECT_FLOAT_EQ(ZRSystemInfo::RateProcessorFrequency(2000), 40);
    EXPECT_NEAR(ZRSystemInfo::RateMemorySize(3000), 71.46f, 0.01f);
    EXPECT_NEAR(ZRSystemInfo::RateGraphicsMemorySize(1024), 46.67f, 0.01f);
    // The full 100 is reached although the device file claims neither compute shaders nor
    // instancing; those do not lower the rating.
    EXPECT_FLOAT_EQ(ZRSystemInfo::RateGraphicsFeatures(device), 100);
    // 62.77 lies between the edges 60 and 75, which is why the next test finds this device at
    // Normal.
    EXPECT_NEAR(ZRSystemInfo::EvaluateGeneralPerformance(device), 62.77f, 0.005f);

    eng::SystemFacts floor;  // nothing known: every rating at its floor, no feature points
    // 36 is what remains with no facts at all, well below the first edge at 60.
    EXPECT_FLOAT_EQ(ZRSystemInfo::EvaluateGeneralPerformance(floor), 36);
    EXPECT_FLOAT_EQ(ZRSystemInfo::RateProcessorFrequency(0), 40);

    // Each edge is tested from both sides: the lower bound belongs to the higher level, so 59.99
    // is still Low and 60 is Normal, and likewise at 75 and 85.
    const std::pair<float, Eval> levels[] = {{36, Eval::Low},       {59.99f, Eval::Low},  {60, Eval::Normal},
                                             {74.99f, Eval::Normal}, {75, Eval::Good},     {84.99f, Eval::Good},
                                             {85, Eval::Great},      {100, Eval::Great}};
    for (const auto& [score, eval] : levels) EXPECT_EQ(ZRSystemInfo::EvaluatePerformance(score), eval) << score;
}

TEST_F(SystemInfoTest, TheSummaryAndTheFeatureTextOfADevice) {
    // Facts, size and DPI are all set before the first query below, because that query fixes the
    // figures.
    eng::system_info::set_facts(Device());
    eng::Screen::set_size(1440, 2560);
    eng::display::set_dpi(480);
    EXPECT_EQ(ZRSystemInfo::performanceEval(), Eval::Normal);
    // The score is formatted from performanceScore itself, so the expected text does not depend on
    // how many digits the float prints. The size is the diagonal over the DPI: the root of 1440² +
    // 2560² is about 2937, and 2937 / 480 gives 6.1 inches.
    EXPECT_EQ(ZRSystemInfo::GenSystemInfo(),
              "Android OS 10 / API-29 OS\n"
              "ARM64 FP ASIMD AES 8 Cores CPU\n"
              "2000 Mhz Core Frequency\n"
              "Mali-G76 Graphics Device\n"
              "OpenGL ES 3.2 Graphics Driver\n"
              "3000 Mb Memory\n"
              "1024 Mb Graphics Memory\n"
              "\n"
              "Performance Evaluation Level: Normal(" +
                  fmt::format("{}", ZRSystemInfo::performanceScore()) +
                  ")\n"
                  "Screen Resolution:1440 x 2560 @ 60Hz\n"
                  "Screen DPI:480\n"
                  "Screen Size:6.1 inch\n");
    // The figures were taken once: a later screen shows in the resolution only.
    eng::Screen::set_size(720, 1280);
    EXPECT_NE(ZRSystemInfo::GenSystemInfo().find("Screen Resolution:720 x 1280 @ 60Hz\n"), std::string::npos);
    // Still the diagonal of the first screen. Worked out again for 720 x 1280 it would be about
    // 3.06.
    EXPECT_NEAR(ZRSystemInfo::calcScreenInch(), 6.12f, 0.01f);

    // The shader level 45 prints as 4.5, and a capability the device file leaves out reads False.
    // In the format lists an explicit false and a null, as for Depth and ARGBHalf, print alike.
    EXPECT_EQ(ZRSystemInfo::GenSystemFeaturesInfo(),
              "Shader Model: 4.5\n"
              "Max Texture Size: 8192\n"
              "Max Render Target Count: 4\n"
              "NPOT Support: Full\n"
              "Multi Thread Rendering Support: <color=red>False</color>\n"
              "3D Textures Support: <color=red>False</color>\n"
              "Accelerometer Support: <color=red>False</color>\n"
              "Compute Shader Support: <color=red>False</color>\n"
              "Gyroscope Support: <color=green>True</color>\n"
              "Image Effects Support: <color=green>True</color>\n"
              "GPU Draw Call Instancing Support: <color=red>False</color>\n"
              "Location Service Support: <color=red>False</color>\n"
              "Raw Shadow Depth Sampling Support: <color=green>True</color>\n"
              "Render to Cubemap Support: <color=red>False</color>\n"
              "Built-in Shadows Support: <color=green>True</color>\n"
              "Sparse Textures Support: <color=red>False</color>\n"
              "Viration Support: <color=red>False</color>\n"
              "\nRender Texture Format Supports: \n"
              "\tARGB32: <color=green>True</color>\n"
              "\tDepth: <color=red>False</color>\n"
              "\tARGBHalf: <color=red>False</color>\n"
              "\nTexture Format Supports: \n"
              "\tAlpha8: <color=green>True</color>\n"
              "\tETC2_RGBA8: <color=green>True</color>\n");
}

TEST_F(SystemInfoTest, AnUnknownDeviceReadsAsUnknownWithoutFailing) {
    // Each entry is wrong in its own way: a word for a count, a number for a named value, a word
    // for a flag, and a bare 7 where a pair belongs.
    const eng::SystemFacts f = eng::system_info::from_json(eng::json::parse(
        R"({"processor_count": "eight", "npot_support": 3, "texture_formats": [["A", "yes"], 7]})"));
    EXPECT_EQ(f.processor_count, 0);
    EXPECT_EQ(f.npot_support, eng::NpotSupport::None);
    // The pair with the bad flag is kept and the bare 7 is dropped. The ASSERT guards the index
    // access on the next line.
    ASSERT_EQ(f.texture_formats.size(), 1u);
    // An unreadable flag stays unknown and is not turned into false; only the text below shows it
    // as False.
    EXPECT_FALSE(f.texture_formats[0].second.has_value());
    eng::system_info::set_facts(f);
    EXPECT_EQ(ZRSystemInfo::performanceEval(), Eval::Low);
    // The same 36 as for default facts: unreadable values rate exactly like absent ones.
    EXPECT_FLOAT_EQ(ZRSystemInfo::performanceScore(), 36);
    EXPECT_EQ(ZRSystemInfo::calcScreenInch(), 0) << "no DPI, no size";
    EXPECT_NE(ZRSystemInfo::GenSystemFeaturesInfo().find("\tA: <color=red>False</color>\n"), std::string::npos);
}

TEST_F(SystemInfoTest, TheRenderStatisticsKeepThePeakIncreaseOverTheBaseline) {
    ZRAutoStat::VertsTrisStatData data;
    // Sets the baseline in the order draw calls, triangles, vertices; the samples that follow are
    // measured against it.
    data.BeginSample(10, 1000, 3000);
    data.AddSample(15, 1500, 3100);
    data.AddSample(12, 1800, 2900);
    // Each field keeps its own peak, so the three may come from different samples: draw calls 15 -
    // 10 and vertices 3100 - 3000 from the first, triangles 1800 - 1000 from the second.
    EXPECT_EQ(data.drawCalls, 5);
    EXPECT_EQ(data.triangles, 800);
    EXPECT_EQ(data.vertices, 100);
    // All three figures are below the baseline, so the differences are negative and the peaks must
    // stay.
    data.AddSample(5, 500, 100);
    EXPECT_EQ(data.drawCalls, 5) << "below the baseline changes nothing";
    EXPECT_EQ(data.triangles, 800);
    EXPECT_EQ(data.vertices, 100);
}

}  // namespace
