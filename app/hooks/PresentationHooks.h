#pragma once
// What the model effects and the audio ask of the layers above them, set once at start-up.
void RegisterPresentationHooks();
