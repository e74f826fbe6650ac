/*
 * Plays mesh and hook animation on an animator's targets: a step picks the visible detail level,
 * advances the states on the event throttle, writes the meshes on the animation throttle and then
 * runs the queued callbacks. Initialize has to come first, since it fills the clip dictionary and
 * connects the LOD part, the blender and the state machine. Clips enter as runtime copies after a
 * check against the targets, and the playback calls pass a clip name to the state machine and hand
 * back the state's public handle. The preview sampler drives the same machine and blender without
 * the throttles, saving the targets' meshes and hook poses at the start and restoring them at the
 * end.
 */
#include "presentation/anim/ZRAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"
#include "engine/log.h"
#include "presentation/anim/ZRAnimUtils.h"

namespace ZRAnimation {

// ---------------------------------------------------------------- LOD and blender

void ZRAnimLOD::Initialize() {
    // Later calls keep the first level count and group, even if the targets have changed since.
    if (_initialized) return;
    _initialized = true;
    const auto& targets = _owner.animTargets;
    // The first target alone sets the level count. With one level or none no group is built and
    // `_lods` stays empty, which the methods below test before they use it.
    lodCount = targets && !targets->empty() ? static_cast<int>(targets->front().lods.size()) : 0;
    if (lodCount > 1) InitLODGroup();
}

// Spaces the heights evenly from the start height at level 0 to the cull height at the last level:
// 0.5 and 0.1 over 3 levels give 0.5, 0.3 and 0.1. Level 0 returns early, so a count of 1 never
// reaches the division by zero there.
float ZRAnimLOD::CalcLODHeight(int level, int count) const {
    if (level == 0) return _lodHeightStart;
    return _lodHeightStart - (_lodHeightStart - _lodHeightCull) / static_cast<float>(count - 1) * static_cast<float>(level);
}

void ZRAnimLOD::InitLODGroup() {
    if (!_owner.attached()) return;
    _lodGroup = eng::Ref<eng::LODGroup>(_owner.owner().require<eng::LODGroup>());
    _lods.emplace();
    const auto& targets = *_owner.animTargets;
    for (int l = 0; l < lodCount; ++l) {
        eng::LODGroup::LOD level;
        level.screen_relative_height = CalcLODHeight(l, lodCount);
        for (int i = 0; i < _owner.meshCount && static_cast<size_t>(i) < targets.size(); ++i) {
            const auto& lods = targets[static_cast<size_t>(i)].lods;
            // A target with fewer levels than the first one adds nothing here.
            if (static_cast<size_t>(l) < lods.size()) level.renderers.push_back(lods[static_cast<size_t>(l)].renderer);
        }
        // Pushed even when it has no renderers, so that an index in `_lods` is the detail level
        // UpdateLODLevel reports.
        _lods->push_back(std::move(level));
    }
    _lodGroup->set_lods(*_lods);
}

void ZRAnimLOD::Update() {
    if (_enabled) UpdateLODLevel();
}

// Searches from the coarsest level to the finest and stops at the first visible renderer, so while
// two levels are on screen together the coarser one wins. If nothing is visible, `isCulled` stays
// true and `lodLevel` keeps its last value, so culling alone does not look like a level change to
// FrameStep.
void ZRAnimLOD::UpdateLODLevel() {
    if (lodCount < 2 || !_lods) return;
    isCulled = true;
    eng::LODGroup* group = _lodGroup.get();
    for (int i = static_cast<int>(_lods->size()) - 1; i >= 0; --i)
        for (const auto& r : (*_lods)[static_cast<size_t>(i)].renderers) {
            const eng::Renderer* renderer = r.get();
            // If the group is gone, visibility to the camera is asked directly.
            const bool seen = renderer && (group ? group->is_visible(*renderer) : eng::lod::camera_sees(*renderer));
            if (seen) {
                lodLevel = i;
                isCulled = false;
                return;
            }
        }
}

void ZRAnimLOD::ForceLOD(int level) {
    if (eng::LODGroup* g = _lodGroup.get()) g->force_lod(level);
    // Set here as well, so the level also holds without a group or with updates switched off.
    // FrameStep compares it with the level of its previous step and writes the meshes if they
    // differ.
    lodLevel = level;
}

void ZRAnimLOD::RestoreLOD() {
    // `lodLevel` is left as it is; the next enabled update sets it again from what is visible.
    if (eng::LODGroup* g = _lodGroup.get()) g->force_lod(-1);
}

void ZRAnimLOD::SetLODVisible(int level, bool visible) {
    if (!_lods || level < 0 || static_cast<size_t>(level) >= _lods->size()) return;
    for (const auto& r : (*_lods)[static_cast<size_t>(level)].renderers)
        if (eng::Renderer* renderer = r.get()) renderer->enabled = visible;
}

void ZRAnimLOD::set_enabled(bool value) {
    if (eng::LODGroup* g = _lodGroup.get()) g->enabled = value;
    // While this is false, Update leaves `lodLevel` and `isCulled` frozen.
    _enabled = value;
}

// Edits `_lods` first and then passes the whole list to the group again. Without a list there is
// nothing to extend, so the call logs a warning and drops the renderers.
void ZRAnimLOD::AddRenderer(const std::vector<eng::Ref<eng::Renderer>>& renderers, int level) {
    if (!_lods) {
        eng::log::warning("no LOD group on " + (_owner.attached() ? _owner.owner().name() : std::string()) +
                          ", LOD renderers not added");
        return;
    }
    if (level >= 0 && static_cast<size_t>(level) < _lods->size()) {
        auto& list = (*_lods)[static_cast<size_t>(level)].renderers;
        list.insert(list.end(), renderers.begin(), renderers.end());
    } else {
        _lods->push_back({CalcLODHeight(level, lodCount), renderers});
    }
    if (eng::LODGroup* g = _lodGroup.get()) g->set_lods(*_lods);
}

void ZRAnimLOD::RemoveRenderer(const std::vector<eng::Ref<eng::Renderer>>& renderers, int level) {
    if (!_lods || level < 0 || static_cast<size_t>(level) >= _lods->size()) return;
    auto& list = (*_lods)[static_cast<size_t>(level)].renderers;
    for (const auto& r : renderers) {
        // Removes one entry per renderer passed in, so a renderer listed twice needs two removals.
        // Renderers not in the list are ignored.
        auto it = std::find(list.begin(), list.end(), r);
        if (it != list.end()) list.erase(it);
    }
    if (eng::LODGroup* g = _lodGroup.get()) g->set_lods(*_lods);
}

// Groups the renderers under the hooks' direct children by the level in the child's name: two
// children ending in "_LOD1" share one entry for level 1. No value means the animator has no
// targets, while an empty list means no child carried a usable level.
std::optional<std::vector<std::pair<int, std::vector<eng::Ref<eng::Renderer>>>>> ZRAnimLOD::FindHookPointsLOD() const {
    if (!_owner.animTargets) return std::nullopt;
    std::vector<std::pair<int, std::vector<eng::Ref<eng::Renderer>>>> map;
    for (const AnimateTarget& t : *_owner.animTargets) {
        if (!t.hooks) continue;
        for (const auto& hook : *t.hooks) {
            eng::Transform* h = hook.get();
            if (!h) continue;
            for (auto& child : h->owner().children()) {
                int level = 0;
                // Children without a suffix, or with one that is not a number, belong to no level
                // and are left out.
                if (!ZRAnimUtils::FindLOD(child->name(), level)) continue;
                // The renderers of the child and its active descendants; none: no list.
                std::vector<eng::Ref<eng::Renderer>> found;
                for (eng::Renderer* r : child->get_all<eng::Renderer>()) found.emplace_back(r);
                for (eng::Renderer* r : child->get_all_in_children<eng::Renderer>())
                    if (r->attached() && &r->owner() != child.get()) found.emplace_back(r);
                if (found.empty()) continue;
                auto it = std::find_if(map.begin(), map.end(), [&](auto& e) { return e.first == level; });
                if (it == map.end()) {
                    // Entries stay in the order in which their levels were first met, and
                    // AddHookPointsLOD adds them in that order.
                    map.emplace_back(level, std::vector<eng::Ref<eng::Renderer>>{});
                    it = map.end() - 1;
                }
                it->second.insert(it->second.end(), found.begin(), found.end());
            }
        }
    }
    return map;
}

void ZRAnimLOD::AddHookPointsLOD() {
    auto map = FindHookPointsLOD();
    if (!map) return;
    for (auto& [level, renderers] : *map) AddRenderer(renderers, level);
}

// ---------------------------------------------------------------- animator

ZRAnimator::ZRAnimator()
    : eng::Behaviour(kLateUpdate),
      _stateMachine(std::make_unique<ZRAnimStateMachine>(*this)),
      _lod(std::make_unique<ZRAnimLOD>(*this)),
      _blender(std::make_unique<ZRAnimBlender>(*this)) {}

// A copy plays nothing yet: it keeps the editor values and clip assets only.
ZRAnimator::ZRAnimator(const ZRAnimator& other)
    : eng::Behaviour(other),
      animTargets(other.animTargets),
      meshCount(other.meshCount),
      isPaused(other.isPaused),
      updateNormal(other.updateNormal),
      updateBounds(other.updateBounds),
      useMeshCache(other.useMeshCache),
      frameRateLODEnabled(other.frameRateLODEnabled),
      _serializedAnim(other._serializedAnim),
      _speed(other._speed),
      _animationTick(other._animationTick),
      _eventTick(other._eventTick),
      _frameRateLODTick(other._frameRateLODTick),
      _LODCameraTransform(other._LODCameraTransform),
      _frameRateLODMinDistance(other._frameRateLODMinDistance),
      _frameRateLODMaxDistance(other._frameRateLODMaxDistance),
      _frameRateLODFrameRange(other._frameRateLODFrameRange),
      _stateMachine(std::make_unique<ZRAnimStateMachine>(*this)),
      _lod(std::make_unique<ZRAnimLOD>(*this)),
      _blender(std::make_unique<ZRAnimBlender>(*this)) {}

ZRAnimator::~ZRAnimator() = default;

void ZRAnimator::set_speed(float value) {
    // Zero is allowed: FrameStep then works with a time of 0, just as when paused.
    if (value < 0) throw eng::ArgumentOutOfRangeError("speed can not less than zero");
    _speed = value;
}

void ZRAnimator::set_animateFrameRate(int value) {
    _animationTick.set_frameRate(static_cast<float>(value));
    // The distance rate is derived from this rate, so it has to be worked out again.
    UpdateLODFrameRate();
}

void ZRAnimator::set_LODCameraTransform(eng::Ref<eng::Transform> t) {
    _LODCameraTransform = t;
    _gotLODCameraTransform = bool(t);
}

// The distance is held between 0 and the current maximum: with 5 and 10 set, asking for 20 stores
// 10. To raise both, set the maximum first.
void ZRAnimator::set_frameRateLODMinDistance(float v) {
    _frameRateLODMinDistance = std::max(0.f, std::min(v, _frameRateLODMaxDistance));
}

void ZRAnimator::set_frameRateLODMaxDistance(float v) {
    // The mirror case: a maximum below the current minimum is raised to it, so the range never
    // turns negative.
    _frameRateLODMaxDistance = std::max(0.f, std::max(v, _frameRateLODMinDistance));
}

bool ZRAnimator::UsesDistanceRate() const {
    return frameRateLODEnabled && _gotLODCameraTransform && _LODCameraTransform;
}

// Lowers the frame rate with the distance to the camera. With rate 30, distances 10 to 50 and a
// range of 20, a distance of 30 is halfway, so 10 is taken off and 20 remains; from 50 on the rate
// stays at 10.
void ZRAnimator::UpdateLODFrameRate() {
    if (!UsesDistanceRate() || !attached()) return;
    const eng::Vec3 d = transform().position() - _LODCameraTransform->position();
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    const float rate = _animationTick.frameRate();
    // Squares are compared, which spares the root for near objects; these keep the full rate.
    if (d2 <= _frameRateLODMinDistance * _frameRateLODMinDistance) {
        _frameRateLODTick.set_frameRate(rate);
        return;
    }
    int reduction = _frameRateLODFrameRange;
    // Equal distances would divide by zero, so everything beyond them gets the full reduction.
    if (_frameRateLODMaxDistance != _frameRateLODMinDistance) {
        const float dist = std::sqrt(d2);
        reduction = static_cast<int>((std::min(dist, _frameRateLODMaxDistance) - _frameRateLODMinDistance) /
                                     (_frameRateLODMaxDistance - _frameRateLODMinDistance) *
                                     static_cast<float>(_frameRateLODFrameRange));
    }
    // The floor of 1 keeps the rate positive when the range is larger than the rate itself.
    _frameRateLODTick.set_frameRate(std::max(rate - static_cast<float>(reduction), 1.f));
}

void ZRAnimator::FrameStep(float frameTime) {
    // A paused step still runs with a time of 0, so a change of detail level reaches the meshes
    // even then.
    const float dt = isPaused ? 0 : frameTime * _speed;
    const int previous = _lodLevel;
    _lod->Update();
    _lodLevel = _lod->lodLevel;
    bool eventsDue = false;
    if (_eventTick.TickCustom(dt)) {
        // The machine gets the time taken from the tick and not `dt`, as the throttle may have let
        // several frames pass. The callbacks this queues wait until the end of the step.
        _stateMachine->Update(_eventTick.PopDelta());
        eventsDue = true;
    }
    const bool distance = UsesDistanceRate();
    // The two ticks are alternatives: the one not chosen is not advanced in this step.
    ZRTick& tick = distance ? _frameRateLODTick : _animationTick;
    // A level change writes the meshes now, whatever the throttle says.
    if (_lodLevel != previous || tick.TickCustom(dt)) {
        _blender->Update(tick.PopDelta());
        // The distance is measured again after a write and not on each frame.
        if (distance) UpdateLODFrameRate();
    }
    // Both calls come after the blender: states that have exited are still on hand for its update,
    // and callbacks find the meshes written. A handler may change the playing states without
    // disturbing this step's blend.
    if (eventsDue) {
        _stateMachine->ClearExitedStates();
        _stateMachine->TriggerEvents();
    }
}

void ZRAnimator::set_eventFrameRate(int value) {
    // Checked before the tick is touched, so a refused rate leaves the old one in force.
    if (value <= 0) throw eng::ArgumentOutOfRangeError("eventFrameRate can not equal or less than zero");
    _eventTick.set_frameRate(static_cast<float>(value));
}

// The order matters: the mesh count has to be known before the LOD part builds its group, and the
// LOD part has to have its level count before the blender and the machine receive it.
void ZRAnimator::Initialize() {
    InitRuntimeClips();
    // The distance tick starts at the full animation rate and keeps it until UpdateLODFrameRate
    // first lowers it.
    _frameRateLODTick.set_frameRate(_animationTick.frameRate());
    _frameRateLODTick.set_epsilon(_animationTick.epsilon());
    // InitLODGroup limits its renderer loop by this count.
    if (animTargets && !animTargets->empty()) meshCount = static_cast<int>(animTargets->size());
    _lod->Initialize();
    _blender->Initialize(*_stateMachine, *_lod);
    // Blender and machine each receive the other; both exist since construction, so neither gets a
    // null pointer.
    _stateMachine->Initialize(_blender.get(), _lod.get());
}

// The guard of the calls that take a name: an empty one is logged, and the caller returns null or
// false, or does nothing.
bool ZRAnimator::CheckName(const std::string& name) const {
    if (!name.empty()) return true;
    eng::log::error("name is null");
    return false;
}

void ZRAnimator::InitRuntimeClips() {
    // Fills an empty dictionary only. If a clip was added by hand earlier, the editor clips are
    // skipped here and come in one at a time through GetAnimation.
    if (_runtimeClipDic.empty() && !_serializedAnim.empty())
        for (const auto& a : _serializedAnim) {
            if (!a) continue;
            // The first fitting clip of a name wins. One that failed the check is not in the
            // dictionary, so a later clip of the same name still gets its turn.
            bool known = std::any_of(_runtimeClipDic.begin(), _runtimeClipDic.end(),
                                     [&](auto& e) { return e.first == a->name(); });
            if (!known && ZRAnimUtils::MatchAnimator(*a, *this)) _runtimeClipDic.emplace_back(a->name(), a->RuntimeCopy());
        }
    _clipDicInitialized = true;
}

std::shared_ptr<ZRAnimClipRuntime> ZRAnimator::AddAnimation(const std::shared_ptr<ZRAnimClipAsset>& anim) {
    if (!anim) {
        eng::log::error("animation is null");
        return nullptr;
    }
    if (!ZRAnimUtils::MatchAnimator(*anim, *this)) return nullptr;
    // This lookup also copies in a fitting editor clip of that name, so a name from the editor
    // list counts as taken even before its first use.
    if (GetAnimation(anim->name())) {
        eng::log::error("already added animation name: " + anim->name());
        return nullptr;
    }
    auto copy = anim->RuntimeCopy();
    _runtimeClipDic.emplace_back(anim->name(), copy);
    return copy;
}

// Takes the clip out of the dictionary but not out of the editor list, so a later GetAnimation can
// copy it in again. A state already made for it holds its own shared pointer and keeps the clip
// alive.
void ZRAnimator::RemoveAnimation(const std::string& name) {
    if (!CheckName(name)) return;
    std::erase_if(_runtimeClipDic, [&](auto& e) { return e.first == name; });
}

// The initialized flag stays set, so GetAnimations then gives an empty list; a new Initialize
// would fill the dictionary from the editor list again.
void ZRAnimator::RemoveAllAnimation() { _runtimeClipDic.clear(); }

std::shared_ptr<ZRAnimClipRuntime> ZRAnimator::GetAnimation(const std::string& name) {
    if (!CheckName(name)) return nullptr;
    for (auto& [n, clip] : _runtimeClipDic)
        if (n == name) return clip;
    // A clip of the editor list is copied in on first use; it must fit the
    // targets like any other before it can reach sampling.
    for (const auto& a : _serializedAnim)
        if (a && a->name() == name) {
            // Gives up at the first editor clip with this name if it does not fit, without trying
            // later ones.
            if (!ZRAnimUtils::MatchAnimator(*a, *this)) return nullptr;
            auto copy = a->RuntimeCopy();
            _runtimeClipDic.emplace_back(name, copy);
            return copy;
        }
    return nullptr;
}

std::vector<std::shared_ptr<ZRAnimClipRuntime>> ZRAnimator::GetAnimations() {
    if (!_clipDicInitialized) InitRuntimeClips();
    std::vector<std::shared_ptr<ZRAnimClipRuntime>> out;
    for (auto& e : _runtimeClipDic) out.push_back(e.second);
    return out;
}

bool ZRAnimator::ContainsAnimation(const std::string& name) { return GetAnimation(name) != nullptr; }

namespace {
// The handle is a member of the state and the machine never removes its states, so the pointer
// stays valid as long as the machine lives.
ZRAnimState* Handle(ZRAnimStateImpl* s) { return s ? &s->facade : nullptr; }
}  // namespace

ZRAnimState* ZRAnimator::GetState(const std::string& name) {
    if (!CheckName(name)) return nullptr;
    return Handle(_stateMachine->GetState(name));
}

ZRAnimState* ZRAnimator::GetMainState() { return Handle(_stateMachine->GetMainState()); }

ZRAnimState* ZRAnimator::ChangeMainState(const std::string& name, bool rewindWhenEntered) {
    if (!CheckName(name)) return nullptr;
    return Handle(_stateMachine->ChangeMainState(name, rewindWhenEntered));
}

ZRAnimState* ZRAnimator::PushSubState(const std::string& name, bool rewindWhenEntered) {
    if (!CheckName(name)) return nullptr;
    return Handle(_stateMachine->PushSubState(name, rewindWhenEntered));
}

ZRAnimState* ZRAnimator::PopState(const std::string& name) {
    if (!CheckName(name)) return nullptr;
    return Handle(_stateMachine->PopState(name));
}

void ZRAnimator::PopSubStates() { _stateMachine->PopSubStates(); }
void ZRAnimator::PopAllState() { _stateMachine->PopAllState(); }

std::vector<std::string> ZRAnimator::GetStack() const {
    std::vector<std::string> out;
    // The main state's name comes first, then those blended over it.
    for (ZRAnimStateImpl* s : _stateMachine->stateStack()) out.push_back(s->name);
    return out;
}

bool ZRAnimator::IsPlaying(const std::string& name) {
    if (!CheckName(name)) return false;
    ZRAnimState* s = GetState(name);
    if (!s) {
        eng::log::warning("not found animation:" + name);
        return false;
    }
    return s->isPlaying();
}

// ---------------------------------------------------------------- preview sampler

ZRAnimator::EditorAnimator& ZRAnimator::MakeEditorAnimator() {
    if (!_editorAnimator) _editorAnimator = std::make_unique<EditorAnimator>(*this);
    return *_editorAnimator;
}

// Saves what StopSampling needs to undo the preview. Each target gets an entry in both lists even
// if its mesh or hooks are missing, so that the indices match those of `animTargets`.
void ZRAnimator::EditorAnimator::StartSampling() {
    isSampling = true;
    _originMesh.clear();
    _originHooks.clear();
    if (_animator.animTargets)
        for (const AnimateTarget& t : *_animator.animTargets) {
            // The preview shows level 0 alone, so the objects of the other levels are hidden.
            for (size_t l = 1; l < t.lods.size(); ++l)
                if (eng::SceneObject* o = t.lods[l].gameObject.get()) o->set_active(false);
            eng::MeshFilter* f = t.lods.empty() ? nullptr : t.lods[0].meshFilter.get();
            _originMesh.push_back(f ? f->shared_mesh : eng::Ref<eng::Mesh>());
            std::vector<HookPose> hooks;
            // An empty hook still takes a default pose to keep the later hooks at their index.
            if (t.hooks)
                for (const auto& h : *t.hooks) hooks.push_back(h ? HookPose{h->position(), h->rotation()} : HookPose{});
            _originHooks.push_back(std::move(hooks));
        }
    // Runs after the originals are saved, so they are recorded before the runtime is set up.
    _animator.Initialize();
}

// Poses the targets at one moment of one clip, writing level 0 directly instead of through the
// blender. The interpolation and blend mode set on the state are not put back afterwards.
bool ZRAnimator::EditorAnimator::Sample(const std::string& name, float time, InterpMethod interpMethod) {
    ZRAnimStateImpl* s = _animator._stateMachine->GetState(name);
    if (!s) return false;
    s->interpMethod = interpMethod;
    // An additive state would give the difference to frame 0, not the whole pose needed here.
    s->blendMode = BlendMode::Average;
    s->Enter();
    s->Sample(time);
    if (_animator.animTargets)
        for (size_t i = 0; i < _animator.animTargets->size() && i < s->samples.size(); ++i) {
            const AnimateTarget& t = (*_animator.animTargets)[i];
            const MeshFramePtr& p = s->samples[i];
            eng::MeshFilter* f = t.lods.empty() ? nullptr : t.lods[0].meshFilter.get();
            eng::Mesh* mesh = f ? f->shared_mesh.get() : nullptr;
            if (!p || !mesh || p->lodVertices.empty()) continue;
            const LODVertices& lv = p->lodVertices[0];
            if (s->containsVertexSamples && lv.vertices) mesh->set_vertices(*lv.vertices);
            // Comes after the vertices, because normals the clip does not carry are worked out
            // from the mesh as it now stands.
            if (_animator.updateNormal) {
                if (s->containsNormalSamples && lv.normals)
                    mesh->set_normals(*lv.normals);
                else
                    mesh->recalculate_normals();
            }
            if (_animator.updateBounds) {
                if (s->containsBoundsSamples)
                    mesh->bounds = p->bounds;
                else
                    mesh->recalculate_bounds();
            }
            if (s->containsHookSamples && p->hooks && t.hooks)
                for (size_t h = 0; h < t.hooks->size() && h < p->hooks->size(); ++h)
                    if (eng::Transform* tr = (*t.hooks)[h].get()) {
                        tr->set_local_position((*p->hooks)[h].position);
                        tr->set_local_rotation((*p->hooks)[h].rotation);
                    }
        }
    // The sample buffers are given back only now that their values have been written to the meshes
    // and hooks.
    s->ReleaseSampleCache();
    s->Exit();
    return true;
}

// A preview step without throttles: the full time goes to the machine and the blender each time,
// and `isPaused` is not looked at. TriggerEvents is not called, so callbacks queued by the machine
// do not run from here.
void ZRAnimator::EditorAnimator::Update(float deltaTime) {
    if (!isSampling) StartSampling();
    // StartSampling has hidden the other levels, so both copies of the level are held at 0.
    _animator._lodLevel = 0;
    _animator._lod->lodLevel = 0;
    const float dt = deltaTime * _animator._speed;
    _animator._stateMachine->Update(dt);
    // With the mesh cache on, states use stored frames without interpolation. It is switched off
    // for this one blend and the animator's own setting is then restored.
    const bool cache = _animator.useMeshCache;
    _animator.useMeshCache = false;
    _animator._blender->Update(dt);
    _animator.useMeshCache = cache;
    _animator._stateMachine->ClearExitedStates();
}

// Undoes StartSampling by index. The size checks cover targets or hooks added since the originals
// were saved, which have nothing to restore.
void ZRAnimator::EditorAnimator::StopSampling() {
    if (_animator.animTargets)
        for (size_t i = 0; i < _animator.animTargets->size(); ++i) {
            const AnimateTarget& t = (*_animator.animTargets)[i];
            for (size_t l = 1; l < t.lods.size(); ++l)
                if (eng::SceneObject* o = t.lods[l].gameObject.get()) o->set_active(true);
            if (eng::MeshFilter* f = t.lods.empty() ? nullptr : t.lods[0].meshFilter.get())
                if (i < _originMesh.size()) f->shared_mesh = _originMesh[i];
            if (t.hooks && i < _originHooks.size())
                for (size_t h = 0; h < t.hooks->size() && h < _originHooks[i].size(); ++h)
                    if (eng::Transform* tr = (*t.hooks)[h].get()) {
                        tr->set_position(_originHooks[i][h].position);
                        tr->set_rotation(_originHooks[i][h].rotation);
                    }
        }
    // The targets have their original meshes back before the blender is torn down.
    _animator._blender->Destroy();
    // The next Update then saves the originals anew.
    isSampling = false;
}

void ZRAnimator::EditorAnimator::RemoveInvalidAnimations() {
    // Removes empty slots from the editor list; the lookups skip them anyway, so no clip is lost.
    std::erase(_animator._serializedAnim, nullptr);
}

// ---------------------------------------------------------------- usage sample

void ZRAnimationExample::update() {
    // Falls back to idle once nothing is playing; after a clip played with `dies` set, `dead`
    // prevents that.
    ZRAnimator* a = animator.get();
    if (!dead && a && !a->GetMainState()) Idle();
}

void ZRAnimationExample::Play(const std::shared_ptr<ZRAnimClipAsset>& clip, bool loop, bool dies) {
    ZRAnimator* a = animator.get();
    if (!a || !clip) return;
    ZRAnimState* s = a->GetState(clip->name());
    if (!s) return;
    // The loop and fade settings are made before the state becomes the main one, so that it starts
    // with them.
    s->set_loopMode(loop ? LoopMode::Loop : LoopMode::None);
    s->set_smoothIn(true);
    s->set_smoothOut(true);
    a->ChangeMainState(clip->name(), false);
    // Reached only if the clip has a state, so a failed call leaves `dead` as it was; a later clip
    // without `dies` clears it.
    dead = dies;
}

}  // namespace ZRAnimation
