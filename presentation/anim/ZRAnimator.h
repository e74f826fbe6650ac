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

#include "engine/mesh.h"
#include "engine/renderer.h"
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

// The animator's level-of-detail part: the model's level count and the level shown.
class ZRAnimLOD {
public:
    explicit ZRAnimLOD(ZRAnimator& owner) : _owner(owner) {}
    // Once: the level count is the first target's number of levels (0 without targets).
    void Initialize();

    int lodCount = 1;
    int lodLevel = 0;
    bool isCulled = false;

private:
    ZRAnimator& _owner;
    bool _initialized = false;
};

// Writes the animation into the model's meshes; state changes ask it for a
// cross-fade.
class ZRAnimBlender {
public:
    explicit ZRAnimBlender(ZRAnimator& owner) : _owner(owner) {}
    virtual ~ZRAnimBlender() = default;
    void Initialize(ZRAnimStateMachine& stateMachine, ZRAnimLOD& lod);
    // Begins (or restarts) a cross-fade of `duration` seconds on every mesh.
    virtual void BeginSmooth(float duration);

protected:
    ZRAnimator& _owner;
    bool _initialized = false;
    ZRAnimLOD* _lod = nullptr;
    const std::vector<ZRAnimStateImpl*>* _stateStack = nullptr;
};

class ZRAnimator : public eng::Behaviour {
public:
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

    ZRAnimStateMachine& stateMachine() { return *_stateMachine; }
    ZRAnimLOD& lod() { return *_lod; }
    ZRAnimBlender& blender() { return *_blender; }

protected:
    void awake() override { Initialize(); }

private:
    bool CheckName(const std::string& name) const;
    void InitRuntimeClips();

    float _speed = 1;
    ZRTick _animationTick{30, 0.001f};
    ZRTick _eventTick{30, 0.001f};
    ZRTick _frameRateLODTick{30, 0.001f};
    int _lodLevel = 0;
    std::vector<std::pair<std::string, std::shared_ptr<ZRAnimClipRuntime>>> _runtimeClipDic;
    bool _clipDicInitialized = false;
    std::unique_ptr<ZRAnimStateMachine> _stateMachine;
    std::unique_ptr<ZRAnimLOD> _lod;
    std::unique_ptr<ZRAnimBlender> _blender;
};

}  // namespace ZRAnimation
