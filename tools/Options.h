#pragma once
// The developer options. So far the switches the application controller reads
// each frame (each reset after use), the network test delay, the tutorial
// skips and the configuration database's slow-query record. Back to their
// defaults at every engine reset.
#include <string>
#include <vector>

struct Options {
    bool testGotoStartup = false;
    bool testGotoLogin = false;
    float testNetDelay = 0;
    bool printHotUpdateDestails = false;
    bool ignoreForceGuide = false;
    bool ignoreFunctionUnlockGuide = false;
    std::vector<std::string> SqliteSlowRecordsDisk;

    static Options& inst();
};
