#pragma once
// The effect objects of statuses and skill hits. A manager belongs to one
// status manager: statuses that name the same effect share one object on the
// unit's buff anchor, counted by references, and the object goes back to the
// object pool with the last of them. Corps show none. ShowSufferEffect is the
// brief effect (2 s) and sound of one hit on the target's anchor nearest the
// caster.
#include <map>
#include <string>

#include "engine/object.h"
#include "engine/scene.h"

class SkillInfo;

namespace BattleLogic {

struct ArmyStatusItem;
struct NetCasterData;
class ArmyStatus;
class ArmyStatusBaseModel;
class ArmyServiceLocator;

class ArmyStatusEffectManager {
public:
    explicit ArmyStatusEffectManager(ArmyStatusBaseModel* model) : _model(model) {}

    // The effect object for a newly kept status, or none.
    eng::Ref<eng::SceneObject> CreateEffect(const ArmyStatus& status);
    // Before the item's status is undone.
    void DestroyEffect(ArmyStatusItem& item);
    // Forgets the objects (the unit's objects carry them) and the model.
    void Destroy();

    static void ShowSufferEffect(const NetCasterData& casterData, const SkillInfo& skillInfo,
                                 const ArmyServiceLocator& target, int index);

    static constexpr float kSufferEffectSeconds = 2;

    int EffectCount(const std::string& path) const {
        auto it = _dicEffectCount.find(path);
        return it == _dicEffectCount.end() ? 0 : it->second;
    }
    size_t PathCount() const { return _dicEffectObject.size(); }

private:
    eng::Ref<eng::SceneObject> CreateOnAnchor(const ArmyStatus& status);

    std::map<std::string, int> _dicEffectCount;
    std::map<std::string, eng::Ref<eng::SceneObject>> _dicEffectObject;
    ArmyStatusBaseModel* _model = nullptr;
};

}  // namespace BattleLogic
