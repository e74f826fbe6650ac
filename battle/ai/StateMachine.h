#pragma once
// The table-driven state machine every deciding battle object runs (hero,
// soldier, corps): states 0..n-1, each with an optional entry action, tick
// function (answers the next state) and exit action. Callbacks run inside the
// assignment or tick that causes them; nothing is queued.
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"

namespace BattleLogic {

class StateMachine {
public:
    using Action = std::function<void()>;
    using Update = std::function<int()>;

    static constexpr const char* kIndexOutOfRange = "StateMachine索引越界！";
    static constexpr const char* kLogModule = "StateMachine";

    StateMachine() = default;

    // No state (-1) and maxStates empty entries; gameObject is the log context.
    void Initialize(int maxStates, eng::Ref<eng::SceneObject> gameObject);
    // Any callback may be empty. Throws on a state outside 0..count-1.
    void SetCallbacks(int state, Update onUpdate, Action begin, Action end);

    int State() const { return _state; }
    // Throws "StateMachine索引越界！" outside 0..count-1 (before the lock and
    // same-state tests); ignored while Locked or when v is the current state.
    void SetState(int v);
    int PreviousState() const { return _previousState; }
    // Setting State, except that the current state is re-entered (its exit and
    // entry run) without bounds or lock test.
    void ForceState(int toState);
    // One tick: ChangedStates := false, then State := the tick function's result.
    void OnUpdate();
    // "State i: " + U/B/E for the callbacks state i has; battle log only.
    void LogState(int index);

    int StateCount() const { return static_cast<int>(_updates.size()); }

    bool ChangedStates = false;
    bool Locked = false;
    bool OpenLog = true;
    eng::Ref<eng::SceneObject> gameObject;

private:
    bool TransitionLogOn() const;
    void Log(const std::string& text) const;
    void Enter(int v);

    int _state = -1;
    int _previousState = -1;
    std::vector<Action> _begins;
    std::vector<Update> _updates;
    std::vector<Action> _ends;
    bool _warnedNoState = false;
};

}  // namespace BattleLogic
