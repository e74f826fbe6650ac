/*
 * Runs one state at a time: AddState fills the table, Startup enters the first state, and each
 * OnUpdate feeds the state's answer to set_index. A state must be registered before it is switched
 * to.
 */
#include "battle/core/FSMHandler.h"

#include <utility>

#include "engine/error.h"
#include "engine/log.h"

namespace BattleLogic {

void FSMHandler::AddState(int state, OnStateUpdate update, std::function<void()> begin, std::function<void()> end) {
    _states.try_emplace(state, State{std::move(begin), std::move(update), std::move(end)});
}

void FSMHandler::set_index(int value) {
    auto next = _states.find(value);
    // Checked before anything changes, so a bad index leaves the current state in place.
    if (next == _states.end()) throw eng::Exception("Exception", "StateMachine索引越界！");
    if (value == _index) return;
    _previous = _index;
    _index = value;
    _current = &next->second;
    if (_previous != -1) {
        // The first switch leaves IDLE, which has no entry, so no end runs.
        auto old = _states.find(_previous);
        if (old != _states.end() && old->second.end) old->second.end();
    }
    if (next->second.begin) next->second.begin();
}

void FSMHandler::OnUpdate(float deltaTime) {
    if (!_current || _fatalError) return;
    try {
        if (!_current->update) throw eng::NullReferenceError("Object reference not set to an instance of an object");
        // A state that answers its own index stays.
        set_index(_current->update(deltaTime));
    } catch (...) {
        eng::log::error("严重错误：" + eng::current_exception_text());
        _fatalError = true;
    }
}

}  // namespace BattleLogic
