#pragma once
// The arena ladder's plain records: the players on the ladder, the local
// player's past battles and missions, and the two award tables' rows.
#include <memory>
#include <string>

#include "data/ZRSqlite.h"
#include "engine/json.h"
#include "player/AwardData.h"
#include "player/PlayerModel.h"

class CardHeroModel;

enum class ArenaMissionType : int32_t { DailyMission = 0, HighestRank = 1 };
enum class ArenaMissionState : int32_t { NotReach = 0, Reached = 1, ReceivedtAward = 2 };

// The deck kinds the deck-change request sends as "cardGroupType".
struct AreanGroupType {
    static constexpr const char* Attack = "ArenaAttack";
    static constexpr const char* Defense = "ArenaDefense";
};

// One player on the ladder.
class ArenaPlayerData {
public:
    // A "playerInfo" that does not read fails the parse; a role id that is no
    // card id keeps the player without a hero (logged), so the rest of a list
    // still reads.
    static std::shared_ptr<ArenaPlayerData> Parse(const eng::Json& netData);

    const PlayerModel& PlayerInfo() const { return playerInfo; }
    // Null when the role id named no card.
    const std::shared_ptr<CardHeroModel>& Hero() const { return hero; }
    // The hero's card id, the key of the model pictures; none without a hero.
    bool HasHero() const { return hero != nullptr; }
    int32_t HeroCardId() const { return heroCardId; }
    int32_t CurRankNum() const { return curRankNum; }
    int32_t DefenseCardgroupNum() const { return defenseCardgroupNum; }
    int32_t AttackCardgroupNum() const { return attackCardgroupNum; }
    int32_t HighestRankNum() const { return highestRankNum; }
    int32_t TodayChallengeUsedCount() const { return todayChallengeUsedCount; }
    int32_t TodayTotalChallengeCount() const { return todayTotalChallengeCount; }
    int32_t DefenseCardgourpFighting() const { return defenseCardgourpFighting; }
    // The id equals the local player's, letter case included.
    bool IsLocalPlayer() const;

private:
    PlayerModel playerInfo;
    std::shared_ptr<CardHeroModel> hero;
    int32_t heroCardId = 0;
    int32_t curRankNum = 0;
    int32_t defenseCardgroupNum = 0;
    int32_t attackCardgroupNum = 0;
    int32_t highestRankNum = 0;
    int32_t todayChallengeUsedCount = 0;
    int32_t todayTotalChallengeCount = 0;
    int32_t defenseCardgourpFighting = 0;
};

// One past ladder battle of the local player.
class ArenaBattleRecordData {
public:
    static std::shared_ptr<ArenaBattleRecordData> Parse(const eng::Json& netData);

    const PlayerModel& OpponentPlayerModel() const { return opponentPlayerModel; }
    bool IsWin() const;
    bool IsAttact() const;
    int32_t ChangedRankNum() const;
    // How long ago, by the device's clock: days, hours, minutes, or "just now".
    std::string BattleTime() const;

    std::string attackPid;
    std::string winnerPid;
    int32_t battleTime = 0;
    int32_t attackRankNum = 0;
    int32_t defenseRankNum = 0;

private:
    PlayerModel opponentPlayerModel;
};

// One arena mission with its award.
class ArenaMissionData {
public:
    static std::shared_ptr<ArenaMissionData> Parse(const eng::Json& netData);

    const std::string& MissionId() const { return missionId; }
    ArenaMissionType MissionType() const { return missionType; }
    ArenaMissionState GetArenaMissionState() const { return missionState; }
    void SetArenaMissionState(ArenaMissionState state) { missionState = state; }
    const std::string& MissionContent() const { return missionContent; }
    const AwardData::List& AwardList() const { return awardList; }

private:
    std::string missionId;
    ArenaMissionType missionType = ArenaMissionType::DailyMission;
    ArenaMissionState missionState = ArenaMissionState::NotReach;
    std::string missionContent;
    AwardData::List awardList;
};

// One row of t_arena_daily_rank_award: the daily award of a band of ranks.
class ArenaDailyRankAwardData {
public:
    // Null, logged, when the "rankNum" cell does not read.
    static std::shared_ptr<ArenaDailyRankAwardData> Parse(const ZRSqliteRow& configDic);

    const std::string& Id() const { return id; }
    int32_t MinRankNum() const { return minRankNum; }
    int32_t MaxRankNum() const { return maxRankNum; }
    const std::string& RankBox() const { return rankBox; }
    const std::string& RankImg() const { return rankImg; }
    const std::string& RankBgImg() const { return rankBgImg; }
    const std::string& RankInfoImg() const { return rankInfoImg; }
    const AwardData::List& AwardList() const { return awardList; }

private:
    std::string id;
    int32_t minRankNum = 0;
    int32_t maxRankNum = 0;
    std::string rankBox, rankImg, rankBgImg, rankInfoImg;
    AwardData::List awardList;
};

// One row of t_arena_highest_rank_award: the award for a new best rank.
class ArenaHighestRankAwardConfig {
public:
    // A "rankNum" cell that does not read throws FormatError.
    explicit ArenaHighestRankAwardConfig(const ZRSqliteRow& row);

    const std::string& ID() const { return id; }
    int32_t RankNum() const { return rankNum; }
    const AwardData::List& AwardList() const { return awardList; }

private:
    std::string id;
    int32_t rankNum = 0;
    AwardData::List awardList;
};
