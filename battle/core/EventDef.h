#pragma once
// The two catalogues of battle event classes. EVENT_DEF: the battle's notices
// and commands, raised and heard on the running battle actor's table.
// SYS_EVENT_DEF: actor lifecycle, raised and heard on each actor's own table.
// Each class is final and adds nothing: the class is the event's name, its
// base the argument list.
#include <memory>
#include <string>

#include "cards/BattleTypes.h"
#include "framework/BattleMode.h"
#include "cards/CardFaction.h"
#include "engine/math.h"
#include "framework/BattleEvent.h"

class CardGroupModel;
class CardHeroModel;
class MonsterInfo;
class SkillInfo;

namespace BattleLogic {

class ArmyServiceLocator;
class BSettlementData;
class CorpsServiceLocator;

struct EVENT_DEF {
    struct ON_BATTLE_PRELOAD final : Event<> {};
    struct ON_BATTLE_LOADED final : Event<> {};
    struct ON_BATTLE_START final : Event<> {};
    struct ON_BATTLE_TIMER final : Event<float> {};
    struct ON_BATTLE_PAUSE final : Event<> {};
    struct ON_BATTLE_END final : Event<BattleResult> {};
    struct ON_OPEN_BATTLE_SETTLE_DIALOG final : Event<std::shared_ptr<BSettlementData>> {};
    // The time scale.
    struct COMMAND_SET_TIME_SCALE final : Event<float> {};
    // The tag; pause (true) or resume (false).
    struct COMMAND_PAUSE_BY_TAG final : Event<const std::string&, bool> {};
    // The video name.
    struct COMMAND_PLAY_CG final : Event<const std::string&> {};
    // Resource name, position, duration.
    struct COMMAND_PLAY_PLATE final : Event<const std::string&, eng::Vec3, float> {};
    struct COMMAND_PLAY_FLICK_ANIM final : Event<> {};
    struct COMMAND_MONITOR_BATTLE_NET final : Event<const std::string&> {};
    struct COMMAND_MONITOR_BATTLE_BATCH_NET final : Event<const std::string&> {};
    struct COMMAND_SHOW_PASSIVE_WC final : Event<int, std::shared_ptr<SkillInfo>> {};
    struct COMMAND_SHOW_SKILL_PERSON final : Event<int> {};
    struct ON_FORMATE_CREATE_GROUP final : Event<std::shared_ptr<CardGroupModel>, const std::string&> {};
    struct ON_FORMATE_DELETE_GROUP final : Event<std::shared_ptr<CardGroupModel>, const std::string&> {};
    struct ON_FORMATE_CREATE_CARD final : Event<std::shared_ptr<CardHeroModel>, const std::string&> {};
    struct ON_FORMATE_DELETE_CARD final : Event<std::shared_ptr<CardHeroModel>, const std::string&> {};
    // Victim bid, caster bid, damage, its source.
    struct ON_POST_ARMY_DAMAGED final : Event<int, int, float, DamageSrcType> {};
    struct ON_CORPS_LOADED final : Event<std::shared_ptr<CorpsServiceLocator>> {};
    // The hero unit of a new corps; whether that corps is a boss.
    struct ON_ARMY_LOADED final : Event<std::shared_ptr<ArmyServiceLocator>, bool> {};
    // Victim bid, caster bid.
    struct ON_ARMY_DEAD final : Event<int, int> {};
    struct ON_HERO_GO_INTO_BATTLE final : Event<std::shared_ptr<ArmyServiceLocator>> {};
    struct ON_BATTLE_BOSS_WARNING final : Event<std::shared_ptr<const MonsterInfo>> {};
    // The summoned monster and its side.
    struct ON_BATTLE_SUMMON final : Event<std::shared_ptr<const MonsterInfo>, CardFaction> {};
    struct ON_RELEASE_SKILL final : Event<> {};
};

struct SYS_EVENT_DEF {
    // Disposes every actor on whose table it is raised.
    struct ON_BATTLE_DISPOSE final : Event<> {};
    // Raised by an actor after its own initialisation; its handlers initialise.
    struct ON_ACTOR_INITED final : Event<> {};
    // Raised by an actor before its own disposal step; its handlers dispose.
    struct ON_ACTOR_DISPOSE final : Event<> {};
};

}  // namespace BattleLogic
