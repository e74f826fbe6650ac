#pragma once
// What the acceptances read of the game server's requests: the commands
// since a mark with the session's own traffic left out, taken step by step,
// and their text for a failure message.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/game_server_peer.h"
#include "tests/support/session_traffic.h"

namespace testing_support {

using Commands = std::vector<std::string>;

// The commands of the requests from `from` on, without the session traffic.
inline Commands CommandsSince(const GameServerPeer& game, size_t from) {
    Commands out;
    const auto all = game.requests();
    for (size_t i = from; i < all.size(); ++i)
        if (!IsSessionTraffic(all[i].value("rpcCmd", ""))) out.push_back(all[i].value("rpcCmd", ""));
    return out;
}

inline bool HasCommand(const Commands& list, const std::string& cmd) {
    return std::find(list.begin(), list.end(), cmd) != list.end();
}

inline std::string CommandsText(const Commands& list) {
    std::string out;
    for (const std::string& c : list) out += c + "\n";
    return out;
}

// The requests step by step: each Take gives those since the last one.
class RequestSteps {
public:
    explicit RequestSteps(const GameServerPeer& game) : game_(game) {}
    Commands Take() {
        const size_t now = game_.requests().size();
        Commands out = CommandsSince(game_, taken_);
        taken_ = now;
        return out;
    }
    // Those since the last Take, which stay to be taken.
    Commands Pending() const { return CommandsSince(game_, taken_); }

private:
    const GameServerPeer& game_;
    size_t taken_ = 0;
};

}  // namespace testing_support
