/*
 * Turns the engine's device facts into a performance score, a level and two rich-text reports.
 * Ratings of processor, memory and graphics are weighted into one score, which is then sorted into
 * a level. The start resolution, DPI, score and level are captured together on first use and
 * shared by the getters and the screen-size calculation. The reports read the other facts afresh
 * at each call. A separate small type at the end records peak rendering costs over a baseline.
 */
#include "tools/dev/ZRSystemInfo.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/runtime.h"

namespace {
struct ZRSystemInfoFigures {
    bool taken = false;
    eng::Resolution originResolution;
    float originDPI = 0;
    float score = 0;
    ZRSystemInfo::PerformanceEval eval = ZRSystemInfo::PerformanceEval::Low;
};

// Whichever getter is called first fills the whole record, so the score, level and screen size
// come from the same moment. Later calls return the stored record until reset_static starts over.
const ZRSystemInfoFigures& ZRSystemInfoTaken() {
    ZRSystemInfoFigures& f = eng::reset_static<ZRSystemInfoFigures>();
    if (!f.taken) {
        f.taken = true;
        f.originResolution = eng::display::current_resolution();
        f.originDPI = eng::display::dpi();
        f.score = ZRSystemInfo::EvaluateGeneralPerformance(eng::system_info::facts());
        // Needs the score stored on the line before.
        f.eval = ZRSystemInfo::EvaluatePerformance(f.score);
    }
    return f;
}

std::string ZRSystemInfoFormatLines(const std::vector<std::pair<std::string, std::optional<bool>>>& formats) {
    std::string out;
    // A format whose query failed counts as unsupported.
    for (const auto& [name, supported] : formats)
        out += "\t" + name + ": " + ZRSystemInfo::ColoredBool(supported.value_or(false)) + "\n";
    return out;
}
}  // namespace

ZRSystemInfo::PerformanceEval ZRSystemInfo::performanceEval() { return ZRSystemInfoTaken().eval; }
float ZRSystemInfo::performanceScore() { return ZRSystemInfoTaken().score; }

// Low shares the final return with any value outside the enum, so the result is a valid string in
// every case.
const char* ZRSystemInfo::EvalName(PerformanceEval eval) {
    switch (eval) {
        case PerformanceEval::Normal: return "Normal";
        case PerformanceEval::Good: return "Good";
        case PerformanceEval::Great: return "Great";
        case PerformanceEval::Low: break;
    }
    return "Low";
}

// `max` must differ from `min`, and `minScore` must not exceed 100, as std::clamp needs ordered
// bounds. With 2 processors on the range 1 to 4, (2 - 1) / 3 * 100 is about 33 and is raised to
// the floor of 40; 3 processors give about 67.
float ZRSystemInfo::CalcScore(float min, float max, float val, float minScore) {
    return std::clamp((val - min) / (max - min) * 100.0f, minScore, 100.0f);
}

// The four ratings share a floor of 40, so a fact reported as 0 still scores 40 instead of going
// negative. Values above the upper bound stop at 100.
float ZRSystemInfo::RateProcessorCount(int count) { return CalcScore(1, 4, static_cast<float>(count), 40); }
float ZRSystemInfo::RateProcessorFrequency(int mhz) { return CalcScore(1600, 2800, static_cast<float>(mhz), 40); }
float ZRSystemInfo::RateMemorySize(int mb) { return CalcScore(256, 4096, static_cast<float>(mb), 40); }
float ZRSystemInfo::RateGraphicsMemorySize(int mb) { return CalcScore(128, 2048, static_cast<float>(mb), 40); }

// Unlike the other ratings this one has no floor: a device that meets none of the tests gets 0.
// Both thresholds are inclusive, so level 30 and size 4096 earn their points, and the five parts
// add up to 100.
float ZRSystemInfo::RateGraphicsFeatures(const eng::SystemFacts& f) {
    float points = 0;
    if (f.graphics_shader_level >= 30) points += 25;
    if (f.max_texture_size >= 4096) points += 15;
    if (f.supports_image_effects) points += 20;
    if (f.supports_raw_shadow_depth_sampling) points += 20;
    if (f.supports_shadows) points += 20;
    return points;
}

// The weights add up to 1, which keeps the result on the ratings' scale. Four processors (100),
// 2500 MHz (75), 2176 MB of memory (50), 1088 MB of graphics memory (50) and full features (100)
// give 10 + 22.5 + 15 + 10 + 10 = 67.5, a Normal device. The lowest result is 0.9 * 40 + 0 = 36.
float ZRSystemInfo::EvaluateGeneralPerformance(const eng::SystemFacts& f) {
    float score = 0;
    score += 0.1f * RateProcessorCount(f.processor_count);
    score += 0.3f * RateProcessorFrequency(f.processor_frequency_mhz);
    score += 0.3f * RateMemorySize(f.system_memory_mb);
    score += 0.2f * RateGraphicsMemorySize(f.graphics_memory_mb);
    score += 0.1f * RateGraphicsFeatures(f);
    return score;
}

// Each bound belongs to the level above it: 60 is Normal, 75 is Good and 85 is Great. The tests
// must stay in rising order, since each relies on the one before having failed.
ZRSystemInfo::PerformanceEval ZRSystemInfo::EvaluatePerformance(float score) {
    if (score < 60) return PerformanceEval::Low;
    if (score < 75) return PerformanceEval::Normal;
    if (score < 85) return PerformanceEval::Good;
    return PerformanceEval::Great;
}

float ZRSystemInfo::calcScreenInch() {
    const ZRSystemInfoFigures& f = ZRSystemInfoTaken();
    // A device that gives no DPI has no size: 0 rather than a division by it.
    if (f.originDPI <= 0) return 0;
    // Pixels divided by dots per inch give inches per side, and Pythagoras gives the diagonal.
    // 1600 x 1200 at 100 DPI is 16 by 12 inches, so 20.
    const float w = static_cast<float>(f.originResolution.width) / f.originDPI;
    const float h = static_cast<float>(f.originResolution.height) / f.originDPI;
    return std::sqrt(w * w + h * h);
}

std::string ZRSystemInfo::ColoredBool(bool val) {
    return val ? "<color=green>True</color>" : "<color=red>False</color>";
}

std::string ZRSystemInfo::GenSystemInfo() {
    const eng::SystemFacts& f = eng::system_info::facts();
    std::string s;
    s += f.operating_system + " OS\n";
    s += fmt::format("{} {} Cores CPU\n", f.processor_type, f.processor_count);
    s += fmt::format("{} Mhz Core Frequency\n", f.processor_frequency_mhz);
    s += f.graphics_device_name + " Graphics Device\n";
    s += f.graphics_device_version + " Graphics Driver\n";
    s += fmt::format("{} Mb Memory\n", f.system_memory_mb);
    s += fmt::format("{} Mb Graphics Memory\n", f.graphics_memory_mb);
    s += "\n";
    s += fmt::format("Performance Evaluation Level: {}({})\n", EvalName(performanceEval()), performanceScore());
    // Resolution and DPI are read live here, while the size line below uses the captured figures.
    // After a change of resolution the two can therefore disagree. Without a DPI the size reads
    // 0.0.
    s += "Screen Resolution:" + eng::to_text(eng::display::current_resolution()) + "\n";
    s += fmt::format("Screen DPI:{}\n", eng::display::dpi());
    s += fmt::format("Screen Size:{:.1f} inch\n", calcScreenInch());
    return s;
}

std::string ZRSystemInfo::GenSystemFeaturesInfo() {
    const eng::SystemFacts& f = eng::system_info::facts();
    std::string s;
    // The level is stored as ten times the shader model, so 45 prints as 4.5.
    s += fmt::format("Shader Model: {:.1f}\n", f.graphics_shader_level / 10.0f);
    s += fmt::format("Max Texture Size: {}\n", f.max_texture_size);
    s += fmt::format("Max Render Target Count: {}\n", f.supported_render_target_count);
    s += std::string("NPOT Support: ") + eng::npot_support_name(f.npot_support) + "\n";
    // The array's order is the order of the lines in the report. A further yes-or-no feature needs
    // one more entry here and nothing else.
    const std::pair<const char*, bool> lines[] = {
        {"Multi Thread Rendering Support: ", f.supports_multithreaded_rendering},
        {"3D Textures Support: ", f.supports_3d_textures},
        {"Accelerometer Support: ", f.supports_accelerometer},
        {"Compute Shader Support: ", f.supports_compute_shaders},
        {"Gyroscope Support: ", f.supports_gyroscope},
        {"Image Effects Support: ", f.supports_image_effects},
        {"GPU Draw Call Instancing Support: ", f.supports_instancing},
        {"Location Service Support: ", f.supports_location_service},
        {"Raw Shadow Depth Sampling Support: ", f.supports_raw_shadow_depth_sampling},
        {"Render to Cubemap Support: ", f.supports_render_to_cubemap},
        {"Built-in Shadows Support: ", f.supports_shadows},
        {"Sparse Textures Support: ", f.supports_sparse_textures},
        {"Viration Support: ", f.supports_vibration},
    };
    for (const auto& [label, on] : lines) s += label + ColoredBool(on) + "\n";
    s += "\nRender Texture Format Supports: \n";
    s += ZRSystemInfoFormatLines(f.render_texture_formats);
    s += "\nTexture Format Supports: \n";
    s += ZRSystemInfoFormatLines(f.texture_formats);
    return s;
}

namespace ZRAutoStat {
// Sets the baseline but leaves the peaks alone, so several rounds of sampling on one record keep
// the largest increase of them all.
void VertsTrisStatData::BeginSample(int dc, int tris, int verts) {
    _beginDrawCalls = dc;
    _beginTris = tris;
    _beginVerts = verts;
}

void VertsTrisStatData::AddSample(int dc, int tris, int verts) {
    // With a baseline of 100 draw calls, a sample of 130 raises the peak to 30 and a later 120
    // leaves it there. A sample below the baseline gives a negative difference, which cannot lower
    // a peak that starts at 0.
    drawCalls = std::max(drawCalls, dc - _beginDrawCalls);
    triangles = std::max(triangles, tris - _beginTris);
    vertices = std::max(vertices, verts - _beginVerts);
}
}  // namespace ZRAutoStat
