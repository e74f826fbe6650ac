#pragma once
// Delayed and repeating calls run as routines of a script: they end when the
// script's host object is deactivated or destroyed, and never resume.
#include <functional>

#include "engine/routine.h"
#include "framework/HotBehaviour.h"

class MonoBehaviourUtils {
public:
    MonoBehaviourUtils() = delete;

    // `callback` once, `intervalS` seconds of scaled game time later.
    static void SetTimeout(HotBehaviour* mb, float intervalS, std::function<void()> callback);
    // `callback` without end: every `intervalS` seconds of scaled game time with
    // ZRUtils::Tick(), or, when `isServerTime`, once per interval of the server
    // clock (cut to whole seconds) with the server time in whole seconds.
    static void SetInterval(HotBehaviour* mb, float intervalS, bool isServerTime, std::function<void(int)> callback);

private:
    // loopNum calls (without end when negative). A throwing callback ends the loop.
    static eng::Routine StartIntervalLoopByLocalTime(float intervalS, int loopNum, std::function<void(int)> callback);
    // Polls the server clock every 0.1 s; a throwing callback is logged and the
    // loop goes on.
    static eng::Routine StartIntervalLoopByServerTime(int intervalS, int loopNum, std::function<void(int)> callback);
    static HotBehaviour& Require(HotBehaviour* mb);
};
