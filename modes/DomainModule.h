#pragma once
// Domains and the messenger data. A game module; the territory screens fill it in.
#include "app/ModuleBase.h"

class DomainModule : public EmptyModule {
    ZR_MODULE(DomainModule)
};
ZR_MODULE_MEMBERS(DomainModule)
