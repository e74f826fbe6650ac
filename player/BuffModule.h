#pragma once
// Player-wide attribute bonuses. A game module.
#include "app/ModuleBase.h"

class BuffModule : public EmptyModule {
    ZR_MODULE(BuffModule)
};
ZR_MODULE_MEMBERS(BuffModule)
