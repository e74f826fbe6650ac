#pragma once
// Session state the services share: the tutorial's manager (services/guidance),
// the PvE team (services/team) and the map activity (services/coop), included
// here for the modes that read them, and the activity records whose dialogs
// have not landed yet (each noted call only notes itself).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/CallRecord.h"
#include "net/NetEvent.h"
#include "player/AdvPlayerData.h"
#include "services/team/TeamManager.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "services/coop/ActivityManager.h"
#include "services/guidance/GuidanceSystemManager.h"

// A team leader's last boss challenge on an activity map. Least form: the
// fields the battle dialog reads.
struct ActivityBossChallengeRecordData {
    std::string ActivityId;
    std::string MapId;
    std::string BossStaticId;
    std::string PlayerId;
    // Server seconds.
    int64_t ChallengeTime = 0;
    bool IsKilledBoss = false;
    // "activity_id", "map_id", "boss_static_id", "player_id",
    // "challenge_time", "is_killed_boss"; a missing key keeps its default.
    static std::shared_ptr<ActivityBossChallengeRecordData> Parse(const eng::Json& data);
};

// The activity rule dialog; noted until the activity screens build it.
class ActivityRuleContentDialogCtrl {
public:
    static void Show() { zr_calls::Note("ActivityRuleContentDialogCtrl.Show"); }
};

