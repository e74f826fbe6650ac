#pragma once
// The numbers of the experience-medicine level-up dialog: the growth table with
// the card's bonus, the experience the card can still take, the button step
// and the useful medicine count. Kept apart from the widgets so they can be
// checked without a dialog.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/json.h"

namespace heroexp {

// need[level] = experience to rise from that level, in the table's order.
struct GrowTable {
    std::vector<std::pair<int32_t, int32_t>> need;
    int32_t maxHeroLevel = 0;

    std::optional<int32_t> Need(int32_t level) const;
};

// (grade bonus + rarity bonus) / 100 + 1, the bonuses being the "add_ratio"
// percentages of "addGradeConfig"/"addRarityConfig" under the decimal key.
float CalcAddRatio(const eng::Json& growConfig, int32_t grade, int32_t rarity);

// need = ratio x next_exp in single precision, halves to even. A row without
// "next_exp" or with a non-number is skipped with a log; a row without
// "hero_level" counts as level 0.
GrowTable BuildGrowTable(const eng::Json& growConfig, float ratio);

struct UpgradeCap {
    int32_t maxLevelCanUpgrade = 0;
    int64_t canAddExpMaxNum = 0;
};

// The card may rise to the player's level, or to the table's last level when
// the player is at most one below it.
UpgradeCap CalcUpgradeCap(const GrowTable& table, int32_t cardLevel, int64_t cardExp, int32_t playerLevel);

// The plus/minus step for a button held `pressTime` seconds (a tap is 0).
int64_t StepForPressTime(float pressTime);

// The smaller of owned and ceil(canAdd / a). A medicine worth a <= 0 is
// unusable (0): the division would give an infinity or NaN. A negative canAdd
// counts as 0.
int64_t UsefulMedicCount(int64_t owned, int64_t canAddExpMaxNum, int64_t a);

}  // namespace heroexp
