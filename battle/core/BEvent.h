#pragma once
// Scripted battle events of adventure battles: one configured row of
// t_battle_event_map becomes one BEvent actor with one BTrigger handler. When the
// trigger fires the event becomes READY and acts in the next actor tick.
// Kinds are made by key ("<BEventType name>BEvent") through the reflection
// factory only.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/core/Actor.h"
#include "battle/core/BTrigger.h"
#include "engine/reflect.h"
#include "framework/ReflectFactory.h"

namespace BattleLogic {

class BEventComp;

enum class BEventType : int32_t {
    Dialog = 1,
    MiniTip = 2,
    BattleEnd = 3,
    AmbushAroundHero = 4,
    AmbushOneSite = 5,
    HealOneCorp = 6,
    HealOneCamp = 7,
    ChangeBGM = 8,
    PlayCG = 9,
    PlayPlate = 10,
    CameraShake = 11,
    CameraFlicker = 12,
    AmhushOneSiteContinued = 13,
    HeroEvolution = 14,
};
// The enumerator's name; empty for a value outside the enumeration.
std::string BEventTypeName(BEventType type);

// The ids t_battle_trigger uses; names only, the id-to-kind mapping is the
// table's `key` column.
struct BEventTriggerType {
    static constexpr int32_t FixedTime = 1;
    static constexpr int32_t FixRndTime = 2;
    static constexpr int32_t BattleStart = 3;
    static constexpr int32_t BattleEnd = 4;
    static constexpr int32_t LocalHeroHp = 5;
    static constexpr int32_t EnemyHeroHp = 6;
    static constexpr int32_t SpecificHeroHp = 7;
    static constexpr int32_t KillArmyCount = 8;
};

struct BEventData {
    int32_t ID = 0;
    std::string Name;
    std::string Desc;
    std::string Trigger;  // a t_battle_trigger id, unparsed
    std::string TriggerParams;
    BEventType Event = BEventType::Dialog;
    std::string EventParams;
};

class BEvent : public Actor, public eng::rt::Reflected, public IReflectData {
    ZR_CLASS(BEvent, eng::rt::Reflected, "BattleLogic.BEvent")

public:
    static constexpr int32_t IDLE = 0;
    static constexpr int32_t READY = 1;
    static constexpr int32_t FAIL = 2;
    static constexpr int32_t SUCCESS = 3;
    static constexpr int32_t RUNNING = 4;

    int32_t status = IDLE;
    BEventData data;
    BEventComp* comp = nullptr;
    std::shared_ptr<BTrigger> trigger;

    // Stores both and creates the trigger (a configuration error throws); IDLE.
    void Init(BEventComp* owner, BEventData eventData);
    // The trigger's callback.
    void Begin() { status = READY; }

protected:
    void OnUpdate(float delta) override;
    virtual void OnStart() {}
    // The new status.
    virtual int32_t OnSimulate(float delta) = 0;
    virtual void OnEnd() {}

private:
    void StartEvent();
    // An error while acting ends the event as FAIL, logged once.
    void Fail(const std::exception& error);
};

}  // namespace BattleLogic
