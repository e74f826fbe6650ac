#pragma once
// What the configuration caches ask of the layers above them, set once at start-up.
void RegisterDataHooks();
