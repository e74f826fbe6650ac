#pragma once
// The roll-notice queue. So far the two data versions the heartbeat compares
// and how often it was asked to fetch the notices again.
#include <cstdint>

#include "engine/runtime.h"

class AnnounceSystem {
public:
    static AnnounceSystem& inst() { return eng::reset_static<AnnounceSystem>(); }

    int64_t RollDataBugVersion = 0;
    int64_t StaticRollDataVersion = 0;

    void UPdateRollDataTime(int64_t bugVersion, int64_t staticVersion) {
        RollDataBugVersion = bugVersion;
        StaticRollDataVersion = staticVersion;
    }
    void getData() { ++fetches; }
    int Fetches() const { return fetches; }

private:
    int fetches = 0;
};
