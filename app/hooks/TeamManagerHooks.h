#pragma once
// What the PvE team asks of the battle and the map presence, set once at start-up.
void RegisterTeamManagerHooks();
