#pragma once
// The roll-notice queue. So far the two data versions the heartbeat compares
// and how often it was asked to fetch the notices again.
#include <cstdint>

#include "engine/runtime.h"
#include "framework/CallRecord.h"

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
    // Re-reads the roll speed; noted until the notices are built.
    void getNoticeRollStaticMsg() { zr_calls::Note("AnnounceSystem.getNoticeRollStaticMsg"); }

private:
    int fetches = 0;
};
