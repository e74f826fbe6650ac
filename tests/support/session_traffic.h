#pragma once
// The requests a logged-in client sends by itself, on timers of its own or
// once at enter-game whatever the player does: the heartbeat, the roll
// notices it reloads when their versions change, the badge tree's batch, the
// happy-days badge check, the bounty board's reset times and the messenger's
// badge (every 5 s from the main city, and at each domain overview). Acceptances
// leave them out of the request lists they compare; a new periodic request
// joins this list.
#include <algorithm>
#include <array>
#include <string_view>

namespace testing_support {

inline constexpr std::array<std::string_view, 6> kSessionTraffic{
    "main.logic_player.on_recvPlayerHeart",
    "main.logic_rollNotice.on_getRollNotice",
    "main.logic_reddot.on_getRedDotInfo",
    "main.logic_happy.on_checkHappyRedPoint",
    "main.logic_bounty_list.on_getResetTime",
    "main.logic_parlo.on_parlo_red_bot",
};

inline bool IsSessionTraffic(std::string_view rpcCmd) {
    return std::find(kSessionTraffic.begin(), kSessionTraffic.end(), rpcCmd) != kSessionTraffic.end();
}

}  // namespace testing_support
