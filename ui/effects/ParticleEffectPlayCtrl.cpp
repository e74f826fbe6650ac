/*
 * Puts instances of effect templates under the component's own object and runs them on a per-frame
 * clock. Each loading method creates an instance, adds it to a list and lets SetUp measure its
 * longest particle system; the play count then tells update how many runs are still due. update
 * shows the effect, adds up the frame times, hides the effect at the end and runs the callback. A
 * counted play needs an effect loaded before PlayEffByAddCount, which otherwise does nothing.
 */
#include "ui/effects/ParticleEffectPlayCtrl.h"

#include <algorithm>

#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"

eng::Ref<eng::SceneObject> ParticleEffectPlayCtrl::AddGameObjectChild(eng::SceneObject* parent, std::string path,
                                                                      int siblingIndex, const std::string& goName,
                                                                      bool isSetSizeZero) {
    static constexpr std::string_view kExt = ".prefab";
    // The length test comes first because the subtraction would wrap on a shorter path and compare
    // would throw. "fx/star" becomes "fx/star.prefab"; a path that already ends that way is kept.
    if (path.size() < kExt.size() || path.compare(path.size() - kExt.size(), kExt.size(), kExt) != 0) path += kExt;
    eng::Ref<eng::SceneObject> proto = ZRResources::Load<eng::SceneObject>(path, true);
    if (!proto) {
        eng::log::error("没有找到此预置：" + path);
        return {};
    }
    eng::Ref<eng::SceneObject> go = eng::instantiate(*proto, parent ? &parent->transform() : nullptr, false);
    eng::remove_clone_marks(*go);
    eng::Transform& t = go->transform();
    if (eng::LayoutRect* rect = eng::LayoutRect::of(*go)) {
        if (isSetSizeZero) rect->set_size_delta({0, 0});
        t.set_local_position({0, 0, 0});
        t.set_local_scale(eng::Vec3::one());
        // -1 keeps the place that instantiation gave. Only objects with a LayoutRect are
        // reordered.
        if (siblingIndex != -1) t.set_sibling_index(siblingIndex);
    } else {
        t.set_local_position({0, 0, 0});
        t.set_local_scale(eng::Vec3::one());
        t.set_rotation(eng::Quat::identity());
    }
    if (!goName.empty()) go->set_name(goName);
    return go;
}

eng::Ref<eng::SceneObject> ParticleEffectPlayCtrl::Create(const std::string& path) {
    return AddGameObjectChild(&owner(), path, -1, "", true);
}

// Both results are reset first, so a missing effect leaves a length of 0 and cannot be played by
// count. Systems of 0.5, 2 and 1.2 s give a play of 2 s.
void ParticleEffectPlayCtrl::SetUp(bool visible) {
    _canPlayParticle = false;
    _maxParticleDuration = 0;
    eng::SceneObject* go = effectGO.get();
    if (!go) return;
    auto systems = go->get_all_in_children<eng::ParticleSystem>(true);
    go->set_active(visible);
    if (systems.empty()) return;
    _canPlayParticle = true;
    for (auto* s : systems) _maxParticleDuration = std::max(_maxParticleDuration, s->duration);
}

void ParticleEffectPlayCtrl::BeginPlay() {
    if (_isInPlayParticle) return;
    curDurationTime = 0;
    _isInPlayParticle = true;
}

// A failed load still reports back: the length is then 0, so the next update counts the play off
// and runs the callback.
void ParticleEffectPlayCtrl::PlayOnce(const std::string& path, ZRCallBackVoid callBack) {
    _callBack = std::move(callBack);
    _playCount = 1;
    if (eng::SceneObject* old = effectGO.get()) eng::destroy(*old);
    effectGO = Create(path);
    _effectGoList.push_back(effectGO);
    SetUp(false);
    BeginPlay();
}

void ParticleEffectPlayCtrl::LoadEffectForPlayByCount(const std::string& path) {
    _playCount = 0;
    _callBack = nullptr;
    effectGO = Create(path);
    _effectGoList.push_back(effectGO);
    SetUp(false);
}

void ParticleEffectPlayCtrl::PlayEffByAddCount() {
    if (!_canPlayParticle) return;
    _playCount += 1;
    BeginPlay();
}

void ParticleEffectPlayCtrl::PlayByAllActive(const std::string& path) {
    _playCount = 0;
    _callBack = nullptr;
    effectGO = Create(path);
    _effectGoList.push_back(effectGO);
    SetUp(true);
}

// With two plays of a 2 s effect due, the effect is hidden once the clock reaches 2, and the next
// update shows it again from 0.
void ParticleEffectPlayCtrl::update() {
    if (_playCount < 1) return;
    eng::SceneObject* go = effectGO.get();
    if (go && !go->active_self()) {
        go->set_active(true);
        curDurationTime = 0;
    }
    if (curDurationTime >= _maxParticleDuration) {
        if (go) go->set_active(false);
        // Counted off first: the callback may start the next play (which
        // replaces the callback), and that play must not be counted off.
        _playCount -= 1;
        if (_callBack) {
            // Run from a local copy, since a PlayOnce inside the callback assigns _callBack while
            // the callable is still executing.
            ZRCallBackVoid cb = _callBack;
            cb();
        }
    }
    curDurationTime += eng::Time::delta_time();
}

void ParticleEffectPlayCtrl::DestorySelf() {
    _callBack = nullptr;
    if (eng::SceneObject* p = effectGO.get()) eng::destroy_now(*p);
    for (auto& go : _effectGoList)
        if (eng::SceneObject* p = go.get()) eng::destroy(*p);
    _effectGoList.clear();
}

// Clearing the flag lets the next BeginPlay restart the clock.
void ParticleEffectPlayCtrl::stopCoroutine() {
    if (_playParticleCorou.valid()) stop_routine(_playParticleCorou);
    if (eng::SceneObject* go = effectGO.get()) go->set_active(false);
    _isInPlayParticle = false;
}
