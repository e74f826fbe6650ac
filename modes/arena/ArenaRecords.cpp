/*
 * Turns server JSON and configuration rows into the arena's records: ladder players, past battles,
 * missions and rank awards. Each Parse fills a new record, and a missing JSON key falls back to 0
 * or an empty string instead of failing. Numbers held as text are stricter, and each record treats
 * an unreadable one in its own way: the player loses his hero, the daily band is dropped, and the
 * best-rank threshold throws. Questions about the local player are answered by comparing ids at
 * the time of the call.
 */
#include "modes/arena/ArenaRecords.h"

#include "cards/CardHeroModel.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtilTime.h"
#include "player/Player.h"
#include "player/ResourceData.h"

namespace {

// A column that is absent reads as an empty string, so callers cannot tell it from an empty cell.
std::string RecordCell(const ZRSqliteRow& row, const char* column) {
    const std::string* cell = row.Find(column);
    return cell ? *cell : std::string();
}

// An award text that yields no result becomes an empty list, so a record is kept even without
// awards.
AwardData::List RecordAwards(const ZRSqliteRow& row) {
    return UtilResManager::PreviewAwardByAwardStr(RecordCell(row, "award")).value_or(AwardData::List{});
}

const std::string& RecordLocalId() { return Player::LocalPlayer().PlayerID(); }

}  // namespace

std::shared_ptr<ArenaPlayerData> ArenaPlayerData::Parse(const eng::Json& netData) {
    auto data = std::make_shared<ArenaPlayerData>();
    data->curRankNum = LogicUtils::TryGetInt(netData, "rankNum", 0);
    data->defenseCardgroupNum = LogicUtils::TryGetInt(netData, "defenseCardgroupNum", 0);
    data->attackCardgroupNum = LogicUtils::TryGetInt(netData, "attackCardgroupNum", 0);
    data->highestRankNum = LogicUtils::TryGetInt(netData, "highestRankNum", 0);
    data->todayChallengeUsedCount = LogicUtils::TryGetInt(netData, "todayChallengeUsedCount", 0);
    data->todayTotalChallengeCount = LogicUtils::TryGetInt(netData, "todayTotalChallengeCount", 0);
    // The key and the field are spelled differently; the key has to match what the server sends.
    data->defenseCardgourpFighting = LogicUtils::TryGetInt(netData, "defenseCardgroupFighting", 0);
    data->playerInfo = PlayerModel(LogicUtils::TryGetObject(netData, "playerInfo"));
    // The role id arrives as text. If it does not parse, or the card model cannot be built from
    // it, the player is still returned with a null hero, so one bad role does not cost the ladder
    // entry. Users of hero must check for null.
    try {
        data->heroCardId = eng::cs::parse_int32(data->playerInfo.RoleId);
        data->hero = std::make_shared<CardHeroModel>(data->heroCardId, "", false);
    } catch (const std::exception& e) {
        data->hero = nullptr;
        eng::log::error("arena player " + data->playerInfo.PlayerID + ": no role card for role id \"" +
                        data->playerInfo.RoleId + "\": " + e.what());
    }
    return data;
}

bool ArenaPlayerData::IsLocalPlayer() const { return playerInfo.PlayerID == RecordLocalId(); }

std::shared_ptr<ArenaBattleRecordData> ArenaBattleRecordData::Parse(const eng::Json& netData) {
    auto data = std::make_shared<ArenaBattleRecordData>();
    data->opponentPlayerModel = PlayerModel(LogicUtils::TryGetObject(netData, "opponentPlayerInfo"));
    data->attackPid = LogicUtils::TryGetString(netData, "attackPid", "");
    data->winnerPid = LogicUtils::TryGetString(netData, "winnerPid", "");
    data->battleTime = LogicUtils::TryGetInt(netData, "battleTime", 0);
    data->attackRankNum = LogicUtils::TryGetInt(netData, "attackRankNum", 0);
    data->defenseRankNum = LogicUtils::TryGetInt(netData, "defenseRankNum", 0);
    return data;
}

bool ArenaBattleRecordData::IsWin() const { return winnerPid == RecordLocalId(); }
bool ArenaBattleRecordData::IsAttact() const { return attackPid == RecordLocalId(); }
// The gap counts only when the attacker stood behind: attacker 50 against defender 30 gives 20,
// attacker 10 against 30 gives 0. Who won is not considered here; that is IsWin's answer.
int32_t ArenaBattleRecordData::ChangedRankNum() const {
    return attackRankNum >= defenseRankNum ? attackRankNum - defenseRankNum : 0;
}

std::string ArenaBattleRecordData::BattleTime() const {
    // Age in seconds, tested from the largest unit down and cut to whole units: 90000 gives 1 day,
    // 7199 gives 1 hour, 150 gives 2 minutes. Below 60 a fixed text without a number is used,
    // which also covers a negative age when the local clock runs behind the server's.
    const auto elapsed = static_cast<int32_t>(ZRUtilTime::TimeUnix() - battleTime);
    auto with = [](int id, int32_t n) { return CompositeFormat::Format(HotBehaviour::LANG(id), {std::to_string(n)}); };
    if (elapsed >= 86400) return with(212, elapsed / 86400);
    if (elapsed >= 3600) return with(213, elapsed / 3600);
    if (elapsed < 60) return HotBehaviour::LANG(215);
    return with(214, elapsed / 60);
}

std::shared_ptr<ArenaMissionData> ArenaMissionData::Parse(const eng::Json& netData) {
    auto data = std::make_shared<ArenaMissionData>();
    data->missionId = LogicUtils::TryGetString(netData, "missionId", "");
    // The numbers are cast unchecked, so a type or state unknown to the enums is carried along as
    // it is.
    data->missionType = static_cast<ArenaMissionType>(LogicUtils::TryGetInt(netData, "missionType", 0));
    data->missionState = static_cast<ArenaMissionState>(LogicUtils::TryGetInt(netData, "missionState", 0));
    // The text is a template completed at parse time: "Win {0} times" with the parameter "3" is
    // stored as "Win 3 times".
    data->missionContent = CompositeFormat::Format(LogicUtils::TryGetString(netData, "missionContent", ""),
                                                   {LogicUtils::TryGetString(netData, "missionParam", "")});
    const eng::Json award = LogicUtils::TryGetObject(netData, "missionAward");
    if (award.is_object()) data->awardList = AwardData::Parse(award, "previewResource");
    return data;
}

// Returns null, after logging, when a rank bound does not read, so callers have to skip null
// bands.
std::shared_ptr<ArenaDailyRankAwardData> ArenaDailyRankAwardData::Parse(const ZRSqliteRow& configDic) {
    auto data = std::make_shared<ArenaDailyRankAwardData>();
    data->id = RecordCell(configDic, "id");
    const std::vector<std::string> bounds = LogicUtils::Explode(RecordCell(configDic, "rankNum"), "-");
    try {
        // The first number fills both bounds and a second one replaces the upper: "4-10" gives 4
        // and 10, "1" gives 1 and 1. Equal bounds are how the award row recognises a single rank.
        data->minRankNum = data->maxRankNum = eng::cs::parse_int32(bounds.empty() ? "" : bounds[0]);
        if (bounds.size() >= 2) data->maxRankNum = eng::cs::parse_int32(bounds[1]);
    } catch (const std::exception& e) {
        eng::log::error("t_arena_daily_rank_award " + data->id + ": rankNum \"" + RecordCell(configDic, "rankNum") +
                        "\" does not read: " + e.what());
        return nullptr;
    }
    data->rankBox = RecordCell(configDic, "RankBox");
    data->rankImg = RecordCell(configDic, "RankImg");
    data->rankBgImg = RecordCell(configDic, "RankBgImg");
    data->rankInfoImg = RecordCell(configDic, "RankInfoImg");
    data->awardList = RecordAwards(configDic);
    return data;
}

// Nothing is caught here: a rankNum that does not parse throws out of the constructor and no
// object comes to exist, so the code that builds the list has to handle it.
ArenaHighestRankAwardConfig::ArenaHighestRankAwardConfig(const ZRSqliteRow& row)
    : id(RecordCell(row, "id")), rankNum(eng::cs::parse_int32(RecordCell(row, "rankNum"))), awardList(RecordAwards(row)) {}
