#pragma once
// Session state of the tutorial, the team and the roll notices: filled at
// enter-game, cleared at every client reset; and the tutorial's trigger points
// and the marquee's view checks the screens report. Their subsystems fill them
// in; until then each call only notes itself.
#include <functional>
#include <string>

#include "engine/json.h"
#include "framework/CallRecord.h"

class GuidanceSystemManager {
public:
    static GuidanceSystemManager& Instance() { return eng::reset_static<GuidanceSystemManager>(); }
    static void Clear() { zr_calls::Note("GuidanceSystemManager.Clear"); }
    // The player's tutorial record at enter-game.
    void InitGuidanceRecord(const eng::Json& netData) { zr_calls::Note("GuidanceSystemManager.InitGuidanceRecord", netData); }
    // A named trigger point a screen reached; the tutorial decides which step it shows.
    void ShowGuidance(const std::string& point, const std::function<void()>& onFinished = {}) {
        (void)onFinished;
        zr_calls::Note("GuidanceSystemManager.ShowGuidance", point);
    }
};

class TeamManager {
public:
    static TeamManager& Instance() { return eng::reset_static<TeamManager>(); }
    static void Clear() { zr_calls::Note("TeamManager.Clear"); }
    // The PvE team record at enter-game.
    void InitTeamData(const eng::Json& teamData) { zr_calls::Note("TeamManager.InitTeamData", teamData); }
};

class RollNoticeCtrl {
public:
    static void clear() { zr_calls::Note("RollNoticeCtrl.clear"); }
    // Whether the marquee shows over the view of `cmd`.
    static void JudgeShow(const std::string& cmd) { zr_calls::Note("RollNoticeCtrl.JudgeShow", cmd); }
};
