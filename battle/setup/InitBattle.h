#pragma once
// The script of a bare test scene: one frame after it starts it puts the
// battle field into the scene. Nothing in the client creates it.
#include "engine/routine.h"
#include "framework/HotBehaviour.h"

class InitBattle : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(InitBattle, HotBehaviour, "InitBattle")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/BattleField";

private:
    void Start() { StartCoroutine(Load()); }
    eng::Routine Load();
};
