#pragma once
// A card pack as the server sends it: its name, its two buttons' sprites, the
// cost options of a single draw and of a ten-draw, and the rules by which a
// draw of either kind is free, with the counters those rules read. The
// card-draw badge parses the same record.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/json.h"
#include "player/ResourceData.h"
#include "services/reddot/RedDotNodes.h"

// The draw kind, sent as "chouKaTypeId".
enum class DivinationType : int { Once = 0, Ten = 1 };

class DivinationCardPackData {
public:
    // Every key read tolerantly: an absent text is "", an absent number 0.
    static std::shared_ptr<DivinationCardPackData> Parse(const eng::Json& map);

    // The four counters of a draw reply, each parsed from its text. A key that
    // is missing or holds no number is logged by name and the old counters
    // all stay.
    void RefreshDynData(const eng::Json& reply);

    const std::string& BagId() const { return bagId; }
    int32_t Position() const { return position; }
    const std::string& Name() const { return name; }
    const std::string& Img() const { return img; }
    const std::string& Desc() const { return desc; }
    const std::string& CostResStr() const { return costResStr; }
    const std::string& FreeTypeStr() const { return freeTypeStr; }
    const std::string& FreeParamStr() const { return freeParamStr; }
    int32_t OnceFreeCountToday() const { return onceFreeCountToday; }
    int32_t TenFreeCountToday() const { return tenFreeCountToday; }
    int32_t LastOnceFreeChouKaTime() const { return lastOnceFreeChouKaTime; }
    int32_t LastTenFreeChouKaTime() const { return lastTenFreeChouKaTime; }

    // The cost options of each kind, parsed on every read; none for a half
    // that is missing or not in threes (logged by the parser); an empty half
    // has no options.
    std::optional<AwardList> OnceCostAwardList() const;
    std::optional<AwardList> TenTimeCostAwardList() const;

    // What the card-draw badge reads of the record.
    ChoukaPack ForBadge() const;

    // Part `index` (0 or 1) of a two-part field separated by ";"; none when
    // the field lacks it.
    static std::optional<std::string> PartOf(const std::string& field, size_t index);

private:
    DivinationCardPackData() = default;
    std::optional<AwardList> CostList(size_t index) const;

    std::string bagId;
    int32_t position = 0;
    std::string name;
    std::string img;
    std::string desc;
    std::string costResStr;
    std::string freeTypeStr;
    std::string freeParamStr;
    int32_t onceFreeCountToday = 0;
    int32_t tenFreeCountToday = 0;
    int32_t lastOnceFreeChouKaTime = 0;
    int32_t lastTenFreeChouKaTime = 0;
};
