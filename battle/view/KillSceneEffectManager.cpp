#include "battle/view/KillSceneEffectManager.h"

#include <algorithm>

#include "engine/runtime.h"

namespace BattleLogic {

KillSceneEffectManager& KillSceneEffectManager::Inst() { return eng::reset_static<KillSceneEffectManager>(); }

void KillSceneEffectManager::AddRecord(const eng::Ref<eng::SceneObject>& go) {
    if (go && std::find(_records.begin(), _records.end(), go) == _records.end()) _records.push_back(go);
}

void KillSceneEffectManager::Clear() {
    _isOpenKillSceneEffect = false;
    _records.clear();
    _attackEffects.clear();
}

}  // namespace BattleLogic
