/*
 * Gives access to the one team manager and records the team data without keeping it in the
 * manager.
 */
#include "services/TeamManager.h"

#include "app/StandInCalls.h"
#include "engine/runtime.h"

TeamManager& TeamManager::Instance() {
    struct Tag;
    return eng::reset_static<TeamManager, Tag>();
}

void TeamManager::InitTeamData(const eng::Json& teamData) { StandInCalls::Record("TeamManager.InitTeamData", teamData); }
