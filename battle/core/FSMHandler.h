#pragma once
// The phase machine: a handler whose tick runs the current state's update and
// switches to the index it returns. A switch changes the index before the old
// state's `end` and then calls the new state's `begin`. Anything thrown inside
// a tick is logged as "严重错误：" and stops the machine for good.
#include <functional>
#include <map>

#include "battle/core/Actor.h"

namespace BattleLogic {

class FSMHandler : public Handler {
public:
    // Takes the summed time in seconds; answers the next state index.
    using OnStateUpdate = std::function<int(float)>;
    struct State {
        std::function<void()> begin;
        OnStateUpdate update;
        std::function<void()> end;
    };

    // No state is ever registered under IDLE.
    static constexpr int IDLE = 0;

    // A second registration of the same index is ignored.
    void AddState(int state, OnStateUpdate update, std::function<void()> begin = {}, std::function<void()> end = {});

    int index() const { return _index; }
    // Switches state; an index without a state throws "StateMachine索引越界！".
    void set_index(int value);
    int previous() const { return _previous; }
    // The current state's record; none before the first switch.
    const State* current() const { return _current; }
    bool fatalError() const { return _fatalError; }

    void Startup(int index) { set_index(index); }

protected:
    void OnUpdate(float deltaTime) override;

private:
    std::map<int, State> _states;
    int _index = IDLE;
    const State* _current = nullptr;
    int _previous = -1;
    bool _fatalError = false;
};

}  // namespace BattleLogic
