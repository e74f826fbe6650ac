#pragma once
// What the badge tree asks of the layers above it, set once at start-up.
void RegisterRedDotHooks();
