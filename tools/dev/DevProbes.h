#pragma once
// Developer probes and test-scene components: the frame-rate and memory
// readouts of the screen-space overlay (shown only while the developer options
// ask for them), the performance test scene's switches, and small test pieces.
// Nothing in the game creates them; test scenes carry them.
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/asset.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

namespace ZRAnimation {
class ZRAnimator;
}

// The frame-rate readout "ScreenSpace/Text_FPS". The scene calls UpdateFPS
// once per frame by name; a window of `updateInterval` seconds of real time
// gives the rate.
class TestFPS : public HotBehaviour {
    ZR_CLASS(TestFPS, HotBehaviour, "TestFPS")

public:
    static constexpr const char* kReadoutPath = "ScreenSpace/Text_FPS";

    eng::Ref<eng::Text> text_fps;
    float updateInterval = 0.5f;
    double lastInterval = -1;
    int frames = 0;
    float fps = 0;

    void Awake();
    void UpdateFPS();
};

// The memory readout "ScreenSpace/textMemory/Text_memory" on its panel.
class TestMemory : public HotBehaviour {
    ZR_CLASS(TestMemory, HotBehaviour, "TestMemory")

public:
    static constexpr const char* kReadoutPath = "ScreenSpace/textMemory/Text_memory";
    static constexpr const char* kPanelPath = "ScreenSpace/textMemory";

    eng::Ref<eng::Text> memoryUse;
    eng::Ref<eng::SceneObject> memoryUseGO;

    void Awake();
    void UpdateMemory();

private:
    std::string sUserMemory;
};

// The crowd test scene: its debug-panel switches and the camera moves of its
// controls.
class TestPerformanceScene : public eng::Behaviour {
public:
    static constexpr const char* headNodeName = "Bip01 Head";
    static constexpr const char* leftHandNodeName = "L_Hand";
    static constexpr const char* rightHandNodeName = "R_Hand";
    static constexpr const char* shadowObjName = "shadow";
    static constexpr const char* leftHandObjName = "w_dun_01";
    static constexpr const char* rightHandObjName = "w_jian_02";
    static constexpr const char* headLOD0 = "arm_biaonan2_head_LOD0";
    static constexpr const char* headLOD1 = "arm_biaonan2_head_LOD1";
    static constexpr const char* headLOD2 = "arm_biaonan2_head_LOD2";

    TestPerformanceScene() = default;
    TestPerformanceScene(const TestPerformanceScene& other)
        : eng::Behaviour(other),
          mainCamera(other.mainCamera),
          normalShader(other.normalShader),
          instancingShader(other.instancingShader),
          cameraMoveSpeed(other.cameraMoveSpeed) {}
    ENG_CLONEABLE(TestPerformanceScene)
    void remap(const CloneMap& map) override { mainCamera = map.remap(mainCamera); }

    eng::Ref<eng::SceneObject> mainCamera;
    eng::Ref<eng::Shader> normalShader, instancingShader;
    float cameraMoveSpeed = 10;

    void HandleCameraForward();
    void HandleCameraBackward();
    void HandleCameraLeft();
    void HandleCameraRight();
    void HandleCameraRise();
    void HandleCameraFall();
    void ToggleNode(const std::string& nodeName, bool active);
    void SetFrameRateLODEnable(bool enable);
    void ToggleCombineHead(bool enable);
    void ToggleHeadLOD(const std::string& rendererName, int lodLevel, bool enable);
    // Every mesh renderer of the scene named `rendererName` into its parent's
    // combined mesh (tracking the parent's moves with a change checker) or out.
    static void ToggleMeshCombine(const std::string& rendererName, bool enable, bool useChangeChecker);
    // Splits the animators' renderers into batches once; off gives the split
    // renderers their materials back.
    void SwitchBatchSplit(bool enable, int batchLimit);
    bool initBatchSplitter = false;
    // The material variants; the list forms apply the one-material form to each.
    static void SetEnableCutout(bool on, eng::Material& material);
    static void SetEnableCutout(bool on, const std::vector<eng::Ref<eng::Material>>& materials);
    static void SetEnableCulling(bool on, eng::Material& material);
    static void SetEnableCulling(bool on, const std::vector<eng::Ref<eng::Material>>& materials);
    static void SetEnableSpecular(bool on, eng::Material& material);
    static void SetEnableSpecular(bool on, const std::vector<eng::Ref<eng::Material>>& materials);
    void SwitchInstancing(bool on, eng::Material& material);
    void SwitchInstancing(bool on, const std::vector<eng::Ref<eng::Material>>& materials);
    // Every renderer whose object's name holds `rendererName`: mats[0] when
    // uniform, else mats[n] for a "_LOD<n>" name; others stay.
    static void SetGroupMaterial(const std::string& rendererName, bool uniformMat,
                                 const std::vector<eng::Ref<eng::Material>>& mats);

    const std::vector<eng::Ref<ZRAnimation::ZRAnimator>>& animators() const { return _animators; }

protected:
    void awake() override;
    void start() override;

private:
    void MoveCamera(eng::Vec3 direction);
    std::vector<eng::Ref<ZRAnimation::ZRAnimator>> _animators;
};

// Keeps a skill range indicator `Range` units wide whatever its parents' scale.
class TestSkillIndicator : public eng::Behaviour {
public:
    TestSkillIndicator() : eng::Behaviour(kUpdate) {}
    TestSkillIndicator(const TestSkillIndicator& other) : eng::Behaviour(other), Range(other.Range) {}
    ENG_CLONEABLE(TestSkillIndicator)

    float Range = 100;
    float parentScale() const { return _parentScale; }

protected:
    void start() override;
    void update() override;

private:
    float _parentScale = 1;
};

// Logs "load" every frame while it lives (a test scene's resource probe);
// Clear drops what it holds and unloads the assets nothing uses.
class TestResourcesLoad : public HotBehaviour {
    ZR_CLASS(TestResourcesLoad, HotBehaviour, "TestResourcesLoad")

public:
    eng::Ref<eng::Object> held;

    void Start();
    void Clear();

private:
    eng::Routine LoadLoop();
};

// Plays the clip "issue" with an event at 1 s that logs "DoEvent"; each
// frame serves its two switches once.
class TestAnimation : public eng::Behaviour, public eng::AnimationEventReceiver {
public:
    TestAnimation() : eng::Behaviour(kUpdate) {}
    TestAnimation(const TestAnimation& other) : eng::Behaviour(other), issue(other.issue) {}
    ENG_CLONEABLE(TestAnimation)

    eng::Ref<eng::AnimationClip> issue;
    bool PlayOnce = false;
    bool StopCurrentAndPlayOnce = false;

    bool receive_animation_event(const eng::AnimationEvent& ev) override;

protected:
    void start() override;
    void update() override;

private:
    void PlayIssue();
};

// Once a second, ten pooled copies of `testPrefab` at the origin, the loop's
// time printed when the global timing switch is on.
class PoolSpawnTest : public HotBehaviour {
    ZR_CLASS(PoolSpawnTest, HotBehaviour, "PoolSpawnTest")

public:
    eng::Ref<eng::SceneObject> testPrefab;

    void Start();

private:
    eng::Routine SpawnLoop();
};

// Two GUI buttons that replay or stop every stage-animated rich text below it.
class MagicTextTest : public eng::Behaviour {
public:
    MagicTextTest() : eng::Behaviour(kUpdate) {}
    MagicTextTest(const MagicTextTest& other) : eng::Behaviour(other) {}
    ENG_CLONEABLE(MagicTextTest)

protected:
    void update() override;
};
