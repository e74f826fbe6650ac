/*
 * Requests season data over RPC, reads the replies into typed rows, and runs the clock that open
 * screens follow. A reply passes through Reading, where the record constructors pull out fields
 * and throw on a bad one; finished rows go to the caller's callback, and some stay in the
 * manager's cache. The clock works apart from the requests: it compares a stored end time with the
 * device's time and calls each joined screen, which joins in Awake and leaves in OnDestroy. Both
 * managers live in lazily filled static slots, so they are reached through inst().
 */
#include "modes/season/JingJiData.h"

#include <algorithm>

#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/TimeSystem.h"
#include "framework/ZRJson.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtilTime.h"
#include "net/RpcClient.h"
#include "player/Player.h"

namespace {

// A null value counts as missing, so callers never have to test for it. The result refers into
// `map`, which has to outlive it.
const eng::Json& Required(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key) || map[key].is_null())
        throw eng::FormatError(std::string("season row without \"") + key + "\"");
    return map[key];
}
std::string TextOf(const eng::Json& map, const char* key) { return ZRJson::ToText(Required(map, key)); }
int32_t IntOf(const eng::Json& map, const char* key) { return eng::cs::parse_int32(TextOf(map, key)); }
// Anything that is neither a boolean nor exactly "true" or "True" reads as false without an error,
// for example the text "1" or "TRUE". Only a missing or null field throws.
bool FlagOf(const eng::Json& map, const char* key) {
    const eng::Json& v = Required(map, key);
    if (v.is_boolean()) return v.get<bool>();
    const std::string text = ZRJson::ToText(v);
    return text == "true" || text == "True";
}

// Runs `read` on a reply; a reply that does not read reaches `fail` with the reason.
template <class Read>
void Reading(const char* command, const eng::Json& reply, Read read, const CallBackError& fail) {
    // The `read` bodies also call the success callback, so an eng::Exception thrown by that
    // callback is logged here and reaches `fail` as well.
    try {
        read(reply);
    } catch (const eng::Exception& e) {
        eng::log::error(std::string(command) + ": " + e.full_text());
        // `fail` may be null: the battle record and award requests pass nullptr, and for them the
        // log line is the only trace.
        if (fail) fail(e.full_text());
    }
}

// May be null. The requests then return without sending, and neither the success nor the error
// callback runs.
RpcClient* Rpc() { return RpcClient::inst(); }

}  // namespace

// ---------------------------------------------------------------- records

PlayerJingJiInfo::PlayerJingJiInfo(const eng::Json& objJingJiInfo, const eng::Json* objPlayerInfo) {
    RefreshData(objJingJiInfo, objPlayerInfo);
}

void PlayerJingJiInfo::RefreshData(const eng::Json& objJingJiInfo, const eng::Json* objPlayerInfo) {
    // Read whole before anything changes.
    const std::string id = TextOf(objJingJiInfo, "playerId");
    const std::string grp = TextOf(objJingJiInfo, "group");
    // Stays empty when the reply has no "integral", so the old value survives below; on a newly
    // built row that is the default 0.
    std::optional<int32_t> points;
    if (objJingJiInfo.contains("integral") && !objJingJiInfo["integral"].is_null())
        points = eng::cs::parse_int32(ZRJson::ToText(objJingJiInfo["integral"]));
    const int32_t battles = IntOf(objJingJiInfo, "battleNum");
    const int32_t last = IntOf(objJingJiInfo, "lastBattleTime");
    const int32_t rank = IntOf(objJingJiInfo, "rankLv");
    const bool local = id == Player::LocalPlayer().model().PlayerID;
    std::optional<PlayerModel> other;
    if (!local && objPlayerInfo) other = PlayerModel(*objPlayerInfo);
    // Everything that can throw on a bad field has run by now. From here on there are only
    // assignments, so a failed refresh leaves the row as it was.
    playerId = id;
    group = grp;
    if (points) integral = *points;
    battleNum = battles;
    lastBattleTime = last;
    rankLv = rank;
    isLocal = local;
    // For another player this also clears the model when no player info was given. A local row
    // leaves it alone, because playerModel() then answers from the local player instead.
    if (!local) model = std::move(other);
}

// The pointer is borrowed, either from the local player or from this row. RefreshData can replace
// or clear the row's own model, so fetch it again after a refresh.
const PlayerModel* PlayerJingJiInfo::playerModel() const {
    if (isLocal) return &Player::LocalPlayer().model();
    return model ? &*model : nullptr;
}

JingJiBattleRecordData::JingJiBattleRecordData(const eng::Json& record, const eng::Json& enemyPlayerInfo)
    : enemyPlayerModel(enemyPlayerInfo),
      isAttack(FlagOf(record, "isAttack")),
      changeIntegral(IntOf(record, "changeIntegral")),
      isVictory(FlagOf(record, "isVictory")),
      battleTime(TextOf(record, "battleTime")) {}

JingJiSeasonAwardData::JingJiSeasonAwardData(const eng::Json& data)
    : id(IntOf(data, "id")),
      seasonIndex(IntOf(data, "seasonIndex")),
      groupId(IntOf(data, "groupId")),
      minRankLv(IntOf(data, "minRankLv")),
      maxRankLv(IntOf(data, "maxRankLv")) {
    // The award is optional, unlike the numbers above: a band without it is kept with an empty
    // list.
    if (data.contains("sAward") && !data["sAward"].is_null()) awardList = AwardData::Parse(data["sAward"], "previewResource");
}

// ---------------------------------------------------------------- requests

JingJiResManager& JingJiResManager::inst() {
    struct Tag {};
    auto& slot = eng::reset_static<std::shared_ptr<JingJiResManager>, Tag>();
    if (!slot) slot = std::make_shared<JingJiResManager>();
    return *slot;
}

// Drops only the manager's own references. A screen that still holds a row or band keeps it alive,
// but later requests no longer refresh that row.
void JingJiResManager::Clear() {
    playerJingJiInfo.reset();
    seasonAwardList.reset();
}

void JingJiResManager::GetJingJiInfo(CallBackDic cbSuccess, CallBackError cbError) {
    if (RpcClient* rpc = Rpc())
        rpc->Rpc(
            kGetJingJiInfo, eng::Json(),
            [cbSuccess](const eng::Json& reply) {
                // No field is read here, so a reply that is no map is not an error: the callback
                // gets a null value and must check for it.
                if (cbSuccess) cbSuccess(reply.is_object() ? reply : eng::Json());
            },
            [cbError](const std::string& err) {
                if (cbError) cbError(err);
            });
}

void JingJiResManager::GetPlayerJingJiInfo(const std::string& playerId, CallBackPlayerJingJiInfo cbSuccess,
                                           CallBackError cbError) {
    RpcClient* rpc = Rpc();
    if (!rpc) return;
    rpc->Rpc(
        kGetPlayerJingJiInfo, eng::Json::object(),
        [this, playerId, cbSuccess, cbError](const eng::Json& reply) {
            Reading(kGetPlayerJingJiInfo, reply, [&](const eng::Json& r) {
                // Built before the cache is touched, so an unreadable reply keeps the previous
                // row. No player info is passed, so playerModel() gives a record only if the
                // reply's own "playerId" is the local player's.
                auto row = std::make_shared<PlayerJingJiInfo>(r, nullptr);
                if (!playerJingJiInfo) playerJingJiInfo.emplace();
                (*playerJingJiInfo)[playerId] = row;
                if (cbSuccess) cbSuccess(row);
            }, cbError);
        },
        [cbError](const std::string& err) {
            if (cbError) cbError(err);
        });
}

void JingJiResManager::GetPlayerJingJiInfoSelf(CallBackPlayerJingJiInfo cbSuccess, CallBackError cbError) {
    GetPlayerJingJiInfo(Player::LocalPlayer().model().PlayerID, std::move(cbSuccess), std::move(cbError));
}

// Gives nullptr both before anything was cached and for an unknown id. It never sends a request.
std::shared_ptr<PlayerJingJiInfo> JingJiResManager::GetPlayerJingJiInfo(const std::string& playerId) const {
    if (!playerJingJiInfo) return nullptr;
    auto it = playerJingJiInfo->find(playerId);
    return it == playerJingJiInfo->end() ? nullptr : it->second;
}

void JingJiResManager::GetPlayerJingJiList(const std::string&, CallBackLstPlayerJingJiInfo cbSuccess,
                                           CallBackError cbFial) {
    RpcClient* rpc = Rpc();
    if (!rpc) return;
    rpc->Rpc(
        kGetPlayerJingJiList, eng::Json::object(),
        [this, cbSuccess, cbFial](const eng::Json& reply) {
            Reading(kGetPlayerJingJiList, reply, [&](const eng::Json& r) {
                const eng::Json& rows = Required(r, "playersList");
                const eng::Json infos = r.contains("playersInfo") ? r["playersInfo"] : eng::Json::object();
                const std::string& me = Player::LocalPlayer().model().PlayerID;
                std::vector<std::shared_ptr<PlayerJingJiInfo>> list;
                // Read whole before the cached row changes.
                std::vector<std::pair<std::shared_ptr<PlayerJingJiInfo>, const eng::Json*>> refresh;
                for (const auto& [id, row] : rows.items()) {
                    // Only the local player's row is taken from the cache, so that whoever already
                    // holds it sees the new values. Without a cached row the local player gets a
                    // fresh one like everybody else, and it is not added to the cache.
                    if (auto cached = id == me ? GetPlayerJingJiInfo(id) : nullptr) {
                        // A throwaway row that only proves `row` readable: if it throws, no cached
                        // row has been changed yet.
                        PlayerJingJiInfo check(row, nullptr);
                        refresh.emplace_back(cached, &row);
                        list.push_back(cached);
                        continue;
                    }
                    const eng::Json* info = infos.is_object() && infos.contains(id) ? &infos[id] : nullptr;
                    list.push_back(std::make_shared<PlayerJingJiInfo>(row, info));
                }
                for (auto& [cached, row] : refresh) cached->RefreshData(*row, nullptr);
                // Has to come after the refresh, since the cached row is sorted by its new rank.
                // If it held rank 9 and the reply says 3, it lands between 2 and 4. Equal ranks
                // keep the reply's order.
                std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->rankLv < b->rankLv; });
                if (cbSuccess) cbSuccess(list);
            }, cbFial);
        },
        [cbFial](const std::string& err) {
            if (cbFial) cbFial(err);
        });
}

void JingJiResManager::GetJingJiBattleRecord(const std::string& playerId, CallBackLstJingJiBattleRecordData cbSuccess) {
    RpcClient* rpc = Rpc();
    if (!rpc) return;
    rpc->Rpc(
        kGetJingJiBattleRecord, eng::Json{{"playerId", playerId}},
        [cbSuccess](const eng::Json& reply) {
            Reading(kGetJingJiBattleRecord, reply, [&](const eng::Json& r) {
                const eng::Json& records = Required(r, "battleRecord");
                const eng::Json enemies = r.contains("enemyPlayerInfo") ? r["enemyPlayerInfo"] : eng::Json::object();
                std::vector<std::shared_ptr<JingJiBattleRecordData>> list;
                for (const eng::Json& record : records) {
                    const std::string enemy = TextOf(record, "enemyPlayerId");
                    // A record without its opponent shows nothing: it alone is left out.
                    if (!enemies.is_object() || !enemies.contains(enemy)) {
                        eng::log::warning(std::string(kGetJingJiBattleRecord) + ": no opponent \"" + enemy +
                                          "\" in \"enemyPlayerInfo\"; the record is left out");
                        continue;
                    }
                    // Unlike a missing opponent, an unreadable field throws out of the loop: the
                    // whole reply then counts as failed and cbSuccess is not called.
                    list.push_back(std::make_shared<JingJiBattleRecordData>(record, enemies[enemy]));
                }
                // battleTime is a text and is compared character by character, so latest first
                // relies on the times sharing one fixed-width format.
                std::stable_sort(list.begin(), list.end(),
                                 [](const auto& a, const auto& b) { return a->battleTime > b->battleTime; });
                if (cbSuccess) cbSuccess(list);
            }, nullptr);
        },
        [](const std::string& err) { eng::log::error(std::string(kGetJingJiBattleRecord) + ": " + err); });
}

void JingJiResManager::GetSeasonAwardList(CallBackLstJingJiSeasonAwardData cbSuccess) {
    // A cached list is handed over at once, so the callback runs before this method returns;
    // otherwise it runs when the reply arrives.
    if (seasonAwardList) {
        if (cbSuccess) cbSuccess(*seasonAwardList);
        return;
    }
    RpcClient* rpc = Rpc();
    if (!rpc) return;
    rpc->Rpc(
        kGetSeasonAwardList, eng::Json::object(),
        [this, cbSuccess](const eng::Json& reply) {
            Reading(kGetSeasonAwardList, reply, [&](const eng::Json& r) {
                std::vector<std::shared_ptr<JingJiSeasonAwardData>> list;
                for (const eng::Json& band : Required(r, "dataList")) list.push_back(std::make_shared<JingJiSeasonAwardData>(band));
                std::stable_sort(list.begin(), list.end(),
                                 [](const auto& a, const auto& b) { return a->minRankLv < b->minRankLv; });
                // An empty answer still reaches the callback but is not cached, so the next call
                // asks the server again.
                if (!list.empty()) seasonAwardList = list;
                if (cbSuccess) cbSuccess(list);
            }, nullptr);
        },
        [](const std::string& err) { eng::log::error(std::string(kGetSeasonAwardList) + ": " + err); });
}

// ---------------------------------------------------------------- clock

JingJiTimeManager& JingJiTimeManager::inst() {
    struct Tag {};
    auto& slot = eng::reset_static<std::shared_ptr<JingJiTimeManager>, Tag>();
    if (!slot) slot = std::make_shared<JingJiTimeManager>();
    return *slot;
}

JingJiTimeManager::JingJiTimeManager() {
    // The callback looks the manager up on each run instead of capturing `this`, so it holds no
    // pointer to an object that may have been replaced.
    loop = ZRTimer::Loop(1, nullptr, [](IParam*) { JingJiTimeManager::inst().Tick(); }, true, nullptr);
}

JingJiTimeManager::~JingJiTimeManager() { ZRTimer::Cancel(loop); }

// remainTime is the moment the phase ends, not a duration. With an end of 1000 and a clock at 940
// this gives 60; at 1000 or later it gives 0. The subtraction is done in 64 bits so that it cannot
// overflow.
int32_t JingJiTimeManager::SecondsLeft() const {
    if (remainTime <= 0) return 0;
    const int64_t left = int64_t{remainTime} - ZRUtilTime::TimeUnix(ZRUtilTime::GetTimeZone());
    return left > 0 ? static_cast<int32_t>(left) : 0;
}

void JingJiTimeManager::Tick() {
    if (remainTime <= 0) return;
    // Decided once for the whole pass, so all screens get the same call even if one of them sets a
    // new end. The end is not cleared here: ProcessWhenTimeDown comes again every tick until a
    // later end, or 0, is set.
    const bool ended = int64_t{remainTime} - ZRUtilTime::TimeUnix(ZRUtilTime::GetTimeZone()) <= 0;
    // A screen that goes during a tick is not called after.
    const auto snapshot = listeners;
    // Walking a copy lets a screen join or leave from inside its own call without breaking the
    // loop. One that joins now is first called on the next tick.
    for (const auto& weak : snapshot) {
        auto scene = weak.lock();
        if (!scene || IsNone(scene)) continue;
        if (ended) scene->ProcessWhenTimeDown();
        else scene->RefreshUIByTime();
    }
}

std::string JingJiTimeManager::RemainTimeString() {
    switch (_jingJiState) {
        case JingJiState::NOT_JOIN:
        case JingJiState::MATCHING: _remainTimeTitle = HotBehaviour::LANG(804); break;
        case JingJiState::END: _remainTimeTitle = HotBehaviour::LANG(805); break;
        default: break;
    }
    return _remainTimeTitle + TimeSystem::CovertToString(SecondsLeft());
}

// Does not look for duplicates: a screen joined twice would be called twice per tick.
void JingJiTimeManager::Join(const std::shared_ptr<JingjiMatchDescSceneBase>& scene) {
    if (scene) listeners.push_back(scene);
}

// `scene` is only compared by address, never dereferenced. Entries whose screen is already gone
// are swept out on the same pass.
void JingJiTimeManager::Leave(const JingjiMatchDescSceneBase* scene) {
    std::erase_if(listeners, [scene](const std::weak_ptr<JingjiMatchDescSceneBase>& w) {
        auto s = w.lock();
        return !s || s.get() == scene;
    });
}

// ---------------------------------------------------------------- screen base

void JingjiMatchDescSceneBase::RegisterMembers(eng::rt::ClassBuilder<JingjiMatchDescSceneBase>& c) {
    // These are pointers to virtual methods, so a call through the registered name reaches the
    // subclass's override.
    c.method("RefreshUIByTime", &JingjiMatchDescSceneBase::RefreshUIByTime);
    c.method("ProcessWhenTimeDown", &JingjiMatchDescSceneBase::ProcessWhenTimeDown);
    c.method("DestroySelf", &JingjiMatchDescSceneBase::DestroySelf);
}

void JingjiMatchDescSceneBase::Awake() {
    // shared_from_this() needs the screen to be owned by a shared_ptr already, so joining cannot
    // move into the constructor.
    JingJiTimeManager::inst().Join(std::static_pointer_cast<JingjiMatchDescSceneBase>(shared_from_this()));
}

void JingjiMatchDescSceneBase::OnDestroy() { JingJiTimeManager::inst().Leave(this); }

void JingjiMatchDescSceneBase::DestroySelf() {
    if (gameObject) eng::destroy(*gameObject);
}
