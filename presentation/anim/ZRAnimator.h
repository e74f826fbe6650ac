#pragma once
// The vertex animator: an engine component that plays baked clips on a model of
// one or more meshes (`animTargets`, one per mesh, each with its levels of
// detail and hook points). It keeps its clips by name as runtime copies of
// their assets (a clip that does not fit the targets is refused), and its
// playing states in a `ZRAnimStateMachine`; the state operations return the
// public `ZRAnimState` handle. Every name is checked first: empty logs
// "name is null".
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/lod_group.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/ZRTick.h"
#include "presentation/anim/ZRAnimClip.h"
#include "presentation/anim/ZRAnimState.h"

namespace ZRAnimation {

// One level of detail of one animated mesh.
struct LODObject {
    eng::Ref<eng::SceneObject> gameObject;
    eng::Ref<eng::MeshFilter> meshFilter;
    eng::Ref<eng::Renderer> renderer;
};

// One animated mesh of the model: its levels (0 the finest) and the hook
// points the clips drive (may be absent).
struct AnimateTarget {
    std::vector<LODObject> lods;
    std::optional<std::vector<eng::Ref<eng::Transform>>> hooks;
};

// The animator's level-of-detail part: builds the engine's LOD group for the
// model (two or more levels, heights evenly from 0.06 down to 0.002) and reads
// back each frame which level is shown, the coarsest visible one winning.
// Without a group (fewer than two levels) adding renderers does nothing but
// warn.
class ZRAnimLOD {
public:
    explicit ZRAnimLOD(ZRAnimator& owner) : _owner(owner) {}
    // Once: the level count is the first target's number of levels (0 without targets).
    void Initialize();
    void Update();
    void UpdateLODLevel();
    float CalcLODHeight(int lodLevel, int lodCount) const;
    void ForceLOD(int lodLevel);
    void RestoreLOD();
    void SetLODVisible(int level, bool visible);
    bool enabled() const { return _enabled; }
    void set_enabled(bool value);
    void AddRenderer(const std::vector<eng::Ref<eng::Renderer>>& renderers, int lodLevel);
    void RemoveRenderer(const std::vector<eng::Ref<eng::Renderer>>& renderers, int lodLevel);
    void AddHookPointsLOD();
    // Level -> renderers of hook attachments named with a level; none without targets.
    std::optional<std::vector<std::pair<int, std::vector<eng::Ref<eng::Renderer>>>>> FindHookPointsLOD() const;
    eng::LODGroup* lodGroup() const { return _lodGroup.get(); }

    int lodCount = 1;
    int lodLevel = 0;
    bool isCulled = false;

private:
    void InitLODGroup();
    ZRAnimator& _owner;
    bool _initialized = false;
    bool _enabled = true;
    eng::Ref<eng::LODGroup> _lodGroup;
    std::optional<std::vector<eng::LODGroup::LOD>> _lods;
    const float _lodHeightStart = 0.06f;
    const float _lodHeightCull = 0.002f;
};

// A marker component with nothing of its own.
class ZRAnimCulling : public eng::Behaviour {
public:
    ZRAnimCulling() = default;
    ZRAnimCulling(const ZRAnimCulling&) = default;
    ENG_CLONEABLE(ZRAnimCulling)
};

// The cross-fade of one mesh: each write mixes the new pose into the last
// output with the elapsed share of the fade's duration.
class ZRAnimSmoother {
public:
    void BeginSmooth(const std::vector<eng::Vec3>* vertices, const std::vector<eng::Vec3>* normals, eng::Bounds bounds,
                     int lodLevel, const std::optional<std::vector<eng::Ref<eng::Transform>>>& hooks,
                     bool smoothNormal, bool smoothBounds, float duration);
    void Update(float deltaTime);
    void SmoothFrame(MeshFrame& frame, int lodLevel, bool smoothNormal, bool smoothBounds);
    // The snapshot goes back to the pools and the fade ends.
    void ReleaseCache();

    bool isProcessing = false;

private:
    int _lodLevel = 0;
    float _duration = 0, _time = 0, _t = 0, _oneMinusT = 1;
    MeshFramePtr _smoothCache;
};

// Writes the animation into the model's meshes on each mesh update: the main
// state's pose, average and additive sub-states mixed in, the cross-fade, and
// the shared mesh cache where one state plays alone. Pooled frames and arrays
// are borrowed and returned within the update.
class ZRAnimBlender {
public:
    explicit ZRAnimBlender(ZRAnimator& owner) : _owner(owner) {}
    virtual ~ZRAnimBlender();
    void Initialize(ZRAnimStateMachine& stateMachine, ZRAnimLOD& lod);
    void Update(float deltaTime);
    // Begins (or restarts) a cross-fade of `duration` seconds on every mesh.
    virtual void BeginSmooth(float duration);
    void GetSamples(ZRAnimStateImpl& state, int meshIndex, int lodLevel, MeshFrame& buffer, bool copyData);
    void Destroy();

    struct LODTarget {
        int vertexCount = 0;
        std::shared_ptr<eng::Mesh> mesh;  // the animator's own writable copy
        eng::Ref<eng::SceneObject> gameObject;
        eng::Ref<eng::MeshFilter> meshFilter;
    };
    struct MeshTarget {
        std::vector<LODTarget> lods;
        std::optional<std::vector<eng::Ref<eng::Transform>>> hooks;
        ZRAnimSmoother smoother;
    };
    const std::vector<MeshTarget>& meshTargets() const { return _meshTargets; }
    bool isUsingCachedMesh() const { return _isUsingCachedMesh; }

protected:
    ZRAnimator& _owner;
    bool _initialized = false;
    ZRAnimLOD* _lod = nullptr;
    int _lodCount = 0;
    int _lodLevel = 0;
    const std::vector<ZRAnimStateImpl*>* _stateStack = nullptr;

private:
    void InitMeshTargets();
    void UpdateOneMesh(int meshIndex);
    void BlendSamples(MeshFrame& a, const MeshFrame& b, float weight, float srcWeight, bool additive);
    void DoUpdateMesh(int meshIndex, const eng::Ref<eng::Mesh>& cached);

    MeshFramePtr _sampleCache;
    bool _sampleCacheAllocated = false;
    std::vector<MeshTarget> _meshTargets;
    std::vector<ZRAnimStateImpl*> _additiveBlendStates;
    std::vector<ZRAnimStateImpl*> _averageBlendStates;
    bool _precomputeNormals = false;
    bool _precomputeBounds = false;
    bool _isUsingCachedMesh = false;
    ZRAnimStateImpl* _lastMainState = nullptr;
};

class ZRAnimator : public eng::Behaviour {
public:
    // The preview sampler of editing tools: scrubs clips outside play on the
    // finest level, and puts the model back as it was when it stops.
    class EditorAnimator {
    public:
        explicit EditorAnimator(ZRAnimator& animator) : _animator(animator) {}
        void Initialize() { _animator.Initialize(); }
        void StartSampling();
        bool Sample(const std::string& name, float time, InterpMethod interpMethod);
        void Update(float deltaTime);
        void StopSampling();
        void RemoveInvalidAnimations();
        bool isSampling = false;

    private:
        struct HookPose {
            eng::Vec3 position;
            eng::Quat rotation;
        };
        ZRAnimator& _animator;
        std::vector<eng::Ref<eng::Mesh>> _originMesh;
        std::vector<std::vector<HookPose>> _originHooks;
    };

    ZRAnimator();
    ~ZRAnimator() override;
    ZRAnimator(const ZRAnimator& other);
    ENG_CLONEABLE(ZRAnimator)

    // Editor values, read by the state machine, blender and LOD part.
    std::optional<std::vector<AnimateTarget>> animTargets;
    int meshCount = 0;
    bool isPaused = false;
    bool updateNormal = true;
    bool updateBounds = true;
    bool useMeshCache = true;
    bool frameRateLODEnabled = true;
    // Clips assigned in the editor, copied in on first use.
    std::vector<std::shared_ptr<ZRAnimClipAsset>> _serializedAnim;

    float speed() const { return _speed; }
    // Negative: ArgumentOutOfRangeError "speed can not less than zero", unchanged.
    void set_speed(float value);
    // The mesh update rate (updates per second).
    int animateFrameRate() const { return static_cast<int>(_animationTick.frameRate()); }
    void set_animateFrameRate(int value);
    // The rate of state time and callbacks; 0 or less is refused like a negative speed.
    int eventFrameRate() const { return static_cast<int>(_eventTick.frameRate()); }
    void set_eventFrameRate(int value);
    int lodLevel() const { return _lodLevel; }
    int LODFrameRate() const { return static_cast<int>(_frameRateLODTick.frameRate()); }
    // A camera (or any transform) whose distance lowers the mesh update rate.
    eng::Ref<eng::Transform> LODCameraTransform() const { return _LODCameraTransform; }
    void set_LODCameraTransform(eng::Ref<eng::Transform> t);
    float frameRateLODMinDistance() const { return _frameRateLODMinDistance; }
    void set_frameRateLODMinDistance(float v);
    float frameRateLODMaxDistance() const { return _frameRateLODMaxDistance; }
    void set_frameRateLODMaxDistance(float v);
    int frameRateLODFrameRange() const { return _frameRateLODFrameRange; }
    void set_frameRateLODFrameRange(int v) { _frameRateLODFrameRange = v < 0 ? 0 : v; }

    // The animator's own initialisation (also run when the component wakes);
    // each part runs once only.
    void Initialize();

    std::shared_ptr<ZRAnimClipRuntime> AddAnimation(const std::shared_ptr<ZRAnimClipAsset>& anim);
    void RemoveAnimation(const std::string& name);
    void RemoveAllAnimation();
    std::shared_ptr<ZRAnimClipRuntime> GetAnimation(const std::string& name);
    std::vector<std::shared_ptr<ZRAnimClipRuntime>> GetAnimations();
    std::vector<std::shared_ptr<ZRAnimClipRuntime>> GetAnimationArray() { return GetAnimations(); }
    std::vector<std::shared_ptr<ZRAnimClipAsset>> GetSerializedAnimations() const { return _serializedAnim; }
    bool ContainsAnimation(const std::string& name);

    ZRAnimState* GetState(const std::string& name);
    ZRAnimState* GetMainState();
    ZRAnimState* ChangeMainState(const std::string& name, bool rewindWhenEntered);
    ZRAnimState* PushSubState(const std::string& name, bool rewindWhenEntered);
    ZRAnimState* PopState(const std::string& name);
    void PopSubStates();
    void PopAllState();
    std::vector<std::string> GetStack() const;
    bool IsPlaying(const std::string& name);

    // None in the shipped configuration; tools make one with `MakeEditorAnimator`.
    EditorAnimator* editorAnimator() const { return _editorAnimator.get(); }
    EditorAnimator& MakeEditorAnimator();

    ZRAnimStateMachine& stateMachine() { return *_stateMachine; }
    ZRAnimLOD& lod() { return *_lod; }
    ZRAnimBlender& blender() { return *_blender; }

    void AddLODRenderer(const std::vector<eng::Ref<eng::Renderer>>& renderers, int lodLevel) {
        _lod->AddRenderer(renderers, lodLevel);
    }
    void RemoveLODRenderer(const std::vector<eng::Ref<eng::Renderer>>& renderers, int lodLevel) {
        _lod->RemoveRenderer(renderers, lodLevel);
    }
    void AddHookPointsLODRenderers() { _lod->AddHookPointsLOD(); }
    void ForceLOD(int level) { _lod->ForceLOD(level); }
    void RestoreLOD() { _lod->RestoreLOD(); }
    void SetLODEnabled(bool enabled) { _lod->set_enabled(enabled); }
    void SetLODVisible(int level, bool visible) { _lod->SetLODVisible(level, visible); }

    // The once-per-frame step: LOD read-back, state time and callbacks on the
    // event throttle, meshes on the animation (or distance) throttle, and the
    // queued callbacks after the meshes were written.
    void FrameStep(float frameTime);
    // The throttles count afresh from the next step, whatever phase the frames
    // since the animator was made left them in.
    void RestartTicks() {
        _animationTick.PopDelta();
        _eventTick.PopDelta();
        _frameRateLODTick.PopDelta();
    }

protected:
    void awake() override { Initialize(); }
    void late_update() override { FrameStep(eng::Time::delta_time()); }
    void on_destroy() override { _blender->Destroy(); }

private:
    bool CheckName(const std::string& name) const;
    bool UsesDistanceRate() const;
    void UpdateLODFrameRate();
    void InitRuntimeClips();

    float _speed = 1;
    ZRTick _animationTick{30, 0.001f};
    ZRTick _eventTick{30, 0.001f};
    ZRTick _frameRateLODTick{30, 0.001f};
    int _lodLevel = 0;
    eng::Ref<eng::Transform> _LODCameraTransform;
    bool _gotLODCameraTransform = false;
    float _frameRateLODMinDistance = 30;
    float _frameRateLODMaxDistance = 100;
    int _frameRateLODFrameRange = 10;
    std::vector<std::pair<std::string, std::shared_ptr<ZRAnimClipRuntime>>> _runtimeClipDic;
    bool _clipDicInitialized = false;
    std::unique_ptr<ZRAnimStateMachine> _stateMachine;
    std::unique_ptr<ZRAnimLOD> _lod;
    std::unique_ptr<ZRAnimBlender> _blender;
    std::unique_ptr<EditorAnimator> _editorAnimator;
};

// The usage sample: buttons play its clips, with cross-fades; it idles when
// nothing plays, unless it died.
class ZRAnimationExample : public eng::Behaviour {
public:
    ZRAnimationExample() : eng::Behaviour(kUpdate) {}
    ZRAnimationExample(const ZRAnimationExample&) = default;
    ENG_CLONEABLE(ZRAnimationExample)

    bool dead = false;
    eng::Ref<ZRAnimator> animator;
    std::shared_ptr<ZRAnimClipAsset> idle, run, runWithShield, leftChop, rightChop, die;

    void Idle() { Play(idle, true, false); }
    void Run() { Play(run, true, false); }
    void RunWithShield() { Play(runWithShield, true, false); }
    void LeftChop() { Play(leftChop, false, false); }
    void RightChop() { Play(rightChop, false, false); }
    void Die() { Play(die, false, true); }

protected:
    void update() override;

private:
    void Play(const std::shared_ptr<ZRAnimClipAsset>& clip, bool loop, bool dies);
};

}  // namespace ZRAnimation
