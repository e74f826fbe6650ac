#pragma once
// What the features read of the application controller `HotApp`, and the few
// things they ask of it: the battle log switch, the review build, whether the
// game is entered, the silent re-login. `HotApp` derives from it and keeps the
// start-up and login actions; `inst()` is the live controller's state (null
// before HotApp.Init and after its object is gone), defined by the controller.
#include "engine/scene.h"
#include "net/NetEvent.h"

class HotAppState {
public:
    static constexpr const char* kGameScenePath = "BuildOut/Scenes/Game.unity";
    static constexpr const char* kGameScene = "Game";

    virtual ~HotAppState() = default;

    static HotAppState* inst();

    // The battle debug-log switch: off in shipped builds; a developer build
    // (or a test) turns it on before a battle.
    static inline bool battleZRLog = false;
    static bool EnableBattleZRLog() { return battleZRLog; }
    // True when an app exists and has the battle log on.
    static bool BattleLogOn();
    static bool IsIOSVerify();
    // Loads the pack of the game scene, then the scene (single or additive).
    static void GotoGameScene(eng::LoadMode mode);

    // The messenger badge's refresh loop.
    virtual void StartParloHeart() = 0;

    bool isEnterGame = false;
    bool isEntering = false;
    bool inExiting = false;
    NetEvent<> OnReLogonSucceed;
};
