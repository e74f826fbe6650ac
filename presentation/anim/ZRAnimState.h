#pragma once
// Animation states and the state machine of a `ZRAnimator`. Every clip the
// animator plays has one state (time, loop mode, speed, blend weights,
// cross-fade settings, callbacks, sample buffers); the machine keeps the
// playing states in a stack (index 0 the main state, the rest blended over it)
// and advances their time on the event throttle. The rule that matters:
// callbacks are never called from an update, only queued on `ZRAnimEventBus`
// (first frame, then last frame, then the passed clip events, per state in
// stack order) and run by `TriggerEvents` after the frame's meshes are written.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "presentation/anim/ZRAnimCaches.h"
#include "presentation/anim/ZRAnimClip.h"
#include "presentation/anim/ZRAnimEventBus.h"

namespace ZRAnimation {

enum class InterpMethod { None = 0, Linear = 1 };
enum class LoopMode { None = 0, Loop = 1, Pingpong = 2 };
enum class BlendMode { Average = 0, Additive = 1 };

class ZRAnimator;
class ZRAnimBlender;
class ZRAnimLOD;
class ZRAnimStateImpl;

// The public handle of a state; each state has exactly one, and callbacks get it.
class ZRAnimState {
public:
    explicit ZRAnimState(ZRAnimStateImpl& impl) : _impl(impl) {}
    ZRAnimState(const ZRAnimState&) = delete;
    ZRAnimState& operator=(const ZRAnimState&) = delete;

    const std::string& name() const;
    ZRAnimator* animator() const;
    const std::shared_ptr<ZRAnimClip>& animation() const;

    LoopMode loopMode() const;
    void set_loopMode(LoopMode v);
    InterpMethod interpMethod() const;
    void set_interpMethod(InterpMethod v);
    BlendMode blendMode() const;
    void set_blendMode(BlendMode v);
    float speed() const;
    // NaN or infinity: ArgumentOutOfRangeError, speed unchanged; <= 0 stores 0.
    void set_speed(float v);
    float time() const;
    // Clamped to 0..length; nothing is sampled or queued.
    void set_time(float v);
    float playingTime() const;
    bool isPlaying() const;
    bool isPaused() const;
    void set_isPaused(bool v);
    bool smoothIn() const;
    void set_smoothIn(bool v);
    bool smoothOut() const;
    void set_smoothOut(bool v);
    float smoothInDuration() const;
    void set_smoothInDuration(float v);
    float smoothOutDuration() const;
    void set_smoothOutDuration(float v);
    // Combine onto the existing handlers with `+=`.
    StateCallback& onFirstFrame();
    StateCallback& onLastFrame();
    StateEventCallback& onEvent();

    // An index at or beyond the mesh count logs "meshIndex out of range".
    void SetBlendWeight(int meshIndex, float weight);
    void SetBlendWeight(float weight);
    float GetBlendWeight(int meshIndex) const;
    void Rewind();
    void Sample(float time);

private:
    ZRAnimStateImpl& _impl;
};

class ZRAnimStateImpl : public std::enable_shared_from_this<ZRAnimStateImpl> {
public:
    ZRAnimStateImpl(ZRAnimator& animator, std::shared_ptr<ZRAnimClip> animation, ZRAnimLOD* lod);
    ~ZRAnimStateImpl();
    ZRAnimStateImpl(const ZRAnimStateImpl&) = delete;
    ZRAnimStateImpl& operator=(const ZRAnimStateImpl&) = delete;

    void Enter();
    void Exit();
    void UpdateTime(float deltaTime);
    float ClampTime(float time) const;
    // Seeks to the clamped time and samples at once.
    void Sample(float time);
    // The pose at the current time into `samples`: a stored frame (nearest, or
    // always when the animator uses the mesh cache), an interpolation in the
    // state's buffers, and for additive states the difference to frame 0.
    void UpdateSample();
    void ReleaseSampleCache();
    void ReleaseSampleCache(int meshIndex);
    // The handle as shared by queued records.
    std::shared_ptr<ZRAnimState> handle() { return {shared_from_this(), &facade}; }

    bool _pinging = false;
    int _meshCount = 0;
    std::vector<bool> _requiredCache;
    std::vector<MeshFramePtr> _samplesCache;
    ZRAnimLOD* _lod = nullptr;
    ZRAnimState facade{*this};
    eng::Ref<ZRAnimator> animator;
    std::shared_ptr<ZRAnimClip> animation;
    std::string name;
    float speed = 1;
    float time = 0;
    float playingTime = 0;
    int frameIndex = 0;
    std::vector<float> weight;
    bool isEntered = false;
    bool isDone = true;
    InterpMethod interpMethod = InterpMethod::None;
    LoopMode loopMode = LoopMode::None;
    BlendMode blendMode = BlendMode::Average;
    bool isPause = false;
    bool smoothIn = true;
    float smoothInDuration = 0.2f;
    bool smoothOut = true;
    float smoothOutDuration = 0.2f;
    std::vector<MeshFramePtr> samples;
    bool containsVertexSamples = false, containsNormalSamples = false, containsBoundsSamples = false,
         containsHookSamples = false;
    // Shared with every state of the clip; a cleared cache answers none.
    std::shared_ptr<ZRAnimMeshCache> meshCache;
    StateCallback onFirstFrame;
    StateCallback onLastFrame;
    StateEventCallback onEvent;

private:
    void FirstFrame();
    void LastFrame();
    void CheckTriggerEvent(float start, float end, bool backward);
    // The animator's LOD part while the animator lives (a queued callback may
    // sample a state whose animator is gone).
    const ZRAnimLOD* Lod() const;
    void SampleNearest(int frame);
    void SampleInterpolated(int level);
    void SampleAdditive(int level);
    void RequireSampleCache(int level);
    float NormalizedT(float u) const;
    int VertexCount(int mesh, int level) const;
    int HookCount(int mesh) const;
    // From t by d, clamped at the clip's end; the end sets `reachedEnd`.
    float ForwardToEnd(float t, float d, bool& reachedEnd);
};

class ZRAnimStateMachine {
public:
    explicit ZRAnimStateMachine(ZRAnimator& owner) : _owner(owner) {}

    // Binds the blender and LOD object; only the first call counts.
    void Initialize(ZRAnimBlender* blender, ZRAnimLOD* lod);
    ZRAnimStateImpl* GetState(const std::string& name);
    ZRAnimStateImpl* GetMainState() const;
    ZRAnimStateImpl* ChangeMainState(const std::string& name, bool rewindWhenEntered);
    ZRAnimStateImpl* PushSubState(const std::string& name, bool rewindWhenEntered);
    ZRAnimStateImpl* PopState(const std::string& name);
    void PopSubStates();
    void PopAllState();
    void Update(float deltaTime);
    void ClearExitedStates();
    void TriggerEvents();

    const std::vector<ZRAnimStateImpl*>& stateStack() const { return _stateStack; }

private:
    void BeginSmooth(float duration);
    void Remove(ZRAnimStateImpl* state);

    bool _initialized = false;
    ZRAnimator& _owner;
    ZRAnimBlender* _blender = nullptr;
    ZRAnimLOD* _lod = nullptr;
    std::vector<ZRAnimStateImpl*> _stateStack;
    // Entries are never removed; they own the states.
    std::map<std::string, std::shared_ptr<ZRAnimStateImpl>> stateDic;
};

}  // namespace ZRAnimation
