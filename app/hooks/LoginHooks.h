#pragma once
// What the modes and services ask of the login above them, set once at start-up.
void RegisterLoginHooks();
