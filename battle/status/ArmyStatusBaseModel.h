#pragma once
// The attribute store under every unit and corps model: an origin and a
// dynamic value per attribute number, and the status manager that ticks them.
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "cards/BattleTypes.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/ArmyStatusHandlerBase.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

class ArmyStatusBaseModel : public ZRUnitComponent {
public:
    ArmyStatusBaseModel() = default;
    ArmyStatusBaseModel(const ArmyStatusBaseModel&) = delete;
    ArmyStatusBaseModel& operator=(const ArmyStatusBaseModel&) = delete;

    // Writes both the origin and the dynamic value.
    void InitAttribute(AttributeType id, float value) { InitValue(static_cast<int>(id), value); }
    void InitValue(int id, float value);
    // Writes the dynamic value only (an entry never initialised has no origin).
    void SetDynamic(AttributeType id, float value) { SetDynamic(static_cast<int>(id), value); }
    void SetDynamic(int id, float value) { _dynamicBuffer[id] = value; }
    // A value never set logs "Convert data failed, index:<id> target type:<type>" and reads 0.
    float GetDynamic(AttributeType id) const { return GetDynamic<float>(static_cast<int>(id)); }
    float GetOrigin(AttributeType id) const { return GetOrigin<float>(static_cast<int>(id)); }
    // The value as T (an int truncates toward zero).
    template <class T>
    T GetDynamic(AttributeType id) const {
        return GetDynamic<T>(static_cast<int>(id));
    }
    template <class T>
    T GetOrigin(AttributeType id) const {
        return GetOrigin<T>(static_cast<int>(id));
    }
    template <class T>
    T GetDynamic(int id) const {
        return static_cast<T>(Read(_dynamicBuffer, id, TypeName<T>()));
    }
    template <class T>
    T GetOrigin(int id) const {
        return static_cast<T>(Read(_staticBuffer, id, TypeName<T>()));
    }

    // Stores the kind and id, picks the handler by kind and makes a new manager over both.
    void InitStatusManager(StatusModelType type, const std::string& id);
    const std::shared_ptr<ArmyStatusManager>& StatusManager() const { return _statusManager; }
    void SetStatusManager(std::shared_ptr<ArmyStatusManager> manager) { _statusManager = std::move(manager); }
    const std::string& ID() const { return _id; }
    void SetID(std::string id) { _id = std::move(id); }
    StatusModelType Type() const { return _type; }
    void SetType(StatusModelType type) { _type = type; }

    // Ticks the status manager while enabled (it reads the battle clock).
    void OnUpdate(float dt) override;
    void OnDestroy() override;

    bool enabled = true;

private:
    template <class T>
    static constexpr const char* TypeName() {
        if constexpr (std::is_same_v<T, int>) return "Int32";
        else if constexpr (std::is_same_v<T, bool>) return "Boolean";
        else return "Single";
    }
    static float Read(const std::map<int, float>& map, int id, const char* type);

    std::string _id;
    StatusModelType _type = StatusModelType::Army;
    std::map<int, float> _staticBuffer;
    std::map<int, float> _dynamicBuffer;
    std::shared_ptr<ArmyStatusManager> _statusManager;
};

}  // namespace BattleLogic
