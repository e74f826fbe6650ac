#pragma once
// The floating-tip queue, a script on the battle field object. Stand-in
// (marked): it records the tips queued, until the battle presentation issue
// builds the queue.
#include <memory>
#include <vector>

#include "engine/scene.h"
#include "cards/CardFaction.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class TipsQueue : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TipsQueue, HotBehaviour, "BattleLogic.TipsQueue")

public:
    // The live queue, or none.
    static std::shared_ptr<TipsQueue> Instance();

    void Awake();
    void OnDestroy();

    struct Tip {
        int valueType;
        eng::Ref<eng::SceneObject> target;
        int value;
        CardFaction faction;
        int cardType;
        int skillId;
    };
    void Enqueue(int valueType, eng::Ref<eng::SceneObject> target, int value, CardFaction faction, int cardType,
                 int skillId) {
        tips.push_back({valueType, target, value, faction, cardType, skillId});
    }
    std::vector<Tip> tips;
};

}  // namespace BattleLogic
