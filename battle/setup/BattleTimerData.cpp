/*
 * Builds a timer tick either from typed values or from a raw JSON list. The list constructor
 * coerces each entry on its own, so one bad entry does not spoil the others, and both constructors
 * split the id text the same way.
 */
#include "battle/setup/BattleTimerData.h"

#include <exception>

#include "data/CardConfigText.h"
#include "engine/csnum.h"
#include "framework/ZRJson.h"

namespace {
// A whole number given as a number or as its text; 0 otherwise.
int64_t TimerInt64At(const eng::Json& list, size_t i) {
    if (!list.is_array() || i >= list.size()) return 0;
    const eng::Json& v = list[i];
    if (v.is_number_integer()) return v.get<int64_t>();
    // A fraction is cut toward zero, so 3.9 reads as 3.
    if (v.is_number()) return static_cast<int64_t>(v.get<double>());
    if (v.is_string()) {
        try {
            return eng::cs::parse_int64(v.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    // Reached by text that does not parse and by kinds such as null, booleans and objects.
    return 0;
}

std::vector<std::string> SplitPids(const std::string& text) {
    std::vector<std::string> pids;
    if (text.empty()) return pids;
    for (auto& pid : cardcfg::Split(text, ',')) pids.push_back(std::move(pid));
    return pids;
}
}  // namespace

BattleTimerData::BattleTimerData(BattleVideoRecordType cmdType, int64_t serverTime, bool isAllEnterBattle,
                                 bool isAllBeginFight, int32_t timeElapsed, const std::string& inactivePids)
    : BaseBattleCmd(cmdType, serverTime),
      isAllEnterBattle(isAllEnterBattle),
      isAllBeginFight(isAllBeginFight),
      timeElapsed(timeElapsed),
      inActivePids(SplitPids(inactivePids)) {}

BattleTimerData::BattleTimerData(BattleVideoRecordType cmdType, const eng::Json& data)
    : BaseBattleCmd(cmdType, TimerInt64At(data, 0)) {
    // Only 1 sets a flag: 2 reads as false, and so does a JSON true, which is neither a number nor
    // text.
    isAllEnterBattle = TimerInt64At(data, 1) == 1;
    isAllBeginFight = TimerInt64At(data, 2) == 1;
    timeElapsed = static_cast<int32_t>(TimerInt64At(data, 3));
    // The ids through their text form: a lone numeric id is one id too.
    if (data.is_array() && data.size() > 4 && (data[4].is_string() || data[4].is_number()))
        inActivePids = SplitPids(ZRJson::ToText(data[4]));
}
