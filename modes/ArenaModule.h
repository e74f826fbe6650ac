#pragma once
// The arena ladder. A game module; the PvP screens fill it in.
#include "framework/ModuleBase.h"

class ArenaModule : public EmptyModule {
    ZR_MODULE(ArenaModule)
};
ZR_MODULE_MEMBERS(ArenaModule)
