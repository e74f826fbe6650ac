/*
 * Turns one challenge record of a server reply into a typed record and resolves its listed player
 * ids against a table the caller supplies. The table is only read during the parse; the record
 * then shares ownership of the players it found.
 */
#include "services/coop/ActivityBossChallengeRecordData.h"

#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "player/Player.h"

std::shared_ptr<ActivityBossChallengeRecordData> ActivityBossChallengeRecordData::Parse(const eng::Json& data,
                                                                                        const PlayerTable* players) {
    auto r = std::make_shared<ActivityBossChallengeRecordData>();
    r->ActivityId = LogicUtils::TryGetString(data, "activity_id");
    r->MapId = LogicUtils::TryGetString(data, "map_id");
    r->BossStaticId = LogicUtils::TryGetString(data, "boss_static_id");
    r->PlayerId = LogicUtils::TryGetString(data, "player_id");
    r->ChallengeTime = LogicUtils::TryGetLong(data, "challenge_time");
    r->IsKilledBoss = LogicUtils::TryGetBool(data, "is_killed_boss");
    if (!players) return r;
    const eng::Json ids = LogicUtils::TryGetListObject(data, "pid_arr");
    if (!ids.is_array()) return r;
    for (const eng::Json& id : ids) {
        // An id sent as a number is dumped to its text, so 1024 becomes "1024" and can match the
        // table's string keys.
        const std::string pid = id.is_string() ? id.get<std::string>() : eng::json::dump(id);
        const auto found = players->find(pid);
        if (found == players->end() || !found->second) {
            eng::log::error("没有找到pid:" + pid + "的玩家数据");
            continue;
        }
        r->PlayerInfoList.push_back(found->second);
    }
    return r;
}
