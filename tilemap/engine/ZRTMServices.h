#pragma once
// The engine's service components that live on the "TileMapEngine" object:
// the asset loader and map builder, the fog of war and the asset garbage
// collector. Each is one component made on first use through ZRTileMapEngine.
#include "engine/scene.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMGarbageCollector.h"
#include "tilemap/engine/ZRTMResourceLoader.h"
