#pragma once
// The debug panel's time control: resume, pause, single step and the speed
// table, all on the engine's time scale. The marks are independent: Pause and
// Step are marked together while stepping, Speed stays marked through a pause.
// Destroyed, it releases Pause and Step, so the game never stays frozen.
#include <array>

#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

class ZRDebugTimeControl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(ZRDebugTimeControl, HotBehaviour, "ZRDebugTimeControl")

public:
    enum class TimeState { Normal = 0, Pause = 1, Step = 2, Speed = 3 };
    static constexpr std::array<float, 6> kSpeedShifts = {1.5f, 2, 3, 0.75f, 0.5f, 0.25f};
    static constexpr const char* kSpeedUpText = "▶▶";
    static constexpr const char* kSpeedDownText = "◀◀";

    // The panel's four buttons; each has a child text "Text", the speed
    // button also "SpeedText".
    struct Buttons {
        eng::Ref<eng::SceneObject> resume, pause, step, speed;
    };
    void Initialize(const Buttons& buttons);

    void Resume();
    void Pause();
    void Step();
    void Speed();

    bool Entered(TimeState state) const { return _enteredState[static_cast<size_t>(state)]; }
    float orgTimeScale() const { return _orgTimeScale; }

    void OnDestroy();

private:
    void Exit(TimeState state);
    void ApplyNextSpeed();
    void Mark(TimeState state, bool on) { _enteredState[static_cast<size_t>(state)] = on; }
    static void Highlight(const eng::Ref<eng::SceneObject>& button, bool on);
    eng::Routine StepRoutine();

    Buttons _buttons;
    std::array<bool, 4> _enteredState{};
    float _orgTimeScale = 1;
    bool _stepPulse = false;
    size_t _curShift = 0;
};
