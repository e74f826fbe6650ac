#pragma once
// What the player's dialogs, heads and HUD bar ask of the flows, modes and services above them, set once at start-up.
void RegisterPlayerHooks();
