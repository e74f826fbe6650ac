#pragma once
// The developer options. So far the switches the application controller reads
// each frame (each reset after use), the network test delay, the tutorial
// skips, the login screen's one-key register switch and the configuration
// database's slow-query record, the battle's forced win, the card models' dissolve. Back to their defaults at every engine reset.
#include <string>
#include <vector>

struct Options {
    bool testGotoStartup = false;
    bool testGotoLogin = false;
    float testNetDelay = 0;
    bool printHotUpdateDestails = false;
    bool ignoreForceGuide = false;
    bool ignoreFunctionUnlockGuide = false;
    // The tutorial's map-item check stays off.
    bool showIgnoreBeginerGuide = false;
    // Allows the login screen's one-key register entry.
    bool openOriginOneKeyRegister = false;
    std::vector<std::string> SqliteSlowRecordsDisk;
    // A battle is won 1 s after its fight begins.
    bool forceWin = false;
    // Shows the battle command monitor over the battle screen.
    bool showBattleMonitor = false;
    // The deck editor's card models dissolve into the next one. The one
    // developer option that stays on outside debug builds.
    bool UseModelDissolveEffect = true;
    // The developer tools of the main city and the endless cave (the floor
    // jump, the tile labels); they show only in a Debug build.
    bool showMainCityTestBtn = false;

    static Options& inst();
};
