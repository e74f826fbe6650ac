/*
 * Starts the replay of the held report for the local player.
 */
#include "services/ReportItem.h"

#include "battle/setup/BattleVideo.h"
#include "player/Player.h"

void ReportItem::OnClickVideo() {
    BattleVideoManager::inst().EnterBattleVideo(Player::LocalPlayer().PlayerID(), false, data);
}
