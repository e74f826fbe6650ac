#pragma once
// What the layers below the modes ask of the endless cave, set once at start-up.
void RegisterCaveHooks();
