/*
 * Reads one team news record from JSON, treating missing and null keys alike. Texts and states go
 * through the lenient helpers, while the invite time is checked on its own and must be a real
 * integer.
 */
#include "services/team/TeamInvitationData.h"

#include <string>

#include "engine/csnum.h"
#include "engine/error.h"
#include "framework/ZRJson.h"

namespace {

// A map that is no JSON object has no keys here, so parsing it gives a record of defaults instead
// of an error.
bool TeamRecordHas(const eng::Json& map, const char* key) {
    return map.is_object() && map.contains(key) && !map[key].is_null();
}

std::string TeamRecordText(const eng::Json& map, const char* key) {
    return TeamRecordHas(map, key) ? ZRJson::ToText(map[key]) : std::string();
}

// Goes through text, so 3 and "3" both give 3.
int TeamInvitationInt(const eng::Json& map, const char* key) {
    return TeamRecordHas(map, key) ? eng::cs::parse_int32(ZRJson::ToText(map[key])) : 0;
}

}  // namespace

std::shared_ptr<TeamInvitationData> TeamInvitationData::Parse(const eng::Json& map) {
    auto data = std::make_shared<TeamInvitationData>();
    data->_CaptainId = TeamRecordText(map, "CaptainId");
    data->_CaptainName = TeamRecordText(map, "CaptainName");
    data->_CaptainFightingNumber = TeamRecordText(map, "CaptainFightingNumber");
    data->_CaptainFaceId = TeamRecordText(map, "CaptainFaceId");
    data->_TeamMenberId = TeamRecordText(map, "TeamMenberId");
    data->_TeamMenberName = TeamRecordText(map, "TeamMenberName");
    data->_TeamMenberFightingNumber = TeamRecordText(map, "TeamMenberFightingNumber");
    data->_TeamMenberFaceId = TeamRecordText(map, "TeamMenberFaceId");
    // The cast checks no range: a number without a named state is kept as it is.
    data->_newsState = static_cast<TeamNewsState>(TeamInvitationInt(map, "newsState"));
    data->_whosNews = static_cast<WhosNews>(TeamInvitationInt(map, "WhosNews"));
    if (TeamRecordHas(map, "InviteTime")) {
        const eng::Json& time = map["InviteTime"];
        // Stricter than the states above: a time written as text throws.
        if (!time.is_number_integer())
            throw eng::FormatError("team news: \"InviteTime\" is no integer: " + ZRJson::Serialize(time));
        data->_InviteTime = time.get<int64_t>();
    }
    return data;
}
