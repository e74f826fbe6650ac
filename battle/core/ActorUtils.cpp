/*
 * Turns a t_battle_trigger row into a live handler: the row's key names the class, the reflection
 * factory makes it, and the actor takes it over.
 */
#include "battle/core/ActorUtils.h"

#include <utility>

#include "data/ZRSqlite.h"
#include "engine/error.h"

namespace BattleLogic {

std::shared_ptr<BTrigger> ActorUtils::CreateTrigger(Actor& actor, const std::string& id, const std::string& param,
                                                    std::function<void()> action) {
    auto row = ZRSqlite::inst().CacheQueryOne("t_battle_trigger", "id", id);
    if (!row) throw eng::KeyNotFoundError("t_battle_trigger has no row id:" + id);
    const std::string& key = (*row)["key"];
    // An unknown key raises the factory's own error, naming the key.
    const eng::rt::TypeInfo& type = ReflectFactory::GetType(key);
    if (!BTrigger::StaticClass().is_assignable_from(type))
        throw eng::InvalidCastError("t_battle_trigger id:" + id + " key:" + key + " is not a BTrigger");
    auto trigger = std::dynamic_pointer_cast<BTrigger>(ReflectFactory::Create(key));
    if (!trigger) throw eng::InvalidCastError("t_battle_trigger id:" + id + " key:" + key + " made no BTrigger");
    // Added before Bind, so the trigger already knows its actor when its parameter arrives. This
    // must happen before the actor raises ON_ACTOR_INITED, or the trigger never initialises.
    actor.AddHandler(trigger);
    trigger->Bind({param});
    trigger->onTriggered = std::move(action);
    return trigger;
}

}  // namespace BattleLogic
