#pragma once
// The floating value tips over units. Stand-in (marked): it records the tips
// it is asked to queue, until the battle presentation issue builds the queue.
#include <vector>

#include "cards/CardFaction.h"
#include "cards/CardTypes.h"
#include "engine/scene.h"

namespace BattleLogic {

enum class BFValueType : int {
    Undefined = -1,
    NormalDmg = 0,
    CritDmg = 1,
    SkillDmg = 2,
    ReboundDmg = 3,
    Recover = 4,
    AtkVampire = 5,
    CritRecover = 6,
    MoraleUp = 7,
    MoraleDown = 8,
    ToDie = 9,
    Rebound = 10,
    Dizziness = 11,
    Mute = 12,
    Disarm = 13,
    Miss = 14,
    Block = 15,
    ReduceDefeatCrit = 16,
};

class TipsQueue {
public:
    static TipsQueue& Instance();

    struct Tip {
        BFValueType type;
        eng::Ref<eng::SceneObject> target;
        int value;
        CardFaction faction;
        CardType kind;
        int skillId;
    };
    void Enqueue(BFValueType type, const eng::Ref<eng::SceneObject>& target, int value, CardFaction faction,
                 CardType kind, int skillId) {
        tips.push_back({type, target, value, faction, kind, skillId});
    }

    std::vector<Tip> tips;
};

}  // namespace BattleLogic
