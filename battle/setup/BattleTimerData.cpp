#include "battle/setup/BattleTimerData.h"

#include <exception>

#include "cards/CardConfigText.h"
#include "engine/csnum.h"

namespace {
// A whole number given as a number or as its text; 0 otherwise.
int64_t Int64At(const eng::Json& list, size_t i) {
    if (i >= list.size()) return 0;
    const eng::Json& v = list[i];
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number()) return static_cast<int64_t>(v.get<double>());
    if (v.is_string()) {
        try {
            return eng::cs::parse_int64(v.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return 0;
}
}  // namespace

BattleTimerData::BattleTimerData(const std::string& cmdType, const eng::Json& data) : cmdType(cmdType) {
    if (!data.is_array()) return;
    serverTime = Int64At(data, 0);
    isAllEnter = Int64At(data, 1) == 1;
    isAllBegin = Int64At(data, 2) == 1;
    passTime = Int64At(data, 3);
    if (data.size() > 4 && data[4].is_string())
        for (const auto& pid : cardcfg::Split(data[4].get<std::string>(), ','))
            if (!pid.empty()) inactivePids.push_back(pid);
}
