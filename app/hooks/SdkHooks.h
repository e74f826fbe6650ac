#pragma once
// What the outside-service wrappers ask of the UI kit, set once at start-up.
void RegisterSdkHooks();
