#pragma once
// The player's hooks into the map above it. Registered once at start-up, with
// the classes.

void RegisterPlayerMapHooks();
