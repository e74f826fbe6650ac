#pragma once
// Base of the battle triggers: a handler that decides when its scripted battle
// event runs and then calls Trigger(). Kinds are made by key through the
// reflection factory only (ActorUtils::CreateTrigger); each reads its
// parameters in Bind, listens from OnInit and stops in OnDispose.
#include <functional>
#include <string>
#include <vector>

#include "battle/core/Actor.h"
#include "engine/reflect.h"
#include "framework/ReflectFactory.h"

namespace BattleLogic {

class BTrigger : public Handler, public eng::rt::Reflected, public IReflectData {
    ZR_CLASS(BTrigger, eng::rt::Reflected, "BattleLogic.BTrigger")

public:
    // Set by the creator.
    std::function<void()> onTriggered;

    // Receives one text, the whole parameter cell of the event.
    virtual void Bind(const std::vector<std::string>& /*param*/) {}
    void Trigger() {
        if (onTriggered) onTriggered();
    }
};

}  // namespace BattleLogic
