#pragma once
// The calls the UI kit makes into the features above it, set once at start-up.
void RegisterUiHooks();
