#include "app/ModuleClasses.h"

#include "battle/BattleModule.h"
#include "cards/CardModule.h"
#include "data/CommonModule.h"
#include "flow/ConditionModule.h"
#include "modes/ArenaModule.h"
#include "modes/BuildingModule.h"
#include "modes/DomainModule.h"
#include "modes/EndlessCaveModule.h"
#include "modes/MiracleBuildingModule.h"
#include "modes/MuseumModule.h"
#include "player/BuffModule.h"
#include "player/PlayerModule.h"
#include "player/ResourceModule.h"
#include "services/MissionModule.h"
#include "tilemap/TilemapModule.h"

void RegisterModuleClasses() {
    eng::rt::register_class<ArenaModule>();
    eng::rt::register_class<EndlessCaveModule>();
    eng::rt::register_class<BattleModule>();
    eng::rt::register_class<BuffModule>();
    eng::rt::register_class<MissionModule>();
    eng::rt::register_class<BuildingModule>();
    eng::rt::register_class<CommonModule>();
    eng::rt::register_class<DomainModule>();
    eng::rt::register_class<MuseumModule>();
    eng::rt::register_class<PlayerModule>();
    eng::rt::register_class<CardModule>();
    eng::rt::register_class<ConditionModule>();
    eng::rt::register_class<ResourceModule>();
    eng::rt::register_class<TilemapModule>();
    eng::rt::register_class<MiracleBuildingModule>();
}
