/*
 * Moves a scripted event through its states. The trigger's callback makes it READY, the next tick
 * starts it, and OnSimulate then returns the status tick by tick. A standard exception from
 * starting or simulating ends in FAIL.
 */
#include "battle/core/BEvent.h"

#include <exception>
#include <utility>

#include "battle/core/ActorUtils.h"
#include "engine/log.h"

namespace BattleLogic {

// The names are parts of factory keys, so their spelling must match the registered classes: 13
// leads to "AmhushOneSiteContinuedBEvent".
std::string BEventTypeName(BEventType type) {
    switch (type) {
        case BEventType::Dialog: return "Dialog";
        case BEventType::MiniTip: return "MiniTip";
        case BEventType::BattleEnd: return "BattleEnd";
        case BEventType::AmbushAroundHero: return "AmbushAroundHero";
        case BEventType::AmbushOneSite: return "AmbushOneSite";
        case BEventType::HealOneCorp: return "HealOneCorp";
        case BEventType::HealOneCamp: return "HealOneCamp";
        case BEventType::ChangeBGM: return "ChangeBGM";
        case BEventType::PlayCG: return "PlayCG";
        case BEventType::PlayPlate: return "PlayPlate";
        case BEventType::CameraShake: return "CameraShake";
        case BEventType::CameraFlicker: return "CameraFlicker";
        case BEventType::AmhushOneSiteContinued: return "AmhushOneSiteContinued";
        case BEventType::HeroEvolution: return "HeroEvolution";
    }
    return {};
}

void BEvent::RegisterMembers(eng::rt::ClassBuilder<BEvent>& c) { c.implements<IReflectData>(); }

void BEvent::Init(BEventComp* owner, BEventData eventData) {
    comp = owner;
    data = std::move(eventData);
    trigger = ActorUtils::CreateTrigger(*this, data.Trigger, data.TriggerParams, [this] { Begin(); });
    status = IDLE;
}

void BEvent::StartEvent() {
    // Set before OnStart, so a status that OnStart sets itself stands, and OnUpdate then simulates
    // only if it is still RUNNING.
    status = RUNNING;
    OnStart();
}

void BEvent::Fail(const std::exception& error) {
    status = FAIL;
    eng::log::error("BEvent " + std::to_string(data.ID) + " " + key() + " failed: " + error.what());
}

void BEvent::OnUpdate(float delta) {
    // The battle may end inside this tick and release the event: keep it alive
    // until the tick returns.
    auto self = shared_from_this();
    try {
        if (status == READY) StartEvent();
        // A second `if`, not an `else`: an event that has just started also simulates in the same
        // tick, with the same delta.
        if (status == RUNNING) status = OnSimulate(delta);
    } catch (const std::exception& error) {
        Fail(error);
        return;
    }
    if (status == SUCCESS) OnEnd();
}

}  // namespace BattleLogic
