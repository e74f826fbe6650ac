#pragma once
// A unit's clip player and the action and clip-index numbers the units and
// their animators share. Stand-in (marked): it records what it is told to play
// and answers clip lengths from the clips it was given, until the battle
// presentation issue builds the skeletal and vertex animators. Clip events
// are not fired by it: whoever drives the animation calls the controller's
// entries.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/units/IArmyFactoryProduct.h"

namespace BattleLogic {

class ArmyServiceLocator;

enum class AnimAction : int {
    None = 0,
    Birth = 1,
    Attack = 2,
    Idle = 3,
    Issue = 4,
    Repel = 5,
    Move = 6,
    Dead = 7,
    Win = 8,
    Special = 9,
    Fail = 10,
};

// Clip indexes; the second half of each set (from `kUp`) holds the mounted clips.
struct MoveAnimIndex {
    static constexpr int Run = 1, Walk = 2, BlockMove = 3, Escape = 4, Chongfeng1 = 5, Chongfeng2 = 6,
                         Chongfeng3 = 7;
};
struct IdleAnimIndex {
    static constexpr int Idle = 1, BlockIdle = 2, BattleIdle = 3;
};
// Issue, Repel, Dead and Win: one clip on foot, one mounted.
struct SingleAnimIndex {
    static constexpr int OnFoot = 1, Up = 2;
};

class AnimActionHelper {
public:
    AnimActionHelper() = delete;
    // The clip indexes of the action other than None; 0 for an action without a set.
    static int GetActionClipCount(AnimAction action);
};

class ArmyAnimator : public IArmyFactoryProduct {
public:
    virtual ~ArmyAnimator() = default;

    virtual void Initialize(const std::string& bid) { this->bid = bid; }
    // The stand-in keeps only the clip's length in seconds.
    virtual void AddActionClip(AnimAction action, int index, float length, const std::string& path);
    virtual void AddClipEvent(AnimAction action, int index, const std::string& evtName, float evtTime,
                              const std::string& extraParam);
    virtual void Play(AnimAction action, int index);
    // The last clip played is of that action.
    virtual bool IsStatePlaying(AnimAction state) const { return !plays.empty() && plays.back().first == state; }
    virtual float GetCurrentStatePlayingTime() const { return 0; }
    // The clip's length; 0 with an error beginning "clip not loaded, state:" when none is stored.
    virtual float GetNormalizedLength(AnimAction action, int index) const;
    virtual void SyncMoveAnimSpeed(int index) { moveSpeedSyncs.push_back(index); }
    virtual void SyncAttackAnimSpeed(float agile) { attackSpeedSyncs.push_back(agile); }
    virtual void Dispose() { disposed = true; }

    bool isPause = false;

    // What the stand-in was told, in order.
    std::string bid;
    std::vector<std::pair<AnimAction, int>> plays;
    std::vector<int> moveSpeedSyncs;
    std::vector<float> attackSpeedSyncs;
    struct ClipEvent {
        AnimAction action;
        int index;
        std::string name;
        float time;
        std::string param;
    };
    std::vector<ClipEvent> clipEvents;
    bool disposed = false;

private:
    std::map<std::pair<int, int>, float> _lengths;
};

}  // namespace BattleLogic
