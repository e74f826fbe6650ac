/*
 * Leaves a single call-record note each time the start-up step runs.
 */
#include "player/HeadBannerHelper.h"

#include "framework/CallRecord.h"

void HeadBannerHelper::Startup() { zr_calls::Note("HeadBannerHelper.Startup"); }
