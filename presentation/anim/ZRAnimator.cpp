#include "presentation/anim/ZRAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"
#include "engine/log.h"
#include "presentation/anim/ZRAnimUtils.h"

namespace ZRAnimation {

// ---------------------------------------------------------------- LOD and blender

void ZRAnimLOD::Initialize() {
    if (_initialized) return;
    _initialized = true;
    const auto& targets = _owner.animTargets;
    lodCount = targets && !targets->empty() ? static_cast<int>(targets->front().lods.size()) : 0;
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
    if (value < 0) throw eng::ArgumentOutOfRangeError("speed can not less than zero");
    _speed = value;
}

void ZRAnimator::set_animateFrameRate(int value) {
    _animationTick.set_frameRate(static_cast<float>(value));
    UpdateLODFrameRate();
}

void ZRAnimator::set_LODCameraTransform(eng::Ref<eng::Transform> t) {
    _LODCameraTransform = t;
    _gotLODCameraTransform = bool(t);
}

void ZRAnimator::set_frameRateLODMinDistance(float v) {
    _frameRateLODMinDistance = std::max(0.f, std::min(v, _frameRateLODMaxDistance));
}

void ZRAnimator::set_frameRateLODMaxDistance(float v) {
    _frameRateLODMaxDistance = std::max(0.f, std::max(v, _frameRateLODMinDistance));
}

bool ZRAnimator::UsesDistanceRate() const {
    return frameRateLODEnabled && _gotLODCameraTransform && _LODCameraTransform;
}

void ZRAnimator::UpdateLODFrameRate() {
    if (!UsesDistanceRate() || !attached()) return;
    const eng::Vec3 d = transform().position() - _LODCameraTransform->position();
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    const float rate = _animationTick.frameRate();
    if (d2 <= _frameRateLODMinDistance * _frameRateLODMinDistance) {
        _frameRateLODTick.set_frameRate(rate);
        return;
    }
    int reduction = _frameRateLODFrameRange;
    if (_frameRateLODMaxDistance != _frameRateLODMinDistance) {
        const float dist = std::sqrt(d2);
        reduction = static_cast<int>((std::min(dist, _frameRateLODMaxDistance) - _frameRateLODMinDistance) /
                                     (_frameRateLODMaxDistance - _frameRateLODMinDistance) *
                                     static_cast<float>(_frameRateLODFrameRange));
    }
    _frameRateLODTick.set_frameRate(std::max(rate - static_cast<float>(reduction), 1.f));
}

void ZRAnimator::FrameStep(float frameTime) {
    const float dt = isPaused ? 0 : frameTime * _speed;
    const int previous = _lodLevel;
    _lod->Update();
    _lodLevel = _lod->lodLevel;
    bool eventsDue = false;
    if (_eventTick.TickCustom(dt)) {
        _stateMachine->Update(_eventTick.PopDelta());
        eventsDue = true;
    }
    const bool distance = UsesDistanceRate();
    ZRTick& tick = distance ? _frameRateLODTick : _animationTick;
    // A level change writes the meshes now, whatever the throttle says.
    if (_lodLevel != previous || tick.TickCustom(dt)) {
        _blender->Update(tick.PopDelta());
        if (distance) UpdateLODFrameRate();
    }
    if (eventsDue) {
        _stateMachine->ClearExitedStates();
        _stateMachine->TriggerEvents();
    }
}

void ZRAnimator::set_eventFrameRate(int value) {
    if (value <= 0) throw eng::ArgumentOutOfRangeError("eventFrameRate can not equal or less than zero");
    _eventTick.set_frameRate(static_cast<float>(value));
}

void ZRAnimator::Initialize() {
    InitRuntimeClips();
    _frameRateLODTick.set_frameRate(_animationTick.frameRate());
    _frameRateLODTick.set_epsilon(_animationTick.epsilon());
    if (animTargets && !animTargets->empty()) meshCount = static_cast<int>(animTargets->size());
    _lod->Initialize();
    _blender->Initialize(*_stateMachine, *_lod);
    _stateMachine->Initialize(_blender.get(), _lod.get());
}

bool ZRAnimator::CheckName(const std::string& name) const {
    if (!name.empty()) return true;
    eng::log::error("name is null");
    return false;
}

void ZRAnimator::InitRuntimeClips() {
    if (_runtimeClipDic.empty() && !_serializedAnim.empty())
        for (const auto& a : _serializedAnim) {
            if (!a) continue;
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
    if (GetAnimation(anim->name())) {
        eng::log::error("already added animation name: " + anim->name());
        return nullptr;
    }
    auto copy = anim->RuntimeCopy();
    _runtimeClipDic.emplace_back(anim->name(), copy);
    return copy;
}

void ZRAnimator::RemoveAnimation(const std::string& name) {
    if (!CheckName(name)) return;
    std::erase_if(_runtimeClipDic, [&](auto& e) { return e.first == name; });
}

void ZRAnimator::RemoveAllAnimation() { _runtimeClipDic.clear(); }

std::shared_ptr<ZRAnimClipRuntime> ZRAnimator::GetAnimation(const std::string& name) {
    if (!CheckName(name)) return nullptr;
    for (auto& [n, clip] : _runtimeClipDic)
        if (n == name) return clip;
    // A clip of the editor list is copied in on first use; it must fit the
    // targets like any other before it can reach sampling.
    for (const auto& a : _serializedAnim)
        if (a && a->name() == name) {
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

}  // namespace ZRAnimation
