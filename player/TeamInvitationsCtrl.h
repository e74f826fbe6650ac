#pragma once
// The alert of one invitation to a team, shown over the main city. So far the
// alert as the HUD bar keeps it: its invitation, its count-down start and its
// end; the team subsystem draws it and answers the invitation.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "framework/HotBehaviour.h"

// One invitation the team news hands the main city.
struct TeamInvitationData {
    std::string _CaptainId;  // the inviting captain's player id
};

class TeamInvitationsCtrl : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(TeamInvitationsCtrl, HotBehaviour, "TeamInvitationsCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/TeamNews/TeamInvitations";

    // The template (a 600 x 188 alert) under `parent`; none when it is missing.
    static std::shared_ptr<TeamInvitationsCtrl> Show(eng::Transform* parent, std::shared_ptr<TeamInvitationData> data,
                                                     std::function<void()> onClose);
    // Starts the count-down after which the alert hides itself.
    void StartIEnumerator() { countDownStarted = true; }
    void DestroySelf();

    std::shared_ptr<TeamInvitationData> CurInvitationData;
    std::function<void()> onClose;
    bool countDownStarted = false;
};
