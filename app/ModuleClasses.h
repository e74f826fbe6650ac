#pragma once
// Enters the fifteen game-module classes into the class registry in the
// modules' table order, so the factory lists them in the order `Modules::Init`
// creates them.
void RegisterModuleClasses();
