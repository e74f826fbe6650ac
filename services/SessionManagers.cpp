/*
 * Builds a boss challenge record from JSON, reading each field through LogicUtils. Every call
 * returns a new record, never null, so the TryGet readers alone decide what a missing key turns
 * into.
 */
#include "services/SessionManagers.h"

#include "framework/LogicUtils.h"

std::shared_ptr<ActivityBossChallengeRecordData> ActivityBossChallengeRecordData::Parse(const eng::Json& data) {
    auto r = std::make_shared<ActivityBossChallengeRecordData>();
    r->ActivityId = LogicUtils::TryGetString(data, "activity_id");
    r->MapId = LogicUtils::TryGetString(data, "map_id");
    r->BossStaticId = LogicUtils::TryGetString(data, "boss_static_id");
    r->PlayerId = LogicUtils::TryGetString(data, "player_id");
    r->ChallengeTime = LogicUtils::TryGetLong(data, "challenge_time");
    r->IsKilledBoss = LogicUtils::TryGetBool(data, "is_killed_boss");
    return r;
}
