#pragma once
// The resource catalogue and the amounts the player owns. A game module.
#include "app/ModuleBase.h"

class ResourceModule : public EmptyModule {
    ZR_MODULE(ResourceModule)
};
ZR_MODULE_MEMBERS(ResourceModule)
