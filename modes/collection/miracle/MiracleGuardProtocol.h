#pragma once
// The guard game's server commands: the request each sends and how its reply
// changes the records. The guard screens send them and show the result.
#include <functional>
#include <memory>
#include <string>

#include "engine/json.h"

class CardHeroModel;
class MirBuildingGuardPlayerData;
class MiracleGuardHoles;

namespace mira_guard {

inline constexpr const char* kHeroModelCreateCmd =
    "main.logic_miracle_building_guard.on_miracleBuildingGuardHeroModelCreate";
inline constexpr const char* kRewardPrayExCmd = "main.logic_miracle_building_guard.on_miracleBuildingGuardRewardPrayEx";
inline constexpr const char* kRewardLogCmd = "main.logic_miracle_building_guard.on_miracleBuildingGuardRewardLog";
inline constexpr const char* kHoleCreateCmd = "main.logic_miracle_building_guard.on_miracleBuildingGuardHoleCreate";
inline constexpr const char* kExtGuardFuncCmd = "main.logic_miracle_building_guard.on_miracleBuildingExtGuardFunc";
// The public cookie holding a prayer's awards until they are shown.
inline constexpr const char* kAwardCacheKey = "huanglinres";
// The rewards log's title and the refused hole opening's toast.
inline constexpr int kRewardLogTitle = 927;
inline constexpr int kHoleRefusedText = 917;

// ---- hero placement
// "cardId" goes as decimal text, "0" without a hero; "removeIndex" -1 when
// the hero guards no hole yet.
eng::Json HeroModelCreateArgs(const std::shared_ptr<CardHeroModel>& hero, int index, int removeIndex);
// The reply replaces the building's record; the new record's hole table is
// rebuilt and the move applied. The new record; none when the reply did not
// parse (the old record stays).
std::shared_ptr<MirBuildingGuardPlayerData> ApplyHeroModelCreate(const eng::Json& reply, MiracleGuardHoles& holes,
                                                                 const std::string& mapId,
                                                                 const std::shared_ptr<CardHeroModel>& hero, int index,
                                                                 int removeIndex);

// ---- prayer
eng::Json RewardPrayExArgs();
// What a prayer reply left for the display.
struct PrayResult {
    bool refused = false;
    // The record after the counters changed (the module's current one).
    std::shared_ptr<MirBuildingGuardPlayerData> data;
    std::string awardCache;
};
// "error": toast, `mask` closed, nothing else. Otherwise the counters and
// the tree fill change and the award cache is written.
PrayResult ApplyRewardPrayEx(const eng::Json& reply, const std::string& mask);

// ---- rewards log: the log entries of the reply's "data" ([] without)
eng::Json RewardLogArgs();
eng::Json RewardLogEntries(const eng::Json& reply);

// ---- paid hole opening
eng::Json HoleCreateArgs(const std::string& mapId, int index);
// "ok" "1": the hole opens (`holeIndex`, `Level` + 1, the hole empty, the
// deduction applied) and true; otherwise toast 917 and false.
bool ApplyHoleCreate(const eng::Json& reply, MirBuildingGuardPlayerData& data, MiracleGuardHoles& holes,
                     const std::string& mapId, int index);

// ---- the extra guard function: its reply is not read
eng::Json ExtGuardFuncArgs();

// Sends a guard command with the wait box; the reply goes to `onReply`, an
// error is logged (and `onError` runs, when given).
void SendGuardCommand(const std::string& cmd, const eng::Json& args, std::function<void(const eng::Json&)> onReply,
                      std::function<void(const std::string&)> onError = {});

}  // namespace mira_guard
