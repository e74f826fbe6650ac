#pragma once
// Registers the battle engine's script classes with the class registry.
void RegisterBattleCoreClasses();
