#pragma once
// The endless cave. A game module; the expedition and cave screens fill it in.
#include "app/ModuleBase.h"

class EndlessCaveModule : public EmptyModule {
    ZR_MODULE(EndlessCaveModule)
};
ZR_MODULE_MEMBERS(EndlessCaveModule)

// The endless cave's scene, reached by its command.
class EndlessCaveSceneCtrl {
public:
    static constexpr const char* Command = "EndlessCave";
};
