#pragma once
// What the device is and how well it performs: the device score from its
// processor, memory and graphics facts, the summary and feature texts of the
// system-information overlay, and the screen's size in inches. The figures
// are taken once per process (an engine reset, a restart, takes them again);
// later screen changes show in the resolution and DPI lines only.
#include <string>

#include "engine/scene.h"
#include "engine/system_info.h"

class ZRSystemInfo {
public:
    enum class PerformanceEval { Low = 0, Normal = 1, Good = 2, Great = 3 };

    static PerformanceEval performanceEval();
    static float performanceScore();
    static const char* EvalName(PerformanceEval eval);

    static std::string GenSystemInfo();
    static std::string GenSystemFeaturesInfo();
    // "True" in green or "False" in red, as rich-text colour tags.
    static std::string ColoredBool(bool val);

    // The score of the device's facts, 36 to 100.
    static float EvaluateGeneralPerformance(const eng::SystemFacts& facts);
    static PerformanceEval EvaluatePerformance(float score);
    static float RateProcessorCount(int count);
    static float RateProcessorFrequency(int mhz);
    static float RateMemorySize(int mb);
    static float RateGraphicsMemorySize(int mb);
    // 0 to 100 points for the shader level, the texture size and three features.
    static float RateGraphicsFeatures(const eng::SystemFacts& facts);
    // (val - min) / (max - min) * 100, kept within [minScore, 100].
    static float CalcScore(float min, float max, float val, float minScore);
    // The diagonal of the screen at start, from its size and DPI.
    static float calcScreenInch();
};

namespace ZRAutoStat {
// The peak cost a template adds to the render statistics over a baseline.
struct VertsTrisStatData {
    eng::Ref<eng::SceneObject> prefab;
    int drawCalls = 0;
    int triangles = 0;
    int vertices = 0;

    void BeginSample(int dc, int tris, int verts);
    // Raises each figure to the sample's increase over the baseline when larger.
    void AddSample(int dc, int tris, int verts);

private:
    int _beginDrawCalls = 0;
    int _beginTris = 0;
    int _beginVerts = 0;
};
}  // namespace ZRAutoStat
