#pragma once
// The owned cards. A game module; the card subsystem fills it in.
#include "app/ModuleBase.h"

class CardModule : public EmptyModule {
    ZR_MODULE(CardModule)
};
ZR_MODULE_MEMBERS(CardModule)
