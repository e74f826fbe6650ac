/*
 * Supplies what a team invitation needs in the development world: SQL for the texts, a pop-up
 * template with a head picture, and the push message itself. The three functions share no state,
 * but their data has to agree, as the face id in the push and the picture file do.
 */
#include "tests/support/team_world.h"

#include <stdexcept>
#include <vector>

#include "tests/support/award_templates.h"
#include "tests/support/card_world.h"
#include "tests/support/png_header.h"
#include "tests/support/team_news_templates.h"

namespace testing_support::team_world {

std::string Sql() {
    using eng::Json;
    Json rows = Json::array();
    // Each row lists its values in the order of the columns below: key first, then name.
    for (const std::vector<std::string>& row : std::vector<std::vector<std::string>>{
             {"1086", "邀请你组队"}, {"1091", "对方队伍已满"}, {"1093", "加入队伍成功"}})
        rows.push_back(Json(row));
    const Json tables = Json::array(
        {{{"name", "t_language_common"}, {"columns", {"key", "name"}}, {"rows", rows}, {"append", true}}});
    return card_world::TablesSql(tables);
}

void WriteFiles(const std::filesystem::path& folder) {
    // The two answers apart, and apart from the top bar's counters in the
    // screen's middle, so a pointer reaches each.
    eng::Json popup = team_news_templates::TeamInvitations();
    // These point into the popup tree, so the moves below change what is written afterwards.
    eng::Json* accept = award_templates::FindNode(popup, "AcceptBtn");
    eng::Json* refuse = award_templates::FindNode(popup, "RefuseBtn");
    // A renamed button stops the set-up here instead of being dereferenced as null.
    if (!accept || !refuse) throw std::runtime_error("the invitation pop-up has no answers");
    // At x -420 and 420 the buttons are 840 apart, against a width of 200 each.
    award_templates::PlaceAt(*accept, -420, -60);
    award_templates::PlaceAt(*refuse, 420, -60);
    award_templates::WriteTemplate(folder, "BuildOut/ScenePrefabs/TeamNews/TeamInvitations.prefab", popup);
    // The inviting captain's head (face 3).
    award_templates::WriteFile(folder / "BuildOut/Textures/CardHead/cs3.png", png_square());
}

// Captain "7" is named "Bob7". Numbers travel as strings, except the invite time; face "3" matches
// cs3.png.
eng::Json Invitation(const std::string& captainId, const std::string& player, int64_t inviteTime) {
    return {{"CaptainId", captainId},      {"CaptainName", "Bob" + captainId}, {"CaptainFightingNumber", "1234"},
            {"CaptainFaceId", "3"},        {"TeamMenberId", player},           {"TeamMenberName", "Ann"},
            {"TeamMenberFightingNumber", "999"}, {"TeamMenberFaceId", "4"},   {"newsState", "3"},
            {"WhosNews", "2"},             {"InviteTime", inviteTime}};
}

}  // namespace testing_support::team_world
