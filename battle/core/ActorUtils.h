#pragma once
// Helpers for building actors from configuration.
#include <functional>
#include <memory>
#include <string>

#include "battle/core/BTrigger.h"

namespace BattleLogic {

class ActorUtils {
public:
    ActorUtils() = delete;

    // The trigger of t_battle_trigger row `id`, made by the row's `key`, added
    // to `actor`, bound with `param` and calling `action` when it fires. The
    // class is checked to be a trigger before anything is made: a missing row or
    // a key of another class is a configuration error naming the row.
    static std::shared_ptr<BTrigger> CreateTrigger(Actor& actor, const std::string& id, const std::string& param,
                                                   std::function<void()> action);
};

}  // namespace BattleLogic
