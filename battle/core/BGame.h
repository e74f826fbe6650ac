#pragma once
// The battle bus's host: a script on the battle field controller's object. The
// bus itself lives for the whole process and serves every battle; when the
// battle scene goes, this script empties its listener lists.
#include "battle/core/BEventSystem.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class BGame : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(BGame, HotBehaviour, "BattleLogic.BGame")

public:
    // The bus, made on first use.
    static BEventSystem& EventSystem();

    void OnDestroy() { EventSystem().Dispose(); }
};

}  // namespace BattleLogic
