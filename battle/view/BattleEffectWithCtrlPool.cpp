#include "battle/view/BattleEffectWithCtrlPool.h"

#include "engine/runtime.h"

namespace BattleLogic {

BattleEffectWithCtrlPool& BattleEffectWithCtrlPool::GetInstance() {
    return eng::reset_static<BattleEffectWithCtrlPool>();
}

std::shared_ptr<AttackEffectBase> BattleEffectWithCtrlPool::GetEffect(const std::string& path) {
    if (!_root) _root = eng::SceneObject::create("BattleEffectWithCtrlPool");
    auto effect = std::make_shared<AttackEffectBase>();
    effect->path = path;
    effect->gameObject = eng::SceneObject::create(path, &_root->transform());
    _effects.push_back(effect);
    return effect;
}

void BattleEffectWithCtrlPool::Clear() {
    for (const auto& effect : _effects)
        if (eng::SceneObject* go = effect->gameObject.get()) eng::destroy(*go);
    _effects.clear();
}

}  // namespace BattleLogic
