#pragma once
// A corps' AI as its units' movement reads it. Interface only: the corps AI
// issue builds the state machine behind it in place.

namespace BattleLogic {

class CorpBaseAI {
public:
    virtual ~CorpBaseAI() = default;
    // Marching forward: the corps' units walk straight at their goals.
    virtual bool isOnPushForward() const = 0;
};

}  // namespace BattleLogic
