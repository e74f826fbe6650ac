#pragma once
// The endless cave. A game module; the expedition and cave screens fill it in.
#include <string>

#include "framework/ModuleBase.h"

class EndlessCaveModule : public EmptyModule {
    ZR_MODULE(EndlessCaveModule)

public:
    // A floor map of the cave: a row of t_endless_cave_floor_config has it.
    static bool CheckIsInEndless(const std::string& mapId);
};
ZR_MODULE_MEMBERS(EndlessCaveModule)

// The endless cave's scene, reached by its command.
class EndlessCaveSceneCtrl {
public:
    static constexpr const char* Command = "EndlessCave";
};
