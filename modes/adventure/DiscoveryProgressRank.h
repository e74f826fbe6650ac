#pragma once
// The discovery tab of the leaderboard: the players ranked by their total
// discovery progress, page by page, and the local player's own row pinned
// below the list (from the first page's answer). Its row is the combat-power
// row showing the progress instead of the power.
#include <memory>
#include <string>

#include "modes/rank/RankBases.h"
#include "modes/rank/RankTabs.h"

class DiscoveryProgressRankSelectItemCtrl : public FightRankSelectItemBase {
    ZR_CLASS(DiscoveryProgressRankSelectItemCtrl, FightRankSelectItemBase, "DiscoveryProgressRankSelectItemCtrl")

public:
    static constexpr const char* kCommand = "main.logic_rank.on_getDiscoveryProgressRank";
    static constexpr const char* kIcon = "lantern_3_icon_8";

    void Init(RankType rankType, const eng::Json& data, std::shared_ptr<::RankCtrl> rankCtrl) override;

protected:
    const char* PageCommand() const override { return kCommand; }
};

class DiscoveryProgressRankInfoItemCtrl : public FightingRankInfoItemCtrl {
    ZR_CLASS_NO_MEMBERS(DiscoveryProgressRankInfoItemCtrl, FightingRankInfoItemCtrl, "DiscoveryProgressRankInfoItemCtrl")

protected:
    RankType ValueKind() const override { return RankType::DiscoveryProgress; }
    std::string ValueText(const PlayerModel& player) const override;
};
