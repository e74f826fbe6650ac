/*
 * Drives the engine's time scale from four buttons, using a set of marks and one remembered speed.
 * Speed changes the remembered value, while Pause and Step hold the scale at 0 and give that value
 * back when they end. Exit undoes one mark at a time, and Resume runs it for every state before
 * returning to 1. While Step is marked, a per-frame routine lets single frames through, each
 * requested by a pulse flag.
 */
#include "tools/dev/ZRDebugTimeControl.h"

#include <fmt/format.h>

#include "engine/runtime.h"
#include "engine/ui/widgets.h"

namespace {
// Null for an empty button, a missing child or a child without a text, so callers can skip the
// label and still change the time scale.
eng::Text* ZRDebugButtonText(const eng::Ref<eng::SceneObject>& button, const char* child) {
    if (!button) return nullptr;
    eng::Transform* t = button->transform().find(child);
    return t ? t->owner().get<eng::Text>() : nullptr;
}
}  // namespace

void ZRDebugTimeControl::Initialize(const Buttons& buttons) { _buttons = buttons; }

void ZRDebugTimeControl::Highlight(const eng::Ref<eng::SceneObject>& button, bool on) {
    if (eng::Text* text = ZRDebugButtonText(button, "Text")) text->color = on ? eng::Color{0, 0, 1, 1} : eng::Color{0, 0, 0, 1};
}

void ZRDebugTimeControl::Resume() {
    // Pause and Step put the remembered speed back as they exit, so the scale may pass through it
    // here. The assignments after the loop make 1 the final value.
    for (TimeState s : {TimeState::Normal, TimeState::Pause, TimeState::Step, TimeState::Speed}) Exit(s);
    _orgTimeScale = 1;
    eng::Time::set_time_scale(1);
    Mark(TimeState::Normal, true);
}

void ZRDebugTimeControl::Pause() {
    // A second press releases the pause, and any stepping with it. At speed 2 the scale goes from
    // 2 to 0 and back to 2.
    if (Entered(TimeState::Pause)) {
        Exit(TimeState::Pause);
        return;
    }
    Highlight(_buttons.pause, true);
    eng::Time::set_time_scale(0);
    Mark(TimeState::Pause, true);
}

void ZRDebugTimeControl::Step() {
    if (Entered(TimeState::Step)) {
        // Already stepping: the running routine picks up the pulse, so no second routine is
        // started.
        _stepPulse = true;
        return;
    }
    Highlight(_buttons.step, true);
    eng::Time::set_time_scale(0);
    // The test is needed because Pause() toggles. Called while paused, it would end the pause
    // instead of keeping it.
    if (!Entered(TimeState::Pause)) Pause();
    // Marked before the routine starts, since the routine's loop runs only while Step is marked.
    // The pulse set next makes the first press let a frame through.
    Mark(TimeState::Step, true);
    _stepPulse = true;
    StartCoroutine(StepRoutine());
}

void ZRDebugTimeControl::Speed() {
    if (!Entered(TimeState::Speed)) {
        if (eng::Text* speed = ZRDebugButtonText(_buttons.speed, "SpeedText")) speed->owner().set_active(true);
        Highlight(_buttons.speed, true);
    }
    ApplyNextSpeed();
    Mark(TimeState::Speed, true);
}

void ZRDebugTimeControl::ApplyNextSpeed() {
    const float speed = kSpeedShifts[_curShift];
    _orgTimeScale = speed;
    // During a pause the new speed is only remembered. Stepped frames then run at it, and so does
    // the game after the pause.
    if (!Entered(TimeState::Pause) && !Entered(TimeState::Step)) eng::Time::set_time_scale(speed);
    if (eng::Text* text = ZRDebugButtonText(_buttons.speed, "SpeedText")) text->set_text("x" + fmt::format("{}", speed));
    if (eng::Text* text = ZRDebugButtonText(_buttons.speed, "Text"))
        text->set_text(speed >= 1 ? kSpeedUpText : kSpeedDownText);
    // Successive presses give 1.5, 2, 3, 0.75, 0.5, 0.25 and then 1.5 again. Normal speed is not
    // in the cycle; Resume brings it back.
    _curShift = (_curShift + 1) % kSpeedShifts.size();
}

void ZRDebugTimeControl::Exit(TimeState state) {
    if (!Entered(state)) return;
    switch (state) {
        case TimeState::Speed:
            Highlight(_buttons.speed, false);
            if (eng::Text* speed = ZRDebugButtonText(_buttons.speed, "SpeedText")) speed->owner().set_active(false);
            if (eng::Text* text = ZRDebugButtonText(_buttons.speed, "Text")) text->set_text(kSpeedUpText);
            // The next press of the speed button starts at the head of the table again.
            _curShift = 0;
            _orgTimeScale = 1;
            eng::Time::set_time_scale(1);
            break;
        case TimeState::Step:
            Highlight(_buttons.step, false);
            eng::Time::set_time_scale(_orgTimeScale);
            break;
        case TimeState::Pause:
            Highlight(_buttons.pause, false);
            eng::Time::set_time_scale(_orgTimeScale);
            // Stepping depends on the pause, so it ends too. Step's own exit does not call back
            // into Pause, so the nesting stops there.
            Exit(TimeState::Step);
            break;
        case TimeState::Normal: break;
    }
    Mark(state, false);
}

eng::Routine ZRDebugTimeControl::StepRoutine() {
    // Per rendered frame, so it advances while the time scale is 0.
    while (Entered(TimeState::Step)) {
        if (_stepPulse) {
            // One turn at the remembered speed, then the next turn finds the pulse cleared and
            // sets 0 again. That makes a press worth one frame.
            eng::Time::set_time_scale(_orgTimeScale);
            _stepPulse = false;
        } else {
            eng::Time::set_time_scale(0);
        }
        co_await eng::next_frame();
    }
}

void ZRDebugTimeControl::OnDestroy() {
    // A destroyed panel leaves the game running at the kept speed.
    Exit(TimeState::Pause);
    // Leaving Pause has already released Step when both were marked, and Exit returns at once for
    // a state that is not marked.
    Exit(TimeState::Step);
}
