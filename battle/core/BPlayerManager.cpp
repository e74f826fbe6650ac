/*
 * Keeps the battle's participants by id in one shared registry, together with the main player's id
 * and the local player's id and team. Startup fills it from the match list, the lookups and side
 * checks read it, and two server pushes move the main role or turn a player into a robot. Inst
 * makes the registry lazily and Clear drops it, so Startup has to run again after a Clear.
 */
#include "battle/core/BPlayerManager.h"

#include <utility>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "player/Player.h"

namespace BattleLogic {

namespace {

struct Slot {
    std::shared_ptr<BPlayerManager> instance;
};

// A push value that names a player: a text that is not empty.
const std::string* PidOf(const eng::Json& map, const char* key) {
    if (!map.is_object()) return nullptr;
    auto it = map.find(key);
    if (it == map.end() || !it->is_string()) return nullptr;
    // Points into the push itself, so it holds only while the map lives unchanged; the callers
    // copy the text.
    const auto* text = it->get_ptr<const std::string*>();
    return text->empty() ? nullptr : text;
}

}  // namespace

std::shared_ptr<BPlayerManager> BPlayerManager::Inst() {
    auto& slot = eng::reset_static<Slot>();
    if (!slot.instance) slot.instance = std::make_shared<BPlayerManager>();
    return slot.instance;
}

void BPlayerManager::Startup(const std::string& mainPid,
                             const std::vector<std::shared_ptr<BattlePlayer>>& lstPlayerDatas) {
    // Filled aside and moved in at the end: a null entry, a repeated id or a missing local player
    // throws while the old members still stand.
    ZRCollections::OrderedMap<std::string, std::shared_ptr<BattlePlayer>> players;
    for (const auto& p : lstPlayerDatas) {
        if (!p) throw eng::ArgumentNullError("lstPlayerDatas");
        if (!players.TryAdd(p->PID(), p))
            throw eng::ArgumentError("An item with the same key has already been added. Key: " + p->PID());
    }
    const std::string& localId = Player::LocalPlayer().PlayerID();
    const auto* local = players.Find(localId);
    if (!local) throw eng::KeyNotFoundError("The given key '" + localId + "' was not present in the dictionary.");
    _mainPid = mainPid;
    _localTeam = (*local)->Team();
    _localPlayerID = localId;
    _dicPlayerModels = std::move(players);
}

// The slot is reset last because it may hold the final reference to this object; no member may be
// touched after that.
void BPlayerManager::Clear() {
    _mainPid.clear();
    _dicPlayerModels.Clear();
    // Callers hold the registry by shared_ptr, so dropping it here is safe.
    eng::reset_static<Slot>().instance.reset();
}

bool BPlayerManager::CheckTeammate(const std::string& pid) const {
    auto p = GetBattlePlayerByPid(pid);
    // An id that is not registered is no teammate.
    return p && p->Team() == BattleTeam::One && !CheckMainPlayer(pid);
}

bool BPlayerManager::CheckMonster(const std::string& pid) const {
    auto p = GetBattlePlayerByPid(pid);
    return p && p->Team() == BattleTeam::Two && p->IsRobot();
}

std::shared_ptr<BattlePlayer> BPlayerManager::GetBattlePlayerByPid(const std::string& pid) const {
    const auto* found = _dicPlayerModels.Find(pid);
    return found ? *found : nullptr;
}

std::vector<std::shared_ptr<BattlePlayer>> BPlayerManager::GetBattlePlayers() const {
    return _dicPlayerModels.Values();
}

std::shared_ptr<BattlePlayer> BPlayerManager::GetEnemyPlayer() const {
    for (const auto& [pid, p] : _dicPlayerModels)
        if (p->Team() == BattleTeam::Two) return p;
    return nullptr;
}

void BPlayerManager::OnChangeMainPlayer(const eng::Json& rst) {
    const std::string* pid = PidOf(rst, "newMainPid");
    if (!pid) {
        eng::log::error("BROADCAST_CHANGE_MAIN_PLAYER without a player id in \"newMainPid\"");
        return;
    }
    _mainPid = *pid;
}

void BPlayerManager::OnChangeToRobot(const eng::Json& netMsg) {
    const std::string* disconnected = PidOf(netMsg, "disconnectedPid");
    const std::string* mainPid = PidOf(netMsg, "mainPid");
    // Both ids are tested before either change, so a push with only one leaves the robot flag and
    // the main role as they were.
    if (!disconnected || !mainPid) {
        eng::log::error("BROADCAST_CHANGE_TO_ROBOT without player ids in \"disconnectedPid\" and \"mainPid\"");
        return;
    }
    // An unknown id marks nobody, yet the main role still moves.
    if (auto p = GetBattlePlayerByPid(*disconnected)) p->set_IsRobot(true);
    _mainPid = *mainPid;
}

}  // namespace BattleLogic
