#pragma once
// The kill-scene look: while it is on, effects fetched for the battle are
// recorded so the look can be taken off them again.
// Stand-in: the switch and the records only, no shaders, until the issue of
// the kill-scene look builds them.
#include <vector>

#include "engine/scene.h"

namespace BattleLogic {

class KillSceneEffectManager {
public:
    static KillSceneEffectManager& Inst();

    bool isOpenKillSceneEffect() const { return _isOpenKillSceneEffect; }
    void Open() { _isOpenKillSceneEffect = true; }
    // Records a newly fetched effect.
    void AddRecord(const eng::Ref<eng::SceneObject>& go);
    // Remembers an attack effect for the look.
    void RecordAttackEffect(const eng::Ref<eng::SceneObject>& go) { _attackEffects.push_back(go); }
    // The look off and every record forgotten, nothing restored.
    void Clear();

    const std::vector<eng::Ref<eng::SceneObject>>& records() const { return _records; }
    const std::vector<eng::Ref<eng::SceneObject>>& attackEffects() const { return _attackEffects; }

private:
    bool _isOpenKillSceneEffect = false;
    std::vector<eng::Ref<eng::SceneObject>> _records;
    std::vector<eng::Ref<eng::SceneObject>> _attackEffects;
};

}  // namespace BattleLogic
