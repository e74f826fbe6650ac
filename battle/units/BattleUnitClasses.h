#pragma once
// Registers the battle units' script classes with the class registry.
void RegisterBattleUnitClasses();
