#pragma once
// The adventure's action points. So far the parts the HUD bar reaches: the
// recovery event and the restart of the recovery from the server's numbers
// (kept until the adventure subsystem runs the recovery timer).
#include <cstdint>
#include <optional>
#include <utility>

#include "battle/core/BattleEvent.h"
#include "engine/runtime.h"

class AdvPlayerActionPointController {
public:
    static AdvPlayerActionPointController& Inst() {
        struct Tag;
        return eng::reset_static<AdvPlayerActionPointController, Tag>();
    }
    // Raised at each recovery step with the points regained.
    static BattleLogic::Event<int64_t>& RefreshActionPointEvent() {
        struct Tag;
        return eng::reset_static<BattleLogic::Event<int64_t>, Tag>();
    }

    void RefreshPlayerActionPoint(int64_t cur, int64_t max) { last = {cur, max}; }
    // The numbers of the latest restart.
    std::optional<std::pair<int64_t, int64_t>> LastRefresh() const { return last; }

private:
    std::optional<std::pair<int64_t, int64_t>> last;
};
