#pragma once
// What the player's dialogs and heads ask of the modes and services above them, set once at start-up.
void RegisterPlayerHooks();
