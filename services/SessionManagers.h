#pragma once
// Session state of the tutorial, the team and the roll notices, cleared at
// every client reset. Their subsystems fill them in; until then each Clear
// only notes the call.
#include "framework/CallRecord.h"

class GuidanceSystemManager {
public:
    static void Clear() { zr_calls::Note("GuidanceSystemManager.Clear"); }
};

class TeamManager {
public:
    static void Clear() { zr_calls::Note("TeamManager.Clear"); }
};

class RollNoticeCtrl {
public:
    static void clear() { zr_calls::Note("RollNoticeCtrl.clear"); }
};
