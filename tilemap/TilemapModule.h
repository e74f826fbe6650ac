#pragma once
// Map content and map progress. A game module; the tile-map layer fills it in.
#include "app/ModuleBase.h"

class TilemapModule : public EmptyModule {
    ZR_MODULE(TilemapModule)
};
ZR_MODULE_MEMBERS(TilemapModule)
