#pragma once
// The pool of attack effects by template path. Stand-in (marked): every
// request makes a new effect object under the pool's root and records it, so
// tests read names, parents and whether it went back, until the battle
// presentation issue builds the pooling.
#include <memory>
#include <string>
#include <vector>

#include "battle/skills/AttackEffectBase.h"

namespace BattleLogic {

class BattleEffectWithCtrlPool {
public:
    static BattleEffectWithCtrlPool& GetInstance();

    std::shared_ptr<AttackEffectBase> GetEffect(const std::string& path);
    // Every effect destroyed and forgotten.
    void Clear();

    const std::vector<std::shared_ptr<AttackEffectBase>>& effects() const { return _effects; }

private:
    eng::Ref<eng::SceneObject> _root;
    std::vector<std::shared_ptr<AttackEffectBase>> _effects;
};

}  // namespace BattleLogic
