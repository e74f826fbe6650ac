/*
 * Drives a battle object through numbered states, using three parallel callback tables indexed by
 * state. Initialize sizes the tables and SetCallbacks fills them, so both come before the first
 * transition. SetState, and OnUpdate through it, checks range, lock and sameness and then hands
 * over to Enter, which does the switch and runs the callbacks. ForceState goes straight to Enter
 * when the current state is to be entered again.
 */
#include "battle/ai/StateMachine.h"

#include <string>

#include "app/state/HotAppState.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/ZRLogger.h"

namespace BattleLogic {

void StateMachine::Initialize(int maxStates, eng::Ref<eng::SceneObject> go) {
    gameObject = std::move(go);
    _state = -1;
    _previousState = -1;
    const auto n = static_cast<size_t>(maxStates < 0 ? 0 : maxStates);
    _begins.assign(n, nullptr);
    _updates.assign(n, nullptr);
    _ends.assign(n, nullptr);
    _warnedNoState = false;
}

void StateMachine::SetCallbacks(int state, Update onUpdate, Action begin, Action end) {
    if (state < 0 || state >= StateCount()) throw eng::Exception("Exception", kIndexOutOfRange);
    const auto i = static_cast<size_t>(state);
    _updates[i] = std::move(onUpdate);
    _begins[i] = std::move(begin);
    _ends[i] = std::move(end);
}

bool StateMachine::TransitionLogOn() const { return OpenLog && HotAppState::EnableBattleZRLog(); }

void StateMachine::Log(const std::string& text) const {
    // A machine without a live owner object has nowhere to write.
    if (eng::SceneObject* go = gameObject.get()) ZRGameObjectLogHelper::ZRLog(*go, text, kLogModule);
}

void StateMachine::SetState(int v) {
    if (v < 0 || v >= StateCount()) throw eng::Exception("Exception", kIndexOutOfRange);
    if (Locked || v == _state) return;
    Enter(v);
}

void StateMachine::ForceState(int toState) {
    if (toState != _state) {
        SetState(toState);
        return;
    }
    Enter(toState);
}

void StateMachine::Enter(int v) {
    const int old = _state;
    const bool log = TransitionLogOn();
    if (log) Log("Enter State " + std::to_string(v) + " (leaving " + std::to_string(old) + ")");
    // The state numbers and ChangedStates are switched before a callback runs, so the exit action
    // already finds the new state in State() and its own in PreviousState(). Going from 1 to 2
    // calls end of 1 and then begin of 2.
    ChangedStates = true;
    _previousState = old;
    _state = v;
    // The first transition leaves -1, which has no table entry, so no exit action is looked up.
    if (old != -1) {
        if (const Action& end = _ends[static_cast<size_t>(old)]) {
            if (log) Log("Calling End " + std::to_string(old));
            end();
        }
    }
    if (const Action& begin = _begins[static_cast<size_t>(v)]) {
        if (log) Log("Calling Begin " + std::to_string(v));
        begin();
    }
}

void StateMachine::OnUpdate() {
    ChangedStates = false;
    if (_state < 0 || _state >= StateCount()) {
        // Ticked before any state was set: nothing to run.
        if (!_warnedNoState) {
            _warnedNoState = true;
            eng::log::warning("StateMachine ticked without a state", gameObject.get());
        }
        return;
    }
    const Update& update = _updates[static_cast<size_t>(_state)];
    if (!update) return;
    // The answer passes through SetState, so returning the current number stays put, and an
    // out-of-range answer throws even while Locked.
    SetState(update());
}

void StateMachine::LogState(int index) {
    if (!HotAppState::EnableBattleZRLog()) return;
    std::string text = "State " + std::to_string(index) + ": ";
    if (index >= 0 && index < StateCount()) {
        const auto i = static_cast<size_t>(index);
        if (_updates[i]) text += 'U';
        if (_begins[i]) text += 'B';
        if (_ends[i]) text += 'E';
    }
    Log(text);
}

}  // namespace BattleLogic
