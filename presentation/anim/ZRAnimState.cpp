/*
 * Plays baked clips as states: each state moves its own clock, queues the callbacks that the clock
 * passes and turns its time into a pose for every sub-mesh. The state machine keeps the active
 * states on a stack, with slot 0 as the main state and the rest as sub states, while `stateDic`
 * owns them and the stack holds raw pointers. In a frame, `Update` moves the clocks,
 * `UpdateSample` points `samples` at stored frames or at pooled buffers, `ClearExitedStates` takes
 * finished states off the stack and `TriggerEvents` runs what was queued. Callbacks are queued
 * while the stack is being walked, so they cannot change it under the loop.
 */
#include "presentation/anim/ZRAnimState.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"
#include "engine/log.h"
#include "presentation/anim/ZRAnimUtils.h"
#include "presentation/anim/ZRAnimator.h"

namespace ZRAnimation {

// ---------------------------------------------------------------- handle

const std::string& ZRAnimState::name() const { return _impl.name; }
ZRAnimator* ZRAnimState::animator() const { return _impl.animator.get(); }
const std::shared_ptr<ZRAnimClip>& ZRAnimState::animation() const { return _impl.animation; }
LoopMode ZRAnimState::loopMode() const { return _impl.loopMode; }
void ZRAnimState::set_loopMode(LoopMode v) { _impl.loopMode = v; }
InterpMethod ZRAnimState::interpMethod() const { return _impl.interpMethod; }
void ZRAnimState::set_interpMethod(InterpMethod v) { _impl.interpMethod = v; }
BlendMode ZRAnimState::blendMode() const { return _impl.blendMode; }
void ZRAnimState::set_blendMode(BlendMode v) { _impl.blendMode = v; }
float ZRAnimState::speed() const { return _impl.speed; }

// NaN and infinities throw before anything is stored, so the old speed survives. Negative values
// become 0, which `UpdateTime` treats as standing still; backward play comes from the ping-pong
// mode, not from the sign of the speed.
void ZRAnimState::set_speed(float v) {
    if (!std::isfinite(v)) throw eng::ArgumentOutOfRangeError("");
    _impl.speed = v <= 0 ? 0 : v;
}

float ZRAnimState::time() const { return _impl.time; }
// Moves the clock without sampling or queueing events; the pose follows at the next
// `UpdateSample`.
void ZRAnimState::set_time(float v) { _impl.time = _impl.ClampTime(v); }
float ZRAnimState::playingTime() const { return _impl.playingTime; }
// A paused state still counts as playing, because pausing leaves `isDone` alone.
bool ZRAnimState::isPlaying() const { return !_impl.isDone; }
bool ZRAnimState::isPaused() const { return _impl.isPause; }
void ZRAnimState::set_isPaused(bool v) { _impl.isPause = v; }
bool ZRAnimState::smoothIn() const { return _impl.smoothIn; }
void ZRAnimState::set_smoothIn(bool v) { _impl.smoothIn = v; }
bool ZRAnimState::smoothOut() const { return _impl.smoothOut; }
void ZRAnimState::set_smoothOut(bool v) { _impl.smoothOut = v; }
float ZRAnimState::smoothInDuration() const { return _impl.smoothInDuration; }
void ZRAnimState::set_smoothInDuration(float v) { _impl.smoothInDuration = std::max(0.f, v); }
float ZRAnimState::smoothOutDuration() const { return _impl.smoothOutDuration; }
void ZRAnimState::set_smoothOutDuration(float v) { _impl.smoothOutDuration = std::max(0.f, v); }
// Handed out by reference so that callers can assign or combine callbacks in place. Records
// already queued hold their own copy and are not affected.
StateCallback& ZRAnimState::onFirstFrame() { return _impl.onFirstFrame; }
StateCallback& ZRAnimState::onLastFrame() { return _impl.onLastFrame; }
StateEventCallback& ZRAnimState::onEvent() { return _impl.onEvent; }

void ZRAnimState::SetBlendWeight(int meshIndex, float weight) {
    // Negative indexes are reported like those beyond the count.
    if (meshIndex < 0 || meshIndex >= _impl._meshCount) {
        eng::log::error("meshIndex out of range");
        return;
    }
    _impl.weight[static_cast<size_t>(meshIndex)] = std::clamp(weight, 0.f, 1.f);
}

void ZRAnimState::SetBlendWeight(float weight) {
    for (float& w : _impl.weight) w = std::clamp(weight, 0.f, 1.f);
}

float ZRAnimState::GetBlendWeight(int meshIndex) const {
    if (meshIndex < 0 || meshIndex >= _impl._meshCount) {
        eng::log::error("meshIndex out of range");
        return 1;
    }
    return _impl.weight[static_cast<size_t>(meshIndex)];
}

// Resets the clock alone. `Enter` also clears `playingTime` and revives a finished state.
void ZRAnimState::Rewind() { _impl.time = 0; }
void ZRAnimState::Sample(float time) { _impl.Sample(time); }

// ---------------------------------------------------------------- state

ZRAnimStateImpl::ZRAnimStateImpl(ZRAnimator& owner, std::shared_ptr<ZRAnimClip> clip, ZRAnimLOD* lod)
    : _meshCount(clip->meshCount() < 0 ? 0 : clip->meshCount()),
      _requiredCache(static_cast<size_t>(_meshCount), false),
      _lod(lod),
      animator(owner),
      animation(std::move(clip)),
      name(animation->name()),
      weight(static_cast<size_t>(_meshCount), 1.f),
      samples(static_cast<size_t>(_meshCount)) {
    // The constructor argument has been moved from by now, so the clip is read through
    // `animation`. Without level-of-detail data the clip counts as having one level.
    meshCache = ZRAnimMeshCache::GetCache(*animation, animation->frameCount(), animation->meshCount(),
                                          lod ? lod->lodCount : 1);
}

// Buffers still taken go with the state: the pools may already be gone.
ZRAnimStateImpl::~ZRAnimStateImpl() = default;

// Makes a finished or new state playable again. Pause flag, speed and blend weights are kept from
// earlier use.
void ZRAnimStateImpl::Enter() {
    time = 0;
    playingTime = 0;
    isEntered = true;
    isDone = false;
}

// Leaves `time` where it was and gives the pooled arrays back, so a state that is off the stack
// holds no sampling buffers.
void ZRAnimStateImpl::Exit() {
    isEntered = false;
    isDone = true;
    ReleaseSampleCache();
}

// In a clip of 2 seconds, 2.5 becomes 2 and -1 becomes 0.
float ZRAnimStateImpl::ClampTime(float t) const {
    const float length = animation->length();
    if (t > length) return length;
    if (t <= 0) return 0;
    return t;
}

// Shows a pose at a chosen time without queueing callbacks or counting towards `playingTime`,
// since those belong to `UpdateTime`.
void ZRAnimStateImpl::Sample(float t) {
    time = ClampTime(t);
    UpdateSample();
}

// ---------------------------------------------------------------- sampling

namespace {
eng::Vec3 Lerp(eng::Vec3 a, eng::Vec3 b, float f) { return a * (1 - f) + b * f; }

}  // namespace

// `_lod` is a raw pointer, so it is handed out only while the animator exists. Without it,
// sampling falls back to level 0.
const ZRAnimLOD* ZRAnimStateImpl::Lod() const { return animator.get() ? _lod : nullptr; }

// An absent table, mesh or level counts as 0 vertices, which makes the sampling loops skip the
// mesh instead of reading past an array.
int ZRAnimStateImpl::VertexCount(int mesh, int level) const {
    const auto& counts = animation->meshVertexCount();
    if (!counts || mesh < 0 || static_cast<size_t>(mesh) >= counts->size()) return 0;
    const auto& lods = (*counts)[static_cast<size_t>(mesh)].lodVertexCount;
    return level >= 0 && static_cast<size_t>(level) < lods.size() ? lods[static_cast<size_t>(level)] : 0;
}

int ZRAnimStateImpl::HookCount(int mesh) const {
    const auto& hooks = animation->hookCount();
    return hooks && mesh >= 0 && static_cast<size_t>(mesh) < hooks->size() ? (*hooks)[static_cast<size_t>(mesh)] : 0;
}

// Snaps `u`, the position between two clip frames, to the steps the animator can show. A clip at
// least as fast as the update rate gets the nearer frame, 0 or 1. A slower one is rounded down to
// a multiple of clip rate over update rate: with 15 against 30 the step is 0.5, so 0.8 becomes
// 0.5. Without an animator the update rate is taken as 30.
float ZRAnimStateImpl::NormalizedT(float u) const {
    const float c = static_cast<float>(animation->frameRate());
    const ZRAnimator* owner = animator.get();
    const float a = static_cast<float>(owner ? owner->animateFrameRate() : 30);
    if (c >= a) return u < 0.5f ? 0.f : 1.f;
    const float step = c / a;
    return step * std::trunc(u / step);
}

// Points `samples` straight at the asset's stored poses, so no vertex is copied and no buffer is
// taken. A sub-mesh the frame does not hold gets a null sample.
void ZRAnimStateImpl::SampleNearest(int frame) {
    const auto& frames = *animation->frames();
    // A stored frame is only read, never written; indexes stay inside the frames.
    frame = std::clamp(frame, 0, static_cast<int>(frames.size()) - 1);
    frameIndex = frame;
    const auto& meshes = frames[static_cast<size_t>(frame)].meshes;
    for (int i = 0; i < _meshCount; ++i)
        samples[static_cast<size_t>(i)] = static_cast<size_t>(i) < meshes.size() ? meshes[static_cast<size_t>(i)] : nullptr;
    // Nothing is computed here, so the flags follow the clip alone; the animator's `updateNormal`
    // and `updateBounds` matter only when interpolating.
    containsVertexSamples = animation->containsVertices();
    containsNormalSamples = animation->containsNormals();
    containsBoundsSamples = animation->containsBounds();
    containsHookSamples = animation->containsHooks();
}

// Takes pooled arrays for one level, once per sub-mesh. A sub-mesh already marked in
// `_requiredCache` is skipped, so its arrays stay those of the level they were taken for until
// `ReleaseSampleCache` clears the mark.
void ZRAnimStateImpl::RequireSampleCache(int level) {
    const ZRAnimLOD* lod = Lod();
    const int levels = std::max({lod ? lod->lodCount : 1, level + 1, 1});
    if (_samplesCache.empty()) _samplesCache = ZRAnimUtils::AllocMeshFrame(_meshCount, levels, true);
    for (int i = 0; i < _meshCount; ++i) {
        if (_requiredCache[static_cast<size_t>(i)]) continue;
        _requiredCache[static_cast<size_t>(i)] = true;
        MeshFrame& f = *_samplesCache[static_cast<size_t>(i)];
        // The frames were allocated on first use and survive a release, so a later, higher level
        // may need more room than they have.
        if (f.lodVertices.size() <= static_cast<size_t>(level)) f.lodVertices.resize(static_cast<size_t>(level) + 1);
        LODVertices& l = f.lodVertices[static_cast<size_t>(level)];
        const int n = VertexCount(i, level);
        if (animation->containsVertices()) l.vertices = ZRAnimVarCache::RequireVector3Array(n);
        if (animation->containsNormals()) l.normals = ZRAnimVarCache::RequireVector3Array(n);
        if (animation->containsHooks()) f.hooks = ZRAnimVarCache::RequireHookArray(HookCount(i));
    }
}

// Blends the two frames around the current time. At 10 frames a second, 0.25 s gives x = 2.5, so
// frames 2 and 3 with a position of 0.5; at an update rate of 20 the step is 0.5 and the factor
// stays 0.5. A whole x, such as 3, gives frames 2 and 3 with position 1, which lands on frame 3.
void ZRAnimStateImpl::SampleInterpolated(int level) {
    const int last = animation->frameCount() - 1;
    const float x = time * static_cast<float>(animation->frameRate());
    int next = static_cast<int>(std::ceil(x));
    int prev = next - 1;
    const float f = NormalizedT(x - static_cast<float>(prev));
    // A factor at either end needs no blending, so the stored frame is used directly and no buffer
    // is taken.
    if (f == 0) return SampleNearest(prev);
    if (f == 1) return SampleNearest(next);
    // At time 0 with a clip rate that does not divide the update rate the
    // factor stays below 1: never read before frame 0.
    prev = std::clamp(prev, 0, last);
    // Near the end of a clip `next` can pass the last frame. With 10 frames at 10 a second, 0.95 s
    // gives frames 9 and 10; both become 9 and the last pose is held.
    next = std::clamp(next, 0, last);
    frameIndex = prev;
    RequireSampleCache(level);
    const ZRAnimator* owner = animator.get();
    containsVertexSamples = animation->containsVertices();
    // Normals and bounds are blended only on the animator's request. When a flag is off the buffer
    // may hold old values, so readers must check the flag first.
    containsNormalSamples = animation->containsNormals() && owner && owner->updateNormal;
    containsBoundsSamples = animation->containsBounds() && owner && owner->updateBounds;
    containsHookSamples = animation->containsHooks();
    const auto& frames = *animation->frames();
    const size_t l = static_cast<size_t>(level);
    for (int i = 0; i < _meshCount; ++i) {
        // Read without a check: every frame must hold a pose for each of the clip's sub-meshes.
        const MeshFrame& A = *frames[static_cast<size_t>(prev)].meshes[static_cast<size_t>(i)];
        const MeshFrame& B = *frames[static_cast<size_t>(next)].meshes[static_cast<size_t>(i)];
        MeshFrame& out = *_samplesCache[static_cast<size_t>(i)];
        // `samples` may still point at a shared stored frame from an earlier `SampleNearest`, so
        // it is turned to this state's own buffer.
        samples[static_cast<size_t>(i)] = _samplesCache[static_cast<size_t>(i)];
        const size_t n = static_cast<size_t>(VertexCount(i, level));
        if (n > 0 && l < A.lodVertices.size() && l < B.lodVertices.size()) {
            if (containsVertexSamples)
                for (size_t k = 0; k < n; ++k)
                    (*out.lodVertices[l].vertices)[k] =
                        Lerp((*A.lodVertices[l].vertices)[k], (*B.lodVertices[l].vertices)[k], f);
            if (containsNormalSamples)
                for (size_t k = 0; k < n; ++k)
                    (*out.lodVertices[l].normals)[k] =
                        Lerp((*A.lodVertices[l].normals)[k], (*B.lodVertices[l].normals)[k], f);
        }
        if (containsBoundsSamples)
            out.bounds = {Lerp(A.bounds.center, B.bounds.center, f), Lerp(A.bounds.extents, B.bounds.extents, f)};
        if (containsHookSamples)
            for (size_t h = 0; h < static_cast<size_t>(HookCount(i)); ++h) {
                const HookPoint &a = (*A.hooks)[h], &b = (*B.hooks)[h];
                (*out.hooks)[h] = {Lerp(a.position, b.position, f), Nlerp(a.rotation, b.rotation, f)};
            }
    }
}

// Turns the current sample into its difference from frame 0, so a point at 5 that starts at 3
// becomes 2. It runs after a sampler has filled `samples`, and writes to the state's own buffer
// because the sample may be a stored frame shared with other states.
void ZRAnimStateImpl::SampleAdditive(int level) {
    RequireSampleCache(level);
    const auto& first = (*animation->frames())[0].meshes;
    const size_t l = static_cast<size_t>(level);
    for (int i = 0; i < _meshCount; ++i) {
        const MeshFrame& S = *samples[static_cast<size_t>(i)];
        const MeshFrame& R = *first[static_cast<size_t>(i)];
        MeshFrame& out = *_samplesCache[static_cast<size_t>(i)];
        const size_t n = static_cast<size_t>(VertexCount(i, level));
        // Each entry is read before it is written, so `samples` may be the buffer itself.
        if (n > 0 && l < S.lodVertices.size() && l < R.lodVertices.size()) {
            if (animation->containsVertices())
                for (size_t k = 0; k < n; ++k)
                    (*out.lodVertices[l].vertices)[k] = (*S.lodVertices[l].vertices)[k] - (*R.lodVertices[l].vertices)[k];
            if (animation->containsNormals() && S.lodVertices[l].normals)
                for (size_t k = 0; k < n; ++k)
                    (*out.lodVertices[l].normals)[k] = (*S.lodVertices[l].normals)[k] - (*R.lodVertices[l].normals)[k];
        }
        if (animation->containsBounds())
            out.bounds = {S.bounds.center - R.bounds.center, S.bounds.extents - R.bounds.extents};
        if (animation->containsHooks())
            for (size_t h = 0; h < static_cast<size_t>(HookCount(i)); ++h) {
                // The rotation difference stands on the left: multiplying it by the frame 0
                // rotation gives the sampled rotation back.
                const HookPoint &s = (*S.hooks)[h], &r = (*R.hooks)[h];
                (*out.hooks)[h] = {s.position - r.position, s.rotation * r.rotation.inverse()};
            }
        // Changed last, because `S` refers to the pose that `samples` pointed at until now.
        samples[static_cast<size_t>(i)] = _samplesCache[static_cast<size_t>(i)];
    }
}

void ZRAnimStateImpl::UpdateSample() {
    // Both samplers and the additive step read at least one frame, so an empty clip must stop
    // here; `samples` stays as it was.
    if (animation->frameCount() == 0) return;
    const ZRAnimLOD* lod = Lod();
    const int level = lod ? lod->lodLevel : 0;
    const ZRAnimator* owner = animator.get();
    // The mesh cache path uses whole frames, as does interpolation set to none. The cast drops the
    // fraction: 0.25 s at 10 frames a second is 2.5, so frame 2 is shown.
    if ((owner && owner->useMeshCache) || interpMethod == InterpMethod::None)
        SampleNearest(static_cast<int>(time * static_cast<float>(animation->frameRate())));
    else
        SampleInterpolated(level);
    if (blendMode == BlendMode::Additive) SampleAdditive(level);
}

void ZRAnimStateImpl::ReleaseSampleCache() {
    for (int m = 0; m < _meshCount; ++m) ReleaseSampleCache(m);
}

// The mark makes a repeated release harmless, as the arrays are recycled once per taking. The
// frame objects stay for reuse, and clearing the mark lets `RequireSampleCache` take arrays again.
void ZRAnimStateImpl::ReleaseSampleCache(int meshIndex) {
    if (meshIndex < 0 || meshIndex >= _meshCount || !_requiredCache[static_cast<size_t>(meshIndex)]) return;
    if (static_cast<size_t>(meshIndex) < _samplesCache.size())
        if (MeshFrame* f = _samplesCache[static_cast<size_t>(meshIndex)].get())
            for (size_t l = 0; l < f->lodVertices.size(); ++l) ZRAnimVarCache::RecycleMembers(*f, static_cast<int>(l));
    _requiredCache[static_cast<size_t>(meshIndex)] = false;
}

// An unset callback is not queued, since running its record would call through a null pointer.
void ZRAnimStateImpl::FirstFrame() {
    if (onFirstFrame) ZRAnimEventBus::PushEvent(onFirstFrame, handle());
}

void ZRAnimStateImpl::LastFrame() {
    if (onLastFrame) ZRAnimEventBus::PushEvent(onLastFrame, handle());
}

// Queues the clip events in a window that includes both ends, so events at time 0 and at the very
// end are reached. `start` is the lower time even for backward play, which only reverses the walk
// through the list; events come out in time order if the list is kept in it.
void ZRAnimStateImpl::CheckTriggerEvent(float start, float end, bool backward) {
    const EventArray& events = animation->events();
    if (!events || !onEvent) return;
    const auto& list = *events;
    const auto fire = [&](const Event& e) {
        if (start <= e.time && e.time <= end) ZRAnimEventBus::PushEvent(onEvent, handle(), e.name, e.param);
    };
    if (backward)
        for (size_t i = list.size(); i-- > 0;) fire(list[i]);
    else
        for (const Event& e : list) fire(e);
}

// The forward step shared by single play and the first leg of ping-pong. With length 1, a step of
// 0.2 from 0.9 stops at 1, sets the flag and checks events from 0.9 to 1. The flag is set but not
// cleared here, and the last-frame callback is queued ahead of the events of that stretch.
float ZRAnimStateImpl::ForwardToEnd(float t, float d, bool& reachedEnd) {
    // Exact comparison works because entering, rewinding and looping all store a plain 0. The
    // callback is therefore queued by the step that leaves time 0, not on entry.
    if (t == 0) FirstFrame();
    float n = t + d;
    if (n >= animation->length()) {
        LastFrame();
        reachedEnd = true;
        n = animation->length();
    }
    CheckTriggerEvent(t, n, false);
    return n;
}

void ZRAnimStateImpl::UpdateTime(float deltaTime) {
    // `playingTime` stands still too while paused or at speed 0.
    if (isPause || speed == 0) return;
    const float d = speed * deltaTime;
    const float t = time, length = animation->length();
    switch (loopMode) {
        case LoopMode::None:
            // Played once: done at the end.
            time = ForwardToEnd(t, d, isDone);
            break;
        case LoopMode::Loop: {
            if (t == 0) FirstFrame();
            const float n = t + d;
            // At most one wrap happens per update, however long the step. Landing on exactly 0
            // makes the next update queue the first-frame callback again.
            if (n >= length) {
                LastFrame();
                CheckTriggerEvent(t, length, false);
                time = 0;  // the part beyond the end is dropped
            } else {
                CheckTriggerEvent(t, n, false);
                time = n;
            }
            break;
        }
        case LoopMode::Pingpong: {
            if (!_pinging) {
                // The forward leg turns back at the end.
                time = ForwardToEnd(t, d, _pinging);
            } else {
                float n = t - d;
                // Turning at the start queues no callback here; the next forward step begins at 0
                // and does so.
                if (n <= 0) {
                    n = 0;
                    _pinging = false;
                }
                CheckTriggerEvent(n, t, true);
                time = n;
            }
            break;
        }
    }
    // Counts the whole scaled step, including any part cut off at the end: a step of 0.3 from 0.9
    // in a looping clip of length 1 leaves `time` at 0 but adds 0.3 here.
    playingTime += d;
}

// ---------------------------------------------------------------- machine

void ZRAnimStateMachine::Initialize(ZRAnimBlender* blender, ZRAnimLOD* lod) {
    // The first call wins. It has to come before the first `GetState`, because each state takes
    // `_lod` when it is made.
    if (_initialized) return;
    _initialized = true;
    _blender = blender;
    _lod = lod;
}

// States are made on first request and kept, so settings and callbacks put on one last across
// plays. Null means the animator has no such clip.
ZRAnimStateImpl* ZRAnimStateMachine::GetState(const std::string& name) {
    if (auto it = stateDic.find(name); it != stateDic.end()) return it->second.get();
    auto clip = _owner.GetAnimation(name);
    if (!clip) return nullptr;
    auto state = std::make_shared<ZRAnimStateImpl>(_owner, clip, _lod);
    ZRAnimStateImpl* raw = state.get();
    stateDic[clip->name()] = std::move(state);
    return raw;
}

// A sub state pushed on an empty stack lands in slot 0 and so counts as the main state.
ZRAnimStateImpl* ZRAnimStateMachine::GetMainState() const { return _stateStack.empty() ? nullptr : _stateStack[0]; }

void ZRAnimStateMachine::BeginSmooth(float duration) {
    if (_blender) _blender->BeginSmooth(duration);
}

// Takes the state off the stack without `Exit`, so a sub state being promoted keeps its clock and
// buffers.
void ZRAnimStateMachine::Remove(ZRAnimStateImpl* state) {
    auto it = std::find(_stateStack.begin(), _stateStack.end(), state);
    if (it != _stateStack.end()) _stateStack.erase(it);
}

ZRAnimStateImpl* ZRAnimStateMachine::ChangeMainState(const std::string& name, bool rewindWhenEntered) {
    ZRAnimStateImpl* state = GetState(name);
    if (!state) {
        eng::log::error("not contains state:" + name);
        return nullptr;
    }
    ZRAnimStateImpl* main = GetMainState();
    // Asking for the current main state at most restarts it, without smoothing.
    if (main && main->name == state->name) {
        if (rewindWhenEntered) main->Enter();
        return main;
    }
    // A state already running as a sub state keeps its time when promoted, unless a rewind is
    // asked for.
    const bool wasEntered = state->isEntered;
    if (main) {
        // Must come before slot 0 is overwritten, or the state would be on the stack twice and
        // advance twice per update. The other sub states stay.
        Remove(state);
        main->Exit();
        _stateStack[0] = state;
    } else {
        _stateStack.insert(_stateStack.begin(), state);
    }
    if (!wasEntered || rewindWhenEntered) {
        if (state->smoothIn && main) BeginSmooth(state->smoothInDuration);
        state->Enter();
    }
    return state;
}

ZRAnimStateImpl* ZRAnimStateMachine::PushSubState(const std::string& name, bool rewindWhenEntered) {
    ZRAnimStateImpl* state = GetState(name);
    if (!state) {
        eng::log::error("not contains state:" + name);
        return nullptr;
    }
    ZRAnimStateImpl* main = GetMainState();
    if (main && main->name == state->name) return main;
    // A state already stacked is either left alone or restarted in its place, so it does not
    // appear twice.
    const bool stacked = std::find(_stateStack.begin(), _stateStack.end(), state) != _stateStack.end();
    if (!stacked)
        _stateStack.push_back(state);
    else if (!rewindWhenEntered)
        return state;
    // `main` was read before the push, so the first state on an empty stack starts without
    // smoothing: there is no earlier pose to blend from.
    if (state->smoothIn && main) BeginSmooth(state->smoothInDuration);
    state->Enter();
    return state;
}

ZRAnimStateImpl* ZRAnimStateMachine::PopState(const std::string& name) {
    auto it = std::find_if(_stateStack.begin(), _stateStack.end(), [&](ZRAnimStateImpl* s) { return s->name == name; });
    // Popping a state that is not on the stack changes nothing there, but still returns it, making
    // it if needed.
    if (it == _stateStack.end()) return GetState(name);
    ZRAnimStateImpl* state = *it;
    _stateStack.erase(it);
    state->Exit();
    if (state->smoothOut) BeginSmooth(state->smoothOutDuration);
    return state;
}

// Sub states end at once, without smoothing out; the main state plays on.
void ZRAnimStateMachine::PopSubStates() {
    if (_stateStack.size() <= 1) return;
    for (size_t i = 1; i < _stateStack.size(); ++i) _stateStack[i]->Exit();
    _stateStack.resize(1);
}

void ZRAnimStateMachine::PopAllState() {
    for (ZRAnimStateImpl* s : _stateStack) s->Exit();
    _stateStack.clear();
}

void ZRAnimStateMachine::Update(float deltaTime) {
    // By index: a state's update only queues, it never changes the stack.
    for (size_t i = 0; i < _stateStack.size(); ++i) _stateStack[i]->UpdateTime(deltaTime);
}

// Must run between updates: a finished single-play state left on the stack would queue its
// last-frame callback again at the next step.
void ZRAnimStateMachine::ClearExitedStates() {
    bool smooth = false;
    float duration = 0;
    for (size_t i = 0; i < _stateStack.size();) {
        ZRAnimStateImpl* s = _stateStack[i];
        if (!s->isDone) {
            ++i;
            continue;
        }
        s->Exit();
        _stateStack.erase(_stateStack.begin() + static_cast<long>(i));
        if (s->smoothOut) {
            // States ending together share one smoothing over the longest duration: 0.2 and 0.5
            // give a single `BeginSmooth` of 0.5.
            duration = smooth ? std::max(duration, s->smoothOutDuration) : s->smoothOutDuration;
            smooth = true;
        }
    }
    if (smooth) BeginSmooth(duration);
}

// The queue is shared by the whole process, so this also runs callbacks that other animators have
// queued.
void ZRAnimStateMachine::TriggerEvents() { ZRAnimEventBus::InvokeAndPopEvents(); }

}  // namespace ZRAnimation
