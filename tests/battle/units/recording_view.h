#pragma once
// A unit view that records the looks its controller asks for, so controller
// tests read what was asked without building a model to look at.
#include <utility>

#include "battle/units/ArmyBaseView.h"

namespace unit_testing {

struct RecordingView : BattleLogic::ArmyBaseView {
    void OnUpdate(float dt) override {
        ++updateCount;
        lastDt = dt;
    }
    void HideShield() override { ++hideShieldCount; }
    void HideWeapon() override { ++hideWeaponCount; }
    void CreateFlashFX(eng::Vec3 start, eng::Vec3 end) override { flashLine = {start, end}, flashShown = true; }
    void RecycleFlashFX() override { flashShown = false; }
    void PlayShieldBreakFX() override { ++shieldBreakCount; }
    void PlayGlitterFx() override { ++glitterCount; }
    void PlayChongfengFx() override { chongfengShown = true; }
    void HideChongfengFX() override { chongfengShown = false, ++chongfengHideCount; }
    void CreateIndicator() override { ++indicatorCount; }
    void PlayDeathView() override { ++deathViewCount; }
    void PlayDeathViewImmediately() override { ++immediateDeathViewCount; }

    int updateCount = 0;
    float lastDt = 0;
    int hideWeaponCount = 0;
    std::pair<eng::Vec3, eng::Vec3> flashLine;
    bool flashShown = false;
    int hideShieldCount = 0, shieldBreakCount = 0, glitterCount = 0, chongfengHideCount = 0, indicatorCount = 0;
    int deathViewCount = 0, immediateDeathViewCount = 0;
    bool chongfengShown = false;
};

}  // namespace unit_testing
