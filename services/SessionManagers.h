#pragma once
// Session state of the tutorial, the team and the roll notices: filled at
// enter-game, cleared at every client reset; and the tutorial's trigger points
// and the marquee's view checks the screens report. Their subsystems fill them
// in; until then each call only notes itself.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/CallRecord.h"
#include "modes/AdvPlayerData.h"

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

// The local player's team: its members and which of them leads.
class TeamCtrl {
public:
    std::vector<AdvPlayerData> members;
    std::string leaderId;

    bool HasMember(const std::string& playerId) const {
        return std::any_of(members.begin(), members.end(), [&](const AdvPlayerData& m) { return m.Pid == playerId; });
    }
};

class TeamManager {
public:
    static TeamManager& Instance() { return eng::reset_static<TeamManager>(); }
    static void Clear() { zr_calls::Note("TeamManager.Clear"); }
    // The PvE team record at enter-game.
    void InitTeamData(const eng::Json& teamData) { zr_calls::Note("TeamManager.InitTeamData", teamData); }

    // The player's team; none outside a team.
    std::shared_ptr<TeamCtrl> CurrenTeamCtrl;
    bool IsInTeam() const { return CurrenTeamCtrl != nullptr; }
    // Whether that player is a member of the local team (false without one).
    bool IsInLocalTeam(const std::string& playerId) const {
        return CurrenTeamCtrl && CurrenTeamCtrl->HasMember(playerId);
    }
    // Whether that player leads the local team (false without one).
    bool CheckIsTeamLeader(const std::string& playerId) const {
        return IsInLocalTeam(playerId) && CurrenTeamCtrl->leaderId == playerId;
    }
    // With a team, the confirmation and the leave request; noted until the
    // team subsystem sends it. Without a team, nothing.
    void PlayerLeaveTeam() {
        if (IsInTeam()) zr_calls::Note("TeamManager.PlayerLeaveTeam");
    }
};

class RollNoticeCtrl {
public:
    static void clear() { zr_calls::Note("RollNoticeCtrl.clear"); }
    // Whether the marquee shows over the view of `cmd`.
    static void JudgeShow(const std::string& cmd) { zr_calls::Note("RollNoticeCtrl.JudgeShow", cmd); }
};
