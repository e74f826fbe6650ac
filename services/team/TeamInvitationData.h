#pragma once
// One team news record: an invitation or an application between the captain
// (the inviter, or the player applied to) and the member (the invitee, or the
// applicant). The captain id and the invite time identify it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/json.h"

struct TeamInvitationData {
    // What the record is to the local player.
    enum class WhosNews { none = 0, Inviter = 1, Invitee = 2, Applyer = 3, BeApple = 4 };
    enum class TeamNewsState { None = 0, Agree = 1, Refuse = 2, Wait = 3, OverDue = 4 };

    std::string _CaptainId;
    std::string _CaptainName;
    std::string _CaptainFightingNumber;
    std::string _CaptainFaceId;  // a t_hero_unlock id
    std::string _TeamMenberId;
    std::string _TeamMenberName;
    std::string _TeamMenberFightingNumber;
    std::string _TeamMenberFaceId;  // a t_hero_unlock id
    TeamNewsState _newsState = TeamNewsState::None;
    WhosNews _whosNews = WhosNews::none;
    int64_t _InviteTime = 0;  // server seconds

    // Every key is optional (an absent one leaves the field empty or 0);
    // "newsState" and "WhosNews" are integers written as text or number, and
    // "InviteTime" must be a JSON integer. A value of the wrong form throws.
    static std::shared_ptr<TeamInvitationData> Parse(const eng::Json& map);
};
