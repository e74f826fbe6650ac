/*
 * Keeps an original and a current value for each attribute id, and passes updates and destruction
 * on to the status manager once InitStatusManager has made one.
 */
#include "battle/skills/ArmyStatusBaseModel.h"

#include "engine/log.h"

namespace BattleLogic {

void ArmyStatusBaseModel::InitAttribute(AttributeType id, float value) {
    _origin[static_cast<int>(id)] = value;
    _dynamic[static_cast<int>(id)] = value;
}

// Leaves the original value alone, so the two maps differ from here on.
void ArmyStatusBaseModel::SetDynamic(AttributeType id, float value) { _dynamic[static_cast<int>(id)] = value; }

// An id that was never set logs an error and reads as 0.
float ArmyStatusBaseModel::Read(const std::map<int, float>& map, AttributeType id, const char* type) {
    auto it = map.find(static_cast<int>(id));
    if (it != map.end()) return it->second;
    eng::log::error("Convert data failed, index:" + std::to_string(static_cast<int>(id)) + " target type:" + type);
    return 0;
}

void ArmyStatusBaseModel::InitStatusManager(StatusModelType type, const std::string& id) {
    _statusManager = std::make_shared<ArmyStatusManager>(type, id);
}

void ArmyStatusBaseModel::OnUpdate(float dt) {
    if (enabled && _statusManager) _statusManager->OnUpdate(dt);
}

// Runs even when the model is disabled, unlike OnUpdate.
void ArmyStatusBaseModel::OnDestroy() {
    if (_statusManager) _statusManager->OnDestroy();
}

}  // namespace BattleLogic
