/*
 * Tells endless-cave maps from others by looking for a floor configuration row.
 */
#include "modes/modules/EndlessCaveModule.h"

#include "data/ZRSqlite.h"

bool EndlessCaveModule::CheckIsInEndless(const std::string& mapId) {
    return ZRSqlite::inst().CacheQueryOne("t_endless_cave_floor_config", "mapId", mapId) != nullptr;
}
