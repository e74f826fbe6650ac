/*
 * Stores attributes as floats in two maps keyed by number, origin and dynamic. InitStatusManager
 * ties the store to a status manager, which OnUpdate then ticks and OnDestroy shuts down.
 */
#include "battle/status/ArmyStatusBaseModel.h"

#include "battle/status/ArmyStatusHandlerForArmy.h"
#include "battle/status/ArmyStatusHandlerForCorps.h"

#include "engine/log.h"

namespace BattleLogic {

void ArmyStatusBaseModel::InitValue(int id, float value) {
    _staticBuffer[id] = value;
    _dynamicBuffer[id] = value;
}

// Uses find, so reading a missing number does not create an entry. The type name serves the log
// text alone.
float ArmyStatusBaseModel::Read(const std::map<int, float>& map, int id, const char* type) {
    auto it = map.find(id);
    if (it != map.end()) return it->second;
    eng::log::error("Convert data failed, index:" + std::to_string(id) + " target type:" + type);
    return 0;
}

// Kind and id are stored before the handler and manager are built over this model.
void ArmyStatusBaseModel::InitStatusManager(StatusModelType type, const std::string& id) {
    _type = type;
    _id = id;
    std::shared_ptr<ArmyStatusHandlerBase> handler;
    if (type == StatusModelType::Corps) handler = std::make_shared<ArmyStatusHandlerForCorps>(this);
    else if (type == StatusModelType::Army) handler = std::make_shared<ArmyStatusHandlerForArmy>(this);
    else eng::log::error("未定义此类型状态处理器:" + std::to_string(static_cast<int>(type)));
    _statusManager = ArmyStatusManager::Create(this, std::move(handler));
}

// The elapsed time is ignored here.
void ArmyStatusBaseModel::OnUpdate(float) {
    if (enabled && _statusManager) _statusManager->OnUpdate();
}

void ArmyStatusBaseModel::OnDestroy() {
    if (_statusManager) _statusManager->Destroy();
}

}  // namespace BattleLogic
