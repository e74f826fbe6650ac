#pragma once
// The map's hooks into the layers above it: the built-in flows' kinds and the
// editor's condition dialogs. Registered once at start-up, with the classes.

void RegisterTilemapHooks();
