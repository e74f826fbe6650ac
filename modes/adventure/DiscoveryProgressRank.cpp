/*
 * Supplies what sets the discovery tab and its rows apart from the combat-power ones: the label
 * and icon of the tab, and the text of the value.
 */
#include "modes/adventure/DiscoveryProgressRank.h"

#include "framework/HotBehaviour.h"
#include "framework/ZRUtils.h"

void DiscoveryProgressRankSelectItemCtrl::RegisterMembers(eng::rt::ClassBuilder<DiscoveryProgressRankSelectItemCtrl>&) {}

void DiscoveryProgressRankSelectItemCtrl::Init(RankType rankType, const eng::Json& data,
                                               std::shared_ptr<::RankCtrl> rankCtrl) {
    BaseRankSelectItemCtrl::Init(rankType, data, std::move(rankCtrl));
    SetLabel(1039, kIcon);
}

std::string DiscoveryProgressRankInfoItemCtrl::ValueText(const PlayerModel& player) const {
    // The localized caption comes straight before the number.
    return HotBehaviour::LANG(1035) + zr_numtext::Float(player.TotalDiscoveryProgress);
}
