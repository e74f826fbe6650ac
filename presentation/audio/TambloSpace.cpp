// The library's listener, roll-off zones and sound triggers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "framework/TransformHelper.h"
#include "presentation/audio/Tamblo.h"

// ---------------------------------------------------------------- listeners

eng::AudioListener* Bar::userAudioListener() {
    // The cached reference is tried first and the scan runs only when it is unset or its listener
    // has gone. A listener whose object also carries a TAudioListener is the library's own, so it
    // is passed over.
    Bar& b = bar();
    if (eng::AudioListener* l = b._userAudioListener.get()) return l;
    for (eng::AudioListener* l : eng::audio::listeners())
        if (!l->owner().get<TAudioListener>()) {
            b._userAudioListener = eng::Ref<eng::AudioListener>(*l);
            return l;
        }
    // Nothing is cached here, so a listener created later is found by the next call.
    return nullptr;
}

TAudioListener& Bar::audioListener() {
    // Creates the library's listener on first use and again if the earlier one has gone. The
    // engine listener is added before TAudioListener because awake looks it up on the same object.
    Bar& b = bar();
    if (TAudioListener* l = b._audioListener.get()) return *l;
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("AudioListener", &b.transform());
    go->add<eng::AudioListener>();
    TAudioListener& l = go->add<TAudioListener>();
    b._audioListener = eng::Ref<TAudioListener>(l);
    return l;
}

void TAudioListener::awake() { _audioListener = eng::Ref<eng::AudioListener>(owner().get<eng::AudioListener>()); }

void TAudioListener::set_parent(eng::Transform* parent) {
    transform().set_parent(parent, false);
    TransformHelper::NormalizeLocal(transform());
}

void TAudioListener::DisableOtherListener() {
    for (eng::AudioListener* l : eng::audio::listeners())
        if (l != _audioListener.get()) {
            l->set_enabled(false);
            _disabledListener = eng::Ref<eng::AudioListener>(*l);
        }
}

void TAudioListener::EnableOtherListener() {
    // The listener DisableOtherListener remembered comes first. If there is none, or it no longer
    // exists, the first listener that isn't the library's own is switched on instead.
    if (eng::AudioListener* l = _disabledListener.get()) {
        l->set_enabled(true);
        return;
    }
    for (eng::AudioListener* l : eng::audio::listeners())
        if (l != _audioListener.get()) {
            l->set_enabled(true);
            return;
        }
}

// ---------------------------------------------------------------- roll-off zones

namespace {
std::vector<eng::Ref<TRolloffZone>>& existZones() {
    struct Tag;
    return eng::reset_static<std::vector<eng::Ref<TRolloffZone>>, Tag>();
}

// Tangents along the straight segments between neighbouring keys.
void AlongSegments(eng::AnimationCurve& c) {
    // Each slope goes to both ends of its segment: keys (0, 1) and (2, 0.5) give -0.25 as the
    // first key's out tangent and the second's in tangent. Keys at equal times get 0 instead of a
    // division by zero.
    auto& k = c.keys;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        const float dt = k[i + 1].time - k[i].time;
        const float slope = dt > 0 ? (k[i + 1].value - k[i].value) / dt : 0;
        k[i].out_tangent = slope;
        k[i + 1].in_tangent = slope;
    }
}
}  // namespace

TRolloffZone* TRolloffZone::FindRolloffZone(eng::Vec3 position) {
    // Where zones overlap, the one enabled earliest wins, because on_enable appends and removal
    // keeps the order.
    for (auto& z : existZones())
        if (TRolloffZone* zone = z.get(); zone && zone->ContainsPoint(position)) return zone;
    return nullptr;
}

void TRolloffZone::awake() {
    // A box assigned beforehand is kept; otherwise the one on the same object is used. With
    // neither, no curve is built.
    if (!_zone) _zone = eng::Ref<eng::BoxCollider>(owner().get<eng::BoxCollider>());
    if (_zone) UpdateRolloffCurve();
}

void TRolloffZone::on_enable() { existZones().emplace_back(*this); }

void TRolloffZone::on_disable() {
    // References to zones that no longer exist are swept out along with this one.
    std::erase_if(existZones(), [this](const eng::Ref<TRolloffZone>& z) { return !z || z.get() == this; });
}

void TRolloffZone::set_rolloffZone(eng::BoxCollider* zone) {
    if (zone == _zone.get()) return;
    _zone = eng::Ref<eng::BoxCollider>(zone);
    // Clearing the box leaves the previous curve in place, because UpdateRolloffCurve returns
    // early without one.
    UpdateRolloffCurve();
}

void TRolloffZone::set_rolloffStyle(RolloffStyle s) {
    if (s == _rolloffStyle) return;
    _rolloffStyle = s;
    UpdateRolloffCurve();
}

void TRolloffZone::set_minRolloff(float v) {
    // Clamping comes before the comparison, so passing 1.5 while the value is already 1 rebuilds
    // nothing.
    v = std::clamp(v, 0.f, 1.f);
    if (v == _minRolloff) return;
    _minRolloff = v;
    UpdateRolloffCurve();
}

void TRolloffZone::set_rolloffFactor(float v) {
    // Only negative values are raised to 0.01. Zero passes through, and UpdateLinearRolloff draws
    // it as a flat curve.
    if (v < 0) v = 0.01f;
    if (v == _rolloffFactor) return;
    _rolloffFactor = v;
    UpdateRolloffCurve();
}

bool TRolloffZone::ContainsPoint(eng::Vec3 p) const {
    eng::BoxCollider* z = _zone.get();
    return z && z->bounds().contains(p);
}

float TRolloffZone::HalfDiagonal() const {
    // The distance from the box's centre to a corner, used as the curve's reach: extents (3, 4, 0)
    // give 5.
    eng::BoxCollider* z = _zone.get();
    return z ? z->bounds().extents.magnitude() : 0;
}

void TRolloffZone::UpdateRolloffCurve() {
    if (!_zone) return;
    if (_rolloffStyle == RolloffStyle::Linear) UpdateLinearRolloff();
    else UpdateLogarithmicRolloff();
}

void TRolloffZone::UpdateLinearRolloff() {
    const float m = HalfDiagonal();
    // A zone no larger than the curve's start, or one that never falls,
    // attenuates nothing (its slope would divide by zero).
    if (m <= 1 || _minRolloff >= 1 || _rolloffFactor <= 0) {
        _rolloffCurve = std::make_shared<eng::AnimationCurve>(eng::AnimationCurve::linear(0, 1, std::max(m, 1.f), 1));
        return;
    }
    // The slope cancels out, leaving end = (m - 1) / factor. With m = 11, a minimum of 0.2 and a
    // factor of 2, the slope is 0.08 and the curve falls from 1 at distance 1 to 0.2 at distance
    // 5.
    const float slope = (1 - _minRolloff) / (m - 1);
    const float end = (1 - _minRolloff) / (_rolloffFactor * slope);
    _rolloffCurve = std::make_shared<eng::AnimationCurve>(eng::AnimationCurve::linear(1, 1, end, _minRolloff));
}

float TRolloffZone::LogarithmicSampleDistance(int sampleIndex, int sampleCount, float maxDistance) const {
    // The inverse of LogarithmicRolloff: it picks distances at which the volume drops in equal
    // steps. With factor 1 and maxDistance 100, sample 5 of 15 lies at about 5.4, where the volume
    // is 1 - 5/15, or 0.67. The constants here and there must change together.
    const float b = 2.71828f / _rolloffFactor;
    return (std::pow(b, static_cast<float>(sampleIndex) / sampleCount * 78.69f * 0.05f) - 1) / 50 * maxDistance;
}

float TRolloffZone::LogarithmicRolloff(float distance, float maxDistance) const {
    // Covers the first sample, which lies at distance 0, and a box of no size, where the division
    // below would be 0 / 0.
    if (distance < std::numeric_limits<float>::min()) return 1;
    const float b = 2.71828f / _rolloffFactor;
    const float l = std::log(distance / maxDistance * 50 + 1) / std::log(b);
    return 1 - std::clamp(l * 20 / 78.69f, 0.f, 1.f);
}

void TRolloffZone::UpdateLogarithmicRolloff() {
    const float m = HalfDiagonal();
    auto curve = std::make_shared<eng::AnimationCurve>();
    constexpr int kSamples = 15;
    // The end index is included, since only sample 15 of 15 brings the unclamped volume down to 0.
    for (int i = 0; i <= kSamples; ++i) {
        const float d = LogarithmicSampleDistance(i, kSamples, m);
        const float v = std::max(LogarithmicRolloff(d, m), _minRolloff);
        curve->keys.push_back({d, v, 0, 0});
        // The curve ends at the first key on the floor: with a minimum of 0.5, sample 8 would be
        // 0.47, is raised to 0.5 and becomes the last key.
        if (v <= _minRolloff) break;
    }
    AlongSegments(*curve);
    _rolloffCurve = curve;
}

// ---------------------------------------------------------------- triggers

void TAudioTrigger::Trigger(const TAudioEffects& effects) {
    if (TAudioClip* c = _clip.get()) Bar::PlayEffect(c, effects);
}

void TAudioTriggerClick::set_spatialBlend(float v) { _spatialBlend = std::clamp(v, 0.f, 1.f); }
void TAudioTriggerClick::set_uiMinRolloff(float v) { _uiMinRolloff = std::clamp(v, 0.f, 1.f); }

void TAudioTriggerClick::on_pointer_event(eng::EventTriggerType kind, eng::PointerEventData&) {
    if (kind == eng::EventTriggerType::PointerClick) OnPointerClick();
}

void TAudioTriggerClick::OnPointerClick() {
    // A flat sound plays with default effects. Otherwise ScreenSpace uses the UI effect even
    // without a canvas, with a null camera, while Auto uses it only under a canvas and falls
    // through to the world effect elsewhere.
    if (!_is3D) {
        Trigger();
        return;
    }
    if (_soundField == SoundField::ScreenSpace || _soundField == SoundField::Auto) {
        eng::Canvas* canvas = owner().get_in_parent<eng::Canvas>();
        if (canvas || _soundField == SoundField::ScreenSpace) {
            eng::Camera* camera = nullptr;
            if (canvas)
                if (eng::SceneObject* cam = canvas->world_camera.get()) camera = cam->get<eng::Camera>();
            Trigger({Bar::EffectUI3D(transform(), camera, _spatialBlend, _uiMinRolloff)});
            return;
        }
    }
    Trigger({Bar::Effect3D(transform(), _spatialBlend, 1)});
}
