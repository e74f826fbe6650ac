/*
 * Turns the server's record of a card pack into fields and keeps its free-draw counters current.
 * Parse fills the whole record, RefreshDynData later replaces just the four counters from a draw
 * reply, and the cost text stays raw and is split and parsed on each read. The badge gets a copy
 * through ForBadge, so the counters it sees depend on whether RefreshDynData has already run.
 */
#include "modes/collection/carddraw/DivinationCardPackData.h"

#include <array>
#include <exception>
#include <utility>

#include "engine/log.h"
#include "framework/CallRecord.h"
#include "framework/LogicUtils.h"
#include "player/ResourceData.h"
#include "services/reddot/RedDotNodes.h"

std::shared_ptr<DivinationCardPackData> DivinationCardPackData::Parse(const eng::Json& map) {
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    std::shared_ptr<DivinationCardPackData> data(new DivinationCardPackData());
    data->bagId = LogicUtils::TryGetString(map, "id");
    data->position = LogicUtils::TryGetInt(map, "position");
    data->name = LogicUtils::TryGetString(map, "name");
    data->img = LogicUtils::TryGetString(map, "img");
    data->desc = LogicUtils::TryGetString(map, "desc");
    data->costResStr = LogicUtils::TryGetString(map, "costResStr");
    data->freeTypeStr = LogicUtils::TryGetString(map, "freeTypeStr");
    data->freeParamStr = LogicUtils::TryGetString(map, "freeParamStr");
    data->onceFreeCountToday = LogicUtils::TryGetInt(map, "onceFreeCountToday");
    data->tenFreeCountToday = LogicUtils::TryGetInt(map, "tenFreeCountToday");
    data->lastOnceFreeChouKaTime = LogicUtils::TryGetInt(map, "lastOnceFreeChouKaTime");
    data->lastTenFreeChouKaTime = LogicUtils::TryGetInt(map, "lastTenFreeChouKaTime");
    return data;
}

void DivinationCardPackData::RefreshDynData(const eng::Json& reply) {
    static constexpr std::array<const char*, 4> kKeys = {"onceFreeCountToday", "tenFreeCountToday",
                                                         "lastOnceFreeChouKaTime", "lastTenFreeChouKaTime"};
    std::array<int32_t, 4> values{};
    for (size_t i = 0; i < kKeys.size(); ++i) {
        // Presence is tested first because a tolerant read would turn a missing counter into 0,
        // which looks like a real value.
        if (!reply.is_object() || !reply.contains(kKeys[i]) || reply[kKeys[i]].is_null()) {
            eng::log::error(std::string("card pack ") + bagId + ": the draw reply lacks " + kKeys[i] +
                            "; its free-draw counters stay");
            return;
        }
        try {
            values[i] = LogicUtils::TryGetInt(reply, kKeys[i]);
        } catch (const std::exception&) {
            eng::log::error(std::string("card pack ") + bagId + ": " + kKeys[i] + " of the draw reply is no number (" +
                            reply[kKeys[i]].dump() + "); its free-draw counters stay");
            return;
        }
    }
    // Written only after all four were read, so the counters never mix two replies: if the third
    // key fails, the first two keep their old values as well.
    onceFreeCountToday = values[0];
    tenFreeCountToday = values[1];
    lastOnceFreeChouKaTime = values[2];
    lastTenFreeChouKaTime = values[3];
}

// For "a;b", index 0 gives "a"; index 1 skips past the ";" and gives "b". For "a", index 1 gives
// none, while for "a;" it gives an empty string, a distinction CostList relies on.
std::optional<std::string> DivinationCardPackData::PartOf(const std::string& field, size_t index) {
    size_t begin = 0;
    for (size_t i = 0; i < index; ++i) {
        const size_t at = field.find(';', begin);
        if (at == std::string::npos) return std::nullopt;
        begin = at + 1;
    }
    // The part ends at the next ";", so index 1 of "a;b;c" is "b" and not "b;c".
    const size_t end = field.find(';', begin);
    return field.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::optional<AwardList> DivinationCardPackData::CostList(size_t index) const {
    const std::optional<std::string> half = PartOf(costResStr, index);
    // A missing half is none, unlike an empty half, which is a valid list without entries.
    if (!half) return std::nullopt;
    // A kind without costs: nothing to show, nothing malformed.
    if (half->empty()) return AwardList{};
    return UtilResManager::PreviewAwardByAwardStr(*half);
}

std::optional<AwardList> DivinationCardPackData::OnceCostAwardList() const { return CostList(0); }
std::optional<AwardList> DivinationCardPackData::TenTimeCostAwardList() const { return CostList(1); }

// Carries the single draw's count and time only; the ten-draw counters are left out.
ChoukaPack DivinationCardPackData::ForBadge() const {
    return ChoukaPack{bagId, freeTypeStr, freeParamStr, onceFreeCountToday, lastOnceFreeChouKaTime};
}

// Noted with the counters the record held, so a draw's order against the
// record's refresh stays visible.
void ChoukaNode::RefreshChoukaBag(const DivinationCardPackData& pack, int64_t lastOnceFreeChouKaTime) {
    zr_calls::Note("ChoukaNode.RefreshChoukaBag",
                   {{"bagId", pack.BagId()},
                    {"onceFreeCountToday", pack.OnceFreeCountToday()},
                    {"tenFreeCountToday", pack.TenFreeCountToday()},
                    {"lastOnceFreeChouKaTime", pack.LastOnceFreeChouKaTime()},
                    {"lastTenFreeChouKaTime", pack.LastTenFreeChouKaTime()},
                    {"newLastOnceFreeChouKaTime", lastOnceFreeChouKaTime}});
    // The pack's stored time travels inside the badge record and the new time beside it, so the
    // two can differ.
    RefreshChoukaPack(pack.ForBadge(), lastOnceFreeChouKaTime);
}
