#pragma once
// The player record. A game module.
#include "app/ModuleBase.h"

class PlayerModule : public EmptyModule {
    ZR_MODULE(PlayerModule)
};
ZR_MODULE_MEMBERS(PlayerModule)
