#pragma once
// Battle start for every kind of battle, and the battles passed. A game module; the battle set-up fills it in.
#include "app/ModuleBase.h"

class BattleModule : public EmptyModule {
    ZR_MODULE(BattleModule)
};
ZR_MODULE_MEMBERS(BattleModule)
