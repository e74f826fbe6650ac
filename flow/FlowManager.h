#pragma once
// The running map flows. So far only the client reset's Clear, which notes
// the call until the flow subsystem keeps flows here.
#include "framework/CallRecord.h"

class FlowManager {
public:
    static void Clear() { zr_calls::Note("FlowManager.Clear"); }
};
