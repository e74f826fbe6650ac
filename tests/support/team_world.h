#pragma once
// The team invitation of the development world: the HUD's invitation pop-up
// with its two answers set apart, the texts the invitation shows, and an
// invitation push from another player as the game server sends it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/json.h"

namespace testing_support::team_world {

inline constexpr const char* kInvitationPush = "MONITOR_TEAM_INVITATION";
inline constexpr const char* kJoinCmd = "main.login_pve_team.on_acceptInvitationAndJoinTeam";
inline constexpr const char* kReportCmd = "main.login_pve_Team_news.on_toChangeActionMakerState";

// The rows' SQL, run after the world's own tables exist.
std::string Sql();
// The pop-up's template under `folder` as a built-in store path.
void WriteFiles(const std::filesystem::path& folder);
// The push of captain `captainId` ("Bob" + its id) inviting `player` at `inviteTime`.
eng::Json Invitation(const std::string& captainId, const std::string& player, int64_t inviteTime);

}  // namespace testing_support::team_world
