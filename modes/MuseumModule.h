#pragma once
// The museum. A game module; the collection screens fill it in.
#include "app/ModuleBase.h"

class MuseumModule : public EmptyModule {
    ZR_MODULE(MuseumModule)
};
ZR_MODULE_MEMBERS(MuseumModule)
