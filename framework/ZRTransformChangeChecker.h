#pragma once
// Samples its transform's change flag 30 times a second and tells any number of
// callers whether it changed since each one last asked.
#include "engine/scene.h"
#include "framework/ZRTick.h"

class ZRTransformChangeChecker final : public eng::Behaviour {
public:
    ZRTransformChangeChecker() : eng::Behaviour(kLateUpdate) {}

    // `unscaledLastCheckTime`: the caller's own last check time, 0 before its
    // first check; always set to the current unscaled time.
    bool CheckChanged(float& unscaledLastCheckTime);

    ZRTick updateTick{30.f, 0.001f};

protected:
    void awake() override { _trans = &transform(); }
    void late_update() override;

private:
    float _lastChangeTime = 0;
    eng::Ref<eng::Transform> _trans;
};
