#pragma once
// Configuration-driven condition checks. A game module; the scripted map events fill it in.
#include "app/ModuleBase.h"

class ConditionModule : public EmptyModule {
    ZR_MODULE(ConditionModule)
};
ZR_MODULE_MEMBERS(ConditionModule)
