#pragma once
// What the card models ask of the layers above them, set once at start-up.
void RegisterCardHooks();
