#pragma once
// Loads a particle-effect template under its own object and plays it: once
// with a callback, a counted number of times, or left on. A play lasts as long
// as the effect's longest particle system, on game time; the effect is hidden
// between plays.
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"

class ParticleEffectPlayCtrl : public eng::Behaviour {
public:
    ParticleEffectPlayCtrl() : eng::Behaviour(kUpdate) {}
    // A copy starts without effects of its own.
    ParticleEffectPlayCtrl(const ParticleEffectPlayCtrl& other) : eng::Behaviour(other) {}
    ENG_CLONEABLE(ParticleEffectPlayCtrl)

    eng::SceneObject* EffectGO() const { return effectGO.get(); }
    const std::vector<eng::Ref<eng::SceneObject>>& EffectGoList() const { return _effectGoList; }
    int PlayCount() const { return _playCount; }
    float MaxParticleDuration() const { return _maxParticleDuration; }

    void PlayOnce(const std::string& path, ZRCallBackVoid callBack);
    void LoadEffectForPlayByCount(const std::string& path);
    void PlayEffByAddCount();
    void PlayByAllActive(const std::string& path);
    void DestorySelf();
    void stopCoroutine();

    // An instance of the template at `path` (".prefab" added when missing)
    // under `parent`, or none with "没有找到此预置：" + path logged.
    static eng::Ref<eng::SceneObject> AddGameObjectChild(eng::SceneObject* parent, std::string path, int siblingIndex,
                                                         const std::string& goName, bool isSetSizeZero);

protected:
    void update() override;

private:
    eng::Ref<eng::SceneObject> Create(const std::string& path);
    void SetUp(bool visible);
    void BeginPlay();

    eng::Ref<eng::SceneObject> effectGO;
    int _playCount = 0;
    float _maxParticleDuration = 0;
    bool _canPlayParticle = false;
    bool _isInPlayParticle = false;
    std::vector<eng::Ref<eng::SceneObject>> _effectGoList;
    ZRCallBackVoid _callBack;
    eng::RoutineHandle _playParticleCorou;
    float curDurationTime = 0;
};
